#include "indicators/SignCarrier.h"

#include "config/ManageVariables.h"
#include "indicators/SignControl.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

void SignCarrier::OnEnable() {
    vars = LoadManageVariables();
}

void SignCarrier::OnDisable() {
    // Only the plane deactivates a placed carrier; a scene teardown leaves it active itself.
    if (placed_ && !gameObject().ActiveSelf()) ++Counts().taken;
    placed_ = false;
}

void SignCarrier::FindLookPlaneAndCamera() {
    signImg = GetComponent<SpriteRenderer>();
    target = Scene::Current().FindWithTag("Player");
    cameraObj = Scene::Current().FindWithTag("MainCamera");
}

void SignCarrier::OnFrame() {
    if (Sign()) SignControl();
}

void SignCarrier::Carry(GameObject* sign) {
    Sign() = sign;
    placed_ = true;
    ++Counts().placed;
}

void SignCarrier::SignControl() {
    // Placed after game over, it found no plane at start; it keeps looking until one exists.
    LookUpIfMissing(target, "Player");
    LookUpIfMissing(cameraObj, "MainCamera");
    ::SignControl(gameObject(), *Sign(), cameraObj.get(), target.get());
}
