/*
 * Picks a headless or window backend and connects its input, renderer and host to an engine. The
 * window type is fixed at build time: web under Emscripten, SDL elsewhere. Detach undoes Attach in
 * reverse order.
 */
#include "platform/backend/Backend.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlHost.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/WebBackend.h"
using WindowBackend = WebBackend;
#else
#include "platform/backend/sdl/SdlBackend.h"
using WindowBackend = SdlBackend;
#endif

std::unique_ptr<Backend> Backend::Create(bool headless, const WindowOptions& window) {
    if (headless) return std::make_unique<HeadlessBackend>();
    return std::make_unique<WindowBackend>(window);
}

void Backend::RunLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

void Backend::Attach(Engine& engine) {
    engine.AddSystem(&input_);
    engine.AddSystem(&renderer_);
    Host::Install(&host());
}

void Backend::Detach(Engine& engine) {
    // Clears the host only while it is still this backend's, so one installed since then stays.
    if (Host::Current() == &host()) Host::Install(nullptr);
    engine.RemoveSystem(&renderer_);
    engine.RemoveSystem(&input_);
}

std::string Backend::DataFolder(std::string& why) {
    return SdlHost::PrefPath(why);
}

void Backend::Ended([[maybe_unused]] int status) {
#ifdef __EMSCRIPTEN__
    WebBackend::Ended(status);
#endif
}
