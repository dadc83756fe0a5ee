// The desktop house ads: a request loads after the set delay of game time; the banner is on
// screen while loaded and not hidden; a loaded interstitial shows until it is closed.

#include "platform/services/HouseAdSdk.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/services/HouseAdOverlay.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Text.h"
#include "support/TestDriver.h"

namespace {

class HouseAds : public ::testing::Test {
protected:
    HouseAds() : sdk(0.5) { driver.LoadSceneText(R"({"objects": []})"); }
    TestDriver driver;
    HouseAdSdk sdk;
};

TEST_F(HouseAds, ABannerAppearsOnceLoadedAndGoesWithHideOrDestroy) {
    auto banner = sdk.CreateBanner("unit", AdSize::SmartBanner(), AdPosition::TopLeft);
    EXPECT_EQ(sdk.VisibleBanner(), nullptr);  // nothing requested yet
    banner->LoadAd(AdRequest::Builder().Build());
    driver.StepSeconds(0.4);
    EXPECT_EQ(sdk.VisibleBanner(), nullptr);
    driver.StepSeconds(0.15);
    ASSERT_NE(sdk.VisibleBanner(), nullptr);
    EXPECT_EQ(sdk.VisibleBanner()->position, AdPosition::TopLeft);

    banner->Hide();
    EXPECT_EQ(sdk.VisibleBanner(), nullptr);
    banner->Show();
    EXPECT_NE(sdk.VisibleBanner(), nullptr);

    // A newer banner takes the place of a destroyed one once it has loaded.
    banner->Destroy();
    EXPECT_EQ(sdk.VisibleBanner(), nullptr);
    auto next = sdk.CreateBanner("unit", AdSize::SmartBanner(), AdPosition::Bottom);
    next->LoadAd(AdRequest::Builder().Build());
    driver.StepSeconds(0.6);
    ASSERT_NE(sdk.VisibleBanner(), nullptr);
    EXPECT_EQ(sdk.VisibleBanner()->position, AdPosition::Bottom);
}

TEST_F(HouseAds, AnInterstitialShowsOnlyWhenLoadedAndUntilClosed) {
    auto ad = sdk.CreateInterstitial("unit");
    ad->LoadAd(AdRequest::Builder().Build());
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(sdk.ShowingInterstitial(), nullptr);

    sdk.SetLoadDelay(5);  // a later request waits longer; this one keeps its time
    driver.StepSeconds(0.5);
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_NE(sdk.ShowingInterstitial(), nullptr);
    sdk.CloseInterstitial();
    EXPECT_EQ(sdk.ShowingInterstitial(), nullptr);

    // Destroying one that shows takes it off the screen too.
    ad->Show();
    ad->Destroy();
    EXPECT_EQ(sdk.ShowingInterstitial(), nullptr);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(HouseAds, TheOverlayShowsWhatIsOnScreenAndItsCloseControlHidesTheInterstitial) {
    auto banner = sdk.CreateBanner("unit", AdSize::SmartBanner(), AdPosition::TopRight);
    auto ad = sdk.CreateInterstitial("unit");
    HouseAdOverlay* overlay = sdk.Overlay();
    ASSERT_NE(overlay, nullptr);
    driver.Step();
    EXPECT_FALSE(overlay->Banner()->ActiveSelf());
    EXPECT_FALSE(overlay->Interstitial()->ActiveSelf());

    banner->LoadAd(AdRequest::Builder().Build());
    ad->LoadAd(AdRequest::Builder().Build());
    driver.StepSeconds(0.6);
    ASSERT_TRUE(overlay->Banner()->ActiveSelf());
    // In its own strip against the top edge, above the game's area.
    ScreenLayout layout = driver.renderer().Layout();
    EXPECT_EQ(layout.strip, ScreenLayout::Strip::top);
    EXPECT_FLOAT_EQ(layout.stripY, 0);
    EXPECT_GE(layout.areaY, layout.stripH);

    ad->Show();
    driver.Step();
    EXPECT_TRUE(overlay->Interstitial()->ActiveSelf());
    // It comes up after a beat: a tap on its close control before it stands in place misses.
    const SlideIn* slideIn = overlay->Interstitial()->GetComponent<SlideIn>();
    ASSERT_NE(slideIn, nullptr);
    const SlideIn& slide = *slideIn;
    EXPECT_GE(slide.delay, 0.5f) << "what the game has just shown is seen first";
    driver.Click(overlay->CloseButton()->Path());
    driver.Step();
    EXPECT_NE(sdk.ShowingInterstitial(), nullptr);
    driver.StepSeconds(slide.Duration());
    ASSERT_TRUE(slide.AtRest());
    driver.Click(overlay->CloseButton()->Path());
    driver.Step();
    EXPECT_EQ(sdk.ShowingInterstitial(), nullptr);
    EXPECT_FALSE(overlay->Interstitial()->ActiveSelf());

    // It stays across reloads, as the ads do.
    driver.engine().RequestReload();
    driver.Step();
    EXPECT_EQ(sdk.Overlay(), overlay);
}

// The shop shows its skins by picture and price alone, so the ad's words name none: a player
// would look for a name the game never shows.
TEST_F(HouseAds, TheAdsWordsNameNoSkin) {
    auto banner = sdk.CreateBanner("unit", AdSize::SmartBanner(), AdPosition::Bottom);
    HouseAdOverlay* overlay = sdk.Overlay();
    ASSERT_NE(overlay, nullptr);
    const std::regex named("the [A-Z][a-z]+ (skin|plane)");
    int texts = 0;
    std::function<void(GameObject&)> check = [&](GameObject& o) {
        if (auto* t = o.GetComponent<Text>()) {
            ++texts;
            EXPECT_FALSE(std::regex_search(t->text, named)) << o.Path() << ": " << t->text;
        }
        for (int i = 0; i < o.ChildCount(); ++i) check(*o.Child(i));
    };
    check(*overlay->Banner());
    check(*overlay->Interstitial());
    EXPECT_GE(texts, 3);
}

}  // namespace
