// The Quit buttons, on the main menu and over a paused run, end the game where a program may
// end itself. Where it may not (a browser page, which only the player closes) they are gone
// and nothing quits: Escape on the main menu leaves it showing, and the pause panel closes up
// where its Quit was.

#include "platform/ui/QuitButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/TestDriver.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The pause panel as the player first sees it, in canvas units.
struct PausePanel {
    RectTransform::Rect panel, title;
    std::vector<RectTransform::Rect> buttons;  // the shown ones, top to bottom
};

PausePanel FirstPause(bool canQuit) {
    TestDriver::Options o;
    o.canQuit = canQuit;
    TestDriver driver(o);
    driver.LoadScene("scenes/game.json");
    driver.StepSeconds(0.5, kDt);
    driver.Click("Canvas/Menu/Play");
    driver.StepSeconds(1, kDt);
    driver.Click("Canvas/Run/Pause");
    driver.Step(kDt);
    auto rect = [&](const char* path) {
        return driver.Find(path)->GetComponent<RectTransform>()->CanvasRect();
    };
    PausePanel p{rect("Pause/Panel"), rect("Pause/Panel/Title"), {}};
    for (const char* b : {"Pause/Panel/Resume", "Pause/Panel/Home", "Pause/Panel/Quit"})
        if (driver.Find(b)->ActiveInHierarchy()) p.buttons.push_back(rect(b));
    return p;
}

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

// Without Quit the panel is one button and one gap shorter, still centred, with the same
// margins and gaps: no empty room where Quit was.
TEST(QuitButton, PausePanelClosesUpWhereThereIsNoQuit) {
    const PausePanel desktop = FirstPause(true);
    const PausePanel page = FirstPause(false);
    ASSERT_EQ(desktop.buttons.size(), 3u);
    ASSERT_EQ(page.buttons.size(), 2u);
    auto top = [](const RectTransform::Rect& r) { return r.y + r.h; };
    auto gapBelow = [&](const RectTransform::Rect& upper, const RectTransform::Rect& lower) {
        return upper.y - top(lower);
    };
    const float gap = gapBelow(desktop.buttons[0], desktop.buttons[1]);
    EXPECT_FLOAT_EQ(gapBelow(desktop.buttons[1], desktop.buttons[2]), gap);
    EXPECT_FLOAT_EQ(gapBelow(page.buttons[0], page.buttons[1]), gap);
    EXPECT_FLOAT_EQ(page.panel.h, desktop.panel.h - desktop.buttons[2].h - gap);
    EXPECT_FLOAT_EQ(page.panel.y + page.panel.h / 2, desktop.panel.y + desktop.panel.h / 2);
    EXPECT_FLOAT_EQ(top(page.panel) - top(page.title), top(desktop.panel) - top(desktop.title));
    EXPECT_FLOAT_EQ(gapBelow(page.title, page.buttons[0]),
                    gapBelow(desktop.title, desktop.buttons[0]));
    EXPECT_FLOAT_EQ(page.buttons[1].y - page.panel.y, desktop.buttons[2].y - desktop.panel.y);
    for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(page.buttons[i].h, desktop.buttons[i].h);
}

INSTANTIATE_TEST_SUITE_P(Program, QuitButtonTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "MayEndItself" : "InABrowserPage";
});

}  // namespace
