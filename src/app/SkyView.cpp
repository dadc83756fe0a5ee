#include "app/SkyView.h"

#include <string>

#include "flight/CarController.h"
#include "indicators/P_SignController.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "threats/EnemyController.h"

namespace {
// How far past the edge a person guesses a thing shown by an indicator.
constexpr float kBeyondEdge = 1.5f;
// The speed and turn a person assumes for a missile they only know from its indicator.
constexpr float kGuessedSpeed = 4;
constexpr float kGuessedTurn = 90;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool KindOfTag(const std::string& tag, SkyView::Kind& kind) {
    if (tag == "Enemy")
        kind = SkyView::Kind::missile;
    else if (tag == "Score")
        kind = SkyView::Kind::star;
    else if (tag == "SpeedPickUp")
        kind = SkyView::Kind::speed;
    else if (tag == "ShieldPickUp")
        kind = SkyView::Kind::shield;
    else
        return false;
    return true;
}

// Every active missile, star and pick-up, where it is; `keep` says which to take.
template <class Keep>
void Collect(Scene& scene, SkyView& view, Keep keep) {
    for (const char* tag : {"Enemy", "Score", "SpeedPickUp", "ShieldPickUp"}) {
        for (GameObject* o : scene.FindAllWithTag(tag)) {
            if (!o->ActiveInHierarchy()) continue;
            SkyView::Thing t;
            KindOfTag(o->tag, t.kind);
            t.position = o->transform().Position().xy();
            if (!keep(t.position)) continue;
            if (auto* e = o->GetComponent<EnemyController>()) {
                t.velocity = o->transform().Right() * e->speed;
                t.turnRate = e->rotatingSpeed;
            }
            view.things.push_back(t);
        }
    }
}

void FindPlane(Scene& scene, SkyView& view) {
    if (GameObject* p = scene.FindWithTag("Player")) {
        view.hasPlane = true;
        view.plane = p->transform().Position().xy();
        if (auto* car = p->GetComponent<CarController>()) {
            view.planeSpeed = car->moveSpeed;
            view.planeVelocity = car->direction.xy() * car->moveSpeed;
        }
    }
}
}  // namespace

SkyView::Rect SkyView::Shown() {
    Camera* camera = Camera::Main();
    if (!camera) return {};
    // The whole view shows: an ad banner has its own strip outside the 9:16 area.
    return {camera->CanvasToWorld({0, 0}), camera->CanvasToWorld({1080, 1920})};
}

SkyView SkyView::OnScreen(Scene& scene) {
    SkyView view;
    view.screen = Shown();
    FindPlane(scene, view);
    Collect(scene, view, [&](Vec2 p) { return view.screen.Contains(p); });
    // Edge indicators: each says "one of these lies beyond this edge".
    for (P_SignController* c : scene.ComponentsOf<P_SignController>()) {
        if (!c->IsLive()) continue;
        GameObject& sign = c->gameObject();
        if (!sign.ActiveInHierarchy()) continue;
        Vec2 at = sign.transform().Position().xy();
        if (!view.screen.Contains(at)) continue;
        Thing t;
        t.seen = false;
        if (StartsWith(sign.name, "carSign"))
            t.kind = Kind::missile;
        else if (StartsWith(sign.name, "pointSign"))
            t.kind = Kind::star;
        else if (StartsWith(sign.name, "pickUpSign"))
            t.kind = Kind::pickUp;
        else
            continue;
        Vec2 out = view.hasPlane ? (at - view.plane).Normalized() : Vec2{};
        t.position = at + out * kBeyondEdge;
        if (t.kind == Kind::missile) {
            t.velocity = out * -kGuessedSpeed;
            t.turnRate = kGuessedTurn;
        }
        view.things.push_back(t);
    }
    return view;
}

SkyView SkyView::Everything(Scene& scene) {
    SkyView view;
    view.screen = Shown();
    FindPlane(scene, view);
    Collect(scene, view, [](Vec2) { return true; });
    return view;
}
