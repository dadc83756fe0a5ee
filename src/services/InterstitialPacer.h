#pragma once
#include <cstdint>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"

// Counts finished runs in GameManager.gamesPlayed and asks AdsManager for the interstitial
// every showInterstitialAfter runs. A scene singleton; a fresh one comes with every load.
class InterstitialPacer : public Component {
private:
    // 0 until this scene's game over has been counted, then 1.
    int32_t i = 0;

public:
    ManageVariables* vars = nullptr;

    static inline Ref<InterstitialPacer> instance;

    // Does nothing.
    void ShowAd();
    // The more-stars button. No rewarded video exists to play, so it changes nothing; it says
    // so on screen, so the press does not look lost.
    void ShowRewardedAd();

    static void DescribeFields(FieldList<InterstitialPacer>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
};
