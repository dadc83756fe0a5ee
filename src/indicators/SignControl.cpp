#include "indicators/SignControl.h"

#include <cmath>
#include <stdexcept>

#include "indicators/P_SignController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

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

void PlaceAndShow(GameObject& indicator, float x, float y) {
    auto* sign = indicator.GetComponent<P_SignController>();
    if (!sign)
        throw std::runtime_error("indicator '" + indicator.Path() + "' has no P_SignController");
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
        if (dxp < 0) return PlaceAndShow(indicator, p.x - kEdgeX, o.y);
        if (dxp > 0) return PlaceAndShow(indicator, p.x + kEdgeX, o.y);
        return;
    }
    // Out of view vertically only: on the top or bottom edge, following the object's x.
    if (dyc > kViewY && dxc < kViewX) {
        if (dyp > 0) return PlaceAndShow(indicator, o.x, p.y + kEdgeY);
        if (dyp < 0) return PlaceAndShow(indicator, o.x, p.y - kEdgeY);
        return;
    }
    // Out of view both ways: in the corner towards the object.
    if (dyc > kViewY && dxc > kViewX) {
        if (dxp == 0 || dyp == 0) return;
        return PlaceAndShow(indicator, dxp < 0 ? p.x - kEdgeX : p.x + kEdgeX,
                            dyp < 0 ? p.y - kEdgeY : p.y + kEdgeY);
    }
    if (dyc < kViewY && dxc < kViewX) indicator.SetActive(false);
}

void LookUpIfMissing(Ref<GameObject>& ref, const std::string& tag) {
    if (!ref) ref = Scene::Current().FindWithTag(tag);
}

long IndicatorsShown() {
    return Counts().shown;
}
