#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/ScreenLayout.h"

namespace {
constexpr float kMaxFrameTime = 0.333f;
constexpr float kStickDeadZone = 0.2f;
}  // namespace

SdlBackend::~SdlBackend() {
    // The renderer system's textures go before the SDL renderer they belong to.
    renderer_.UseOffscreen(0, 0);
    if (pad_) SDL_GameControllerClose(pad_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || sdlRenderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

bool SdlBackend::Open(std::string& error) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
#ifdef __linux__
    // Without a display SDL would quietly fall back to an invisible window: say so instead.
    if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "cannot open a window: no display (DISPLAY is not set); run with --headless";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "); run with --headless where there is no display";
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "cannot open a window: no display; run with --headless";
        return false;
    }
    // Gamepads are optional: a machine without them still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Error(std::string("no gamepad support: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Contrail", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    renderer_.UseWindow(sdlRenderer_);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

Vec2 SdlBackend::ToCanvas(float windowX, float windowY) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    // Window coordinates are points; the drawing is in pixels (more of them on high-DPI).
    Vec2 pixel{windowX * pw / std::max(1, ww), windowY * ph / std::max(1, wh)};
    return ScreenLayout::For(pw, ph).PixelToCanvas(pixel);
}

void SdlBackend::ReadGamepad() {
    if (!pad_ || !focused_) {
        input_.SetGamepadStick({});
        return;
    }
    Vec2 v{SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
           -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
    input_.SetGamepadStick(v.Magnitude() < kStickDeadZone ? Vec2{} : v);
}

bool SdlBackend::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    input_.FocusChanged(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                    input_.FocusChanged(true);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; skip the mouse events SDL makes from them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input_.PointerDown(0, ToCanvas(static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)));
                else
                    input_.PointerUp(0, ToCanvas(static_cast<float>(e.button.x),
                                                 static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input_.PointerMove(
                    0, ToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                Vec2 at = ToCanvas(e.tfinger.x * ww, e.tfinger.y * wh);
                int64_t id = 1 + (e.tfinger.touchId * 131 + e.tfinger.fingerId) % 100000;
                if (e.type == SDL_FINGERDOWN)
                    input_.PointerDown(id, at);
                else if (e.type == SDL_FINGERUP)
                    input_.PointerUp(id, at);
                else
                    input_.PointerMove(id, at);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!e.key.repeat) input_.KeyChanged(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (pad_ && SDL_GameControllerGetJoystick(pad_) &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) ==
                        e.cdevice.which) {
                    SDL_GameControllerClose(pad_);
                    pad_ = nullptr;
                }
                break;
            default:
                break;
        }
    }
    ReadGamepad();
    return !quit_;
}

float SdlBackend::FrameTime(float) {
    uint64_t now = SDL_GetPerformanceCounter();
    float dt =
        static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(dt, 0.0f, kMaxFrameTime);
}
