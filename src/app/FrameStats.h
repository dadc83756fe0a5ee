#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

/// How long the program's frames took, wall-clock time from one frame to the next (in a
/// window the time the player sees each frame; headless the cost of a frame), for the
/// report: mean, median, 99th percentile, longest, and how many frames took longer than
/// twice the display's refresh interval (each one a visible hitch). Its memory stays a few
/// kilobytes however long the program runs: frame times are counted in bins of one
/// microsecond up to 2 ms and of under a thousandth of the time above, so the percentiles
/// are exact to that; the mean, the longest and the hitches are exact.
class FrameStats {
public:
    /// `displayInterval` in seconds.
    explicit FrameStats(double displayInterval);
    /// One frame's time in seconds.
    void Add(double seconds);
    /// {"frames", "meanMs", "p50Ms", "p99Ms", "maxMs", "over2xInterval", "displayIntervalMs"}.
    nlohmann::json Report() const;

private:
    double displayInterval_;
    uint64_t frames_ = 0;
    uint64_t over2x_ = 0;
    double sum_ = 0;
    float longest_ = 0;
    std::vector<uint64_t> bins_;  ///< frames per bin of time, grown to the longest bin seen
};
