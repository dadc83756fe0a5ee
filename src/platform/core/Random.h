#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/core/Vec.h"

/// The one seeded random generator behind every draw of the game. Draw order is part of
/// behaviour, so everything random goes through here.
class Random {
public:
    /// Restarts the sequence; the same seed gives the same draws.
    static void Seed(uint32_t seed);
    /// A float in [a, b]; either bound may come up.
    static float Range(float a, float b);
    /// An integer in [a, b): a up to b - 1; a when b <= a.
    static int Range(int a, int b);
    /// A point inside or on the circle of radius 1.
    static Vec2 InsideUnitCircle();
    /// The generator's next raw draw, without drawing it: where the sequence stands.
    static uint32_t Peek() {
        std::mt19937 copy = Generator();
        return static_cast<uint32_t>(copy());
    }

private:
    static std::mt19937& Generator();
};
