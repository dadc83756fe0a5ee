#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleEffect.h"
#include "support/ThreatsScene.h"
#include "threats/P_ExplosionController.h"

namespace {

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

}  // namespace
