#include "platform/backend/sdl/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace {
// How fast the gain comes back after a loud passage, seconds to about two thirds of the way.
constexpr double kReleaseSeconds = 0.1;
}  // namespace

PeakLimiter::PeakLimiter(int frequency, int channels)
    : channels_(static_cast<size_t>(std::max(channels, 1))),
      release_(static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * std::max(frequency, 1))))) {}

void PeakLimiter::Process(float* samples, size_t count) {
    for (size_t frame = 0; frame + channels_ <= count; frame += channels_) {
        float* s = samples + frame;
        float peak = 0;
        for (size_t c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(s[c]));
        // Every channel of a frame takes the same gain, so the stereo picture holds.
        gain_ += (1 - gain_) * release_;
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (size_t c = 0; c < channels_; ++c) s[c] *= gain_;
    }
}
