/*
 * Draws floats, integers and points from one shared Mersenne Twister, seeded with 1 until Seed is
 * called.
 */
#include "platform/core/Random.h"

std::mt19937& Random::Generator() {
    static std::mt19937 generator(1);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

float Random::Range(float a, float b) {
    // A draw over the closed 32-bit range so that both bounds can be reached.
    double u = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
    float r = static_cast<float>(a + (static_cast<double>(b) - a) * u);
    // Rounding to float may step just past a bound, and the bounds may come reversed.
    return a <= b ? std::clamp(r, a, b) : std::clamp(r, b, a);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // The distribution includes its upper bound, hence b - 1.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Generator());
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        // Points in the square's corners are drawn again, so the number of draws varies.
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}
