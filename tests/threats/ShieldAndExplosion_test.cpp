#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleEffect.h"
#include "support/ThreatsScene.h"
#include "threats/P_ExplosionController.h"

namespace {

// On the plane: notes whether it heard of a missile that was still flying, which tells that
// the plane's contact came before the shield's (the plane is the first side of its contacts
// with missiles launched after it, so it hears before the missile does).
struct HeardProbe : Component {
    bool heardFlying = false;
    void OnTrigger(Collider2D& other) override {
        heardFlying |= other.Owner().tag == "Enemy" && other.Owner().ActiveInHierarchy();
    }
};

class ShieldAndExplosionTest : public ThreatsScene {
protected:
    // Sets off a pooled explosion as the missile and the shield do.
    P_ExplosionController* SetOff(ObjectDestroyed kind, Vec3 at = {}) {
        GameObject* e = pools().GetExplosion();
        e->transform().SetPosition(at);
        e->SetActive(true);
        auto* controller = e->GetComponent<P_ExplosionController>();
        controller->BasicSettings(kind);
        return controller;
    }
};

TEST_F(ShieldAndExplosionTest, TheShieldDestroysTheFirstMissileThenTheNextOneReachesThePlane) {
    Start();
    plane()->transform().SetPosition({1, 2, 0});
    shield()->SetActive(true);
    EnemyController* first = Launch({-3, 2, 0}, 0);
    for (int i = 0; i < 100 && first->gameObject().ActiveSelf(); ++i) d.Step(kDt);

    EXPECT_FALSE(first->gameObject().ActiveSelf());
    EXPECT_FALSE(shield()->ActiveSelf());
    EXPECT_TRUE(plane()->ActiveSelf());
    EXPECT_FALSE(GameManager::instance->isGameOver);
    EXPECT_EQ(Exploded(MissileEnd::shield), 1);
    EXPECT_EQ(Exploded(MissileEnd::plane), 0);
    auto booms = ActiveObjectsIn("explosions");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->transform().Position(), (Vec3{1, 2, 0}))
        << "at the shield, not the missile";

    EnemyController* second = Launch({-3, 2, 0}, 0);
    for (int i = 0; i < 100 && second->gameObject().ActiveSelf(); ++i) d.Step(kDt);
    EXPECT_FALSE(plane()->ActiveSelf());
    EXPECT_TRUE(GameManager::instance->isGameOver);
}

TEST_F(ShieldAndExplosionTest, ThePlanesExplosionSilencesTheGameTwoSecondsLater) {
    Start(10, 0.25f);
    AudioListener::SetGlobalVolume(1);
    SetOff(ObjectDestroyed::car);
    d.Step(0.25f, 7);  // 1.75 s
    EXPECT_EQ(AudioListener::GlobalVolume(), 1);
    d.Step(0.25f);  // 2 s
    EXPECT_EQ(AudioListener::GlobalVolume(), 0);
}

TEST_F(ShieldAndExplosionTest, AMissilesExplosionLeavesTheSoundOn) {
    Start();
    AudioListener::SetGlobalVolume(1);
    SetOff(ObjectDestroyed::enemyCar);
    d.Step(0.25f, 20);
    EXPECT_EQ(AudioListener::GlobalVolume(), 1);
}

TEST_F(ShieldAndExplosionTest, AnExplosionGoesBackToThePoolExactlyFourAndAHalfSecondsLater) {
    Start(10, 0.25f);
    P_ExplosionController* e = SetOff(ObjectDestroyed::enemyCar);
    d.Step(0.25f, 17);  // 4.25 s
    EXPECT_TRUE(e->gameObject().ActiveSelf());
    d.Step(0.25f);  // 4.5 s
    EXPECT_FALSE(e->gameObject().ActiveSelf());
    EXPECT_EQ(pools().GetExplosion(), &e->gameObject()) << "free again";
}

TEST_F(ShieldAndExplosionTest, FourExplosionsAtOnceGrowThePoolToFourForGood) {
    Start();
    for (int i = 0; i < 4; ++i) SetOff(ObjectDestroyed::enemyCar);
    EXPECT_EQ(Pool("explosions").size(), 4u);
    EXPECT_EQ(ActiveIn("explosions"), 4);
    d.StepSeconds(5, 0.25f);
    EXPECT_EQ(ActiveIn("explosions"), 0);
    for (int i = 0; i < 4; ++i) SetOff(ObjectDestroyed::enemyCar);
    EXPECT_EQ(Pool("explosions").size(), 4u);
}

TEST_F(ShieldAndExplosionTest, TheEffectStartsUnlessItIsAlreadyPlaying) {
    Start();
    P_ExplosionController* e = SetOff(ObjectDestroyed::enemyCar);
    auto* effect = e->GetComponent<ParticleEffect>();
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(e->explosionMat, nullptr) << "its start hook has not run yet";
    d.Step(0.1f, 2);
    EXPECT_EQ(e->explosionMat, effect);
    ASSERT_FALSE(effect->Particles().empty());
    float age = effect->Particles().front().age;
    EXPECT_GT(age, 0);

    // Set off again while its particles still fly: the burst goes on, not restarted.
    e->BasicSettings(ObjectDestroyed::enemyCar);
    EXPECT_EQ(effect->Particles().front().age, age);
}

// A missile that touches the raised shield and the plane in the same step is stopped by the
// shield whichever contact comes first. A missile launched on top of both gets the shield's
// contact first; one that crosses the shield's rim and reaches the plane within one step gets
// the plane's first (its pair with the plane was found later, and Box2D reports the newest
// first).
struct SameStepCase {
    const char* what;
    Vec3 at;
    float speed;
};
void PrintTo(const SameStepCase& c, std::ostream* os) {
    *os << c.what;
}

class ShieldSameStepTest : public ShieldAndExplosionTest,
                           public ::testing::WithParamInterface<SameStepCase> {
public:
    // Runs the case until the missile is gone; true when the plane's contact came first.
    bool Run(const SameStepCase& c) {
        Start();
        auto* probe = plane()->AddComponent<HeardProbe>();
        shield()->SetActive(true);
        missile = Launch(c.at, 0, c.speed, 0);
        for (int i = 0; i < 50 && missile->gameObject().ActiveSelf(); ++i) d.Step(kDt);
        return probe->heardFlying;
    }
    EnemyController* missile = nullptr;
};

const SameStepCase kSameStepCases[] = {
    {"LaunchedOnTopOfBoth", {-0.35f, 0, 0}, 0},
    // 0.5 units a step: from 0.8 off (outside the rim at 0.77) to 0.3 off (on the plane).
    {"ThroughTheRimInOneStep", {-5.3f, 0, 0}, 25},
};

TEST_P(ShieldSameStepTest, TheShieldStopsAMissileThatAlsoReachesThePlane) {
    Run(GetParam());
    EXPECT_TRUE(plane()->ActiveSelf());
    EXPECT_FALSE(GameManager::instance->isGameOver);
    EXPECT_FALSE(missile->gameObject().ActiveSelf());
    EXPECT_FALSE(shield()->ActiveSelf());
    EXPECT_EQ(Exploded(MissileEnd::shield), 1);
    EXPECT_EQ(Exploded(MissileEnd::plane), 0);
    auto booms = ActiveObjectsIn("explosions");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->transform().Position(), (Vec3{0, 0, 0})) << "at the shield";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShieldSameStepTest, ::testing::ValuesIn(kSameStepCases),
                         [](const auto& info) { return std::string(info.param.what); });

// The cases above meet both orders of delivery, so neither order goes untested.
TEST(ShieldSameStepOrderTest, TheCasesMeetBothOrders) {
    struct Probe : ShieldSameStepTest {
        void TestBody() override {}
    };
    std::vector<bool> planeFirst;
    for (const SameStepCase& c : kSameStepCases) planeFirst.push_back(Probe().Run(c));
    EXPECT_EQ(planeFirst, (std::vector<bool>{false, true}));
}

}  // namespace
