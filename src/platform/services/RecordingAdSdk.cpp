/*
 * Keeps a log of ad calls and a record per ad, all in one State that the SDK shares with every
 * handle it makes. Creating an ad appends its record and returns a handle that knows only its
 * number; each later call on the handle is logged first and then changes the record with that
 * number. The query methods read the same State, so they see what the handles did at once.
 */
#include "platform/services/RecordingAdSdk.h"

#include <stdexcept>

// Handles share the record with the SDK, so a handle that outlives the SDK stays harmless.
struct RecordingAdSdk::State {
    std::vector<Call> calls;
    std::vector<Ad> banners;
    std::vector<Ad> interstitials;
    bool loadAtOnce = true;

    void Record(std::string what, int handle, std::vector<std::string> args = {}) {
        // Nothing is filtered or merged, so repeated calls each leave their own entry, in call
        // order.
        calls.push_back({std::move(what), handle, std::move(args)});
    }
};

namespace {

class RecordedBanner : public BannerView {
public:
    RecordedBanner(std::shared_ptr<RecordingAdSdk::State> s, int handle)
        : state_(std::move(s)), handle_(handle) {}
    void LoadAd(const AdRequest&) override {
        state_->Record("Banner.LoadAd", handle_);
        Ad().loadRequests++;
        // A banner counts as loaded at its request whatever loadAtOnce says; that switch governs
        // interstitials only.
        Ad().loaded = true;
    }
    void Show() override {
        state_->Record("Banner.Show", handle_);
        Ad().shows++;
        Ad().hidden = false;
    }
    void Hide() override {
        state_->Record("Banner.Hide", handle_);
        Ad().hidden = true;
    }
    void Destroy() override {
        state_->Record("Banner.Destroy", handle_);
        Ad().destroyed = true;
    }

private:
    // Handles count from 1 and the vector from 0, so handle 1 is element 0. Records are never
    // removed, which keeps the numbers valid, but a later creation may move them in memory, so the
    // record is looked up afresh on each use.
    RecordingAdSdk::Ad& Ad() { return state_->banners.at(handle_ - 1); }
    std::shared_ptr<RecordingAdSdk::State> state_;
    int handle_;
};

class RecordedInterstitial : public InterstitialAd {
public:
    RecordedInterstitial(std::shared_ptr<RecordingAdSdk::State> s, int handle)
        : state_(std::move(s)), handle_(handle) {}
    void LoadAd(const AdRequest&) override {
        state_->Record("Interstitial.LoadAd", handle_);
        Ad().loadRequests++;
        // With loadAtOnce off, the request is only counted, and the ad stays unloaded until
        // SetInterstitialLoaded says otherwise.
        if (state_->loadAtOnce) Ad().loaded = true;
    }
    bool IsLoaded() const override {
        // Even this query is logged, so polling it adds to Calls(). The method can be const
        // because the state it changes lies behind a pointer.
        state_->Record("Interstitial.IsLoaded", handle_);
        const auto& ad = state_->interstitials.at(handle_ - 1);
        // Destroy leaves the loaded flag as it was, so the destroyed flag has to be checked as
        // well.
        return ad.loaded && !ad.destroyed;
    }
    void Show() override {
        state_->Record("Interstitial.Show", handle_);
        Ad().shows++;
    }
    void Destroy() override {
        state_->Record("Interstitial.Destroy", handle_);
        Ad().destroyed = true;
    }

private:
    RecordingAdSdk::Ad& Ad() { return state_->interstitials.at(handle_ - 1); }
    std::shared_ptr<RecordingAdSdk::State> state_;
    int handle_;
};

// Gives handle numbers, not indexes: of three ads with the second destroyed, the result is 1 and
// 3.
std::vector<int> Live(const std::vector<RecordingAdSdk::Ad>& ads) {
    std::vector<int> live;
    for (size_t i = 0; i < ads.size(); ++i)
        if (!ads[i].destroyed) live.push_back(static_cast<int>(i) + 1);
    return live;
}

}  // namespace

RecordingAdSdk::RecordingAdSdk() : state_(std::make_shared<State>()) {}
RecordingAdSdk::~RecordingAdSdk() = default;

void RecordingAdSdk::Initialize(const std::string& appId) {
    state_->Record("Initialize", 0, {appId});
}

std::unique_ptr<BannerView> RecordingAdSdk::CreateBanner(const std::string& adUnit, AdSize size,
                                                         AdPosition position) {
    Ad ad;
    ad.adUnit = adUnit;
    ad.size = size;
    ad.position = position;
    state_->banners.push_back(ad);
    // Taken after the append, so the first banner gets 1. Interstitials are numbered separately,
    // so a banner and an interstitial can share a number; the call's name tells them apart.
    const int handle = static_cast<int>(state_->banners.size());
    // A fixed size of 320 by 50 is recorded as "320x50"; a smart one is recorded by name, without
    // its width and height.
    state_->Record("CreateBanner", handle,
                   {adUnit,
                    size.smart ? "SmartBanner"
                               : std::to_string(size.width) + "x" + std::to_string(size.height),
                    PositionName(position)});
    return std::make_unique<RecordedBanner>(state_, handle);
}

std::unique_ptr<InterstitialAd> RecordingAdSdk::CreateInterstitial(const std::string& adUnit) {
    Ad ad;
    ad.adUnit = adUnit;
    state_->interstitials.push_back(ad);
    const int handle = static_cast<int>(state_->interstitials.size());
    state_->Record("CreateInterstitial", handle, {adUnit});
    return std::make_unique<RecordedInterstitial>(state_, handle);
}

void RecordingAdSdk::SetInterstitialsLoadAtOnce(bool atOnce) {
    // Read at each LoadAd, so a change affects later requests only and leaves loaded flags already
    // set.
    state_->loadAtOnce = atOnce;
}

void RecordingAdSdk::SetInterstitialLoaded(int handle, bool loaded) {
    // Not logged as a call. A number that was never handed out, 0 included, raises
    // std::out_of_range.
    state_->interstitials.at(handle - 1).loaded = loaded;
}

const std::vector<RecordingAdSdk::Call>& RecordingAdSdk::Calls() const {
    return state_->calls;
}

int RecordingAdSdk::Count(const std::string& what) const {
    int n = 0;
    // The whole name must match: "Show" alone does not count "Banner.Show".
    for (auto& c : state_->calls) n += c.what == what;
    return n;
}

const std::vector<RecordingAdSdk::Ad>& RecordingAdSdk::Banners() const {
    return state_->banners;
}
const std::vector<RecordingAdSdk::Ad>& RecordingAdSdk::Interstitials() const {
    return state_->interstitials;
}
std::vector<int> RecordingAdSdk::LiveBanners() const {
    return Live(state_->banners);
}
std::vector<int> RecordingAdSdk::LiveInterstitials() const {
    return Live(state_->interstitials);
}

void RecordingAdSdk::Clear() {
    state_->calls.clear();
}

std::string RecordingAdSdk::PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Top:
            return "Top";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
    }
    // Reached only for a value outside the named positions.
    return "?";
}
