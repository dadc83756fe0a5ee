#include "platform/backend/web/WebBackend.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Report.h"

// What `--report` prints on a desktop, for the page (and the browser test) to read between
// frames: Module._contrail_report() gives the JSON text.
extern "C" EMSCRIPTEN_KEEPALIVE const char* contrail_report() {
    static std::string text;
    nlohmann::json report = nlohmann::json::object();
    Report::Write(report);
    text = report.dump();
    return text.c_str();
}

namespace {
WindowOptions ForPage(WindowOptions o) {
    // The browser's frame callback waits for the display; a second wait would stall it.
    o.vsync = false;
    o.settingsPath.clear();
    o.iconPath.clear();
    // Every file in the data folder is written back to the browser's storage: megabytes of
    // pictures would cost more than rasterising them again.
    o.pictureCache.clear();
    return o;
}
}  // namespace

WebBackend::WebBackend(WindowOptions options) : SdlBackend(ForPage(std::move(options))) {}

WebBackend::~WebBackend() {
    emscripten_cancel_main_loop();
}

void WebBackend::RunLoop(std::function<bool()> frame) {
    frame_ = std::move(frame);
    // 0 frames per second: at the display's rate. Simulating an endless loop leaves the
    // caller's stack (the engine and its systems) in place while the frames run.
    emscripten_set_main_loop_arg(&WebBackend::Step, this, 0, 1);
}

void WebBackend::Step(void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    if (!backend->frame_()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The page takes away its loading line once the first frame (the menu) is drawn.
    if (!backend->drawn_) {
        backend->drawn_ = true;
        EM_ASM({
            if (Module['firstFrame']) Module['firstFrame']();
        });
    }
}

void WebBackend::Reword(SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    // A hidden tab (another tab, the home screen, a locked phone) is a lost focus: held
    // fingers and keys are let go, as when a desktop window loses focus.
    if (event.window.event == SDL_WINDOWEVENT_HIDDEN)
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    else if (event.window.event == SDL_WINDOWEVENT_SHOWN)
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
}
