// The one seeded random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "support/TestDriver.h"

namespace {
// A run of every kind of draw, in a fixed order.
std::vector<float> Draws(uint32_t seed) {
    // The generator is reached through static calls, so the driver built here is what carries the
    // seed to them. Each run builds its own driver, which starts the sequence afresh, and two runs
    // in one test don't continue each other.
    TestDriver::Options options;
    options.seed = seed;
    TestDriver driver(options);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(Random::Range(-3.0f, 3.0f));
        out.push_back(static_cast<float>(Random::Range(0, 100)));
        Vec2 p = Random::InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}
}  // namespace

TEST(RandomDraws, SameSeedGivesTheSameDraws) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
}

TEST(RandomDraws, FloatStaysWithinBothBoundsAndSpansThem) {
    TestDriver driver;
    // Both start at the far end of the range, so the first draw already pulls them in.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Of 20,000 even draws about 20 should fall in each outer thousandth, so a miss at either end
    // means the range is not fully covered.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 100; ++i) {
        float v = Random::Range(5.0f, -5.0f);  // bounds given the other way round
        EXPECT_GE(v, -5.0f);
        EXPECT_LE(v, 5.0f);
    }
}

TEST(RandomDraws, IntegerTakesEveryValueFromAUpToButNotB) {
    TestDriver driver;
    std::array<int, 4> seen{};
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // Shifts -1, 0 and 1 to slots 0, 1 and 2. A draw of 2 would land in slot 3, but the
        // assertion above stops the test first.
        ++seen[v + 1];
    }
    // Each value is due about 1000 times in 3000 draws with a spread of about 26, so 850 leaves
    // ample room for chance.
    for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 850) << "value " << k - 1;
    // An empty or reversed integer range gives its first bound; the float version accepts reversed
    // bounds as a range.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 4), 5);
}

// Uniform over the disc: never outside, mean distance from the centre 2/3, every quadrant.
TEST(RandomDraws, PointInsideUnitCircleFillsTheDisc) {
    TestDriver driver;
    const int n = 20000;
    double sum = 0;
    std::array<int, 4> quadrant{};
    for (int i = 0; i < n; ++i) {
        Vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        sum += p.Magnitude();
        // The sign of x adds 1 and the sign of y adds 2, so a point at (-0.5, 0.5) counts in slot
        // 2.
        ++quadrant[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    // The area within radius r grows with r squared, which puts the mean distance at 2/3. Drawing
    // the radius evenly would crowd the centre and give 1/2.
    EXPECT_NEAR(sum / n, 2.0 / 3.0, 0.01);
    for (int q : quadrant) EXPECT_NEAR(q, n / 4, n / 20);
}
