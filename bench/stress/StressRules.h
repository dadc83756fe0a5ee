#pragma once
// The stress scene both of its programs build, the engine's and the bare loop's, so that
// they do the same work from the same numbers: a target circling the origin, N homing
// missiles in a ring around it (one per 4 square units), and a missile that touches another
// moved to a fresh spot in the ring after the step. Plain numbers only: no engine code.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace stress {

constexpr float kStep = 0.02f;  // 50 Hz
constexpr int kWarmUpSteps = 60;
constexpr int kMeasuredSteps = 600;

constexpr float kTargetRadius = 3;  // the target's circle about the origin
constexpr float kTargetSpeed = 2;   // units per second along it
constexpr float kMissileRadius = 0.15f;
constexpr float kMissileSpeed = 5;
constexpr float kMissileTurn = 200;  // degrees per second when square to the target
constexpr float kRingInner = 6;
constexpr float kPixelsPerUnit = 180;
constexpr int kSpritePixels = 64;
constexpr int kScreenW = 1080, kScreenH = 1920;
constexpr float kPi = 3.14159265358979f;
// Turns are given in degrees and converted as the engine converts them, with one factor,
// so that both sides compute the same floats and meet the same contacts.
constexpr float kRadiansPerDegree = kPi / 180;

inline float RingOuter(int n) {
    return std::sqrt(kRingInner * kRingInner + 4.0f * static_cast<float>(n) / kPi);
}

struct Spot {
    float x, y;
};

/// Seeded places in the ring, uniform by area; the same sequence on both sides.
class Placer {
public:
    Placer(int n, uint32_t seed) : outer_(RingOuter(n)), draws_(seed) {}
    Spot Next() {
        std::uniform_real_distribution<float> unit(0, 1);
        const float r = std::sqrt(kRingInner * kRingInner +
                                  unit(draws_) * (outer_ * outer_ - kRingInner * kRingInner));
        const float a = unit(draws_) * 2 * kPi;
        return {r * std::cos(a), r * std::sin(a)};
    }
    /// A starting heading in degrees.
    float Heading() { return std::uniform_real_distribution<float>(0, 360)(draws_); }

private:
    float outer_;
    std::mt19937 draws_;
};

/// The target's velocity on its circle at `position` (counter-clockwise).
inline Spot TargetVelocity(Spot p) {
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    const float k = r > 0 ? kTargetSpeed / r : 0;
    return {-p.y * k, p.x * k};
}

/// Tells `perf record --control fifo:F -D -1` (F named by CONTRAIL_PERF_CONTROL) to sample
/// from now on ("enable") or no more ("disable"), so a profile holds the measured steps only.
inline void TellPerf(const char* command) {
    const char* fifo = std::getenv("CONTRAIL_PERF_CONTROL");
    if (!fifo) return;
    if (std::FILE* f = std::fopen(fifo, "w")) {
        std::fputs(command, f);
        std::fclose(f);
    }
}

/// Under callgrind, counts only the measured steps: the counts start from zero here...
inline void MeasureStart() {
#ifdef CALLGRIND_ZERO_STATS
    CALLGRIND_ZERO_STATS;
#endif
    TellPerf("enable\n");
}
/// ...and stop here, so the profile's total is the measured steps' instructions.
inline void MeasureEnd() {
    TellPerf("disable\n");
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
}

}  // namespace stress
