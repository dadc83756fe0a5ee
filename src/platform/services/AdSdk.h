#pragma once
#include <memory>
#include <string>

/// Where a banner sits on the screen.
enum class AdPosition { Bottom, BottomLeft, BottomRight, Top, TopLeft, TopRight };

/// A banner size; the smart banner spans the full width with a height the SDK picks.
struct AdSize {
    int width = 0;
    int height = 0;
    bool smart = false;
    static AdSize SmartBanner() { return {0, 0, true}; }
};

/// A plain ad request (no options).
struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

/// A banner view created by the SDK for one ad unit.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Removes the banner for good; the view does nothing afterwards.
    virtual void Destroy() = 0;
};

/// A full-screen interstitial created by the SDK for one ad unit.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Whether a loaded ad is ready to show.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

/// The mobile ad SDK as the game sees it. One is installed for the program (the desktop
/// house ads, or a recording one in tests).
class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit) = 0;

    /// The installed SDK; raises std::logic_error when none is installed.
    static AdSdk& Current();
    /// Installs `sdk` (not owned; nullptr uninstalls).
    static void Install(AdSdk* sdk);
};
