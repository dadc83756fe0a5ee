/*
 * Runs the spawner inside a started game scene and checks when and where it puts out stars,
 * missiles and pick-ups. A test starts the scene, steps it frame by frame and looks at which pool
 * entries are active, since an active entry is one that has been spawned. Many tests switch
 * entries off again, so that the next frame shows new spawns alone. Changed missile times are set
 * before StartSpawning is called, and the score is written straight into the shared GameManager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/Time.h"
#include "support/ThreatsScene.h"

namespace {

class SpawnerTest : public ThreatsScene {
protected:
    // Game seconds after now at which missiles were launched, over `seconds` of 0.25 s frames;
    // `before(t)` runs ahead of each frame. Each launch is cleared from the sky at once, so
    // that none reaches the plane.
    std::vector<double> LaunchTimes(double seconds,
                                    const std::function<void(double)>& before = {}) {
        // Times are read after the step, so a launch in the frame from 1.75 to 2 s is noted as 2.
        // Several launches in one frame would give one entry. Quarter seconds are exact in binary,
        // which lets the tests compare times with ==.
        std::vector<double> times;
        const double start = Time::time();
        while (Time::time() - start < seconds) {
            if (before) before(Time::time() - start);
            d.Step(0.25f);
            auto launched = ActiveObjectsIn("missiles");
            if (!launched.empty()) times.push_back(Time::time() - start);
            for (GameObject* m : launched) m->SetActive(false);
        }
        return times;
    }
};

TEST_F(SpawnerTest, KeepsThreeStarsOutOnePerFrameAndReplacesACollectedOne) {
    Start();
    EXPECT_EQ(ActiveIn("points"), 1);
    d.Step(kDt);
    EXPECT_EQ(ActiveIn("points"), 2);
    d.Step(kDt, 5);
    EXPECT_EQ(ActiveIn("points"), 3);
    EXPECT_EQ(spawner()->currentPoints, 3);

    // The plane flies onto a star and collects it; the same frame hook places a new one
    // (the freed star is the first free one in its pool, so it comes straight back).
    GameObject* star = FirstActiveIn("points");
    // Copied before the step, because the star is moved when it is placed again.
    Vec3 where = star->transform().Position();
    plane()->transform().SetPosition(where);
    d.Step(kDt);
    EXPECT_EQ(GameManager::instance->currentScore, 2);
    // The count is 3 whether or not a star was collected, so the changed position is what proves
    // the replacement.
    EXPECT_NE(star->transform().Position(), where);
    EXPECT_EQ(ActiveIn("points"), 3);
    EXPECT_EQ(spawner()->currentPoints, 3);
}

TEST_F(SpawnerTest, PlacesNoStarWhileTheRunIsOff) {
    Start();
    EndRun();
    // Read after the run has ended, so the stars still out at that point form the baseline.
    int before = ActiveIn("points");
    d.Step(kDt, 10);
    EXPECT_EQ(ActiveIn("points"), before);
}

TEST_F(SpawnerTest, LaunchesMissilesAtTwoThenEveryFourSeconds) {
    Start(10, 0.25f);
    // The component's own defaults (the shipped scene tunes them).
    spawner()->firstMissileTime = 2;
    spawner()->nextMissileTime = 4;
    spawner()->StartSpawning();
    // The first launch is at 2, then 2 + 4 = 6, 10 and 14; the next, at 18, lies past the 15
    // seconds watched.
    EXPECT_EQ(LaunchTimes(15), (std::vector<double>{2, 6, 10, 14}));
}

TEST_F(SpawnerTest, TheScheduleKeepsTimeButLaunchesNothingWhileTheRunIsOff) {
    Start(10, 0.25f);
    spawner()->firstMissileTime = 2;
    spawner()->nextMissileTime = 4;
    spawner()->StartSpawning();
    SetRunOn(false);
    // The slots at 2 and 6 pass with the run off. Switching it on at 7 must not restart the
    // interval, so the next launch is at 10 and not at 7 + 4 = 11.
    auto times = LaunchTimes(15, [&](double t) {
        if (t >= 7) SetRunOn(true);
    });
    EXPECT_EQ(times, (std::vector<double>{10, 14}));
}

TEST_F(SpawnerTest, MissilesStartInTheCornerZonesAroundThePlane) {
    Start();
    plane()->transform().SetPosition({10, -20, 0});
    spawner()->firstMissileTime = kDt;
    spawner()->nextMissileTime = kDt;
    spawner()->StartSpawning();
    int seen = 0;
    for (int frame = 0; frame < 100; ++frame) {
        d.Step(kDt);
        // A launch stands where it was put until the next physics step; then clear the sky
        // so that no missile reaches the plane.
        for (GameObject* m : ActiveObjectsIn("missiles")) {
            Vec3 p = m->transform().Position();
            // Offsets from the plane at (10, -20); taking absolute values folds the four corners
            // into one check. A missile at (14, -26) gives dx 4 and dy 6, which is inside.
            float dx = std::abs(p.x - 10), dy = std::abs(p.y + 20);
            EXPECT_TRUE(dx >= 3 && dx <= 5 && dy >= 5 && dy <= 8 && p.z == 0)
                << p.x << ", " << p.y << ", " << p.z;
            m->SetActive(false);
            ++seen;
        }
    }
    EXPECT_GT(seen, 90);
}

TEST_F(SpawnerTest, PickUpsLandAnywhereInTheRectangleAroundThePlaneItsSpotIncluded) {
    Start(1);
    plane()->transform().SetPosition({-30, 40, 0});
    bool nearPlane = false;
    int speed = 0, shield = 0;
    for (int i = 0; i < 300; ++i) {
        // Placing a pick-up raises the milestone, so the score is set one past the current value
        // before each frame. That makes one pick-up due per frame, 300 in total.
        GameManager::instance->currentScore = spawner()->pickUpSpawnMileStone + 1;
        d.Step(kDt);
        for (const char* pool : {"speedPickUps", "shieldPickUps"})
            for (GameObject* p : ActiveObjectsIn(pool)) {
                Vec3 at = p->transform().Position();
                EXPECT_TRUE(std::abs(at.x + 30) <= 5 && std::abs(at.y - 40) <= 8)
                    << at.x << ", " << at.y;
                // Marks a hit in the inner box that the missile corner zones leave out.
                nearPlane |= std::abs(at.x + 30) < 3 && std::abs(at.y - 40) < 5;
                (std::string(pool) == "speedPickUps" ? speed : shield)++;
                p->SetActive(false);
            }
    }
    EXPECT_EQ(speed + shield, 300);
    EXPECT_GT(speed, 100);
    EXPECT_GT(shield, 100);
    EXPECT_TRUE(nearPlane);
}

struct MilestoneCase {
    const char* what;
    int score;
    bool gameOver;
    // The length sets how many frames are run. The values are running totals, since no pick-up is
    // cleared between frames.
    std::vector<int> pickUpsAfterEachFrame;
    int milestoneAtEnd;
};

class PickUpMilestoneTest : public ThreatsScene,
                            public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(PickUpMilestoneTest, PlacesOnePickUpPerFramePerMilestonePassed) {
    const MilestoneCase& c = GetParam();
    Start(10);
    // The table's figures hold only for a first milestone of 10, so the test stops here if the
    // scene starts from another.
    ASSERT_EQ(spawner()->pickUpSpawnMileStone, 10);
    if (c.gameOver) EndRun();
    GameManager::instance->currentScore = c.score;
    for (size_t i = 0; i < c.pickUpsAfterEachFrame.size(); ++i) {
        d.Step(kDt);
        // With score 21, frame 1 passes 10 and raises the milestone to 20, frame 2 passes 20 and
        // raises it to 30, and frame 3 places nothing, which gives 1, 2, 2.
        EXPECT_EQ(ActiveIn("speedPickUps") + ActiveIn("shieldPickUps"), c.pickUpsAfterEachFrame[i])
            << "after frame " << i + 1;
    }
    EXPECT_EQ(spawner()->pickUpSpawnMileStone, c.milestoneAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, PickUpMilestoneTest,
    ::testing::Values(MilestoneCase{"EqualPlacesNothing", 10, false, {0, 0}, 10},
                      MilestoneCase{"PastPlacesOneAndRaises", 11, false, {1, 1}, 20},
                      MilestoneCase{"PastTwoPlacesTwoInTwoFrames", 21, false, {1, 2, 2}, 30},
                      MilestoneCase{"StillPlacedAfterGameOver", 11, true, {1, 1}, 20}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
