/*
 * These tests drive P_CameraFollow and CameraShake in small scenes through a TestDriver, one
 * fixed-length frame at a time. Each fixture's SetUp loads the scene and looks up the component,
 * and the tests then compare the object's position before and after stepped frames. The follow
 * tests expect exact positions. The shake tests check bounds on each step, because the path of a
 * shake is not fixed in advance, and check exact values only for the easing back to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "flight/CameraShake.h"
#include "flight/P_CameraFollow.h"
#include "support/TestDriver.h"

namespace {

// Leaves z out, so a change of depth would not show up in the step lengths; the shake test
// compares z separately.
float Distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadSceneText(R"({"objects": [
            {"name": "Camera", "position": [3, 4, -10], "components": [{"type": "P_CameraFollow"}]},
            {"name": "Plane", "position": [1, 2, 0]}]})");
        camera = driver.Find("Camera");
        follow = camera->GetComponent<P_CameraFollow>();
    }
    TestDriver driver;
    GameObject* camera = nullptr;
    P_CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, WithNoTargetTheCameraStaysPut) {
    EXPECT_EQ(P_CameraFollow::instance.get(), follow);
    driver.Step(0.02f, 5);
    EXPECT_EQ(camera->transform().Position(), (Vec3{3, 4, -10}));
}

TEST_F(CameraFollowTest, StandsExactlyOverTheTargetEveryFrameKeepingItsZ) {
    GameObject* plane = driver.Find("Plane");
    follow->Target(plane);
    driver.Step(0.02f);
    // The plane sits at z 0 and the camera keeps its own -10, so only x and y are copied from the
    // target.
    EXPECT_EQ(camera->transform().Position(), (Vec3{1, 2, -10}));
    plane->transform().SetPosition({-7.5f, 30, 0});
    driver.Step(0.02f);
    EXPECT_EQ(camera->transform().Position(), (Vec3{-7.5f, 30, -10}));
    // A destroyed target leaves the camera where it was.
    driver.scene().Destroy(plane);
    driver.Step(0.02f, 2);
    EXPECT_EQ(follow->Target(), nullptr);
    EXPECT_EQ(camera->transform().Position(), (Vec3{-7.5f, 30, -10}));
}

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.LoadSceneText(R"({"objects": [
            {"name": "Rig", "position": [1, 2, -10], "components": [{"type": "CameraShake"}]}]})");
        rig = driver.Find("Rig");
        shake = rig->GetComponent<CameraShake>();
        // The first frame counts as a shake of strength 0 and ends it.
        driver.Step(kDt);
    }
    Vec3 Pos() const { return rig->transform().Position(); }
    static constexpr float kDt = 0.1f;
    // Must equal the Rig position in the scene text, since the easing is measured against it.
    const Vec3 home{1, 2, -10};
    TestDriver driver;
    GameObject* rig = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, FirstFrameLeavesTheObjectAndEndsTheZeroShake) {
    EXPECT_EQ(CameraShake::instance.get(), shake);
    EXPECT_EQ(Pos(), home);
    EXPECT_EQ(shake->defaultPos, home);
    EXPECT_LT(shake->shakeTimer, 0);
}

TEST_F(CameraShakeTest, WandersInStepsOfAtMostTheAmountThenEasesAFifthPerFrame) {
    shake->ShakeCamera(0.5f, 1);
    int frames = 0;
    bool moved = false;
    while (shake->shakeTimer >= 0) {
        Vec3 before = Pos();
        driver.Step(kDt);
        ++frames;
        EXPECT_LE(Distance(Pos(), before), 0.5f + 1e-5f);
        EXPECT_EQ(Pos().z, home.z);
        moved |= Distance(Pos(), before) > 0;
    }
    EXPECT_TRUE(moved);
    // One second at 0.1 a frame is ten steps. Rounding can leave the timer at or just above zero
    // after the tenth, and the loop then runs an eleventh.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    for (int i = 0; i < 5; ++i) {
        Vec3 before = Pos();
        driver.Step(kDt);
        // Each eased frame covers a fifth of what is left, so the expected value is built from the
        // position just before the step.
        Vec3 want = before + (home - before) * 0.2f;
        EXPECT_NEAR(Pos().x, want.x, 1e-5f);
        EXPECT_NEAR(Pos().y, want.y, 1e-5f);
    }
}

TEST_F(CameraShakeTest, NegativeDurationOnlyEasesTowardTheRestPosition) {
    rig->transform().SetPosition({6, 2, -10});
    shake->ShakeCamera(0.5f, -1);
    driver.Step(kDt);
    // From x 6 the gap to rest at 1 is -5, and a fifth of it gives 6 - 1 = 5.
    EXPECT_NEAR(Pos().x, 5, 1e-5f);
    EXPECT_NEAR(Pos().y, 2, 1e-5f);
}

TEST_F(CameraShakeTest, ShakingAgainRestartsWithTheNewValuesAndKeepsTheOffset) {
    shake->ShakeCamera(0.5f, 1);
    driver.Step(kDt, 3);
    Vec3 offsetAt = Pos();
    shake->ShakeCamera(0.05f, 2);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 2);
    driver.Step(kDt);
    EXPECT_LE(Distance(Pos(), offsetAt), 0.05f + 1e-5f);
    // The new duration replaces the 0.7 left of the first shake instead of adding to it: 2 - 0.1 =
    // 1.9.
    EXPECT_FLOAT_EQ(shake->shakeTimer, 1.9f);
}

}  // namespace
