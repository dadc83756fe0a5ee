#include "flight/CarController.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "flight/FlightFixture.h"
#include "flight/P_CameraFollow.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using PlaneTest = FlightTest;

// Measures in the flight plane only; z takes no part.
float Distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(PlaneTest, SpawnsTheSelectedSkinAtTheSpawnPointAndHandsItToCameraAndSpawner) {
    Load({.spawn = {1, -2, 0}});
    StartRun();
    EXPECT_EQ(planeObject->tag, "Player");
    EXPECT_EQ(PlanePos(), (Vec3{1, -2, 0}));
    EXPECT_EQ(spawner->Target(), planeObject);
    EXPECT_EQ(P_CameraFollow::instance->Target(), planeObject);
}

// StartRun is not used here because it asserts that a plane exists, so its steps are written out
// by hand. With the list cut to one template, index 1 is the first one outside it, and camera and
// spawner must both stay without a target.
TEST_F(PlaneTest, SkinOutsideThePrefabsSpawnsNothingAndIsLogged) {
    Load();
    // A scene cannot load so (every skin has its template); code that drops templates can.
    CarSpawner::instance->carsPrefabs.resize(1);
    gm->UnlockSkin(1);
    gm->selectedSkin = 1;
    gui->GameStarted(true);
    CarSpawner::instance->SpawnPlane();
    driver.Step(kDt);
    EXPECT_EQ(driver.scene().Find("plane(Clone)"), nullptr);
    EXPECT_EQ(spawner->Target(), nullptr);
    EXPECT_EQ(P_CameraFollow::instance->Target(), nullptr);
    bool logged = false;
    for (auto& line : Log::Lines()) logged |= line.find("selected skin 1") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Each stick position gives a velocity of direction x moveSpeed (not normalised: a half
// deflection flies at half speed) and a heading with the nose (local +y) along it. A full
// diagonal reaches the plane as a unit vector, so it flies no faster than a straight line.
TEST_F(PlaneTest, VelocityAndHeadingFollowTheHeldStick) {
    struct Case {
        float h, v;
        float speed, angle;
    };
    const Case cases[] = {
        {1, 0, 2, 0}, {1, 1, 2, 45}, {-1, 0, 2, 180}, {0, -0.5f, 1, -90}, {0.3f, 0.4f, 1, 53.1301f},
        {0, 0, 0, 0},  // centred: the plane stops and turns its nose to +x
    };
    Load();
    StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.h << ", " << c.v);
        Hold(c.h, c.v);
        // Two frames let the new stick position take effect before the starting point is read. The
        // 50 frames after that last 50 x 0.02 = 1 second, so the distance flown equals the speed.
        driver.Step(kDt, 2);
        Vec3 from = PlanePos();
        driver.Step(kDt, 50);
        EXPECT_NEAR(Distance(PlanePos(), from), c.speed, 0.02f);
        EXPECT_NEAR(plane->angle, c.angle, 1e-3f);
        // The sprite's nose is local +y, so the rotation is the heading less 90: stick left gives
        // angle 180 and rotation 90. The remainder makes rotations a full turn apart count as
        // equal.
        EXPECT_NEAR(std::remainder(planeObject->transform().Rotation() - (c.angle - 90), 360.0f), 0,
                    1e-3f);
    }
}

TEST_F(PlaneTest, KeepsFlyingAlongTheLastVectorAfterTheStickIsLetGo) {
    Load();
    StartRun();
    Hold(0, 1);
    driver.Step(kDt, 5);
    // Letting go differs from holding the stick at (0, 0), which stops the plane: here the last
    // direction stays in force.
    LetGo();
    driver.Step(kDt, 2);
    Vec3 from = PlanePos();
    driver.Step(kDt, 50);
    EXPECT_NEAR(PlanePos().y - from.y, 2, 0.02f);
    EXPECT_NEAR(PlanePos().x, from.x, 1e-4f);
    EXPECT_NEAR(plane->angle, 90, 1e-3f);
}

TEST_F(PlaneTest, DoesNothingWhileTheRunIsOff) {
    Load();
    StartRun();
    // Set only after StartRun, so the plane exists and has had its first frame; what is tested is
    // that later input leaves it alone.
    gm->isGameOver = true;
    Hold(1, 1);
    driver.Step(kDt, 50);
    EXPECT_EQ(plane->direction, (Vec3{}));
    EXPECT_EQ(plane->angle, 0);
    EXPECT_EQ(PlanePos(), (Vec3{}));
}

// Each pick-up adds 1 to the speed of 2, giving 3 and then 4. Both additions share one countdown,
// so the speed falls from 4 straight to 2 and never passes through 3.
TEST_F(PlaneTest, SpeedPickUpsStackWithinOneBoostAndEndTogether) {
    Load();
    StartRun();
    Collect("Speed1");
    EXPECT_FALSE(driver.Find("Speed1")->ActiveSelf());
    EXPECT_FLOAT_EQ(plane->moveSpeed, 3);
    driver.StepSeconds(1, kDt);
    Collect("Speed2");
    EXPECT_FLOAT_EQ(plane->moveSpeed, 4);
    EXPECT_TRUE(plane->speedBoostTimerOn);
    // The countdown restarted at the second pick-up.
    EXPECT_GT(plane->currentSpeedBostTime, 2.4f);
    // Just over 2.4 seconds were left, so the boost survives this wait, and the 0.2 seconds that
    // follow carry it past the end.
    driver.StepSeconds(2.4, kDt);
    EXPECT_FLOAT_EQ(plane->moveSpeed, 4);
    driver.StepSeconds(0.2, kDt);
    EXPECT_FLOAT_EQ(plane->moveSpeed, 2);
    EXPECT_FALSE(plane->speedBoostTimerOn);
}

TEST_F(PlaneTest, BoostCountdownPausesWhileTheRunIsOff) {
    Load();
    StartRun();
    Collect("Speed1");
    float left = plane->currentSpeedBostTime;
    // Turns the run off without ending the game. The five seconds that follow are longer than the
    // boost, so a countdown that kept running would have finished.
    gui->GameStarted(false);
    driver.StepSeconds(5, kDt);
    EXPECT_FLOAT_EQ(plane->currentSpeedBostTime, left);
    EXPECT_FLOAT_EQ(plane->moveSpeed, 3);
    gui->GameStarted(true);
    driver.StepSeconds(left + 0.1, kDt);
    EXPECT_FLOAT_EQ(plane->moveSpeed, 2);
}

TEST_F(PlaneTest, ShieldPickUpSwitchesTheShieldOnAndASecondOneChangesNothing) {
    Load();
    StartRun();
    GameObject* shield = planeObject->Find("Shield");
    EXPECT_FALSE(shield->ActiveSelf());
    Collect("Shield1");
    EXPECT_TRUE(shield->ActiveSelf());
    EXPECT_FALSE(driver.Find("Shield1")->ActiveSelf());
    Collect("Shield2");
    EXPECT_TRUE(shield->ActiveSelf());
    EXPECT_FALSE(driver.Find("Shield2")->ActiveSelf());
    // The plane still has its single Shield child, so a pick-up switches the existing object on
    // and adds no other.
    EXPECT_EQ(planeObject->ChildCount(), 1);
}

TEST_F(PlaneTest, StarAddsScoreStarsAndWalletSavesAndUpdatesTheLabels) {
    Load();
    StartRun();
    spawner->currentPoints = 3;
    const int wallet = gm->stars;
    Collect("Star");
    EXPECT_EQ(gm->currentScore, 2);
    EXPECT_EQ(gm->currentStars, 1);
    EXPECT_EQ(gm->stars, wallet + 1);
    // A star also takes one point off the spawner's currentPoints, 3 to 2, while the score rises
    // by 2.
    EXPECT_FLOAT_EQ(spawner->currentPoints, 2);
    EXPECT_FALSE(driver.Find("Star")->ActiveSelf());
    EXPECT_EQ(gui->starCountText->text, "1");
    EXPECT_EQ(gui->timeText->text, "2");
    // The wallet is on disk at once.
    gm->Load();
    // Load has just read the save back, so the count below comes from the stored record and not
    // from the live field.
    ASSERT_TRUE(gm->Data().has_value());
    EXPECT_EQ(gm->Data()->getStars(), wallet + 1);
}

// A wallet at the top of its range stays there (it wrapped to a negative number).
TEST_F(PlaneTest, StarIntoAFullWalletKeepsItFull) {
    Load();
    StartRun();
    gm->stars = INT32_MAX;
    Collect("Star");
    EXPECT_EQ(gm->stars, INT32_MAX);
    // Only the wallet is capped; the count for this run still goes up.
    EXPECT_EQ(gm->currentStars, 1);
}

TEST_F(PlaneTest, StartPlacesThreeCloudsAroundThePlaneButNotTooNear) {
    Load({.spawn = {0.5f, 0.5f, 0}});
    StartRun();
    // A spawn at 0.5 in both axes is too close to the origin to start the trail, so only the three
    // starting clouds are out.
    EXPECT_EQ(plane->lastX, 0);
    EXPECT_EQ(plane->lastY, 0);
    int placed = 0;
    for (auto& view : pool->Pools())
        if (std::string(view.name) == "clouds")
            for (auto& c : *view.list) {
                // The pool also holds prewarmed clouds that are switched off, and those have not
                // been placed.
                if (!c->ActiveSelf()) continue;
                ++placed;
                Vec3 p = c->transform().Position();
                float dx = std::fabs(p.x - 0.5f), dy = std::fabs(p.y - 0.5f);
                EXPECT_TRUE(dx >= 3 && dx <= 8) << dx;
                EXPECT_TRUE(dy >= 5 && dy <= 10) << dy;
                EXPECT_EQ(p.z, 0);
            }
    EXPECT_EQ(placed, 3);
}

// lastX and lastY start at 0, so a spawn point away from the origin trails at once.
struct SpawnCase {
    Vec3 spawn;
    int clouds;
    float lastX, lastY;
};
class SpawnPointTrailTest : public FlightTest, public testing::WithParamInterface<SpawnCase> {};

// Three clouds come from the start and a fourth only if the spawn lies far enough from (0, 0): 2
// in x or 3 in y is enough, in either direction, while 1.9 and 2.9 together are not. The axis that
// fired takes the plane's coordinate and the other stays 0.
TEST_P(SpawnPointTrailTest, FirstFrameOfTheRunTrailsFromTheOrigin) {
    const SpawnCase& c = GetParam();
    Load({.spawn = c.spawn});
    StartRun();
    EXPECT_EQ(ActiveClouds(), c.clouds);
    EXPECT_FLOAT_EQ(plane->lastX, c.lastX);
    EXPECT_FLOAT_EQ(plane->lastY, c.lastY);
}

INSTANTIATE_TEST_SUITE_P(SpawnPoints, SpawnPointTrailTest,
                         testing::Values(SpawnCase{{5, 0, 0}, 4, 5, 0},
                                         SpawnCase{{0, -3, 0}, 4, 0, -3},
                                         SpawnCase{{-2, 0, 0}, 4, -2, 0},
                                         SpawnCase{{1.9f, 2.9f, 0}, 3, 0, 0}));

TEST_F(PlaneTest, OneFrameFarInBothAxesPlacesOneCloudAndMovesOnlyLastX) {
    Load();
    StartRun();
    ASSERT_EQ(ActiveClouds(), 3);
    // Beyond both limits at once. The x test wins the first frame and sets lastX to 2.5, the y
    // test follows in the second, and the third adds nothing because both distances are then 0.
    planeObject->transform().SetPosition({2.5f, 3.5f, 0});
    driver.Step(kDt);
    EXPECT_EQ(ActiveClouds(), 4);
    EXPECT_FLOAT_EQ(plane->lastX, 2.5f);
    EXPECT_FLOAT_EQ(plane->lastY, 0);
    // The y test fires on the next frame.
    driver.Step(kDt);
    EXPECT_EQ(ActiveClouds(), 5);
    EXPECT_FLOAT_EQ(plane->lastY, 3.5f);
    driver.Step(kDt);
    EXPECT_EQ(ActiveClouds(), 5);
}

}  // namespace
