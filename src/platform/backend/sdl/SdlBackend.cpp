#include "platform/backend/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL_image.h>

#include "platform/backend/sdl/RasterJobs.h"
#include "platform/core/Log.h"
#include "platform/core/SideTask.h"
#include "platform/render/ScreenLayout.h"

namespace {
constexpr float kMaxFrameTime = 0.333f;
constexpr float kStickDeadZone = 0.2f;
// A display that does not say how often it refreshes is taken to refresh at 60 Hz.
constexpr int kDefaultRefresh = 60;

bool SdlFullscreen(SDL_Window* w) {
    return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Whether the window has a frame: then a window manager, one that says so, stands by.
bool Framed(SDL_Window* w) {
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
    return top != 0 || left != 0 || bottom != 0 || right != 0;
}

// Whether the window is fullscreen, by whatever means. SDL counts only what it was asked: a
// window manager's own fullscreen (by its key or menu) covers the display with no frame, and
// a window the window manager took out of fullscreen by its own means has its frame again.
bool IsFullscreen(SDL_Window* w) {
    SDL_Rect bounds;
    int x = 0, y = 0, width = 0, height = 0;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) != 0) return SdlFullscreen(w);
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    const bool covers = x == bounds.x && y == bounds.y && width == bounds.w && height == bounds.h;
    return covers && (SdlFullscreen(w) || !Framed(w));
}

// SDL asks the window manager to make a window fullscreen; without one (a bare X server) the
// window keeps its size while the game draws for the whole screen, so only a corner of the
// picture shows, black around it. A fullscreen window is therefore placed over the whole
// display first, and a window manager takes it from there.
SDL_Rect DisplayArea(int display, SDL_Rect otherwise) {
    SDL_Rect bounds;
    return SDL_GetDisplayBounds(display, &bounds) == 0 ? bounds : otherwise;
}

// SDL names its scancodes as the engine names its keys.
Key ToKey(SDL_Scancode code) {
    return KeyFromName(SDL_GetScancodeName(code));
}
}  // namespace

SdlBackend::~SdlBackend() {
    if (window_) Remember();
    // The screen's textures go before the SDL renderer they belong to.
    renderer_.UseDevice(nullptr);
    screen_.reset();
    audio_.reset();
    if (pad_) SDL_GameControllerClose(pad_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::Open(std::string& error) {
    // SDL works out the processor's features the first time it is asked, with no lock: a
    // thread asking while another works them out sees none, and a clip then finds no
    // converter to the mixer's format ("No conversion from source format to float"). Asked
    // here, before the picture workers and the sound device's thread start.
    SDL_HasSSE2();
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
    video_ = true;
    std::optional<WindowSettings> remembered;
    if (!options_.settingsPath.empty()) {
        std::vector<std::string> warnings;
        remembered = WindowSettings::Load(options_.settingsPath, warnings);
        for (const std::string& warning : warnings) Log::Error(warning);
    }
    const ScreenRect usable = UsableArea(remembered, display_);
    windowed_ = WindowSettings::Choose(options_, remembered, usable);
    // Made here for the audio system; it opens the sound device once the window is up.
#ifdef __EMSCRIPTEN__
    // A page has no thread to open the sound on: it opens at once.
    audio_ = std::make_unique<SdlAudioDevice>(SdlAudioDevice::Mode::Play);
#else
    audio_ = std::make_unique<SdlAudioDevice>(SdlAudioDevice::Mode::PlayWhenReady);
#endif
    return true;
}

bool SdlBackend::Show(std::string& error, const std::function<void()>& load) {
    // While the window and its renderer open (most of a start), the icon is read, the first
    // scene loads and its first frame's pictures and labels are begun, on the size the window
    // is expected to have (a frame of another size makes its own). The engine is not touched
    // here until then.
    int w = windowed_.width, h = windowed_.height;
    SDL_DisplayMode desktop;
    if (windowed_.fullscreen && SDL_GetDesktopDisplayMode(display_, &desktop) == 0) {
        w = desktop.w;
        h = desktop.h;
    }
    std::unique_ptr<RasterJobs> ahead;
    bool opened = false;
    {
        SideTask loading([&] {
#ifndef __EMSCRIPTEN__
            // The picture workers start first, while the window is being made: started later,
            // they would wait while the renderer loads its GL driver.
            if (Engine* engine = Engine::Running())
                ahead = std::make_unique<RasterJobs>(engine->resources().assetsDir(),
                                                     options_.pictureCache);
#endif
            icon_.reset(ReadIcon());
            load();
#ifndef __EMSCRIPTEN__
            if (ahead) {
                const FrameUses uses = renderer_.UsesOfNextFrame(w, h);
                ahead->Begin(uses.pictures, uses.labels);
            }
#endif
        });
        opened = OpenWindow(error);
        loading.Join();
    }
    if (!opened) return false;
    screen_ =
        std::make_unique<SdlRenderDevice>(sdlRenderer_, options_.pictureCache, std::move(ahead));
    renderer_.UseDevice(screen_.get());
    // With the loop paced to the display, a frame like the last one need not be drawn: the
    // menus and the pause screen then keep no processor busy. Without vsync every frame is
    // drawn, as a benchmark measures it.
    renderer_.SkipUnchangedFrames(options_.vsync);
    // Every other SDL subsystem is up: the sound device opens beside the first frame.
    audio_->Start();
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool SdlBackend::OpenWindow(std::string& error) {
    const int x = windowed_.positioned ? windowed_.x : SDL_WINDOWPOS_CENTERED_DISPLAY(display_);
    const int y = windowed_.positioned ? windowed_.y : SDL_WINDOWPOS_CENTERED_DISPLAY(display_);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect place{x, y, windowed_.width, windowed_.height};
    if (windowed_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        place = DisplayArea(display_, place);
    } else if (windowed_.maximized) {
        // The window manager keeps the size and place asked for, for when it is restored.
        flags |= SDL_WINDOW_MAXIMIZED;
    }
    window_ = SDL_CreateWindow("Contrail", place.x, place.y, place.w, place.h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0)
        displayInterval_ = 1.0 / mode.refresh_rate;
    else
        displayInterval_ = 1.0 / kDefaultRefresh;
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options_.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (!sdlRenderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

ScreenRect SdlBackend::UsableArea(const std::optional<WindowSettings>& wanted, int& display) const {
    display = 0;
    if (wanted && wanted->positioned) {
        // The screen under the remembered window's centre, if it is still there.
        const int cx = wanted->x + wanted->width / 2, cy = wanted->y + wanted->height / 2;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) == 0 && ScreenRect{b.x, b.y, b.w, b.h}.Contains(cx, cy))
                display = i;
        }
    }
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0)
        return {0, 0, 540 * 10 / 9, 960 * 10 / 9};
    return {r.x, r.y, r.w, r.h};
}

SDL_Surface* SdlBackend::ReadIcon() const {
    if (options_.iconPath.empty()) return nullptr;
    SDL_Surface* icon = IMG_Load(options_.iconPath.c_str());
    if (!icon) Log::Error("window icon " + options_.iconPath + ": " + IMG_GetError());
    return icon;
}

bool SdlBackend::Maximized() const {
    // SDL counts a window it asked to maximise as maximised, window manager or not: without
    // one it keeps its own size, and then it is not.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) &&
           (w != windowed_.width || h != windowed_.height);
}

void SdlBackend::NoteWindowed() {
    // A maximised window's size and place are the screen's: the window as it was before
    // stays noted, for when it is restored.
    if (SdlFullscreen(window_) || IsFullscreen(window_) || Maximized()) return;
    // The place kept is that of the window's frame, the one a window manager puts where it
    // is asked to (SDL reports the inside's): kept as the inside's, the window came back a
    // title bar lower at every start and every return from fullscreen.
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    windowed_.x = x - left;
    windowed_.y = y - top;
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.positioned = true;
}

void SdlBackend::PlaceWindowed() {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (!windowed_.positioned) {
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        return;
    }
    // SDL takes the inside's place and moves the frame by the borders it knows of, which
    // may still be those of fullscreen (none): the frame lands where it was either way.
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(window_, windowed_.x + left, windowed_.y + top);
}

void SdlBackend::ToggleFullscreen() {
    const bool full = IsFullscreen(window_);
    NoteWindowed();
    // Only a window manager maximises, and it keeps the size and place beneath: a maximised
    // window is left to it both ways, and maximised again on the way back.
    if (!full) {
        maximizedBeneath_ = Maximized();
        windowed_.maximized = maximizedBeneath_;
    }
    // A window with a frame has a window manager that fullscreens it: placed over the screen
    // first, the window manager took that for the window beneath, and leaving fullscreen by
    // its own means left a window of the screen's size, its bottom off the screen.
    const bool framed = Framed(window_);
    const bool placed = !maximizedBeneath_;
    if (!full && placed && !framed) {
        const SDL_Rect area =
            DisplayArea(SDL_GetWindowDisplayIndex(window_),
                        {windowed_.x, windowed_.y, windowed_.width, windowed_.height});
        SDL_SetWindowPosition(window_, area.x, area.y);
        SDL_SetWindowSize(window_, area.w, area.h);
    }
    // SDL changes only a state it knows of: a fullscreen the window manager made, or ended, by
    // its own means is first made SDL's.
    if (full != SdlFullscreen(window_))
        SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Error(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
        if (!full && placed && !framed) {
            SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
            PlaceWindowed();
        }
        return;
    }
    if (!full) return;
    if (!placed) {
        SDL_MaximizeWindow(window_);
        return;
    }
    // Back in a window, the window as it was: not every desktop (or none at all) restores it.
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    PlaceWindowed();
}

void SdlBackend::Remember() {
    // A size given by a flag is for this run only.
    if (options_.settingsPath.empty() || options_.width > 0) return;
    NoteWindowed();
    WindowSettings s = windowed_;
    s.fullscreen = IsFullscreen(window_);
    // Fullscreen, whether the window beneath was maximised is what was noted on the way in.
    if (!s.fullscreen) s.maximized = Maximized();
    if (!s.Save(options_.settingsPath))
        Log::Error(options_.settingsPath + ": cannot remember the window's size and place");
}

double SdlBackend::DisplayInterval() const {
    return displayInterval_;
}

Vec2 SdlBackend::ToCanvas(float windowX, float windowY) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    // Window coordinates are points; the drawing is in pixels (more of them on high-DPI).
    Vec2 pixel{windowX * pw / std::max(1, ww), windowY * ph / std::max(1, wh)};
    return renderer_.Layout().PixelToCanvas(pixel);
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

void SdlBackend::PadButton(uint8_t button, bool down) {
    using B = InputSystem::GamepadButton;
    std::optional<B> b;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            b = B::A;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            b = B::B;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            b = B::Start;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            b = B::Up;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            b = B::Down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            b = B::Left;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            b = B::Right;
            break;
        default:
            return;
    }
    if (down)
        input_.GamepadButtonDown(*b);
    else
        input_.GamepadButtonUp(*b);
}

void SdlBackend::StartGamepads() {
    // Gamepads are optional: a machine without them still plays. SDL announces the pads
    // already plugged in as they are added, so none is missed by starting late.
    gamepadsTried_ = true;
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepads_) Log::Error(std::string("no gamepad support: ") + SDL_GetError());
}

bool SdlBackend::PumpEvents() {
    // What the first frame does not wait for comes once it is on screen: the window's icon
    // (setting it takes about 0.4 ms; the renderer, which may make the window anew, is made
    // by then), and the gamepads once the sound has opened beside that frame.
    if (pumps_ < 2 && ++pumps_ == 2 && icon_) {
        SDL_SetWindowIcon(window_, icon_.get());
        icon_.reset();
    }
    if (!gamepadsTried_ && pumps_ >= 2 && (!audio_ || audio_->Opened())) StartGamepads();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Reword(e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_MOVED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    NoteWindowed();
                // The window's picture may be gone: draw the next frame whatever it holds.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    renderer_.Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    SDL_DisplayMode mode;
                    if (SDL_GetCurrentDisplayMode(e.window.data1, &mode) == 0)
                        displayInterval_ =
                            1.0 / (mode.refresh_rate > 0 ? mode.refresh_rate : kDefaultRefresh);
                }
                // A minimised window counts as one in the background, focus or not.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    (e.window.event == SDL_WINDOWEVENT_MINIMIZED && focused_)) {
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
            case SDL_KEYUP: {
                // F11 and Alt+Enter belong to the window, not to the game.
                const SDL_Scancode key = e.key.keysym.scancode;
                const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
                if (key == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                    break;
                }
                // The game repeats a held menu key itself, as it does a held D-pad.
                if (!e.key.repeat) input_.KeyChanged(ToKey(key), e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_.Invalidate();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (focused_) PadButton(e.cbutton.button, true);
                break;
            case SDL_CONTROLLERBUTTONUP:
                PadButton(e.cbutton.button, false);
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
    // The first frame follows no other: it is drawn at once.
    if (options_.vsync && framesTimed_++ > 0) {
        // Vsync does not always wait (a minimised window, some drivers, a virtual display):
        // wait out the rest of the display's interval here so no frame comes early.
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double left = displayInterval_ - static_cast<double>(now - lastCounter_) / freq;
        if (left > 0.001) {
            SDL_Delay(static_cast<Uint32>(left * 1000));
            now = SDL_GetPerformanceCounter();
        }
    }
    float dt =
        static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(dt, 0.0f, kMaxFrameTime);
}
