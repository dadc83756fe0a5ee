// The desktop leaderboard view, opened by the menu's leaderboard button in the game's scene:
// the store's best ten with the last run marked, no zero scores, the empty state, and every
// way of closing it while the game under it takes no input.

#include "platform/services/LeaderboardView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "config/ManageVariables.h"
#include "flow/P_GuiManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/SqliteLeaderboard.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

namespace {

class LeaderboardScreen : public ::testing::Test {
protected:
    LeaderboardScreen() : store(dir / "leaderboard.db", true) {
        LeaderboardService::Install(&store);
        driver.LoadScene("scenes/game.json");  // its load reports 0, as every load does
        driver.Step();
    }
    ~LeaderboardScreen() override { LeaderboardService::Install(&driver.leaderboard()); }

    // Reports as the game does after each run, then opens the view from the menu.
    void Open(const std::vector<int64_t>& reports) {
        for (int64_t s : reports) store.ReportScore(s, Board(), nullptr);
        driver.Click("Canvas/Menu/Leaderboard");
        driver.Step();
        ASSERT_NE(LeaderboardView::Current(), nullptr);
    }
    static const std::string& Board() { return LoadManageVariables()->leaderBoardID; }
    bool Has(const std::string& path) { return driver.scene().Find(path) != nullptr; }
    std::string TextAt(const std::string& path) { return driver.Get<Text>(path)->text; }
    std::string Row(int n, const char* column) {
        return TextAt("Leaderboard/Card/Rows/Row" + std::to_string(n) + "/" + column);
    }
    bool Running() { return P_GuiManager::instance->GameStarted(); }
    Vec2 CentreOf(const std::string& path) {
        RectTransform::Rect r = driver.Get<RectTransform>(path)->CanvasRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void Press(Vec2 at) {
        driver.input().PointerDown(1, at);
        driver.input().PointerUp(1, at);
        driver.Step();
    }
    void Key(const std::string& name) {
        driver.Key(name, true);
        driver.Step();
        driver.Key(name, false);
        driver.Step();
    }

    TempDir dir;
    TestDriver driver;
    SqliteLeaderboard store;
};

TEST_F(LeaderboardScreen, ShowsTheBestTenInOrderWithTheLastRunMarkedAndNoZeros) {
    // Zeros come from loads with no run (a return to the menu, a skin choice); another
    // leaderboard's score is not this one's.
    store.ReportScore(999, "another-board", nullptr);
    Open({5, 31, 0, 18, 44, 2, 9, 27, 0, 12, 50, 3, 21, 0});

    const std::vector<std::string> best = {"50", "44", "31", "27", "21", "18", "12", "9", "5", "3"};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Row(n, "Rank"), std::to_string(n) + ".");
        EXPECT_EQ(Row(n, "Score"), best[n - 1]);
        EXPECT_EQ(Row(n, "Tag"), n == 5 ? "LAST RUN" : "");
        EXPECT_EQ(Has("Leaderboard/Card/Rows/Row" + std::to_string(n) + "/Mark"), n == 5);
        EXPECT_EQ(Row(n, "Date").size(), std::string("YYYY-MM-DD").size()) << Row(n, "Date");
    }
    EXPECT_FALSE(Has("Leaderboard/Card/Rows/Row11"));
    EXPECT_FALSE(Has("Leaderboard/Card/Empty"));
}

TEST_F(LeaderboardScreen, ALastRunBelowTheBestTenShowsApartUnderThem) {
    Open({90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 4, 0});
    EXPECT_EQ(Row(10, "Score"), "10");
    EXPECT_EQ(Row(10, "Tag"), "");
    EXPECT_EQ(Row(11, "Score"), "4");
    EXPECT_EQ(Row(11, "Rank"), "");
    EXPECT_EQ(Row(11, "Tag"), "LAST RUN");
}

// The ranks stand in one column at one size: "10." fits as "9." does, not shrunk smaller.
TEST_F(LeaderboardScreen, EveryRankIsDrawnAtOneSize) {
    Open({90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 4});  // the last run below, in gold
    RgbImage frame;
    std::string error;
    ASSERT_TRUE(driver.renderer().Capture(frame, error)) << error;
    const ScreenLayout layout = driver.renderer().Layout();
    // How tall the rank's letters are drawn, in pixels: the rows its pale letters cover.
    auto letterHeight = [&](int row) {
        const RectTransform::Rect r =
            driver.Get<RectTransform>("Leaderboard/Card/Rows/Row" + std::to_string(row) + "/Rank")
                ->CanvasRect();
        const Vec2 topLeft = layout.CanvasToPixel({r.x, r.y + r.h});
        const Vec2 bottomRight = layout.CanvasToPixel({r.x + r.w, r.y});
        int top = frame.height, bottom = -1;
        for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y)
            for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
                const uint8_t* p = frame.At(x, y);
                if (p[0] > 150 && p[1] > 170 && p[2] > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return bottom - top + 1;
    };
    const int nine = letterHeight(9);
    ASSERT_GT(nine, 10) << "the rank is drawn";
    EXPECT_NEAR(letterHeight(10), nine, 1);
}

TEST_F(LeaderboardScreen, OnlyZerosIsNoScoresYet) {
    Open({0, 0});
    EXPECT_EQ(TextAt("Leaderboard/Card/Empty"), "No scores yet");
    EXPECT_FALSE(Has("Leaderboard/Card/Rows/Row1"));
    // The close button is there all the same.
    EXPECT_TRUE(driver.Find("Leaderboard/Card/Close")->ActiveInHierarchy());
}

// Each way of closing closes it; while it is open the menu under it takes nothing (a press
// over Play, Enter), and once it is closed the menu has the keys again.
TEST_F(LeaderboardScreen, KeysPointerAndGamepadCloseItAndNothingReachesTheMenuMeanwhile) {
    using Pad = InputSystem::GamepadButton;
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Escape", [&] { Key("Escape"); }},
        {"Return", [&] { Key("Return"); }},
        {"gamepad B", [&] { driver.input().GamepadButtonDown(Pad::B), driver.Step(); }},
        {"gamepad A", [&] { driver.input().GamepadButtonDown(Pad::A), driver.Step(); }},
        {"Close button", [&] { driver.Click("Leaderboard/Card/Close"), driver.Step(); }},
        {"press outside the card",
         [&] {
             Press({40, 40});
         }},
    };
    const Vec2 play = CentreOf("Canvas/Menu/Play");
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        Open({12});
        Press(play);
        EXPECT_NE(LeaderboardView::Current(), nullptr);
        close();
        EXPECT_EQ(LeaderboardView::Current(), nullptr);
        EXPECT_FALSE(Has("Leaderboard"));
        EXPECT_FALSE(Running());
        EXPECT_FALSE(driver.engine().QuitRequested());
    }
    // The menu's own focus is back: Enter presses Play.
    Key("Return");
    EXPECT_TRUE(Running());
}

}  // namespace
