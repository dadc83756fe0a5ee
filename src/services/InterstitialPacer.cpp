/*
 * Checks for the game over on each frame, counts it once and asks for an interstitial when enough
 * runs have ended. The count is kept in GameManager, while i only marks this scene's run as
 * counted.
 */
#include "services/InterstitialPacer.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"
#include "services/AdsManager.h"

namespace {
// A short note, like the shop's when the wallet falls short.
constexpr float kNoVideoSeconds = 2.5f;
}  // namespace

void InterstitialPacer::DescribeFields(FieldList<InterstitialPacer>& f) {
    f.Invokable("ShowAd", &InterstitialPacer::ShowAd);
    f.Invokable("ShowRewardedAd", &InterstitialPacer::ShowRewardedAd);
}

void InterstitialPacer::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void InterstitialPacer::OnEnable() {
    vars = LoadManageVariables();
}

void InterstitialPacer::OnStart() {
    i = 0;
}

void InterstitialPacer::OnFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isGameOver || i != 0) return;
    i = 1;
    gm->gamesPlayed += 1;
    // With a setting of 3, the third run brings the count to 3, resets it and asks for the ad. The
    // reset comes first, so the turn is spent even if no ad is loaded.
    if (gm->gamesPlayed >= Required(vars, "vars").showInterstitialAfter) {
        gm->gamesPlayed = 0;
        AdsManager::instance->ShowInterstitial();
    }
}

void InterstitialPacer::ShowAd() {}

void InterstitialPacer::ShowRewardedAd() {
    Toast::Show("No video to watch right now\nTry again later", kNoVideoSeconds);
}
