#include "indicators/P_PickUpController.h"

#include "config/ManageVariables.h"
#include "indicators/SignControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
// This run's pick-ups placed and taken, for the run report.
struct Tally {
    long placed = 0, taken = 0;
};
Tally& Counts() {
    return Engine::Current().report().Get<Tally>();
}
}  // namespace

long PickUpsPlaced() {
    return Counts().placed;
}
long PickUpsTaken() {
    return Counts().taken;
}

void P_PickUpController::OnEnable() {
    vars = LoadManageVariables();
}

void P_PickUpController::OnDisable() {
    // Only the plane deactivates a placed pick-up; a scene teardown leaves it active itself.
    if (placed_ && !gameObject().ActiveSelf()) ++Counts().taken;
    placed_ = false;
}

void P_PickUpController::OnStart() {
    signImg = GetComponent<SpriteRenderer>();
    if (signImg && vars) {
        const std::string& name = gameObject().name;
        if (name == "speedPickUp(Clone)")
            signImg->SetSprite(vars->speedPowerUp);
        else if (name == "shieldPickUp(Clone)")
            signImg->SetSprite(vars->shieldPowerUp);
    }
    target = Scene::Current().FindWithTag("Player");
    cameraObj = Scene::Current().FindWithTag("MainCamera");
}

void P_PickUpController::OnFrame() {
    if (pickUpSign) SignControl();
}

void P_PickUpController::BasicSettings() {
    pickUpSign = P_ObjectPooling::instance ? P_ObjectPooling::instance->GetPickUpSign() : nullptr;
    placed_ = true;
    ++Counts().placed;
}

void P_PickUpController::SignControl() {
    // Placed after game over, it found no plane at start; it keeps looking until one exists.
    LookUpIfMissing(target, "Player");
    LookUpIfMissing(cameraObj, "MainCamera");
    ::SignControl(gameObject(), *pickUpSign, cameraObj.get(), target.get());
}
