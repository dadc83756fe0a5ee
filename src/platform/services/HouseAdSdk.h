#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/AdSdk.h"

class HouseAdOverlay;

/// The desktop ad SDK: it serves the game's own house ads. A load request "loads" after a
/// settable delay of game time; a loaded banner that is not hidden is on screen, across the
/// full width at its position; an interstitial shown after loading covers the screen until
/// its close control is pressed. This class keeps that state; the house ad overlay draws it.
class HouseAdSdk : public AdSdk {
public:
    struct Banner {
        std::string adUnit;
        AdPosition position = AdPosition::Bottom;
        double readyAt = -1;  ///< game time the requested ad is in; -1: nothing requested
        bool hidden = false;
        bool destroyed = false;
    };
    struct Interstitial {
        std::string adUnit;
        double readyAt = -1;
        bool showing = false;
        bool destroyed = false;
    };

    /// `loadDelay`: game seconds from a load request until the ad counts as loaded.
    explicit HouseAdSdk(double loadDelay = 1.0);
    ~HouseAdSdk() override;

    void SetLoadDelay(double seconds);

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit) override;

    /// The banner on screen now (the newest one loaded, not hidden, not destroyed), or nullptr.
    const Banner* VisibleBanner() const;
    /// The interstitial covering the screen now, or nullptr.
    const Interstitial* ShowingInterstitial() const;
    /// The close control of the showing interstitial: it goes away.
    void CloseInterstitial();

    /// The overlay drawing these ads in the running scene, made at the first ad; nullptr
    /// before, or once its scene has gone.
    HouseAdOverlay* Overlay() const;

    /// Whether an ad requested at `readyAt` has loaded by game time `now`.
    static bool Loaded(double readyAt, double now) { return readyAt >= 0 && now >= readyAt; }

    struct State;

private:
    void EnsureOverlay();

    std::shared_ptr<State> state_;
    Ref<HouseAdOverlay> overlay_;
};
