// The desktop program whose leaderboard store cannot be opened: the cause is logged once at
// start, scene loads go on without an error, reports fail, and the menu's button shows the
// view saying the scores cannot be read.

#include "platform/services/UnavailableLeaderboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/LeaderboardView.h"
#include "platform/ui/Text.h"
#include "services/ServicesReport.h"
#include "support/TempDir.h"
#include "support/TestDriver.h"

TEST(UnavailableLeaderboard, ScenesLoadQuietlyAndTheButtonSaysTheScoresCannotBeRead) {
    TempDir data;
    // A folder where the database belongs: no database can be opened there.
    std::filesystem::create_directories(data / "leaderboard.db");
    Log::Clear();
    TestDriver::Options options;
    options.dataDir = data.path().string();
    options.services = ProgramOptions::Services::Desktop;
    TestDriver driver(options);
    const int failedBefore = ServicesReport::Get().leaderboardFailures;
    driver.LoadScene("scenes/game.json");
    driver.Step();
    // Home from a run's end reloads the scene, which reports again.
    driver.engine().RequestReload();
    driver.Step(1.0f / 60, 2);

    int errors = 0;
    for (const std::string& line : Log::Lines()) errors += line.rfind("error", 0) == 0;
    int cause = 0;
    for (const std::string& line : Log::Lines())
        cause +=
            line.find("leaderboard.db: cannot open the leaderboard database") != std::string::npos;
    EXPECT_EQ(cause, 1) << "the cause, once";
    EXPECT_EQ(errors, 1) << "and nothing else: every scene load reports without an error";
    EXPECT_EQ(ServicesReport::Get().leaderboardFailures - failedBefore, 2)
        << "one failed report per load";

    driver.Click("Canvas/Menu/Leaderboard");
    driver.Step();
    ASSERT_NE(LeaderboardView::Current(), nullptr) << "the button answers";
    EXPECT_EQ(driver.Get<Text>("Leaderboard/Card/Empty")->text, "The scores cannot be read");
    EXPECT_EQ(driver.Get<Text>("Leaderboard/Card/Hint")->text, "They could not be opened at start.")
        << "not 'try again in a moment': the store failed at start";
}
