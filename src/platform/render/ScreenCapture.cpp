/*
 * Forwards each call to whichever renderer is current at that moment; with none, the sizes read 0
 * but a capture raises.
 */
#include "platform/render/ScreenCapture.h"

#include <stdexcept>

#include "platform/render/Renderer.h"

int ScreenCapture::Width() {
    return Renderer::Current() ? Renderer::Current()->Width() : 0;
}

int ScreenCapture::Height() {
    return Renderer::Current() ? Renderer::Current()->Height() : 0;
}

std::vector<uint8_t> ScreenCapture::CapturePng() {
    Renderer* r = Renderer::Current();
    if (!r) throw std::runtime_error("no screen to capture");
    return r->CapturePng();
}
