#pragma once
#include <memory>

#include "config/ManageVariables.h"
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Object.h"
#include "platform/services/AdSdk.h"

// Owns the ad SDK for the life of the app: initialises it once and, at every scene load,
// replaces the banner and the interstitial with fresh requests. A persistent singleton.
class AdsManager : public Component {
public:
    AdsManager() = default;
    // A copy holds no ads of its own: the handles belong to the original.
    AdsManager(const AdsManager& other);

    ManageVariables* vars = nullptr;
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;

    static inline Ref<AdsManager> instance;

    // Shows the held interstitial if it has loaded; otherwise requests a new one.
    void ShowInterstitial();
    void ShowBannerAds();
    void HideBannerAds();
    void DestroyBannerAds();

    static void DescribeFields(FieldList<AdsManager>& f);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    void MakeSingleton();
    void OnLevelFinishedLoading();
    void RequestBanner();
    void RequestInterstitial();
};
