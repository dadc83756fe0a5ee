/*
 * Draws frames through an SDL renderer, either one handed in for a window or a software one made
 * here over an off-screen surface. BeginFrame readies the renderer and the texture cache; Picture,
 * Label and Dot then fetch textures from that cache for Draw to place. EndFrame closes the cache's
 * frame, and for a window Present follows it, showing the picture before uploaded data is freed.
 */
#include "platform/backend/sdl/SdlRenderDevice.h"

#include <cmath>
#include <stdexcept>

namespace {
SDL_BlendMode ToSdl(Blend blend) {
    switch (blend) {
        case Blend::None:
            return SDL_BLENDMODE_NONE;
        case Blend::Add:
            return SDL_BLENDMODE_ADD;
        case Blend::Alpha:
            // Alpha leaves the switch for the shared return, which also covers a value outside the
            // enum.
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_FRect ToSdl(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

// The renderer is borrowed: with window_ set, the destructor leaves it to the caller, who must
// keep it alive longer than this device.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, std::string rasterFolder,
                                 std::unique_ptr<RasterJobs> ahead)
    : renderer_(renderer),
      window_(true),
      rasterFolder_(std::move(rasterFolder)),
      ahead_(std::move(ahead)) {}

// Nothing is made yet: Prepare creates the surface and renderer, so a failure shows there as an
// exception.
SdlRenderDevice::SdlRenderDevice(int width, int height) : offscreenW_(width), offscreenH_(height) {}

SdlRenderDevice::~SdlRenderDevice() {
    // The textures go before the renderer they belong to.
    cache_.reset();
    if (!window_ && renderer_) SDL_DestroyRenderer(renderer_);
    // The software renderer draws into this surface, so it is freed after the renderer.
    if (offscreen_) SDL_FreeSurface(offscreen_);
}

int SdlRenderDevice::Width() const {
    int w = offscreenW_, h = offscreenH_;
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::Height() const {
    int w = offscreenW_, h = offscreenH_;
    if (window_ && renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderDevice::Prepare(const std::string& assetsDir) {
    if (!renderer_) {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, offscreenW_, offscreenH_, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
        if (!offscreen_)
            throw std::runtime_error(std::string("off-screen target: ") + SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
        if (!renderer_)
            throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    }
    // The cache is kept from frame to frame and replaced only when the assets folder changes. It
    // gets a plain pointer to the jobs, which stay owned here and must outlive it.
    if (!cache_ || cache_->AssetsDir() != assetsDir)
        cache_ = std::make_unique<TextureCache>(renderer_, assetsDir, rasterFolder_, ahead_.get());
}

void SdlRenderDevice::BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) {
    Prepare(assetsDir);
    // A new texture can get the address of a freed one, and would then pass for one whose look is
    // already set.
    lookTexture_ = nullptr;
    // SDL keeps the clip between frames; left in place, the last one would cut this frame's
    // drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!clear) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear->r, clear->g, clear->b, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const PixelRect* area) {
    if (!area) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL clips to whole pixels, so each value is rounded by itself, halves away from zero: x 10.5
    // and w 20.4 become 11 and 20.
    SDL_Rect r{static_cast<int>(std::lround(area->x)), static_cast<int>(std::lround(area->y)),
               static_cast<int>(std::lround(area->w)), static_cast<int>(std::lround(area->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::FillRect(const PixelRect& r, Rgba32 color, Blend blend) {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect f = ToSdl(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void SdlRenderDevice::Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint,
                           Blend blend, float degreesClockwise, bool flipX, bool flipY) {
    auto* t = static_cast<SDL_Texture*>(const_cast<void*>(texture.handle));
    UseLook(t, tint, blend);
    SDL_FRect dst = ToSdl(to);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The first null takes the whole texture, the second turns it about the centre of dst.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, degreesClockwise, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// SDL stores tint, alpha and blend in the texture itself, so a run of draws with one look sets
// them once. Only the last texture is remembered: drawing A, B, A sets them three times.
void SdlRenderDevice::UseLook(SDL_Texture* t, Rgba32 tint, Blend blend) {
    if (t == lookTexture_ && tint == lookTint_ && blend == lookBlend_) return;
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    lookTexture_ = t;
    lookTint_ = tint;
    lookBlend_ = blend;
}

void SdlRenderDevice::EndFrame() {
    lookTexture_ = nullptr;
    if (!cache_) return;
    cache_->EndFrame();
    // Off-screen, no present follows.
    if (!window_) cache_->FreeUploaded();
}

void SdlRenderDevice::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
    if (cache_) cache_->FreeUploaded();
}

bool SdlRenderDevice::ReadPixels(RgbImage& out, std::string& error) {
    if (!renderer_) {
        error = "nothing drawn yet";
        return false;
    }
    out.width = Width();
    out.height = Height();
    // Three bytes a pixel with no padding between rows: 640 by 480 takes 921600 bytes, 1920 a row.
    // If the read fails, the image is left at this size, all zeros.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.pixels.data(),
                             out.width * 3) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Like Label and Dot, this needs the cache that Prepare makes, so BeginFrame comes first.
DeviceTexture SdlRenderDevice::Picture(const std::string& path, float pixelWidth) {
    return Wrap(cache_->Picture(path, pixelWidth));
}

DeviceTexture SdlRenderDevice::Label(const std::string& text, int pixelSize, bool bold,
                                     int wrapWidth, int align) {
    return Wrap(cache_->Label(text, pixelSize, bold, wrapWidth, align));
}

DeviceTexture SdlRenderDevice::Dot() {
    return Wrap(cache_->Dot());
}
