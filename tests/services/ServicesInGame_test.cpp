// The services in the whole game scene, headless: three runs with an interstitial after
// every third, one leaderboard report per scene load, and a share that writes the frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "config/ManageVariables.h"
#include "platform/services/Clock.h"
#include "progress/GameManager.h"
#include "services/AdsManager.h"
#include "services/InterstitialPacer.h"
#include "services/ShareScreenShot.h"
#include "support/BinaryRun.h"
#include "support/TestDriver.h"

namespace fs = std::filesystem;

namespace {

TEST(ServicesInGame, ThreeRunsOneInterstitialReportsPerLoadAndAShare) {
    TestDriver driver;
    LoadManageVariables()->showInterstitialAfter = 3;
    driver.LoadScene("scenes/game.json");
    ASSERT_TRUE(AdsManager::instance && InterstitialPacer::instance && ShareScreenShot::instance)
        << "the game scene holds the services objects";
    driver.Step();
    GameManager& gm = *GameManager::instance;

    for (int run = 1; run <= 3; ++run) {
        // A run is played and lost (as a missile hitting the plane ends it), then restarted.
        gm.currentScore = 10 * run;
        gm.isGameOver = true;
        driver.StepSeconds(1.0);
        gm.restart = true;
        driver.engine().RequestReload();
        driver.Step();
        driver.Step();
    }
    EXPECT_EQ(driver.ads().Count("Interstitial.Show"), 1);
    EXPECT_EQ(driver.leaderboard().reports.size(),
              static_cast<size_t>(driver.engine().SceneLoads()));
    EXPECT_EQ(driver.leaderboard().reports.back().score, 30);

    Clock::SetFixed({2031, 1, 3, 9, 5, 7});
    ShareScreenShot::instance->ButtonShare();
    driver.Step();
    const fs::path png = fs::path(driver.dataDir()) / "2031-01-03-090507.png";
    ASSERT_TRUE(fs::exists(png));
    // The renderer's capture: a PNG of the frame.
    const std::string head = binary_run::Slurp(png).substr(0, 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(driver.bridge().StartedIntents().size(), 1u);
}

}  // namespace
