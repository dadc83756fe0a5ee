#include "platform/services/ScreenGrab.h"

#include <stdexcept>

namespace {
ScreenGrab::PngSource& Installed() {
    static ScreenGrab::PngSource source;
    return source;
}
}  // namespace

void ScreenGrab::Install(PngSource source) {
    Installed() = std::move(source);
}

std::vector<uint8_t> ScreenGrab::CapturePng() {
    if (!Installed()) throw std::runtime_error("no screen to capture");
    return Installed()();
}
