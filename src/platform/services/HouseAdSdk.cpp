/*
 * Keeps the records of the house ads and answers what is on screen. Creating an ad appends a
 * record to the shared State and returns a handle that holds the State and the record's index; the
 * handle's calls change flags and times in that record. Loading is no event: each query compares
 * the game time with readyAt. The overlay, made with the first ad, polls these queries and reports
 * a press on the close control back.
 */
#include "platform/services/HouseAdSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAdOverlay.h"

// Shared with the handles, so that a handle outliving the SDK stays harmless.
struct HouseAdSdk::State {
    double loadDelay = 1.0;
    std::string appId;
    // Handles find their record by index, so records are appended and never erased; a destroyed ad
    // stays in place with its flag set. An index also survives the vector's reallocation, which a
    // pointer would not.
    std::vector<Banner> banners;
    std::vector<Interstitial> interstitials;
};

namespace {

class HouseBanner : public BannerView {
public:
    HouseBanner(std::shared_ptr<HouseAdSdk::State> s, size_t index)
        : state_(std::move(s)), index_(index) {}
    void LoadAd(const AdRequest&) override {
        // A new request restarts the wait: at game time 5 with a delay of 1, readyAt becomes 6,
        // and a banner already on screen is gone until then.
        if (!Self().destroyed) Self().readyAt = Time::time() + state_->loadDelay;
    }
    void Show() override { Self().hidden = false; }
    void Hide() override { Self().hidden = true; }
    // Final: no call clears the flag, and LoadAd ignores a destroyed banner.
    void Destroy() override { Self().destroyed = true; }

private:
    HouseAdSdk::Banner& Self() { return state_->banners.at(index_); }
    std::shared_ptr<HouseAdSdk::State> state_;
    size_t index_;
};

class HouseInterstitial : public InterstitialAd {
public:
    HouseInterstitial(std::shared_ptr<HouseAdSdk::State> s, size_t index)
        : state_(std::move(s)), index_(index) {}
    void LoadAd(const AdRequest&) override {
        // Leaves `showing` alone, so an interstitial on screen stays there while it loads again.
        if (!Self().destroyed) Self().readyAt = Time::time() + state_->loadDelay;
    }
    bool IsLoaded() const override {
        const auto& self = state_->interstitials.at(index_);
        return !self.destroyed && HouseAdSdk::Loaded(self.readyAt, Time::time());
    }
    void Show() override {
        // One interstitial covers the screen at a time; showing one that is not ready
        // does nothing, as a real SDK does.
        if (!IsLoaded()) return;
        for (auto& other : state_->interstitials) other.showing = false;
        Self().showing = true;
    }
    void Destroy() override {
        Self().destroyed = true;
        Self().showing = false;
    }

private:
    HouseAdSdk::Interstitial& Self() { return state_->interstitials.at(index_); }
    std::shared_ptr<HouseAdSdk::State> state_;
    size_t index_;
};

}  // namespace

HouseAdSdk::HouseAdSdk(double loadDelay) : state_(std::make_shared<State>()) {
    state_->loadDelay = loadDelay;
}
// The overlay belongs to the scene and may outlive the SDK; once detached it hides its parts
// instead of reading a dead pointer.
HouseAdSdk::~HouseAdSdk() {
    if (HouseAdOverlay* o = overlay_.get()) o->Detach();
}

HouseAdOverlay* HouseAdSdk::Overlay() const {
    return overlay_.get();
}

// Runs again after the overlay's scene has gone: the next ad makes a new overlay, which picks up
// the records still kept here.
void HouseAdSdk::EnsureOverlay() {
    if (!overlay_) overlay_ = HouseAdOverlay::Create(*this);
}

// Counts for later requests; a readyAt already worked out does not move.
void HouseAdSdk::SetLoadDelay(double seconds) {
    state_->loadDelay = seconds;
}

void HouseAdSdk::Initialize(const std::string& appId) {
    state_->appId = appId;
}

std::unique_ptr<BannerView> HouseAdSdk::CreateBanner(const std::string& adUnit, AdSize,
                                                     AdPosition position) {
    // Every house banner is a smart banner: the full width, a height of the overlay's choice.
    EnsureOverlay();
    Banner b;
    b.adUnit = adUnit;
    b.position = position;
    state_->banners.push_back(b);
    return std::make_unique<HouseBanner>(state_, state_->banners.size() - 1);
}

std::unique_ptr<InterstitialAd> HouseAdSdk::CreateInterstitial(const std::string& adUnit) {
    EnsureOverlay();
    Interstitial i;
    i.adUnit = adUnit;
    state_->interstitials.push_back(i);
    return std::make_unique<HouseInterstitial>(state_, state_->interstitials.size() - 1);
}

// Searches from the newest record back, so hiding or destroying the newest banner brings an older
// loaded one into view. The pointer leads into the vector and may dangle after the next
// CreateBanner.
const HouseAdSdk::Banner* HouseAdSdk::VisibleBanner() const {
    for (auto it = state_->banners.rbegin(); it != state_->banners.rend(); ++it)
        if (!it->destroyed && !it->hidden && Loaded(it->readyAt, Time::time())) return &*it;
    return nullptr;
}

const HouseAdSdk::Interstitial* HouseAdSdk::ShowingInterstitial() const {
    for (auto& i : state_->interstitials)
        if (i.showing) return &i;
    return nullptr;
}

void HouseAdSdk::CloseInterstitial() {
    for (auto& i : state_->interstitials) i.showing = false;
}
