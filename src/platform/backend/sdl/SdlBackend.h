#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlHost.h"
#include "platform/backend/sdl/SdlRenderDevice.h"

/// A resizable window drawn at its full pixel size (sharp on high-DPI screens) with the
/// game's icon; sized by a flag, else as it was left last time, else fitted to the screen it
/// opens on. F11 and Alt+Enter toggle fullscreen. A renderer that waits for the display's
/// refresh (or, with vsync off, draws as fast as it can); mouse, touch, keyboard and gamepad
/// (left stick, A, B, Start, D-pad) events, and real frame times. Frames never come faster than the
/// display refreshes unless vsync is off, and with vsync a frame that would draw what the window
/// already shows is not drawn, so menus and the pause screen do not keep a processor core busy.
/// The machine's sound device, opened beside the first frame rather than before it, and links and
/// clipboard through SDL. Pictures drawn at the window's size are kept for the next start.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(WindowOptions options = {}) : options_(std::move(options)) {}
    /// Remembers how the window stands (unless its size was given by a flag), then closes it.
    ~SdlBackend() override;

    /// Connects to the display and chooses the window's size and place; Show opens it.
    bool Open(std::string& error) override;
    bool Show(std::string& error, const std::function<void()>& load) override;
    bool PumpEvents() override;
    float FrameTime(float fixed) override;
    double DisplayInterval() const override;
    bool Headless() const override { return false; }
    AudioDevice& audioDevice() override { return *audio_; }
    Host& host() override { return host_; }

protected:
    /// Lets a derived backend reword an event before it is handled (a browser tab being
    /// hidden counts as losing focus).
    virtual void Reword(SDL_Event& event) { (void)event; }

private:
    // A point in window coordinates, in canvas units.
    Vec2 ToCanvas(float windowX, float windowY) const;
    void ReadGamepad();
    // Starts SDL's gamepads, which the first frame does not wait for.
    void StartGamepads();
    // The usable area of the screen a window at `wanted` would open on.
    ScreenRect UsableArea(const std::optional<WindowSettings>& wanted, int& display) const;
    // The window and its renderer, at the size and place chosen by Open.
    bool OpenWindow(std::string& error);
    // The window's icon (owned by the caller), read on any thread; nullptr, said, when it
    // cannot be read.
    SDL_Surface* ReadIcon() const;
    void ToggleFullscreen();
    // Whether a window manager has maximised the window over its noted size.
    bool Maximized() const;
    // Notes the windowed size and place, which fullscreen and maximising hide.
    void NoteWindowed();
    // Puts the window back at the noted place (centred when none was noted).
    void PlaceWindowed();
    void Remember();

    WindowOptions options_;
    WindowSettings windowed_;
    bool maximizedBeneath_ = false;  // the window was maximised when it went fullscreen
    // A gamepad button pressed or let go, for the menus.
    void PadButton(uint8_t button, bool down);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    std::unique_ptr<SdlRenderDevice> screen_;
    std::unique_ptr<SdlAudioDevice> audio_;
    SdlHost host_;
    uint64_t lastCounter_ = 0;
    uint64_t framesTimed_ = 0;
    double displayInterval_ = 1.0 / 60;
    bool quit_ = false;
    bool focused_ = true;
    int pumps_ = 0;  // up to the second: the first frame is then on screen
    // The window's icon, read while the window opens and set once the first frame shows.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon_{nullptr, SDL_FreeSurface};
    bool gamepadsTried_ = false;
    bool gamepads_ = false;  // SDL's gamepad support is up
    bool video_ = false;     // SDL's video is up
    int display_ = 0;        // the screen the window opens on
};
