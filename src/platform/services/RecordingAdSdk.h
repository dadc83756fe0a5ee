#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/AdSdk.h"

/// An ad SDK for tests: it shows nothing and records every call in order, with its
/// arguments and the handle it was made on. Tests decide when an interstitial counts as
/// loaded: at its load request (the default) or only when they say so.
class RecordingAdSdk : public AdSdk {
public:
    /// One call. `handle` numbers banners and interstitials from 1 in the order they were
    /// made (0 for calls on the SDK itself).
    struct Call {
        std::string what;  ///< "Initialize", "CreateBanner", "Banner.LoadAd", "Banner.Show",
                           ///< "Banner.Hide", "Banner.Destroy", "CreateInterstitial",
                           ///< "Interstitial.LoadAd", "Interstitial.IsLoaded",
                           ///< "Interstitial.Show", "Interstitial.Destroy"
        int handle = 0;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& c) {
            out << c.what << "#" << c.handle << "(";
            for (size_t i = 0; i < c.args.size(); ++i) out << (i ? ", " : "") << c.args[i];
            return out << ")";
        }
    };
    /// What is known of one banner or interstitial.
    struct Ad {
        std::string adUnit;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        int loadRequests = 0;
        bool loaded = false;
        int shows = 0;
        bool hidden = false;
        bool destroyed = false;
    };

    RecordingAdSdk();
    ~RecordingAdSdk() override;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnit, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit) override;

    /// Whether an interstitial counts as loaded as soon as a request is loaded into it.
    void SetInterstitialsLoadAtOnce(bool atOnce);
    /// Marks interstitial number `handle` (from 1) as loaded or not.
    void SetInterstitialLoaded(int handle, bool loaded);

    const std::vector<Call>& Calls() const;
    /// How many recorded calls are `what`.
    int Count(const std::string& what) const;
    const std::vector<Ad>& Banners() const;
    const std::vector<Ad>& Interstitials() const;
    /// Banners / interstitials made and not destroyed.
    std::vector<int> LiveBanners() const;
    std::vector<int> LiveInterstitials() const;
    /// Forgets the calls recorded so far; the ads and their handles stay.
    void Clear();

    /// The text of a banner position, as recorded ("Bottom", "TopLeft", ...).
    static std::string PositionName(AdPosition position);

    struct State;

private:
    std::shared_ptr<State> state_;
};
