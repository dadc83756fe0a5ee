#pragma once
#include "platform/core/Component.h"

// Counts finished runs and shows an interstitial every few of them.
// (First cut: only what the menu's more-stars button calls; the services subsystem fills in
// the rest.)
class InterstitialPacer : public Component {
public:
    static inline Ref<InterstitialPacer> instance;

    // The more-stars button's action; it has no effect.
    void ShowRewardedAd() {}
};
