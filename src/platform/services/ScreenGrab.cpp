#include "platform/services/ScreenGrab.h"

#include <stdexcept>

namespace {
ScreenGrab::PngSource& Source() {
    static ScreenGrab::PngSource source;
    return source;
}
}  // namespace

void ScreenGrab::Install(PngSource source) {
    Source() = std::move(source);
}

std::vector<uint8_t> ScreenGrab::CapturePng() {
    if (!Source()) throw std::runtime_error("no screen to capture");
    return Source()();
}

bool ScreenGrab::Installed() {
    return static_cast<bool>(Source());
}
