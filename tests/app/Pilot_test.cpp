#include "app/Pilot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/PersonPilot.h"
#include "app/SkyView.h"
#include "flow/P_GuiManager.h"
#include "flow/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/HouseAdOverlay.h"
#include "platform/services/HouseAdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameManager.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The game flown by `pilot` for `seconds`: where the plane was every half second, and the
// runs that ended.
std::vector<float> Flight(const std::string& pilot, uint32_t seed, double seconds) {
    TestDriver::Options options;
    options.seed = seed;
    TestDriver driver(options);
    Autopilot autopilot(driver.input(), Pilot::Make(pilot, seed));
    driver.engine().AddSystem(&autopilot);
    driver.LoadScene("scenes/game.json");
    std::vector<float> track;
    for (int i = 0; i < seconds * 2; ++i) {
        driver.StepSeconds(0.5, kDt);
        GameObject* plane = driver.scene().FindWithTag("Player");
        Vec3 p = plane ? plane->transform().Position() : Vec3{};
        track.insert(track.end(), {p.x, p.y});
    }
    for (const Autopilot::Run& r : autopilot.Runs())
        track.insert(track.end(), {static_cast<float>(r.seconds), static_cast<float>(r.score)});
    driver.engine().RemoveSystem(&autopilot);
    return track;
}

TEST(PilotTest, EveryPilotFliesTheSameForTheSameSeed) {
    for (const std::string& name : Pilot::Names()) {
        SCOPED_TRACE(name);
        std::vector<float> first = Flight(name, 11, 20);
        EXPECT_EQ(first, Flight(name, 11, 20));
        if (name != "still") {
            bool moved = false;
            for (float v : first) moved |= v != 0;
            EXPECT_TRUE(moved) << "the pilot steered the plane";
        }
    }
    EXPECT_NE(Flight("random", 11, 10), Flight("random", 12, 10));
}

TEST(PilotTest, UnknownNamesMakeNoPilot) {
    EXPECT_EQ(Pilot::Make("hold-diagonal-mouse", 1), nullptr);
    EXPECT_EQ(Pilot::Make("still-keys", 1), nullptr) << "standing still has no input path";
    EXPECT_EQ(Pilot::Names().front(), "expert");
}

// A pause over the sky, a screen the game may add: a full-screen backdrop with a Resume
// button that hides it.
GameObject* AddPauseOverlay(Scene& scene) {
    GameObject* root = scene.CreateObject("Pause");
    root->AddComponent<Canvas>()->sortingOrder = 500;
    auto* full = root->AddComponent<RectTransform>();
    full->stretch = true;
    root->AddComponent<Button>();
    GameObject* resume = scene.CreateObject("Resume", root);
    auto* rect = resume->AddComponent<RectTransform>();
    rect->size = {400, 160};
    resume->AddComponent<Button>()->AddListener([root] { root->SetActive(false); });
    return root;
}

TEST(AutopilotTest, PressesTheShownButtonThatMovesTheGameOnAndNoCoveredOne) {
    TestDriver driver;
    Autopilot autopilot(driver.input(), Pilot::Make("hold-axis-x", 1));
    driver.engine().AddSystem(&autopilot);
    driver.LoadScene("scenes/game.json");
    EXPECT_NE(Autopilot::Pressable("Play"), nullptr);
    GameObject* pause = AddPauseOverlay(driver.scene());
    EXPECT_EQ(Autopilot::Pressable("Play"), nullptr) << "the overlay covers it";
    EXPECT_NE(Autopilot::Pressable("Resume"), nullptr);
    driver.StepSeconds(2, kDt);
    EXPECT_FALSE(pause->ActiveSelf()) << "Resume was pressed";
    driver.StepSeconds(2, kDt);
    EXPECT_TRUE(RunIsOn()) << "then Play";
    driver.engine().RemoveSystem(&autopilot);
}

// The program's own ads: the house interstitial covers Restart at every third game over,
// and the pilot closes it and flies on.
TEST(AutopilotTest, KeepsStartingRunsPastTheInterstitials) {
    TempDir dir;
    auto run = binary_run::Run(
        {"--headless", "--autopilot", "--pilot", "hold-diagonal", "--seconds", "400", "--runs", "5",
         "--seed", "3", "--data-dir", dir / "data", "--report"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["autopilot"]["runsPlayed"], 5);
    EXPECT_GE(report["interstitialsShown"].get<int>(), 1);
    EXPECT_EQ(report["autopilot"]["pilot"], "hold-diagonal");
}

// What a person sees: a camera at the origin over the plane, a missile off screen to the
// right, and that missile's edge indicator (hidden until shown).
class OnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadSceneText(R"json({"objects": [
          {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera"}]},
          {"name": "Plane", "tag": "Player"},
          {"name": "Missile", "tag": "Enemy", "position": [9, 0, 0], "rotation": 180},
          {"name": "carSign(Clone)", "active": false, "position": [2.7, 0, 10],
           "components": [{"type": "P_SignController"}]}]})json");
        missile = driver.Find("Missile");
        sign = driver.Find("carSign(Clone)");
    }
    Vec2 Decide() {
        PersonPilot pilot(PersonPilot::kPlayer, 5);
        return pilot.Decide(SkyView::OnScreen(driver.scene()));
    }
    TestDriver driver;
    GameObject* missile = nullptr;
    GameObject* sign = nullptr;
};

TEST_F(OnScreenTest, SeesNothingOfAnOffScreenMissileButItsIndicator) {
    SkyView hidden = SkyView::OnScreen(driver.scene());
    EXPECT_TRUE(hidden.things.empty()) << "the missile is off screen and its indicator hidden";
    EXPECT_NEAR(hidden.screen.max.x, 3, 1e-4);
    EXPECT_GT(hidden.screen.max.y, 5) << "the 9:16 area shows more sky above and below";
    const Vec2 alone = Decide();

    // Moving the unseen missile changes nothing the pilot does.
    missile->transform().SetPosition({12, -2, 0});
    EXPECT_EQ(Decide(), alone);

    // Its indicator does: the pilot now knows of a missile beyond the right edge.
    sign->SetActive(true);
    SkyView shown = SkyView::OnScreen(driver.scene());
    ASSERT_EQ(shown.things.size(), 1u);
    EXPECT_FALSE(shown.things[0].seen);
    EXPECT_GT(shown.things[0].position.x, 3);
    const Vec2 warned = Decide();
    EXPECT_NE(warned, alone);
    // And still not the missile itself: wherever it really is, the same indicator gives the
    // same move.
    missile->transform().SetPosition({20, 3, 0});
    EXPECT_EQ(Decide(), warned);

    // Once on screen the missile itself is seen, with its heading.
    missile->transform().SetPosition({2, 1, 0});
    sign->SetActive(false);
    SkyView near = SkyView::OnScreen(driver.scene());
    ASSERT_EQ(near.things.size(), 1u);
    EXPECT_TRUE(near.things[0].seen);
    EXPECT_EQ(near.things[0].position, (Vec2{2, 1}));
}

// The banner has a strip of its own outside the game's area, so it hides nothing: with a
// bottom banner shown, a missile near the bottom of the view is still on screen.
TEST_F(OnScreenTest, TheBannerHidesNoPartOfTheSky) {
    HouseAdSdk sdk(0);
    auto banner = sdk.CreateBanner("unit", AdSize::SmartBanner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest::Builder().Build());
    driver.Step();
    GameObject* shown = sdk.Overlay() ? sdk.Overlay()->Banner() : nullptr;
    ASSERT_TRUE(shown && shown->ActiveInHierarchy());

    SkyView view = SkyView::OnScreen(driver.scene());
    EXPECT_LT(view.screen.min.y, -5.2f) << "the whole view, down to its bottom edge";
    missile->transform().SetPosition({0, -5.2f, 0});
    EXPECT_EQ(SkyView::OnScreen(driver.scene()).things.size(), 1u);
    sdk.Overlay()->Detach();
}

}  // namespace
