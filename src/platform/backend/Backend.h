#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/WindowSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/services/Host.h"

/// The machine side of the program, chosen once at start: a window (SDL: window, renderer,
/// events, gamepads, sound, links, clipboard) or headless (no window, sounds recorded, frames
/// drawn off-screen only when captured). Either gives the engine the same input and rendering
/// systems, an audio device and a host.
class Backend {
public:
    virtual ~Backend() = default;

    /// A window backend (sized and placed by `window`), or a headless one.
    static std::unique_ptr<Backend> Create(bool headless, const WindowOptions& window = {});

    /// Opens what the backend needs (a window's display, not yet the window); false with a
    /// one-line `error` when it cannot (no display for a window).
    virtual bool Open(std::string& error) = 0;
    /// Opens the screen frames are drawn on (a window and its renderer; headless, nothing).
    /// Once, after Open and Attach. `load` (the first scene's loading) has run when it
    /// returns: a window runs it on a worker thread while the window opens, and makes that
    /// scene's first frame's pictures meanwhile. What `load` throws comes out of Show, once
    /// the window is done opening. False with a one-line `error` when the screen cannot open.
    virtual bool Show(std::string& error, const std::function<void()>& load) {
        (void)error;
        load();
        return true;
    }
    /// Adds the backend's systems to `engine` (input, then rendering) and installs its host.
    /// Once, after Open.
    void Attach(Engine& engine);
    void Detach(Engine& engine);
    /// Handles the machine's pending events; false once the player asked to quit.
    virtual bool PumpEvents() = 0;
    /// The next frame's time in seconds: `fixed` headless; in a window the real time since
    /// the last frame, clamped to 0.333 s.
    virtual float FrameTime(float fixed) = 0;
    /// Seconds between two refreshes of the display the game shows on (1/60 headless).
    virtual double DisplayInterval() const { return 1.0 / 60; }
    virtual bool Headless() const = 0;
    /// Whether the program may end itself (its Quit buttons, Back on the main menu): a
    /// desktop program may; a browser page may not, since a page cannot close itself.
    virtual bool CanQuit() const { return true; }
    /// Calls `frame` once per frame until it returns false. Here a plain loop; a browser
    /// page instead hands each call to the browser's frame callback and returns at once
    /// without coming back, so `frame` must own (or outlive-reference) what it uses.
    virtual void RunLoop(std::function<bool()> frame);
    /// The sound output for the audio system (after Open; it outlives the audio system). A
    /// window's opens its device once the window is shown.
    virtual AudioDevice& audioDevice() = 0;
    /// Links and the clipboard.
    virtual Host& host() = 0;
    /// The app's persistent data folder (the same for every backend: a headless run saves
    /// where a window's does) without a trailing slash; "" when the system has none, with the
    /// reason in `why`.
    static std::string DataFolder(std::string& why);
    /// The program has ended with exit `status` (not 0: its last line on stderr said why).
    /// A browser page says so on the page and offers to start again; elsewhere nothing.
    static void Ended(int status);

    InputSystem& input() { return input_; }
    Renderer& renderer() { return renderer_; }

protected:
    InputSystem input_;
    Renderer renderer_;
};
