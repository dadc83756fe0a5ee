/*
 * Gives pick-ups their sprite, their pooled indicator and their own tally, while the shared base
 * does the per-frame work. BasicSettings counts a placement through Carry; the base's disable hook
 * counts the taking through Counts.
 */
#include "indicators/P_PickUpController.h"

#include "config/ManageVariables.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
// This run's pick-ups placed and taken, for the run report.
struct PickUpTally : CarrierTally {};
CarrierTally& PickUps() {
    return Engine::Current().report().Get<PickUpTally>();
}
}  // namespace

long PickUpsPlaced() {
    return PickUps().placed;
}
long PickUpsTaken() {
    return PickUps().taken;
}

CarrierTally& P_PickUpController::Counts() const {
    return PickUps();
}

void P_PickUpController::OnStart() {
    FindLookPlaneAndCamera();
    if (!signImg || !vars) return;
    const std::string& name = gameObject().name;
    // A clone name that matches neither keeps its present sprite.
    if (name == "speedPickUp(Clone)")
        signImg->SetSprite(vars->speedPowerUp);
    else if (name == "shieldPickUp(Clone)")
        signImg->SetSprite(vars->shieldPowerUp);
}

void P_PickUpController::BasicSettings() {
    // Without a pool the pick-up still counts as placed, but carries no indicator.
    Carry(P_ObjectPooling::instance ? P_ObjectPooling::instance->GetPickUpSign() : nullptr);
}
