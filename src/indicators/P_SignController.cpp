/*
 * Dresses an edge indicator once, at start, and moves it on request; the indicator rule calls
 * SetPos before it activates the object.
 */
#include "indicators/P_SignController.h"

#include "config/ManageVariables.h"
#include "platform/render/SpriteRenderer.h"

void P_SignController::OnEnable() {
    vars = LoadManageVariables();
}

void P_SignController::OnStart() {
    signImg = GetComponent<SpriteRenderer>();
    if (!signImg || !vars) return;
    // The name must match in full, "(Clone)" included; otherwise the sprite stays as it is.
    const std::string& name = gameObject().name;
    if (name == "carSign(Clone)")
        signImg->SetSprite(vars->missileSign);
    else if (name == "pointSign(Clone)")
        signImg->SetSprite(vars->starSign);
    else if (name == "pickUpSign(Clone)")
        signImg->SetSprite(vars->pickUpsSign);
}

void P_SignController::SetPos(float xPos, float yPos) {
    transform().SetPosition({xPos, yPos, 10});
}
