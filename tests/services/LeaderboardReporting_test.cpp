// Leaderboard reporting: one report of the last run's score per scene load while the local
// user is signed in; the other platform's leaderboard component only takes its id.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "config/ManageVariables.h"
#include "progress/GameManager.h"
#include "services/GooglePlayManager.h"
#include "services/LeaderboardiOSManager.h"
#include "services/ServicesReport.h"
#include "support/TestDriver.h"

namespace {

const char* kScene = R"({
  "objects": [
    { "name": "GameManager", "components": [{ "type": "GameManager" }] },
    { "name": "GooglePlayManager", "components": [{ "type": "GooglePlayManager" }] },
    { "name": "LeaderboardiOSManager", "components": [{ "type": "LeaderboardiOSManager" }] }
  ]
})";

using Report = RecordingLeaderboard::Report;

class LeaderboardReporting : public ::testing::Test {
protected:
    void Reload() {
        driver.engine().RequestReload();
        driver.Step();
    }
    const std::string& Board() { return LoadManageVariables()->leaderBoardID; }
    TestDriver driver;
};

TEST_F(LeaderboardReporting, EachSceneLoadReportsTheLastScoreWidened) {
    driver.LoadSceneText(kScene);
    driver.Step();
    GameManager& gm = *GameManager::instance;
    std::vector<Report> expected = {{0, Board()}};  // the app's first load
    // Each value stands for the score of a run that ended before the reload; 0 is a reload
    // with no run played (a skin selected in the shop).
    for (int32_t score :
         {37, 0, -5, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        gm.currentScore = score;
        Reload();
        expected.push_back({static_cast<int64_t>(score), Board()});
    }
    EXPECT_EQ(driver.leaderboard().reports, expected);
    EXPECT_EQ(ServicesReport::Get().leaderboardReports, 6);
    EXPECT_EQ(ServicesReport::Get().leaderboardFailures, 0);
}

TEST_F(LeaderboardReporting, ASignedOutUserSendsNothing) {
    driver.leaderboard().signedIn = false;
    driver.LoadSceneText(kScene);
    GameManager::instance->currentScore = 37;
    Reload();
    Reload();
    EXPECT_TRUE(driver.leaderboard().reports.empty());

    // Signing in later (by the platform) makes the next load report.
    driver.leaderboard().signedIn = true;
    Reload();
    EXPECT_EQ(driver.leaderboard().reports, (std::vector<Report>{{37, Board()}}));
}

TEST_F(LeaderboardReporting, TheLeaderboardButtonShowsTheViewAndAFailedReportChangesNothing) {
    driver.leaderboard().succeed = false;
    driver.LoadSceneText(kScene);
    driver.Step();
    GooglePlayManager::singleton->OpenLeaderboardsScore();
    driver.Step();
    // The service's view of the configured leaderboard, and no report.
    EXPECT_EQ(driver.leaderboard().shown, std::vector<std::string>{Board()});
    EXPECT_EQ(driver.leaderboard().reports.size(), 1u);
    // Not retried: the next report comes with the next load only.
    Reload();
    EXPECT_EQ(driver.leaderboard().reports.size(), 2u);
    // The run report counts what was stored, and failures apart.
    EXPECT_EQ(ServicesReport::Get().leaderboardReports, 0);
    EXPECT_EQ(ServicesReport::Get().leaderboardFailures, 2);
}

TEST_F(LeaderboardReporting, TheOtherPlatformsComponentTakesTheConfiguredIdAtStart) {
    driver.LoadSceneText(kScene);
    LeaderboardiOSManager* ios = LeaderboardiOSManager::instance.get();
    ASSERT_NE(ios, nullptr);
    EXPECT_EQ(ios->LeaderBoardID(), "PROVIDE_YOUR_LEADERBOARD_ID_HERE");
    driver.Step();
    EXPECT_EQ(ios->LeaderBoardID(), Board());
    // It stays the one instance across reloads.
    Reload();
    EXPECT_EQ(LeaderboardiOSManager::instance.get(), ios);
    EXPECT_EQ(GooglePlayManager::singleton.get(),
              driver.Get<GooglePlayManager>("GooglePlayManager"));
}

}  // namespace
