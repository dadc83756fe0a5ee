#include "platform/backend/web/WebBackend.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Report.h"

namespace {
// The page's backend (one at a time), for the report.
WebBackend* shown = nullptr;
}  // namespace

// What `--report` prints on a desktop, for the page (and the browser test) to read between
// frames: Module._contrail_report() gives the JSON text. With it, where the game's 9:16 area
// is on the canvas, in the canvas's pixels, for taps aimed at a button.
extern "C" EMSCRIPTEN_KEEPALIVE const char* contrail_report() {
    static std::string text;
    nlohmann::json report = nlohmann::json::object();
    Report::Write(report);
    if (shown) {
        const ScreenLayout l = shown->renderer().Layout();
        report["screen"] = {{"width", l.width},
                            {"height", l.height},
                            {"area", {l.areaX, l.areaY, l.areaW, l.areaH}}};
    }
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

WebBackend::WebBackend(WindowOptions options) : SdlBackend(ForPage(std::move(options))) {
    shown = this;
}

WebBackend::~WebBackend() {
    if (shown == this) shown = nullptr;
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
    bool more = false;
    try {
        more = backend->frame_();
    } catch (const std::exception& e) {
        // The frames run outside Main's own error handling: say here what it says of an
        // error that ends the program.
        std::fprintf(stderr, "contrail: %s\n", e.what());
        Log::ToFile(std::string("contrail: ") + e.what());
        emscripten_cancel_main_loop();
        Ended(1);
        return;
    }
    if (!more) {
        emscripten_cancel_main_loop();
        Ended(0);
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

void WebBackend::Ended(int status) {
    EM_ASM(
        {
            if (Module['ended']) Module['ended']($0);
        },
        status);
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
