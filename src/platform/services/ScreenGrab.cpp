/*
 * Takes the screenshot from the installed source if there is one, otherwise from the renderer.
 */
#include "platform/services/ScreenGrab.h"

#include "platform/render/ScreenCapture.h"

namespace {
ScreenGrab::PngSource& Source() {
    // Created on first use, and empty until Install.
    static ScreenGrab::PngSource source;
    return source;
}
}  // namespace

void ScreenGrab::Install(PngSource source) {
    Source() = std::move(source);
}

std::vector<uint8_t> ScreenGrab::CapturePng() {
    return Source() ? Source()() : ScreenCapture::CapturePng();
}
