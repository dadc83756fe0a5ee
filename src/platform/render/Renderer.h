#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ScreenLayout.h"

class Image;
class ParticleEffect;
class Scene;
class SpriteRenderer;
class Transform;

/// Draws the scene each frame: the camera's background in the 9:16 area (black bars
/// outside), world sprites and particle effects by sorting order then scene order, then
/// every canvas on top, and a ring around the button that has the keyboard focus, through
/// the backend's render device: a window's every frame, an off-screen target's only when a
/// frame is captured.
class Renderer : public EngineSystem {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer of the running program, or nullptr.
    static Renderer* Current();

    /// Draws with `device` (not owned; nullptr: draws nothing) from now on.
    void UseDevice(RenderDevice* device);
    RenderDevice* device() const { return device_; }

    /// The screen's size in pixels.
    int Width() const;
    int Height() const;
    /// Where the 9:16 area and the banner strip are on the screen now (the strip shows while
    /// a strip canvas does).
    ScreenLayout Layout() const;

    /// Draws the scene as it stands now.
    void Draw();
    /// Leaves undone (neither drawn nor presented) a frame that would draw exactly what the
    /// screen shows, so that a menu or a paused run standing still costs next to nothing. For
    /// a window whose loop waits out the display's interval by itself; off by default.
    void SkipUnchangedFrames(bool skip);
    /// The screen lost its picture (uncovered, resized, restored): the next frame is drawn
    /// whatever it holds.
    void Invalidate() { stale_ = true; }
    /// Frames drawn into the device since it was set (each presented, unless captured
    /// off-screen).
    uint64_t FramesDrawn() const { return framesDrawn_; }
    /// When the first frame was on screen, by the wall clock: its present had returned (with
    /// no screen to show it, its passes were done). None before that.
    std::optional<std::chrono::system_clock::time_point> FirstFrameShown() const {
        return firstFrameShown_;
    }
    /// The frame as drawn (drawing it first when this frame was not drawn yet); false with
    /// `error` set when there is no device or it cannot be read.
    bool Capture(RgbImage& out, std::string& error);
    /// The captured frame as PNG bytes (colour type RGB, no alpha); raises on failure.
    std::vector<uint8_t> CapturePng();
    /// Writes the captured frame as a PNG file; false with `error` set on failure.
    bool SavePng(const std::string& path, std::string& error);

    /// The pictures and labels the next frame would ask for on a screen `width` x `height`
    /// pixels, each once, in the order it asks for them; found by composing that frame
    /// without drawing it, with every picture taken to be opaque. For making them before the
    /// screen exists: the frame itself still asks for what it draws.
    FrameUses UsesOfNextFrame(int width, int height);

    void Render() override;
    void Present() override;

    /// One world thing to draw: its sorting order when last looked at, its place in the
    /// scene's order, its object's transform and a sprite's size (kept here, so that the
    /// walk finds a sprite outside the view without reading the sprite at all).
    struct WorldItem {
        int sortingOrder;
        uint32_t sceneOrder = 0;
        SpriteRenderer* sprite;
        ParticleEffect* effect;
        const Transform* transform;
        Vec2 size{};
    };

private:
    /// Draws the scene; `mayKeep`: a frame just like the one on screen is left undone.
    void DrawFrame(bool mayKeep);
    /// Walks the scene into `out_` at `out_`'s size: world, canvases, banner strip.
    void Compose();
    /// Where the 9:16 area and the banner strip are on a screen `width` x `height` pixels.
    static ScreenLayout LayoutFor(int width, int height);
    /// The world's sprite renderers and particle effects by sorting order, then scene order,
    /// as they were when last sorted.
    const std::vector<WorldItem>& WorldInOrder(Scene& scene);
    /// Sorts the world's things again by the sorting orders they have now.
    void SortWorld();
    /// The world inside the 9:16 area; `skyCleared`: the frame's clear already painted the sky.
    void DrawWorld(Scene& scene, const ScreenLayout& layout, bool skyCleared);
    /// Whether a shown canvas hides all of `area` (the 9:16 area's whole pixels) under an
    /// opaque background, plain image or picture, so that the world under it need not be
    /// drawn.
    bool AreaHidden(Scene& scene, const ScreenLayout& layout, const PixelRect& area);
    /// The canvases of the 9:16 area, or those of the banner strip.
    void DrawCanvases(Scene& scene, const ScreenLayout& layout, bool strip);
    /// Where a widget's rectangle is on the screen; none without one or when it is empty.
    std::optional<PixelRect> WidgetRect(GameObject& object, const ScreenLayout& layout,
                                        bool strip) const;
    /// How an image shows in its widget's rectangle `dst`.
    struct ImageLook {
        Rgba32 tint{};          // darkened while its button is held
        DeviceTexture texture;  // none for a plain rectangle
        PixelRect to;           // inside `dst`, fitted to the picture's aspect if asked
    };
    /// Fills `look`; false when the image shows nothing.
    bool Look(GameObject& object, const Image& image, const PixelRect& dst, ImageLook& look);
    /// One widget's image and label; `scale` is pixels per canvas unit. A focused button's
    /// rectangle goes to `focusRing`.
    void DrawWidget(GameObject& object, const ScreenLayout& layout, bool strip, float scale,
                    std::optional<PixelRect>& focusRing);
    void DrawFocusRing(const PixelRect& buttonRect, float scale);

    RenderDevice* device_ = nullptr;
    // Where this frame's drawing goes: the device, or `frame_` to be compared first.
    RenderDevice* out_ = nullptr;
    bool drawnThisFrame_ = false;
    bool skipUnchanged_ = false;
    // The screen does not show `shown_` (nothing yet, or its picture was lost).
    bool stale_ = true;
    FrameRecorder frame_;
    FrameRecorder shown_;
    uint64_t framesDrawn_ = 0;
    std::optional<std::chrono::system_clock::time_point> firstFrameShown_;
    std::vector<WorldItem> world_;
    uint64_t worldScene_ = 0;  // the serial of the scene walked
    uint64_t worldVersion_ = 0;
    uint64_t worldSizes_ = 0;  // SpriteRenderer::SizesSet when the sizes were taken
    /// One draw of the world's, held until the walk is through.
    struct WorldDraw {
        DeviceTexture texture;
        PixelRect to;
        Rgba32 tint;
        Blend blend;
        float degrees = 0;
        bool flipX = false, flipY = false;
    };
    std::vector<WorldDraw> draws_;
};
