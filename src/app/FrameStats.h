#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

/// How long the program's frames took, wall-clock time from one frame to the next (in a
/// window the time the player sees each frame; headless the cost of a frame), for the
/// report: mean, median, 99th percentile, longest, and how many frames took longer than
/// twice the display's refresh interval (each one a visible hitch).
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
    std::vector<float> seconds_;
};
