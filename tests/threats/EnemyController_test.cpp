#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"
#include "support/ThreatsScene.h"
#include "threats/P_ExplosionController.h"

namespace {

class EnemyControllerTest : public ThreatsScene {};

struct HomingCase {
    const char* what;
    Vec3 missile;
    float heading;
    float rotatingSpeed;
    float expectedTurn;  // degrees per second
};

class HomingTest : public ThreatsScene, public ::testing::WithParamInterface<HomingCase> {};

// The plane stands at the origin; one physics step sets the turn and the velocity.
TEST_P(HomingTest, TurnsBySineOfTheBearingOffTheNoseAndFliesAtFullSpeed) {
    const HomingCase& c = GetParam();
    Start();
    EnemyController* e = Launch(c.missile, c.heading, 5, c.rotatingSpeed);
    d.Step(kDt);
    auto* body = e->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(body->AngularVelocity(), c.expectedTurn, 1e-3);
    float rad = c.heading * 3.14159265f / 180;
    EXPECT_NEAR(body->Velocity().x, 5 * std::cos(rad), 1e-3);
    EXPECT_NEAR(body->Velocity().y, 5 * std::sin(rad), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Bearings, HomingTest,
    ::testing::Values(HomingCase{"DeadAhead", {-20, 0, 0}, 0, 200, 0},
                      HomingCase{"DeadAstern", {20, 0, 0}, 0, 200, 0},
                      HomingCase{"SquareToTheLeft", {0, -20, 0}, 0, 200, 200},
                      HomingCase{"SquareToTheRight", {0, 20, 0}, 0, 200, -200},
                      HomingCase{"FortyFiveOff", {-20, -20, 0}, 0, 200, 200 * std::sqrt(0.5f)},
                      HomingCase{"NoTurnGain", {0, -20, 0}, 0, 0, 0},
                      HomingCase{"OnThePlanesSpot", {0, 0, 0}, 30, 200, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EnemyControllerTest, AMissileFlyingAwayFromThePlaneKeepsStraight) {
    Start();
    EnemyController* e = Launch({20, 0, 0}, 0);
    d.StepSeconds(1, kDt);
    EXPECT_NEAR(e->transform().Rotation(), 0, 1e-3);
    EXPECT_NEAR(e->transform().Position().y, 0, 1e-3);
    EXPECT_NEAR(e->transform().Position().x, 25, 0.2);
}

TEST_F(EnemyControllerTest, BurnsOutAfterItsFuelPlusAtMostOneFrameOfRunTime) {
    Start();
    // Flying away from the plane, far out of view: its indicator shows.
    EnemyController* e = Launch({20, 0, 0}, 0, 5, 200, 1);
    const float dt = 0.125f;  // exact in binary: the countdown reaches 0 after 8 frames
    d.Step(dt, 4);
    GameObject* sign = e->carSign.get();
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->ActiveSelf());

    // Time off-run does not count, and the missile stands still.
    SetRunOn(false);
    d.Step(dt, 20);
    EXPECT_TRUE(e->gameObject().ActiveSelf());
    EXPECT_EQ(e->GetComponent<Rigidbody2D>()->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(e->GetComponent<Rigidbody2D>()->AngularVelocity(), 0);
    SetRunOn(true);

    d.Step(dt, 4);  // 8 frames of run: fuel at 0, not yet found empty
    EXPECT_TRUE(e->gameObject().ActiveSelf());
    Vec3 at = e->transform().Position();
    d.Step(dt);
    EXPECT_FALSE(e->gameObject().ActiveSelf());
    EXPECT_FALSE(sign->ActiveSelf()) << "the shown indicator hides as the missile burns out";
    EXPECT_EQ(Exploded(MissileEnd::fuel), 1);
    GameObject* boom = FirstActiveIn("explosions");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR(boom->transform().Position().x, at.x, 0.7);
    EXPECT_TRUE(plane()->ActiveSelf());
}

// A stand-in on the plane that notes the run state when the plane is switched off.
struct DisableProbe : Component {
    bool sawRunOn = false;
    int disables = 0;
    void OnDisable() override {
        if (!P_GuiManager::instance || !GameManager::instance) return;  // scene teardown
        ++disables;
        sawRunOn = P_GuiManager::instance->GameStarted() && !GameManager::instance->isGameOver;
    }
};

TEST_F(EnemyControllerTest,
       HittingThePlaneSwitchesItOffThenEndsTheRunAndExplodesWhereTheMissileIs) {
    Start();
    auto* probe = plane()->AddComponent<DisableProbe>();
    EnemyController* e = Launch({-3, 0, 0}, 0);
    for (int i = 0; i < 100 && e->gameObject().ActiveSelf(); ++i) d.Step(kDt);

    EXPECT_FALSE(plane()->ActiveSelf());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_TRUE(probe->sawRunOn) << "the plane goes off before the run ends";
    EXPECT_TRUE(GameManager::instance->isGameOver);
    EXPECT_FALSE(gui->GameStarted());
    EXPECT_FALSE(e->gameObject().ActiveSelf());
    EXPECT_EQ(Exploded(MissileEnd::plane), 1);

    auto booms = ActiveObjectsIn("explosions");
    ASSERT_EQ(booms.size(), 1u);
    Vec3 boom = booms[0]->transform().Position(), missile = e->transform().Position();
    EXPECT_NEAR(boom.x, missile.x, 1e-4);
    EXPECT_NEAR(boom.y, missile.y, 1e-4);
    EXPECT_LT(missile.x, plane()->transform().Position().x) << "not at the plane's spot";
}

TEST_F(EnemyControllerTest, TwoMissilesThatTouchBothExplodeAndHideTheirIndicators) {
    Start();
    // Head on, far from the plane, crossing each other's path.
    EnemyController* a = Launch({15, 10, 0}, 0, 5, 0);
    EnemyController* b = Launch({19, 10, 0}, 180, 5, 0);
    d.Step(kDt);
    GameObject* signA = a->carSign.get();
    GameObject* signB = b->carSign.get();
    ASSERT_TRUE(signA && signB);
    EXPECT_TRUE(signA->ActiveSelf() || signB->ActiveSelf());
    d.StepSeconds(1, kDt);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_FALSE(signA->ActiveSelf());
    EXPECT_FALSE(signB->ActiveSelf());
    EXPECT_EQ(Exploded(MissileEnd::missile), 2);
    EXPECT_EQ(ActiveIn("explosions"), 2);
    EXPECT_TRUE(plane()->ActiveSelf());
}

TEST_F(EnemyControllerTest, EngineVolumeIsHalfOverTheSquaredDistanceUnclamped) {
    Start();
    const struct {
        float distance, volume;
    } cases[] = {{1, 0.5f}, {2, 0.125f}, {0.5f, 2}, {10, 0.005f}};
    for (auto c : cases) {
        // A missile that neither moves nor turns, straight above the plane.
        plane()->transform().SetPosition({3, 4, 0});
        EnemyController* e = Launch({3, 4 + c.distance, 0}, 0, 0, 0);
        d.Step(kDt);
        EXPECT_NEAR(e->audioS->volume, c.volume, 1e-5) << "at " << c.distance;
        e->gameObject().SetActive(false);
    }
}

// The engine of a launched missile starts silent, at its first launch and at every later one
// however close its last flight ended, and takes its distance's level from its first frame on.
// It started at full volume (its template's), or at the level its last flight ended with, for
// a frame: a blip of engine sound at the launch, wherever the missile was.
TEST_F(EnemyControllerTest, AnEngineStartsSilentAtEveryLaunchThenTakesItsLevel) {
    Start();
    for (const char* launch : {"first launch", "launched again"}) {
        SCOPED_TRACE(launch);
        d.audio().ClearPlays();
        EnemyController* e = Launch({3, 6, 0}, 0, 0, 0);  // still, sqrt(45) from the plane
        ASSERT_EQ(d.audio().Plays().size(), 1u);
        EXPECT_EQ(d.audio().Plays().back().volume, 0.f) << "heard as it starts";
        d.Step(kDt);
        EXPECT_NEAR(e->audioS->volume, 0.5f / 45, 1e-6);
        // Its flight ends beside the plane, as one lured into another missile's does.
        plane()->transform().SetPosition({3, 5, 0});
        d.Step(kDt);
        EXPECT_NEAR(e->audioS->volume, 0.5f, 1e-6);
        e->gameObject().SetActive(false);
        plane()->transform().SetPosition({0, 0, 0});
    }
}

// Missiles already touching the plane when the step runs all report their contacts in that
// one step: the first ends the run, the others find the plane gone and freeze with the run.
class SameStepHitsTest : public ThreatsScene, public ::testing::WithParamInterface<int> {};

TEST_P(SameStepHitsTest, EndTheRunOnceWithTheLabelsOfTheFirst) {
    const Vec3 around[] = {{-0.35f, 0, 0}, {0.35f, 0, 0}, {0, 0.35f, 0}};
    Start();
    GameManager::instance->hiScore = 3;
    GameManager::instance->currentScore = 5;
    auto* probe = plane()->AddComponent<DisableProbe>();
    std::vector<EnemyController*> missiles;
    // Standing still, apart from each other, each overlapping the plane.
    for (int i = 0; i < GetParam(); ++i) missiles.push_back(Launch(around[i], 0, 0, 0));
    d.Step(kDt);

    EXPECT_FALSE(plane()->ActiveSelf());
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(Exploded(MissileEnd::plane), 1);
    EXPECT_EQ(ActiveIn("explosions"), 1) << "one explosion, the plane's";
    EXPECT_EQ(d.Get<Text>("Gui/Best")->text, "Best 3") << "the best before this run";
    EXPECT_EQ(GameManager::instance->hiScore, 5);
    int left = 0;
    for (EnemyController* m : missiles) left += m->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(left, GetParam() - 1) << "the later ones stay";
    d.Step(kDt, 3);
    for (EnemyController* m : missiles)
        if (m->gameObject().ActiveSelf()) {
            EXPECT_EQ(m->GetComponent<Rigidbody2D>()->Velocity(), (Vec2{0, 0})) << "frozen";
        }
}

INSTANTIATE_TEST_SUITE_P(Missiles, SameStepHitsTest, ::testing::Values(2, 3));

}  // namespace
