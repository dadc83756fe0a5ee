// The flow's fields of the run report: the state, the run counters and the labels, also in
// scenes that lack some of the flow's objects.

#include <gtest/gtest.h>

#include "flow/FlowTestScene.h"
#include "platform/core/Report.h"

using namespace flow_test;

namespace {

// Starts from an empty object, so what a test sees comes from this one call and nothing is left
// from an earlier report.
nlohmann::json WriteReport() {
    nlohmann::json r = nlohmann::json::object();
    Report::Write(r);
    return r;
}

TEST(FlowReportTest, FollowsTheStatesWithCountersAndLabels) {
    MenuFixture m;
    m.Begin();
    EXPECT_EQ(WriteReport()["state"], "menu");
    m.driver.Click("Canvas/Menu/Play");
    // Two seconds in the run bring the score to 2 without a star, so the points counted here are
    // for time alone.
    m.driver.Step(2.0f);
    nlohmann::json run = WriteReport();
    EXPECT_EQ(run["state"], "run");
    EXPECT_EQ(run["currentScore"], 2);
    EXPECT_EQ(run["currentStars"], 0);
    EXPECT_EQ(run["gamesPlayed"], 0);
    EXPECT_EQ(run["labels"]["timeText"], "2");
    m.Crash();
    nlohmann::json over = WriteReport();
    EXPECT_EQ(over["state"], "gameover");
    // The two time points appear again in the game-over labels, and the run's score of 2 is also
    // the best so far.
    EXPECT_EQ(over["labels"]["gameOverTimePoints"], "+2");
    EXPECT_EQ(over["labels"]["gameOverBestScore"], "Best 2");
    EXPECT_EQ(over["labels"]["totalStarCount"], "10");
}

TEST(FlowReportTest, CopesWithoutTheFlowsObjects) {
    struct Case {
        const char* scene;
        bool counters;
    };
    // The first scene has no game manager, so the counters are left out of the report. The second
    // includes the progress scene, which brings the counters but no labels. Both must still report
    // the menu state.
    for (const Case& c :
         {Case{R"({"objects": []})", false}, Case{R"({"include": [")" CONTRAIL_SOURCE_ASSETS
                                                  R"(/scenes/progress.json"], "objects": []})",
                                                  true}}) {
        SCOPED_TRACE(c.scene);
        TestDriver driver;
        driver.LoadSceneText(c.scene);
        driver.Step();
        nlohmann::json r = WriteReport();
        EXPECT_EQ(r["state"], "menu");
        EXPECT_EQ(r.contains("currentScore"), c.counters);
        EXPECT_TRUE(r["labels"].empty());
    }
}

}  // namespace
