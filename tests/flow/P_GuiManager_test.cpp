// The game flow on a small menu scene: start of a scene, the score clock, the best score,
// the game-over panel, the sound toggle, the buttons' clicks and links, and the restart.

#include "flow/P_GuiManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/ManageVariables.h"
#include "flow/FlowTestScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/services/Url.h"
#include "platform/ui/Image.h"
#include "support/RecordingHost.h"

using namespace flow_test;

namespace {

// Starts a run from the menu with the Play button; the click lands in the next frame.
void Play(MenuFixture& m) {
    m.driver.Click("Canvas/Menu/Play");
}

TEST(P_GuiManagerTest, SceneStartClearsTheRunAndShowsTheCounters) {
    MenuFixture m;
    m.gm().currentScore = 9;
    m.gm().currentStars = 4;
    m.gm().isGameOver = true;
    m.Begin();

    EXPECT_EQ(m.gm().currentScore, 0);
    EXPECT_EQ(m.gm().currentStars, 0);
    EXPECT_FALSE(m.gm().isGameOver);
    EXPECT_FALSE(m.gui().GameStarted());
    EXPECT_EQ(m.Label("Canvas/Menu/Wallet"), "10");
    EXPECT_EQ(m.Label("Canvas/Run/Score"), "0");
    EXPECT_EQ(m.Label("Canvas/Run/Stars"), "0");

    // Outside a run the wallet label follows the wallet every frame.
    m.gm().stars = 42;
    m.driver.Step();
    EXPECT_EQ(m.Label("Canvas/Menu/Wallet"), "42");
}

TEST(P_GuiManagerTest, PlayHidesTheMenusAndShowsTheRunPanelAndJoystick) {
    MenuFixture m;
    m.Begin();
    m.driver.Click("Canvas/Menu/ShopOpen");
    m.driver.Step();
    ASSERT_TRUE(m.Active("Canvas/Shop"));
    m.driver.Find("Canvas/Menu")->SetActive(true);  // both panels open at once
    Play(m);
    m.driver.Step();

    EXPECT_TRUE(m.gui().GameStarted());
    EXPECT_FALSE(m.Active("Canvas/Menu"));
    EXPECT_FALSE(m.Active("Canvas/Shop"));
    EXPECT_TRUE(m.Active("Canvas/Run"));
    EXPECT_TRUE(m.Active("Canvas/Joystick"));
    EXPECT_FALSE(m.Active("Canvas/GameOver"));
}

TEST(P_GuiManagerTest, ShopButtonAndBackSwitchPanelsWithAClick) {
    MenuFixture m;
    m.Begin();
    m.driver.Click("Canvas/Menu/ShopOpen");
    m.driver.Step();
    EXPECT_TRUE(m.Active("Canvas/Shop"));
    EXPECT_FALSE(m.Active("Canvas/Menu"));
    m.driver.Click("Canvas/Shop/Back");
    m.driver.Step();
    EXPECT_FALSE(m.Active("Canvas/Shop"));
    EXPECT_TRUE(m.Active("Canvas/Menu"));
    EXPECT_EQ(m.Clicks(), 2);
}

TEST(P_GuiManagerTest, ScoreClockTurnsWholeSecondsIntoPointsAndKeepsTheRest) {
    MenuFixture m;
    m.Begin();
    Play(m);
    // A 2.5 s frame: two points at once, half a second held back.
    m.driver.Step(2.5f);
    EXPECT_EQ(m.gm().currentScore, 2);
    EXPECT_EQ(m.Label("Canvas/Run/Score"), "2");
    // The held half and another half make exactly one second: one more point.
    m.driver.Step(0.5f);
    EXPECT_EQ(m.gm().currentScore, 3);
    EXPECT_EQ(m.Label("Canvas/Run/Score"), "3");
    m.driver.Step(0.99f);
    EXPECT_EQ(m.gm().currentScore, 3);

    // Once the run is over the clock stops.
    m.Crash();
    m.driver.Step(5.0f);
    EXPECT_EQ(m.gm().currentScore, 3);
}

TEST(P_GuiManagerTest, BestScoreIsRaisedAndSavedOnlyWhenPassed) {
    MenuFixture m;
    m.gm().hiScore = 3;
    m.gm().Save();
    m.Begin();
    Play(m);
    m.driver.Step(0.5f);
    // An unsaved change shows whether anything wrote the file since.
    m.gm().stars = 77;
    m.driver.Step(2.5f);
    ASSERT_EQ(m.gm().currentScore, 3);
    EXPECT_EQ(m.gm().hiScore, 3);
    EXPECT_EQ(m.Saved().getStars(), 10) << "an equal score must not save";

    m.driver.Step(1.0f);
    EXPECT_EQ(m.gm().hiScore, 4);
    EXPECT_EQ(m.Saved().getHiScore(), 4);
    EXPECT_EQ(m.Saved().getStars(), 77);
}

TEST(P_GuiManagerTest, GameOverShowsTheOldBestThenRaisesIt) {
    MenuFixture m;
    m.gm().hiScore = 5;
    m.gm().Save();
    m.Begin();
    Play(m);
    m.driver.Step(5.0f);
    ASSERT_EQ(m.gm().currentScore, 5);
    // A star in the fatal frame lifts the score past the best before the clock sees it.
    m.gm().currentScore += 2;
    m.gm().currentStars += 1;
    m.Crash();

    EXPECT_FALSE(m.gui().GameStarted());
    EXPECT_FALSE(m.Active("Canvas/Joystick"));
    EXPECT_TRUE(m.Active("Canvas/GameOver"));
    EXPECT_EQ(m.Label("Canvas/GameOver/Score"), "7");
    EXPECT_EQ(m.Label("Canvas/GameOver/Best"), "Best 5");
    EXPECT_EQ(m.Label("Canvas/GameOver/TimePoints"), "+5");
    EXPECT_EQ(m.Label("Canvas/GameOver/StarPoints"), "+2");
    EXPECT_EQ(m.gm().hiScore, 7);
    EXPECT_EQ(m.Saved().getHiScore(), 7);
}

TEST(P_GuiManagerTest, TimePointsPrintAsWholeNumbers) {
    struct Case {
        float frame;
        int frames;
        const char* shown;
    };
    for (const Case& c : {Case{0.5f, 1, "+0"}, Case{0.25f, 48, "+12"}}) {
        MenuFixture m;
        m.Begin();
        Play(m);
        m.driver.Step(c.frame, c.frames);
        m.Crash();
        EXPECT_EQ(m.Label("Canvas/GameOver/TimePoints"), c.shown) << c.frames << " x " << c.frame;
    }
    EXPECT_EQ(FloatText(1234567.0f), "1234567");
    EXPECT_EQ(FloatText(0.5f), "0.5");
}

TEST(P_GuiManagerTest, SoundButtonTogglesVolumeIconAndSetting) {
    MenuFixture m;
    m.gm().isMusicOn = false;
    m.Begin();
    Image* icon = m.driver.Get<Image>("Canvas/Menu/Sound");
    EXPECT_EQ(AudioListener::GlobalVolume(), 0.0f);
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->path, kSoundOnIcon);

    m.driver.Click("Canvas/Menu/Sound");
    m.driver.Step();
    EXPECT_EQ(AudioListener::GlobalVolume(), 1.0f);
    EXPECT_EQ(icon->sprite->path, kSoundOffIcon);
    EXPECT_TRUE(m.gm().isMusicOn);
    EXPECT_TRUE(m.Saved().getIsMusicOn());

    m.driver.Click("Canvas/Menu/Sound");
    m.driver.Step();
    EXPECT_EQ(AudioListener::GlobalVolume(), 0.0f);
    EXPECT_EQ(icon->sprite->path, kSoundOnIcon);
    EXPECT_FALSE(m.Saved().getIsMusicOn());
    EXPECT_EQ(m.Clicks(), 2);
}

TEST(P_GuiManagerTest, MenuButtonsClickAndOpenTheirLinks) {
    struct Case {
        const char* button;
        int clicks;
        const char* url;  // nullptr: opens none
    };
    const Case cases[] = {
        {"Canvas/Menu/Facebook", 1, "fb://page/1234567"},
        {"Canvas/Menu/Twitter", 1, "https://example.com/social"},
        {"Canvas/Menu/Rate", 1, "https://example.com/store"},
        {"Canvas/Menu/MoreStars", 1, nullptr},
        // The leaderboard button starts the click twice at the same moment.
        {"Canvas/Menu/Leaderboard", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuFixture m;
        m.Begin();
        m.driver.Click(c.button);
        m.driver.Step();
        const auto& plays = m.driver.audio().Plays();
        ASSERT_EQ(m.Clicks(), c.clicks);
        for (const auto& p : plays) {
            EXPECT_TRUE(p.oneShot);
            EXPECT_EQ(p.time, plays.front().time);
        }
        if (c.url) {
            EXPECT_EQ(OpenedUrls(), std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(OpenedUrls().empty());
        }
        EXPECT_EQ(m.driver.engine().SceneLoads(), 1);
    }
}

// On a desktop with no handler for the social page's app link its web form opens; a link
// left empty in the record opens nothing and logs nothing.
TEST(P_GuiManagerTest, LinksFallBackToTheirWebFormAndEmptyOnesStayQuiet) {
    struct Case {
        const char* button;
        std::string ManageVariables::*field;  // emptied for the case; nullptr: kept
        std::vector<std::string> asked;
    };
    const std::string page = "https://example.com/page";
    const Case cases[] = {
        {"Canvas/Menu/Facebook", nullptr, {"fb://page/1234567", page}},
        {"Canvas/Menu/Facebook", &ManageVariables::facebookBtnUrl, {}},
        {"Canvas/Menu/Twitter", &ManageVariables::twitterBtnUrl, {}},
        {"Canvas/Menu/Rate", &ManageVariables::rateButtonUrl, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MenuFixture m;
        m.Begin();
        RecordingHost host({"https"});
        ManageVariables& vars = *LoadManageVariables();
        vars.facebookWebUrl = page;
        vars.twitterWebUrl = vars.rateWebUrl = page;
        if (c.field) vars.*c.field = "";
        Log::Clear();
        m.driver.Click(c.button);
        m.driver.Step();
        EXPECT_EQ(m.Clicks(), 1);
        EXPECT_EQ(host.asked, c.asked);
        for (const auto& line : Log::Lines()) EXPECT_EQ(line.find("error"), std::string::npos);
    }
}

TEST(P_GuiManagerTest, RestartStartsTheNextRunAtOnceWithTheSkinSelectedBefore) {
    MenuFixture m;
    (*m.gm().skinUnlocked)[2] = true;
    m.gm().selectedSkin = 2;
    m.Begin();
    Play(m);
    m.driver.Step(3.0f);
    m.gm().currentStars = 1;
    m.Crash();
    m.driver.Click("Canvas/GameOver/Restart");
    m.driver.Step();  // the click; the scene reloads after this frame
    ASSERT_EQ(m.driver.engine().SceneLoads(), 2);
    m.driver.audio().ClearPlays();
    m.driver.Step();  // the new scene's start hooks

    // The carousel's entry (0 before the new shop's first frame) is not applied.
    EXPECT_EQ(m.gm().selectedSkin, 2);
    EXPECT_TRUE(m.gui().GameStarted());
    EXPECT_FALSE(m.gm().restart);
    EXPECT_FALSE(m.Active("Canvas/Menu"));
    EXPECT_TRUE(m.Active("Canvas/Run"));
    EXPECT_TRUE(m.Active("Canvas/Joystick"));
    EXPECT_EQ(m.Label("Canvas/Run/Score"), "0");
    EXPECT_EQ(m.Label("Canvas/Run/Stars"), "0");
    EXPECT_EQ(m.Clicks(), 1);
    EXPECT_EQ(AudioListener::GlobalVolume(), 1.0f);
}

TEST(P_GuiManagerTest, HomeReloadsIntoTheMainMenu) {
    MenuFixture m;
    m.Begin();
    Play(m);
    m.driver.Step(2.0f);
    m.Crash();
    m.driver.Click("Canvas/GameOver/Home");
    m.driver.Step(0.01f, 2);

    EXPECT_EQ(m.driver.engine().SceneLoads(), 2);
    EXPECT_FALSE(m.gui().GameStarted());
    EXPECT_FALSE(m.gm().isGameOver);
    EXPECT_TRUE(m.Active("Canvas/Menu"));
    EXPECT_FALSE(m.Active("Canvas/Run"));
    EXPECT_FALSE(m.Active("Canvas/GameOver"));
    EXPECT_EQ(m.gm().currentScore, 0);
}

}  // namespace
