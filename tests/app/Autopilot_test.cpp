/*
 * Checks the direction SteeringRule returns for a plane position, a list of missiles and a list of
 * goals, using plain values and no scene.
 */
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/SteeringRule.h"

namespace {

SkyView::Thing Missile(Vec2 at, Vec2 velocity) {
    return {SkyView::Kind::missile, at, velocity};
}

TEST(SteeringRuleTest, HeadsForTheGoalWhenNothingThreatens) {
    // The goal (3, 1) lies sqrt(10) away, so the unit direction is about (0.949, 0.316).
    Vec2 want = SteeringRule{}.Direction({0, 0}, {}, {{3, 1}}).Normalized();
    EXPECT_NEAR(want.x, 3 / std::sqrt(10.0f), 1e-5);
    EXPECT_NEAR(want.y, 1 / std::sqrt(10.0f), 1e-5);
}

TEST(SteeringRuleTest, StepsOffTheLineOfAMissileAboutToArrive) {
    // A missile 1.5 units to the left flying straight at the plane, a star behind the missile.
    Vec2 want = SteeringRule{}.Direction({0, 0.1f}, {Missile({-1.5f, 0}, {5, 0})}, {{-4, 0}});
    EXPECT_GT(std::abs(want.y), std::abs(want.x));
    EXPECT_GT(want.y, 0) << "away to the side the plane is already on";
}

TEST(SteeringRuleTest, IgnoresAMissileFlyingAway) {
    Vec2 alone = SteeringRule{}.Direction({0, 0}, {}, {{0, 5}});
    // Exact equality is intended: a receding missile must add nothing at all to the result.
    Vec2 withMissile = SteeringRule{}.Direction({0, 0}, {Missile({-4, 0}, {-5, 0})}, {{0, 5}});
    EXPECT_EQ(alone, withMissile);
}

}  // namespace
