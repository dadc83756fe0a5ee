/*
 * Requests a banner and an interstitial after each scene load and shows or hides them when asked.
 * OnEnable loads the configuration and subscribes to scene loads; each load drops the held ads and
 * asks the SDK for new ones. The two handles are the shared state: the show, hide and destroy
 * methods act only on a handle that exists. The requests read vars, so OnEnable has to run before
 * them.
 */
#include "services/AdsManager.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Required.h"
#include "platform/core/Singleton.h"
#include "services/ServicesReport.h"

namespace {
// Maps the configured number to a place: 0 gives Bottom, 3 gives Top, while 6 or -1 gives nothing,
// which makes RequestBanner stop.
std::optional<AdPosition> PositionFor(int32_t code) {
    switch (code) {
        case 0:
            return AdPosition::Bottom;
        case 1:
            return AdPosition::BottomLeft;
        case 2:
            return AdPosition::BottomRight;
        case 3:
            return AdPosition::Top;
        case 4:
            return AdPosition::TopLeft;
        case 5:
            return AdPosition::TopRight;
        default:
            return std::nullopt;
    }
}
}  // namespace

// Written out because the unique_ptr handles cannot be copied; vars is copied as a pointer, so
// both objects use one record.
AdsManager::AdsManager(const AdsManager& other) : Component(other), vars(other.vars) {}

void AdsManager::DescribeFields(FieldList<AdsManager>& f) {
    f.Invokable("ShowInterstitial", &AdsManager::ShowInterstitial);
    f.Invokable("ShowBannerAds", &AdsManager::ShowBannerAds);
    f.Invokable("HideBannerAds", &AdsManager::HideBannerAds);
    f.Invokable("DestroyBannerAds", &AdsManager::DestroyBannerAds);
}

void AdsManager::OnCreate() {
    MakeSingleton();
}

void AdsManager::MakeSingleton() {
    RegisterSingleton(instance, *this, SingletonLifetime::Persistent);
}

void AdsManager::OnEnable() {
    vars = LoadManageVariables();
    Engine::Current().SubscribeSceneLoaded(*this, [this] { OnLevelFinishedLoading(); });
}

void AdsManager::OnStart() {
    AdSdk::Current().Initialize(Required(vars, "vars").admobAppID);
}

void AdsManager::OnLevelFinishedLoading() {
    RequestBanner();
    RequestInterstitial();
}

void AdsManager::RequestBanner() {
    if (bannerView) {
        // Destroy comes first: after the reset there is no handle left to call it on.
        bannerView->Destroy();
        bannerView.reset();
    }
    // A code outside the table has no position: no banner this time, and the old one is gone.
    const ManageVariables& config = Required(vars, "vars");
    const std::optional<AdPosition> position = PositionFor(config.bannerAdPoisiton);
    if (!position) {
        Log::Error("AdsManager: bannerAdPoisiton " + std::to_string(config.bannerAdPoisiton) +
                   " is not one of 0..5; no banner is requested");
        return;
    }
    bannerView =
        AdSdk::Current().CreateBanner(config.adMobBannerID, AdSize::SmartBanner(), *position);
    bannerView->LoadAd(AdRequest::Builder().Build());
    ServicesReport::Get().bannerRequests++;
}

void AdsManager::RequestInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    interstitial = AdSdk::Current().CreateInterstitial(Required(vars, "vars").adMobInterstitialID);
    interstitial->LoadAd(AdRequest::Builder().Build());
    ServicesReport::Get().interstitialRequests++;
}

void AdsManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        // The handle is kept after showing; the next scene load replaces it, or the next call here
        // that finds it not loaded.
        interstitial->Show();
        ServicesReport::Get().interstitialsShown++;
        return;
    }
    // Nothing is shown by this call. An ad that is still loading is dropped for a new request.
    RequestInterstitial();
}

void AdsManager::ShowBannerAds() {
    if (bannerView) bannerView->Show();
}

void AdsManager::HideBannerAds() {
    if (bannerView) bannerView->Hide();
}

void AdsManager::DestroyBannerAds() {
    if (bannerView) bannerView->Destroy();
}
