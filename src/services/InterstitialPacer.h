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

    // Both do nothing: the more-stars button is wired to ShowRewardedAd.
    void ShowAd();
    void ShowRewardedAd();

    static void DescribeFields(FieldList<InterstitialPacer>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
};
