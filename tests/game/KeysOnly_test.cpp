// The whole game played without a pointer, once by keyboard and once by gamepad: the main
// menu, the shop (a skin too dear to buy) and back, a run paused and resumed, game over and restart
// until the house interstitial shows, closing it, home, and leaving the game. Each screen must be
// reached and work by its keys alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "flow/RunState.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SlideIn.h"
#include "platform/ui/Toast.h"
#include "progress/GameManager.h"
#include "shop/ShopManager.h"
#include "support/TestDriver.h"

namespace {

constexpr float kDt = 1.0f / 60;

// What a player's hands on one device ask of the menus.
enum class Hands { Keyboard, Gamepad };

class KeysOnly : public ::testing::TestWithParam<Hands> {
protected:
    KeysOnly() : driver(Desktop()) {}

    static TestDriver::Options Desktop() {
        TestDriver::Options o;
        o.seed = 5;
        o.services = ProgramOptions::Services::Desktop;
        return o;
    }

    // One press of `action` on the device under test (a key or button goes down and up
    // again), then a frame each.
    void Press(UiAction action) { Hold(action, 1); }
    // `action` held down for `frames` frames, then let go and one frame more.
    void Hold(UiAction action, int frames) {
        using B = InputSystem::GamepadButton;
        struct Control {
            UiAction action;
            Key key;
            B button;
        };
        static constexpr Control kControls[] = {
            {UiAction::Submit, Key::Return, B::A},  {UiAction::Back, Key::Escape, B::B},
            {UiAction::Pause, Key::P, B::Start},    {UiAction::Up, Key::Up, B::Up},
            {UiAction::Down, Key::Down, B::Down},   {UiAction::Left, Key::Left, B::Left},
            {UiAction::Right, Key::Right, B::Right}};
        const Control& c = *std::find_if(std::begin(kControls), std::end(kControls),
                                         [&](const Control& k) { return k.action == action; });
        InputSystem& in = driver.input();
        if (GetParam() == Hands::Gamepad)
            in.GamepadButtonDown(c.button);
        else
            in.KeyChanged(c.key, true);
        driver.Step(kDt, frames);
        if (GetParam() == Hands::Gamepad)
            in.GamepadButtonUp(c.button);
        else
            in.KeyChanged(c.key, false);
        driver.Step(kDt);
    }

    bool Shows(const std::string& path) { return driver.Find(path)->ActiveInHierarchy(); }
    std::string Focused() {
        Button* b = driver.input().navigator().Focused();
        return b ? b->gameObject().Path() : "";
    }
    GameManager& Game() { return *GameManager::instance; }

    // Flies on with hands off until the run ends; false if it does not within two minutes.
    bool UntilGameOver() {
        const double giveUp = Time::time() + 120;
        while (!Game().isGameOver && Time::time() < giveUp) driver.Step(kDt);
        return Game().isGameOver;
    }

    // Frames on until the dialog at `path` is shown and has slid into place, and one more;
    // false if it is not in place within five seconds.
    bool UntilAtRest(const std::string& path) {
        const double giveUp = Time::time() + 5;
        auto ready = [&] {
            GameObject* o = driver.scene().Find(path);
            SlideIn* slide = o ? o->GetComponent<SlideIn>() : nullptr;
            return slide && o->ActiveInHierarchy() && slide->AtRest();
        };
        while (!ready() && Time::time() < giveUp) driver.Step(kDt);
        // And the next frame, whose input phase finds the buttons that take presses now.
        driver.Step(kDt);
        return ready();
    }

    void ExpectMainMenu() {
        EXPECT_TRUE(Shows("Canvas/Menu"));
        EXPECT_FALSE(Shows("Canvas/Shop"));
        EXPECT_FALSE(RunIsOn());
    }
    void ExpectRun() {
        EXPECT_TRUE(RunIsOn());
        EXPECT_TRUE(Shows("Canvas/Run"));
        EXPECT_FALSE(Shows("Canvas/Menu"));
        EXPECT_FALSE(driver.engine().Paused());
        EXPECT_NE(Joystick::Active(), nullptr);
    }

    TestDriver driver;
};

TEST_P(KeysOnly, EveryScreenWorksByItsKeysAlone) {
    driver.LoadScene("scenes/game.json");
    driver.StepSeconds(0.5, kDt);
    ExpectMainMenu();

    // The menu: the first key shows the focus on Play, the next moves it to the shop.
    Press(UiAction::Down);
    EXPECT_EQ(Focused(), "Canvas/Menu/Play");
    Press(UiAction::Down);
    EXPECT_EQ(Focused(), "Canvas/Menu/ShopButton");
    Press(UiAction::Submit);
    EXPECT_TRUE(Shows("Canvas/Shop"));
    EXPECT_FALSE(Shows("Canvas/Menu"));

    // The shop opens with the focus on its select button. Right brings the next skin under
    // the carousel; Enter there, with too few stars, buys nothing and says why; Left brings
    // the first skin back.
    EXPECT_EQ(Focused(), "Canvas/Shop/Select");
    ShopManager& shop = *ShopManager::instance;
    ASSERT_EQ(shop.planeIndex, 0);
    Press(UiAction::Right);
    driver.StepSeconds(0.2, kDt);
    EXPECT_EQ(shop.planeIndex, 1);
    const int32_t stars = Game().stars;
    Press(UiAction::Submit);
    EXPECT_EQ(Game().stars, stars);
    EXPECT_FALSE(Game().IsSkinOwned(1));
    ASSERT_NE(Toast::Current(), nullptr);
    EXPECT_EQ(Toast::Current()->Showing().rfind("Not enough stars", 0), 0u);
    EXPECT_TRUE(Shows("Canvas/Shop"));
    // The message leaves the button it is about, and the carousel, in view.
    const auto note =
        Toast::Current()->gameObject().Find("Strip")->GetComponent<RectTransform>()->CanvasRect();
    for (const char* path : {"Canvas/Shop/Select", "Canvas/Shop/Carousel"}) {
        const auto r = driver.Get<RectTransform>(path)->CanvasRect();
        EXPECT_TRUE(note.y >= r.y + r.h || note.y + note.h <= r.y) << path << " is covered";
    }
    Press(UiAction::Left);
    driver.StepSeconds(0.2, kDt);
    EXPECT_EQ(shop.planeIndex, 0);
    // Held, Right turns the carousel at once, again after 0.4 s and then every 0.1 s: four
    // skins on in 0.65 s, and no further once let go. Held Left brings them back.
    Hold(UiAction::Right, 39);
    driver.StepSeconds(0.5, kDt);
    EXPECT_EQ(shop.planeIndex, 4);
    Hold(UiAction::Left, 39);
    driver.StepSeconds(0.5, kDt);
    EXPECT_EQ(shop.planeIndex, 0);
    Press(UiAction::Back);
    ExpectMainMenu();

    // Play is where the focus comes back to.
    EXPECT_EQ(Focused(), "Canvas/Menu/Play");
    Press(UiAction::Submit);
    ExpectRun();
    // In a run, Enter (or A) presses nothing: not the pause control, not a hidden button.
    Press(UiAction::Submit);
    ExpectRun();

    // Pause, and the run stands still until Resume, the overlay's first focus, is pressed.
    driver.StepSeconds(2, kDt);
    Press(UiAction::Pause);
    EXPECT_TRUE(driver.engine().Paused());
    EXPECT_TRUE(Shows("Pause"));
    const int32_t score = Game().currentScore;
    driver.Step(kDt, 120);
    EXPECT_EQ(Game().currentScore, score);
    EXPECT_EQ(Focused(), "Pause/Panel/Resume");
    Press(UiAction::Submit);
    EXPECT_FALSE(Shows("Pause"));
    ExpectRun();

    // Game over, then Restart (the panel's first focus) starts the next run at once; the
    // third finished run brings the interstitial.
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(UntilGameOver());
        EXPECT_TRUE(Shows("Canvas/GameOver"));
        // The panel comes in; its buttons take presses once it stands in place.
        ASSERT_TRUE(UntilAtRest("Canvas/GameOver"));
        if (run == 3) break;
        EXPECT_EQ(Focused(), "Canvas/GameOver/Restart");
        EXPECT_FALSE(Shows("HouseAds/Interstitial"));
        Press(UiAction::Submit);
        driver.Step(kDt, 2);
        ExpectRun();
        EXPECT_FALSE(Shows("Canvas/GameOver"));
    }

    // Back closes the interstitial, once it stands in place, and nothing else: the game-over
    // panel is still there.
    ASSERT_TRUE(UntilAtRest("HouseAds/Interstitial"));
    EXPECT_EQ(Focused(), "HouseAds/Interstitial/Card/Close");
    Press(UiAction::Back);
    EXPECT_FALSE(Shows("HouseAds/Interstitial"));
    EXPECT_TRUE(Shows("Canvas/GameOver"));
    EXPECT_TRUE(Game().isGameOver);

    // Back again goes home. Back in the main menu leaves the game, but not the press right
    // after the one that went home: that one may be a press too many.
    Press(UiAction::Back);
    driver.Step(kDt, 2);
    ExpectMainMenu();
    Press(UiAction::Back);
    ExpectMainMenu();
    EXPECT_FALSE(driver.engine().QuitRequested());
    Press(UiAction::Back);
    EXPECT_TRUE(driver.engine().QuitRequested());
}

// Esc that closes a panel over the main menu, pressed once too often, leaves the player in
// the menu; the press after that quits. Anything done in between (a click, an arrow) makes
// the next Esc quit at once, as it does in a menu just opened.
TEST(KeysOnlyMenu, EscOnceTooOftenAfterClosingAPanelStaysInTheGame) {
    struct Case {
        const char* button;   // the menu button that opens the panel
        const char* panel;    // the panel
        const char* between;  // "" for nothing, else "click" or "arrow"
        int escToQuit;        // presses after the one that closed the panel
    };
    for (const Case& c : {Case{"Canvas/Menu/ShopButton", "Canvas/Shop", "", 2},
                          Case{"Canvas/Menu/Leaderboard", "Leaderboard", "", 2},
                          Case{"Canvas/Menu/ShopButton", "Canvas/Shop", "click", 1},
                          Case{"Canvas/Menu/ShopButton", "Canvas/Shop", "arrow", 1}}) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.between);
        TestDriver::Options o;
        o.services = ProgramOptions::Services::Desktop;
        TestDriver driver(o);
        auto press = [&](const char* key) {
            driver.Key(key, true);
            driver.Step(kDt);
            driver.Key(key, false);
            driver.Step(kDt);
        };
        auto shows = [&](const char* path) {
            GameObject* o = driver.scene().Find(path);
            return o && o->ActiveInHierarchy();
        };
        auto menuShows = [&] { return shows("Canvas/Menu") && !shows(c.panel); };
        driver.LoadScene("scenes/game.json");
        driver.StepSeconds(0.5, kDt);
        driver.Click(c.button);
        driver.StepSeconds(0.5, kDt);
        ASSERT_TRUE(shows(c.panel));
        press("Escape");
        ASSERT_TRUE(menuShows());
        if (std::string(c.between) == "click") {
            driver.Click("Canvas/Menu/Title");
            driver.Step(kDt);
        } else if (std::string(c.between) == "arrow") {
            press("Down");
        }
        for (int n = 1; n < c.escToQuit; ++n) press("Escape");
        EXPECT_TRUE(menuShows());
        EXPECT_FALSE(driver.engine().QuitRequested());
        press("Escape");
        EXPECT_TRUE(driver.engine().QuitRequested());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, KeysOnly, ::testing::Values(Hands::Keyboard, Hands::Gamepad),
                         [](const auto& info) {
                             return info.param == Hands::Keyboard ? "Keyboard" : "Gamepad";
                         });

}  // namespace
