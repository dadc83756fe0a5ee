/*
 * Counts frame times in a histogram and works the report out from it. Add rounds a time to whole
 * microseconds and counts it in its bin, beside running totals for the mean, the longest frame and
 * the hitches. Report walks the bins from the shortest time up, so a percentile needs no stored or
 * sorted list of times.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
// Bins of one microsecond below this; above it each doubling of time has kSteps bins.
constexpr uint64_t kFine = 2048;
constexpr uint64_t kSteps = 1024;

double Ms(double seconds) {
    return std::round(seconds * 1e6) / 1e3;
}

uint64_t Microseconds(float seconds) {
    const double us = std::round(static_cast<double>(seconds) * 1e6);
    // The negated test also turns NaN into 0, along with negative times.
    if (!(us > 0)) return 0;
    return us >= 0x1p63 ? UINT64_MAX >> 1 : static_cast<uint64_t>(us);
}

// For example 5003 us has 13 bits, so shift is 2, 5003 >> 2 is 1250 and the bin is 2048 + 1024 +
// 226 = 3298; LowestOf(3298) gives back 5000.
size_t BinOf(uint64_t us) {
    if (us < kFine) return static_cast<size_t>(us);
    const int shift = std::bit_width(us) - std::bit_width(kSteps);  // us >> shift in [1024, 2048)
    return static_cast<size_t>(kFine + (shift - 1) * kSteps + ((us >> shift) - kSteps));
}

// The shortest time in a bin, in microseconds.
uint64_t LowestOf(size_t bin) {
    if (bin < kFine) return bin;
    const uint64_t above = bin - kFine;
    return (kSteps + above % kSteps) << (above / kSteps + 1);
}
}  // namespace

FrameStats::FrameStats(double displayInterval) : displayInterval_(displayInterval) {}

void FrameStats::Add(double seconds) {
    const float s = static_cast<float>(seconds);
    ++frames_;
    sum_ += s;
    longest_ = std::max(longest_, s);
    if (s > 2 * displayInterval_) ++over2x_;
    const size_t bin = BinOf(Microseconds(s));
    if (bin >= bins_.size()) bins_.resize(bin + 1);
    ++bins_[bin];
}

nlohmann::json FrameStats::Report() const {
    nlohmann::json r = {{"frames", frames_}, {"displayIntervalMs", Ms(displayInterval_)}};
    // Without frames the mean would divide by zero and the clamp's limits would cross.
    if (frames_ == 0) return r;
    // The nearest-rank percentile: the smallest time that p of the frames do not exceed.
    auto percentile = [&](double p) {
        const auto rank = std::clamp<uint64_t>(
            static_cast<uint64_t>(std::ceil(p * static_cast<double>(frames_))), 1, frames_);
        uint64_t seen = 0;
        for (size_t bin = 0; bin < bins_.size(); ++bin) {
            seen += bins_[bin];
            if (seen >= rank) return static_cast<double>(LowestOf(bin)) / 1e3;
        }
        return Ms(longest_);
    };
    r["meanMs"] = Ms(sum_ / static_cast<double>(frames_));
    r["p50Ms"] = percentile(0.5);
    r["p99Ms"] = percentile(0.99);
    r["maxMs"] = Ms(longest_);
    r["over2xInterval"] = over2x_;
    return r;
}
