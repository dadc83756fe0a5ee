#include "indicators/P_PointController.h"

#include "config/ManageVariables.h"
#include "indicators/SignControl.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
long s_placed = 0, s_collected = 0;
}

long StarsPlaced() {
    return s_placed;
}
long StarsCollected() {
    return s_collected;
}

void P_PointController::OnEnable() {
    vars = LoadManageVariables();
}

void P_PointController::OnDisable() {
    // Only the plane deactivates a placed star; a scene teardown leaves it active itself.
    if (placed_ && !gameObject().ActiveSelf()) ++s_collected;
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
    ++s_placed;
}

void P_PointController::SignControl() {
    LookUpIfMissing(target, "Player");
    LookUpIfMissing(cameraObj, "MainCamera");
    ::SignControl(gameObject(), *pointSign, cameraObj.get(), target.get());
}
