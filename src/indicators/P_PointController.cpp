/*
 * Gives stars their sprite, their pooled indicator and their own tally. The shared base moves the
 * indicator each frame and reaches the tally through Counts, when a star is placed and when it is
 * taken.
 */
#include "indicators/P_PointController.h"

#include "config/ManageVariables.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "threats/P_ObjectPooling.h"

namespace {
// This run's stars placed and collected, for the run report.
struct StarTally : CarrierTally {};
CarrierTally& Stars() {
    return Engine::Current().report().Get<StarTally>();
}
}  // namespace

long StarsPlaced() {
    return Stars().placed;
}
long StarsCollected() {
    return Stars().taken;
}

CarrierTally& P_PointController::Counts() const {
    return Stars();
}

void P_PointController::OnStart() {
    FindLookPlaneAndCamera();
    if (signImg && vars) signImg->SetSprite(vars->starSprite);
}

void P_PointController::BasicSettings() {
    // A missing pool leaves the star without an indicator, yet counted.
    Carry(P_ObjectPooling::instance ? P_ObjectPooling::instance->GetPointSign() : nullptr);
}
