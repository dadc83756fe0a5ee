#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AutopilotSteer, HeadsForTheGoalAtFullDeflectionWhenNothingThreatens) {
    Vec2 stick = Autopilot::Steer({0, 0}, {}, {{3, 1}});
    EXPECT_FLOAT_EQ(stick.x, 1);
    EXPECT_NEAR(stick.y, 1.0f / 3, 1e-5);
}

TEST(AutopilotSteer, StepsOffTheLineOfAMissileAboutToArrive) {
    // A missile 1.5 units to the left flying straight at the plane, a star behind the missile.
    Vec2 stick = Autopilot::Steer({0, 0.1f}, {{{-1.5f, 0}, {5, 0}}}, {{-4, 0}});
    EXPECT_FLOAT_EQ(std::abs(stick.y), 1);
    EXPECT_GT(stick.y, 0) << "away to the side the plane is already on";
}

TEST(AutopilotSteer, IgnoresAMissileFlyingAway) {
    Vec2 alone = Autopilot::Steer({0, 0}, {}, {{0, 5}});
    Vec2 withMissile = Autopilot::Steer({0, 0}, {{{-4, 0}, {-5, 0}}}, {{0, 5}});
    EXPECT_EQ(alone, withMissile);
}

}  // namespace
