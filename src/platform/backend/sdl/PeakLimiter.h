#pragma once
#include <cstddef>

/// Keeps the mixed sound below full scale. The mixer adds its channels in floating point,
/// so the sum of loud sounds can pass full scale; the limiter takes the gain of the whole
/// mix down at once when a frame would pass the ceiling and lets it back to unity over about
/// a tenth of a second. Sound below the ceiling passes unchanged. It runs on the mixer's
/// thread, on each block of interleaved frames.
class PeakLimiter {
public:
    /// The highest level that leaves the limiter, as a share of full scale (about -1 dB).
    static constexpr float kCeiling = 0.89f;

    /// For frames of `channels` samples at `frequency` frames per second.
    PeakLimiter(int frequency, int channels);

    /// Limits `count` samples in place (a whole number of frames).
    void Process(float* samples, size_t count);

private:
    size_t channels_;
    float release_;  // share of the way back to unity made in one frame
    float gain_ = 1;
};
