// Ad pacing: the banner and interstitial requested at every scene load, and the interstitial
// shown every showInterstitialAfter finished runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ManageVariables.h"
#include "platform/core/Log.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"
#include "services/AdsManager.h"
#include "services/InterstitialPacer.h"
#include "support/TestDriver.h"

namespace {

const char* kScene = R"({
  "objects": [
    { "name": "GameManager", "components": [{ "type": "GameManager" }] },
    { "name": "AdsManager", "components": [{ "type": "AdsManager" }] },
    { "name": "InterstitialPacer", "components": [{ "type": "InterstitialPacer" }] }
  ]
})";

using Call = RecordingAdSdk::Call;

class AdPacing : public ::testing::Test {
protected:
    // A fresh program: new driver, the pacing values set in the shared record, the scene
    // loaded and its first frame run.
    void Start(int showAfter, int bannerPosition = 0, bool loadAtOnce = true) {
        driver.reset();
        driver = std::make_unique<TestDriver>();
        driver->ads().SetInterstitialsLoadAtOnce(loadAtOnce);
        vars = LoadManageVariables();
        vars->showInterstitialAfter = showAfter;
        vars->bannerAdPoisiton = bannerPosition;
        driver->LoadSceneText(kScene);
        driver->Step();
    }
    GameManager& gm() { return *GameManager::instance; }
    RecordingAdSdk& ads() { return driver->ads(); }

    void Reload() {
        driver->engine().RequestReload();
        driver->Step();
    }
    // A run ends: the flag stays up for many frames, then the scene is loaded again (as the
    // restart does; the new scene's start clears the flag).
    void FinishRun() {
        gm().isGameOver = true;
        driver->Step(1.0f / 60, 30);
        gm().isGameOver = false;
        Reload();
    }
    int Shown() { return ads().Count("Interstitial.Show"); }

    std::unique_ptr<TestDriver> driver;
    ManageVariables* vars = nullptr;
};

TEST_F(AdPacing, InterstitialIsDueEveryNthRunAndTheCountResets) {
    struct Case {
        int showAfter;
        std::vector<int> gamesPlayed;  // after each run's end
        std::vector<int> shown;        // interstitials shown so far, after each run
    };
    const std::vector<Case> cases = {
        {3, {1, 2, 0, 1, 2, 0, 1, 2, 0}, {0, 0, 1, 1, 1, 2, 2, 2, 3}},
        {1, {0, 0, 0}, {1, 2, 3}},
        {0, {0, 0, 0}, {1, 2, 3}},
        {-2, {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("showInterstitialAfter " + std::to_string(c.showAfter));
        Start(c.showAfter);
        for (size_t run = 0; run < c.gamesPlayed.size(); ++run) {
            FinishRun();
            EXPECT_EQ(gm().gamesPlayed, c.gamesPlayed[run]) << "after run " << run + 1;
            EXPECT_EQ(Shown(), c.shown[run]) << "after run " << run + 1;
        }
    }
}

TEST_F(AdPacing, AGameOverCountsOnceHoweverLongItLasts) {
    Start(5);
    gm().isGameOver = true;
    driver->Step(1.0f / 60, 600);
    EXPECT_EQ(gm().gamesPlayed, 1);
    // Only a new scene's pacer counts again.
    Reload();
    driver->Step(1.0f / 60, 10);
    EXPECT_EQ(gm().gamesPlayed, 2);
}

TEST_F(AdPacing, ADueInterstitialThatHasNotLoadedIsSkippedAndRequestedAgain) {
    Start(1, 0, false);
    const int held = ads().LiveInterstitials().back();
    ads().Clear();

    gm().isGameOver = true;
    driver->Step();
    const int fresh = held + 1;
    EXPECT_EQ(ads().Calls(),
              (std::vector<Call>{{"Interstitial.IsLoaded", held, {}},
                                 {"Interstitial.Destroy", held, {}},
                                 {"CreateInterstitial", fresh, {vars->adMobInterstitialID}},
                                 {"Interstitial.LoadAd", fresh, {}}}));
    EXPECT_EQ(gm().gamesPlayed, 0);

    // The next due run shows the interstitial held then, once it has loaded.
    gm().isGameOver = false;
    Reload();
    ads().SetInterstitialLoaded(ads().LiveInterstitials().back(), true);
    gm().isGameOver = true;
    driver->Step();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(ads().Calls().back(),
              (Call{"Interstitial.Show", ads().LiveInterstitials().back(), {}}));
}

TEST_F(AdPacing, EachSceneLoadReplacesTheBannerAndTheInterstitial) {
    Start(3);
    // First load: the requests come from the scene-loaded notification, before the SDK's
    // initialisation in the start hook.
    EXPECT_EQ(
        ads().Calls(),
        (std::vector<Call>{{"CreateBanner", 1, {vars->adMobBannerID, "SmartBanner", "Bottom"}},
                           {"Banner.LoadAd", 1, {}},
                           {"CreateInterstitial", 1, {vars->adMobInterstitialID}},
                           {"Interstitial.LoadAd", 1, {}},
                           {"Initialize", 0, {vars->admobAppID}}}));
    Reload();
    Reload();
    EXPECT_EQ(ads().LiveBanners(), std::vector<int>{3});
    EXPECT_EQ(ads().LiveInterstitials(), std::vector<int>{3});
    EXPECT_EQ(ads().Banners().size(), 3u);
    EXPECT_EQ(ads().Interstitials().size(), 3u);
    EXPECT_EQ(ads().Count("Initialize"), 1);
    EXPECT_EQ(ads().Banners().back().loadRequests, 1);
}

TEST_F(AdPacing, BannerPositionFollowsTheConfiguredCode) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Bottom"}, {1, "BottomLeft"}, {2, "BottomRight"},
        {3, "Top"},    {4, "TopLeft"},    {5, "TopRight"},
    };
    for (auto& [code, position] : cases) {
        SCOPED_TRACE(code);
        Start(3, code);
        ASSERT_EQ(ads().Banners().size(), 1u);
        EXPECT_EQ(RecordingAdSdk::PositionName(ads().Banners()[0].position), position);
        EXPECT_TRUE(ads().Banners()[0].size.smart);
    }
}

TEST_F(AdPacing, ACodeWithoutAPositionRequestsNoBannerAndDropsTheOldOne) {
    Start(3, 0);
    vars->bannerAdPoisiton = 7;
    Reload();
    EXPECT_EQ(ads().Banners().size(), 1u);
    EXPECT_TRUE(ads().LiveBanners().empty());
    EXPECT_EQ(ads().LiveInterstitials().size(), 1u);
    bool logged = false;
    for (auto& line : Log::Lines()) logged |= line.find("bannerAdPoisiton 7") != std::string::npos;
    EXPECT_TRUE(logged);
    // The banner controls do nothing without a banner.
    AdsManager::instance->ShowBannerAds();
    EXPECT_EQ(ads().Count("Banner.Show"), 0);

    vars->bannerAdPoisiton = 3;
    Reload();
    EXPECT_EQ(ads().LiveBanners(), std::vector<int>{2});
}

TEST_F(AdPacing, TheAdButtonsOfThePacerChangeNothingAndTheStarsButtonSaysSo) {
    Start(1);
    const auto before = ads().Calls();
    const int stars = gm().stars;
    InterstitialPacer::instance->ShowAd();
    EXPECT_EQ(Toast::Current(), nullptr);
    InterstitialPacer::instance->ShowRewardedAd();
    driver->Step();
    EXPECT_EQ(ads().Calls(), before);
    EXPECT_EQ(gm().gamesPlayed, 0);
    EXPECT_EQ(gm().stars, stars);
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Showing(), "No video to watch right now\nTry again later");
}

}  // namespace
