#include "indicators/P_PointController.h"

#include "config/ManageVariables.h"
#include "indicators/SignControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
// This run's stars placed and collected, for the run report.
struct Tally {
    long placed = 0, collected = 0;
};
Tally& Counts() {
    return Engine::Current().report().Get<Tally>();
}
}  // namespace

long StarsPlaced() {
    return Counts().placed;
}
long StarsCollected() {
    return Counts().collected;
}

void P_PointController::OnEnable() {
    vars = LoadManageVariables();
}

void P_PointController::OnDisable() {
    // Only the plane deactivates a placed star; a scene teardown leaves it active itself.
    if (placed_ && !gameObject().ActiveSelf()) ++Counts().collected;
    placed_ = false;
}

void P_PointController::OnStart() {
    signImg = GetComponent<SpriteRenderer>();
    if (signImg && vars) signImg->SetSprite(vars->starSprite);
    target = Scene::Current().FindWithTag("Player");
    cameraObj = Scene::Current().FindWithTag("MainCamera");
}

void P_PointController::OnFrame() {
    if (pointSign) SignControl();
}

void P_PointController::BasicSettings() {
    pointSign = P_ObjectPooling::instance ? P_ObjectPooling::instance->GetPointSign() : nullptr;
    placed_ = true;
    ++Counts().placed;
}

void P_PointController::SignControl() {
    LookUpIfMissing(target, "Player");
    LookUpIfMissing(cameraObj, "MainCamera");
    ::SignControl(gameObject(), *pointSign, cameraObj.get(), target.get());
}
