#include "indicators/SignControl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "indicators/P_SignController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
// View half-extents around the camera and indicator offsets from the plane.
constexpr float kViewX = 3, kViewY = 5;
constexpr float kEdgeX = 2.7f, kEdgeY = 4.7f;

// This run's indicators shown, for the run report.
struct Tally {
    long shown = 0;
};
Tally& Counts() {
    return Engine::Current().report().Get<Tally>();
}

// A shown indicator other than `indicator` closer than `reach` along both axes to (x, y) that
// draws at `order` or above, or none.
const GameObject* Covering(const GameObject& indicator, float x, float y, int order, float reach) {
    for (const auto* pool : P_ObjectPooling::instance->SignPools())
        for (const auto& ref : *pool) {
            const GameObject* other = ref.get();
            if (!other || other == &indicator || !other->ActiveSelf()) continue;
            const Vec3 at = other->transform().Position();
            if (std::abs(at.x - x) >= reach || std::abs(at.y - y) >= reach) continue;
            const auto* look = other->GetComponent<SpriteRenderer>();
            if (look && look->sortingOrder >= order) return other;
        }
    return nullptr;
}

// Indicators never stand on one another: where another one of at least this one's sorting
// order (missiles over pick-ups over stars) already stands, this one moves along its edge
// towards the plane, a little more than its own size at a time, until its place is free; in
// a corner it moves along the side edge, the longer one. So the one drawn on top keeps the
// place the rule gave, and one of a lower order moves when its own rule next runs.
void KeepApart(const GameObject& indicator, float& x, float& y, const Vec3& plane) {
    if (!P_ObjectPooling::instance) return;
    const auto* look = indicator.GetComponent<SpriteRenderer>();
    if (!look) return;
    const float side = std::max(look->Size().x, look->Size().y);
    const float reach = side + 0.025f, step = side + 0.05f;
    const bool onSide = std::abs(std::abs(x - plane.x) - kEdgeX) < 1e-4f;
    float& along = onSide ? y : x;
    const float towards = (onSide ? plane.y : plane.x) < along ? -step : step;
    // A side holds about seventeen, the top or bottom about ten.
    for (int moved = 0; moved < 16 && Covering(indicator, x, y, look->sortingOrder, reach); ++moved)
        along += towards;
}

void PlaceAndShow(GameObject& indicator, float x, float y, const Vec3& plane) {
    auto* sign = indicator.GetComponent<P_SignController>();
    if (!sign)
        throw std::runtime_error("indicator '" + indicator.Path() + "' has no P_SignController");
    KeepApart(indicator, x, y, plane);
    sign->SetPos(x, y);
    if (!indicator.ActiveSelf()) ++Counts().shown;
    indicator.SetActive(true);
}
}  // namespace

void SignControl(const GameObject& object, GameObject& indicator, const GameObject* camera,
                 const GameObject* plane) {
    if (!camera || !plane) return;
    const Vec3 o = object.transform().Position();
    const Vec3 c = camera->transform().Position();
    const Vec3 p = plane->transform().Position();
    const float dxc = std::abs(o.x - c.x), dyc = std::abs(o.y - c.y);
    const float dxp = o.x - p.x, dyp = o.y - p.y;

    // Out of view sideways only: on the left or right edge, following the object's y.
    if (dxc > kViewX && dyc < kViewY) {
        if (dxp < 0) return PlaceAndShow(indicator, p.x - kEdgeX, o.y, p);
        if (dxp > 0) return PlaceAndShow(indicator, p.x + kEdgeX, o.y, p);
        return;
    }
    // Out of view vertically only: on the top or bottom edge, following the object's x.
    if (dyc > kViewY && dxc < kViewX) {
        if (dyp > 0) return PlaceAndShow(indicator, o.x, p.y + kEdgeY, p);
        if (dyp < 0) return PlaceAndShow(indicator, o.x, p.y - kEdgeY, p);
        return;
    }
    // Out of view both ways: in the corner towards the object.
    if (dyc > kViewY && dxc > kViewX) {
        if (dxp == 0 || dyp == 0) return;
        return PlaceAndShow(indicator, dxp < 0 ? p.x - kEdgeX : p.x + kEdgeX,
                            dyp < 0 ? p.y - kEdgeY : p.y + kEdgeY, p);
    }
    if (dyc < kViewY && dxc < kViewX) indicator.SetActive(false);
}

void LookUpIfMissing(Ref<GameObject>& ref, const std::string& tag) {
    if (!ref) ref = Scene::Current().FindWithTag(tag);
}

long IndicatorsShown() {
    return Counts().shown;
}
