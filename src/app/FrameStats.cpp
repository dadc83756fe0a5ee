#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

namespace {
// Room for ten minutes at 60 frames a second before the list grows inside the loop.
constexpr size_t kReserve = 36000;

double Ms(double seconds) {
    return std::round(seconds * 1e6) / 1e3;
}
}  // namespace

FrameStats::FrameStats(double displayInterval) : displayInterval_(displayInterval) {
    seconds_.reserve(kReserve);
}

void FrameStats::Add(double seconds) {
    seconds_.push_back(static_cast<float>(seconds));
}

nlohmann::json FrameStats::Report() const {
    nlohmann::json r = {{"frames", seconds_.size()}, {"displayIntervalMs", Ms(displayInterval_)}};
    if (seconds_.empty()) return r;
    std::vector<float> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    // The nearest-rank percentile: the smallest time that p of the frames do not exceed.
    auto percentile = [&](double p) {
        size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
    };
    double sum = std::accumulate(sorted.begin(), sorted.end(), 0.0);
    const double limit = 2 * displayInterval_;
    r["meanMs"] = Ms(sum / static_cast<double>(sorted.size()));
    r["p50Ms"] = Ms(percentile(0.5));
    r["p99Ms"] = Ms(percentile(0.99));
    r["maxMs"] = Ms(sorted.back());
    r["over2xInterval"] =
        std::count_if(sorted.begin(), sorted.end(), [&](float s) { return s > limit; });
    return r;
}
