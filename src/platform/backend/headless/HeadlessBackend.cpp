/*
 * Draws through an off-screen device lent to the renderer; opening always succeeds.
 */
#include "platform/backend/headless/HeadlessBackend.h"

HeadlessBackend::HeadlessBackend(int width, int height) : screen_(width, height) {
    renderer_.UseDevice(&screen_);
}

HeadlessBackend::~HeadlessBackend() {
    // `renderer_` belongs to the base class and outlives `screen_`.
    renderer_.UseDevice(nullptr);
}

bool HeadlessBackend::Open(std::string&) {
    return true;
}
