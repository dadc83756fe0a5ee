#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/ScreenLayout.h"
#include "platform/render/TextureCache.h"

/// Draws the scene each frame: the camera's background in the 9:16 area (black bars
/// outside), world sprites and particle effects by sorting order then scene order, then
/// every canvas on top. It draws into a window's renderer every frame, or, without a window,
/// into an off-screen software target only when a frame is captured.
class Renderer : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer of the running program, or nullptr.
    static Renderer* Current();

    /// Draws into a window's renderer (not owned), every frame, presenting each.
    void UseWindow(SDL_Renderer* renderer);
    /// No window: frames of `width` x `height` pixels are drawn off-screen on demand.
    void UseOffscreen(int width, int height);

    /// The screen's size in pixels.
    int Width() const;
    int Height() const;
    /// Where the 9:16 area is on the screen now.
    ScreenLayout Layout() const;

    /// Draws the scene as it stands now.
    void Draw();
    /// The frame as drawn (drawing it first when this frame was not drawn yet), as a new
    /// RGB surface of 8 bits per channel the caller frees; nullptr with SDL's error set.
    SDL_Surface* Capture();
    /// The captured frame as PNG bytes (colour type RGB, no alpha); raises on failure.
    std::vector<uint8_t> CapturePng();
    /// Writes the captured frame as a PNG file; false with `error` set on failure.
    bool SavePng(const std::string& path, std::string& error);

    void Render() override;
    void Present() override;

private:
    void EnsureTarget();
    void DrawWorld(Scene& scene, const ScreenLayout& layout);
    void DrawCanvases(Scene& scene, const ScreenLayout& layout);

    SDL_Renderer* renderer_ = nullptr;
    bool ownsRenderer_ = false;
    bool window_ = false;
    SDL_Surface* offscreen_ = nullptr;
    int offscreenW_ = 0, offscreenH_ = 0;
    bool drawnThisFrame_ = false;
    std::string assetsDir_;
    std::unique_ptr<TextureCache> cache_;
};
