#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "flow/P_GuiManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "progress/GameManager.h"
#include "threats/EnemyController.h"

namespace {
// How far ahead the pilot looks for a missile's closest approach, and within what distance a
// missile's pass counts as dangerous.
constexpr float kLookAhead = 1.6f;
constexpr float kDanger = 1.6f;
constexpr double kPause = 0.6;
// A person looks, decides and moves the thumb about four times a second, not every frame.
constexpr double kReaction = 0.25;

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
}  // namespace

Vec2 Autopilot::Steer(Vec2 plane, const std::vector<Threat>& threats,
                      const std::vector<Vec2>& goals) {
    Vec2 want{};
    // The nearest goal pulls gently; the others a little.
    for (size_t i = 0; i < goals.size() && i < 3; ++i) {
        Vec2 to = goals[i] - plane;
        float d = std::max(to.Magnitude(), 0.3f);
        want = want + to * ((i == 0 ? 1.0f : 0.3f) / d);
    }
    for (const Threat& t : threats) {
        Vec2 rel = plane - t.position;  // from the missile to the plane
        float dist = rel.Magnitude();
        float speed = t.velocity.Magnitude();
        if (speed < 1e-3f) continue;
        Vec2 heading = t.velocity * (1 / speed);
        // Where the missile's straight line passes the plane, and when.
        float along = Dot(rel, heading);
        float tClosest = along / speed;
        float miss = std::abs(Cross(heading, rel));
        if (along > 0 && tClosest < kLookAhead && miss < kDanger) {
            // Step sideways off its line, to the side the plane is already on; harder the
            // sooner and the closer it passes.
            float side = Cross(heading, rel) >= 0 ? 1.0f : -1.0f;
            Vec2 perp{-heading.y * side, heading.x * side};
            float urgency = (kLookAhead - tClosest) / kLookAhead + (kDanger - miss) / kDanger;
            want = want + perp * (4 * urgency);
        }
        // Keep some room from every missile.
        if (dist < 3) want = want + rel * (0.8f / std::max(dist * dist, 0.05f));
    }
    float m = std::max(std::abs(want.x), std::abs(want.y));
    if (m < 1e-4f) return {};
    // Full deflection on the stronger axis: a diagonal flies faster than a straight line.
    return want * (1 / m);
}

void Autopilot::Press(const char* /*what*/, Button* button) {
    if (!button || Time::time() < waitUntil_) return;
    InputCommand click;
    click.time = Time::time();
    click.verb = InputCommand::Verb::Click;
    click.name = button->gameObject().Path();
    click.where = "autopilot";
    input_.Queue(click);
    waitUntil_ = Time::time() + kPause;
}

void Autopilot::Input() {
    GameManager* gm = GameManager::instance.get();
    P_GuiManager* gui = P_GuiManager::instance.get();
    if (!gm || !gui) return;

    if (gm->isGameOver) {
        if (!countedThisRun_) {
            scores_.push_back(gm->currentScore);
            countedThisRun_ = true;
            waitUntil_ = Time::time() + kPause;
        }
        Press("Restart", gui->restartBtn);
        return;
    }
    if (!gui->GameStarted()) {
        Press("Play", gui->playBtn);
        return;
    }
    countedThisRun_ = false;
    if (Time::time() < nextLook_) return;
    nextLook_ = Time::time() + kReaction;

    Scene& scene = Scene::Current();
    GameObject* plane = scene.FindWithTag("Player");
    if (!plane) return;
    Vec2 p = plane->transform().Position().xy();

    std::vector<Threat> threats;
    for (GameObject* m : scene.FindAllWithTag("Enemy")) {
        auto* e = m->GetComponent<EnemyController>();
        if (!e || !m->ActiveInHierarchy()) continue;
        threats.push_back({m->transform().Position().xy(), m->transform().Right() * e->speed});
    }
    // Shields first, then whatever is nearest.
    std::vector<Vec2> goals;
    for (const char* tag : {"ShieldPickUp", "SpeedPickUp", "Score"}) {
        std::vector<Vec2> found;
        for (GameObject* g : scene.FindAllWithTag(tag))
            if (g->ActiveInHierarchy()) found.push_back(g->transform().Position().xy());
        std::sort(found.begin(), found.end(),
                  [&](Vec2 a, Vec2 b) { return (a - p).Magnitude() < (b - p).Magnitude(); });
        goals.insert(goals.end(), found.begin(), found.end());
    }

    Vec2 stick = Steer(p, threats, goals);
    InputCommand hold;
    hold.time = Time::time();
    hold.verb = InputCommand::Verb::Stick;
    hold.x = stick.x;
    hold.y = stick.y;
    hold.where = "autopilot";
    input_.Queue(hold);
}
