#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Program.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"

namespace {

using namespace std::chrono_literals;

// A virtual gamepad, as SDL offers for tests, attached while this lives (or until Detach).
// The backend starts SDL's gamepads a frame or two after its window: `frame` runs frames until
// it has, so the pad is attached to a started subsystem. Other tests' windows on the same X server
// take the focus; SDL would then drop the pad's input before the backend sees it, so its events are
// let through in the background: the focus under test is the one the test's own events give.
struct VirtualPad {
    template <class Frame>
    explicit VirtualPad(Frame frame) {
        for (int i = 0; i < 200 && !SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    explicit operator bool() const { return joystick != nullptr; }
    void Detach() {
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        joystick = nullptr;
        index = -1;
    }
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

// The program in a window on the game's assets: `width` x `height` points, or fitted.
std::unique_ptr<Program> WindowProgram(int width = 0, int height = 0) {
    Log::SetEcho(false);
    ProgramOptions options;
    options.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
    options.headless = false;
    options.window.width = width;
    options.window.height = height;
    return std::make_unique<Program>(options);
}

// The window backend under Xvfb, with an engine on a scene that has a joystick in its lower
// half and nothing else to press.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = WindowProgram();
        backend_ = &program_->backend();
        engine_ = &program_->engine();
        // Other tests' windows on the same X server move its focus and pointer: only the
        // focus and mouse events a test pushes (window 0) reach the backend.
        SDL_SetEventFilter(
            [](void*, SDL_Event* e) -> int {
                switch (e->type) {
                    case SDL_WINDOWEVENT:
                        return e->window.windowID == 0 ||
                               (e->window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                                e->window.event != SDL_WINDOWEVENT_FOCUS_GAINED);
                    case SDL_MOUSEMOTION:
                        return e->motion.windowID == 0;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        return e->button.windowID == 0;
                    default:
                        return 1;
                }
            },
            nullptr);
        engine_->LoadSceneText(
            R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Stick", "position": [0, -500, 0], "components": [
            {"type": "RectTransform", "size": [600, 600]}, {"type": "Joystick"}]}]}]})");
        Frame();
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        program_.reset();
    }

    // Handles what was pushed and runs one frame.
    void Frame() {
        backend_->PumpEvents();
        engine_->Frame(1.0f / 60);
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Key(SDL_Scancode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = key;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(float x, float y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }

    std::unique_ptr<Program> program_;
    Backend* backend_ = nullptr;
    Engine* engine_ = nullptr;
};

// A stall (a dragged window, a breakpoint) counts as at most a third of a second of play.
TEST_F(WindowBackendTest, FrameTimeIsTheRealTimeClampedToAThirdOfASecond) {
    backend_->FrameTime(0);
    std::this_thread::sleep_for(50ms);
    float shortFrame = backend_->FrameTime(0);
    EXPECT_GE(shortFrame, 0.045f);
    EXPECT_LT(shortFrame, 0.333f);
    std::this_thread::sleep_for(450ms);
    EXPECT_FLOAT_EQ(backend_->FrameTime(0), 0.333f);
}

// Switching to another window lets go of everything held: a key, the joystick held with the
// mouse, a touch.
TEST_F(WindowBackendTest, LosingFocusLetsGoOfKeysPointersTouchesAndTheStick) {
    struct Hold {
        const char* what;
        void (*press)(WindowBackendTest&);
    };
    const Hold holds[] = {
        {"an arrow key", [](WindowBackendTest&) { Push(Key(SDL_SCANCODE_LEFT, true)); }},
        {"the mouse on the joystick",
         [](WindowBackendTest&) {
             // The joystick's centre is 500 canvas units below the middle; pull it left.
             Push(Mouse(SDL_MOUSEBUTTONDOWN, 270, 730));
             Push(Mouse(SDL_MOUSEMOTION, 200, 730));
         }},
        {"a touch on empty space", [](WindowBackendTest&) { Push(Finger(0.5f, 0.1f)); }},
    };
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.what);
        hold.press(*this);
        Frame();
        EXPECT_TRUE(Input::PointerHeld());
        Push(Focus(false));
        Frame();
        EXPECT_FALSE(Input::PointerHeld());
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
        if (Joystick* j = Joystick::Active()) {
            EXPECT_EQ(j->Value(), (Vec2{0, 0}));
        }
        Push(Focus(true));
        Frame();
        EXPECT_FALSE(Input::PointerHeld()) << "nothing comes back by itself";
    }
}

// A gamepad's stick (a virtual pad, as SDL offers for this) steers only while the window has
// focus; pushed still, it steers again once the window is back.
TEST_F(WindowBackendTest, LosingFocusLetsGoOfTheGamepadStick) {
    VirtualPad pad([&] { Frame(); });
    ASSERT_TRUE(pad) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // The backend opens the pad when SDL announces it, within a few frames; the window is
    // told it has focus until the pad steers (without a window manager X's focus wanders).
    auto steersAgain = [&] {
        for (int i = 0; i < 100 && Input::GetAxis("Horizontal") == 0; ++i) {
            Push(Focus(true));
            std::this_thread::sleep_for(5ms);
            Frame();
        }
        return Input::GetAxis("Horizontal") < -0.9f;
    };
    EXPECT_TRUE(steersAgain());
    EXPECT_TRUE(Input::PointerHeld());

    Push(Focus(false));
    Frame();
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(steersAgain()) << "the stick is still pushed";
    pad.Detach();
    Frame();
}

// With vsync asked for, frames never come faster than the display refreshes, even where the
// driver does not wait for it (Xvfb's does not), so a loop that draws nothing idles.
TEST_F(WindowBackendTest, FramesComeNoFasterThanTheDisplayRefreshes) {
    const double interval = backend_->DisplayInterval();
    ASSERT_GT(interval, 0.001);
    backend_->FrameTime(0);
    float shortest = 1;
    for (int i = 0; i < 10; ++i) shortest = std::min(shortest, backend_->FrameTime(0));
    EXPECT_GE(shortest, 0.9 * interval);
}

// The first frame follows no other on the screen, so it is not held back to the display's
// pace: its time comes at once.
TEST(WindowBackend, TheFirstFrameIsNotHeldBack) {
    std::unique_ptr<Program> program = WindowProgram();
    const double interval = program->backend().DisplayInterval();
    const auto start = std::chrono::steady_clock::now();
    program->backend().FrameTime(0);
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(waited, interval / 2);
}

// A 360 x 640 window on a menu of three buttons side by side: Left, Play (the first focus)
// and Right, over a green backdrop that fills the 9:16 area; Left also carries the "back"
// shortcut and Right the "pause" one. Each click is noted by name.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = WindowProgram(360, 640);
        program_->engine().LoadSceneText(
            R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Backdrop", "components": [{"type": "RectTransform", "size": [1080, 1920]},
                {"type": "Image", "color": [0, 255, 0, 255]}]},
              {"name": "Left", "position": [-350, 0, 0], "components": [
                {"type": "RectTransform", "size": [300, 300]},
                {"type": "Button", "shortcuts": ["back"]}]},
              {"name": "Play", "components": [{"type": "RectTransform", "size": [300, 300]},
                                              {"type": "Button", "firstFocus": true}]},
              {"name": "Right", "position": [350, 0, 0], "components": [
                {"type": "RectTransform", "size": [300, 300]},
                {"type": "Button", "shortcuts": ["pause"]}]}]}]})");
        for (const char* name : {"Left", "Play", "Right"})
            program_->engine()
                .scene()
                .Find(std::string("Canvas/") + name)
                ->GetComponent<Button>()
                ->AddListener([this, name] { clicks_.push_back(name); });
    }
    void TearDown() override { program_.reset(); }

    // Frames (a few milliseconds apart, for the X server) until `done` holds, at most 100.
    template <class Done>
    void FramesUntil(Done done) {
        for (int i = 0; i < 100; ++i) {
            program_->backend().PumpEvents();
            program_->Frame(1.0f / 60);
            if (done()) return;
            std::this_thread::sleep_for(10ms);
        }
    }
    std::pair<int, int> Size() const {
        return {program_->renderer().Width(), program_->renderer().Height()};
    }
    std::string Focused() {
        Button* b = program_->input().navigator().Focused();
        return b ? b->gameObject().name : std::string();
    }

    std::unique_ptr<Program> program_;
    std::vector<std::string> clicks_;
};

// F11 and Alt+Enter belong to the window: each toggles fullscreen, and the game never sees
// the key (an Enter would press the focused button). A plain Enter still reaches the game.
TEST_F(WindowMenuTest, F11AndAltEnterToggleFullscreenAndPressNoButton) {
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    const std::pair windowed(360, 640), full(screen.w, screen.h);
    auto press = [](SDL_Scancode key, Uint16 mod) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = key;
            e.key.keysym.mod = mod;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    };
    auto settlesAt = [&](std::pair<int, int> want) {
        FramesUntil([&] { return Size() == want; });
        return Size();
    };
    ASSERT_EQ(settlesAt(windowed), windowed);

    press(SDL_SCANCODE_F11, KMOD_NONE);
    EXPECT_EQ(settlesAt(full), full) << "F11: fullscreen";
    // The window itself covers the screen (with no window manager it kept its own size, and
    // the frame drawn for the screen showed only its corner): the backdrop reaches the
    // bottom of the screen's middle.
    RgbImage shot;
    std::string error;
    ASSERT_TRUE(program_->renderer().Capture(shot, error)) << error;
    ASSERT_EQ(std::pair(shot.width, shot.height), full);
    const uint8_t* bottom = shot.At(shot.width / 2, shot.height - 1);
    EXPECT_EQ(std::vector<int>(bottom, bottom + 3), (std::vector<int>{0, 255, 0}));
    press(SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(settlesAt(windowed), windowed) << "Alt+Enter: back to the window as it was";
    press(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    EXPECT_EQ(settlesAt(full), full) << "Alt+keypad Enter: fullscreen again";
    press(SDL_SCANCODE_F11, KMOD_NONE);
    EXPECT_EQ(settlesAt(windowed), windowed);
    EXPECT_TRUE(clicks_.empty()) << "a toggle pressed the focused button";

    press(SDL_SCANCODE_RETURN, KMOD_NONE);
    EXPECT_EQ(settlesAt(windowed), windowed);
    EXPECT_EQ(clicks_, std::vector<std::string>{"Play"}) << "a plain Enter is the game's";
}

// The game repeats a held arrow on its own clock: the system's repeated key presses, which
// come while a key is held, move the focus no further.
TEST_F(WindowMenuTest, TheSystemsKeyRepeatsMoveNothing) {
    auto key = [this](SDL_Scancode code, bool down, bool repeat) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        FramesUntil([] { return true; });
    };
    for (int i = 0; i < 2; ++i) {
        key(SDL_SCANCODE_LEFT, true, false);
        key(SDL_SCANCODE_LEFT, false, false);
    }
    ASSERT_EQ(Focused(), "Left") << "the first key shows the focus, the second moves it";
    key(SDL_SCANCODE_RIGHT, true, false);
    for (int i = 0; i < 5; ++i) key(SDL_SCANCODE_RIGHT, true, true);
    key(SDL_SCANCODE_RIGHT, false, false);
    EXPECT_EQ(Focused(), "Play");
}

// A gamepad (a virtual one, as SDL offers for this) works the menus: A presses the focused
// button, the D-pad moves the focus, B and Start press the buttons with "back" and "pause".
TEST_F(WindowMenuTest, AGamepadsButtonsWorkTheMenus) {
    VirtualPad pad([&] { FramesUntil([] { return true; }); });
    ASSERT_TRUE(pad) << SDL_GetError();
    // Presses and lets go of a button until `done` (the backend opens the pad when SDL
    // announces it, and takes its buttons only while the window has focus, which it is told
    // each time: without a window manager X's focus wanders).
    auto press = [&](SDL_GameControllerButton button, auto done) {
        for (int attempt = 0; attempt < 20 && !done(); ++attempt) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            SDL_PushEvent(&e);
            SDL_JoystickSetVirtualButton(pad.joystick, button, 1);
            FramesUntil(done);
            SDL_JoystickSetVirtualButton(pad.joystick, button, 0);
            FramesUntil([] { return true; });
        }
    };
    auto clicked = [&](size_t n) { return [this, n] { return clicks_.size() >= n; }; };
    press(SDL_CONTROLLER_BUTTON_A, clicked(1));
    ASSERT_EQ(clicks_, std::vector<std::string>{"Play"});
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [this] { return Focused() == "Right"; });
    EXPECT_EQ(Focused(), "Right");
    press(SDL_CONTROLLER_BUTTON_A, clicked(2));
    press(SDL_CONTROLLER_BUTTON_B, clicked(3));
    press(SDL_CONTROLLER_BUTTON_START, clicked(4));
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Play", "Right", "Left", "Right"}));
    // A D-pad let go stops there: were its release lost, the held move would repeat on to
    // Left after 0.4 s.
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, [this] { return Focused() == "Play"; });
    FramesUntil([n = 0]() mutable { return ++n >= 40; });
    EXPECT_EQ(Focused(), "Play");
    pad.Detach();
    FramesUntil([] { return true; });
}

}  // namespace
