#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/RasterJobs.h"
#include "platform/backend/sdl/TextureCache.h"
#include "platform/render/RenderDevice.h"

/// The render device over SDL: a window's renderer (not owned), presented every frame, or an
/// off-screen software target of a fixed size, made on the first frame drawn into it.
class SdlRenderDevice : public RenderDevice {
public:
    /// Draws into the window's `renderer` (not owned), keeping rasterised pictures in
    /// `rasterFolder` between runs (empty: nowhere), with the pictures begun `ahead` (none:
    /// nullptr).
    SdlRenderDevice(SDL_Renderer* renderer, std::string rasterFolder,
                    std::unique_ptr<RasterJobs> ahead = nullptr);
    /// Draws off-screen, `width` x `height` pixels, in software.
    SdlRenderDevice(int width, int height);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    bool ShowsFrames() const override { return window_; }
    int Width() const override;
    int Height() const override;
    void Prepare(const std::string& assetsDir) override;
    void BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) override;
    void SetClip(const PixelRect* area) override;
    void FillRect(const PixelRect& r, Rgba32 color, Blend blend) override;
    void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
              float degreesClockwise, bool flipX, bool flipY) override;
    void EndFrame() override;
    void Present() override;
    bool ReadPixels(RgbImage& out, std::string& error) override;
    DeviceTexture Picture(const std::string& path, float pixelWidth) override;
    DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        int align) override;
    DeviceTexture Dot() override;

private:
    static DeviceTexture Wrap(const TextureCache::Tex& t) {
        return {t.texture, t.w, t.h, t.opaque};
    }

    /// Gives `t` the colour, alpha and blend mode asked for, unless it has them already
    /// from the draw before (a sky of the same sprite keeps them).
    void UseLook(SDL_Texture* t, Rgba32 tint, Blend blend);

    SDL_Renderer* renderer_ = nullptr;
    // The texture drawn last and the look it was given; none at a frame's start, since
    // textures are made and freed between frames and an address may come back.
    SDL_Texture* lookTexture_ = nullptr;
    Rgba32 lookTint_{};
    Blend lookBlend_ = Blend::None;
    bool window_ = false;
    SDL_Surface* offscreen_ = nullptr;
    int offscreenW_ = 0, offscreenH_ = 0;
    std::string rasterFolder_;
    std::unique_ptr<RasterJobs> ahead_;
    std::unique_ptr<TextureCache> cache_;
};
