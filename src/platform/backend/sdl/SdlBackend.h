#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/backend/Backend.h"

/// A resizable window (540 x 960 at first, drawn at its full pixel size), a vsynced renderer,
/// mouse, touch, keyboard and gamepad events, and real frame times.
class SdlBackend : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;

    bool Open(std::string& error) override;
    bool PumpEvents() override;
    float FrameTime(float fixed) override;
    bool Headless() const override { return false; }

private:
    // A point in window coordinates, in canvas units.
    Vec2 ToCanvas(float windowX, float windowY) const;
    void ReadGamepad();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    uint64_t lastCounter_ = 0;
    bool quit_ = false;
    bool focused_ = true;
};
