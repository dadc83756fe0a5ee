// The Quit buttons, on the main menu and over a paused run, end the game where a program may
// end itself. Where it may not (a browser page, which only the player closes) they are gone
// and nothing quits: Escape on the main menu leaves it showing.

#include "platform/ui/QuitButton.h"

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "support/TestDriver.h"

namespace {

constexpr float kDt = 1.0f / 60;

class QuitButtonTest : public ::testing::TestWithParam<bool> {};

TEST_P(QuitButtonTest, ShowsAndQuitsOnlyWhereTheGameMayEndItself) {
    const bool canQuit = GetParam();
    TestDriver::Options o;
    o.canQuit = canQuit;
    TestDriver driver(o);
    driver.LoadScene("scenes/game.json");
    driver.StepSeconds(0.5, kDt);
    auto shows = [&](const char* path) { return driver.Find(path)->ActiveInHierarchy(); };
    EXPECT_EQ(shows("Canvas/Menu/Quit"), canQuit);

    // A run, paused: the overlay's Quit is there only where the menu's is.
    driver.Click("Canvas/Menu/Play");
    driver.StepSeconds(1, kDt);
    driver.Click("Canvas/Run/Pause");
    driver.Step(kDt, 2);
    ASSERT_TRUE(shows("Pause"));
    EXPECT_EQ(shows("Pause/Panel/Quit"), canQuit);
    driver.Click("Pause/Panel/Home");
    driver.StepSeconds(0.5, kDt);
    ASSERT_TRUE(shows("Canvas/Menu"));

    driver.input().KeyChanged(Key::Escape, true);
    driver.Step(kDt);
    driver.input().KeyChanged(Key::Escape, false);
    driver.Step(kDt);
    EXPECT_EQ(driver.engine().QuitRequested(), canQuit);
    EXPECT_TRUE(shows("Canvas/Menu"));
}

INSTANTIATE_TEST_SUITE_P(Program, QuitButtonTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "MayEndItself" : "InABrowserPage";
});

}  // namespace
