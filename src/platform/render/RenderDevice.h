#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vec.h"

/// A rectangle on the screen in pixels: top-left corner, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

/// How a drawing mixes with what is under it.
enum class Blend { None, Alpha, Add };

/// A picture the device made and keeps; valid until the device's next EndFrame drops it.
struct DeviceTexture {
    const void* handle = nullptr;
    int w = 0, h = 0;
    /// Every pixel is fully opaque: drawn untinted it hides whatever is under it.
    bool opaque = false;
    explicit operator bool() const { return handle != nullptr; }
    bool operator==(const DeviceTexture&) const = default;
};

/// A picture a frame draws: its path (relative to the assets folder) and about how many
/// pixels wide it is drawn.
struct PictureUse {
    std::string path;
    float pixelWidth = 0;
    bool operator==(const PictureUse&) const = default;
};

/// A label a frame draws, as RenderDevice::Label is asked for it.
struct LabelUse {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    int align = 1;
    bool operator==(const LabelUse&) const = default;
};

/// What a frame asks its screen for: its pictures and its labels, each once, in the order
/// it asks for them.
struct FrameUses {
    std::vector<PictureUse> pictures;
    std::vector<LabelUse> labels;
};

/// A frame read back: RGB, 8 bits per channel, rows top-down, no padding.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 3];
    }
};

/// What the renderer draws with: a window's or an off-screen target of the backend. Pictures
/// are loaded from the assets folder and kept by the device; every call is on the main thread.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// Whether it shows frames to someone, so that every frame is drawn and presented; an
    /// off-screen target draws only frames that are captured.
    virtual bool ShowsFrames() const = 0;
    /// The target's size in pixels (0 before it exists).
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// Makes ready what pictures and labels need (the target, pictures from `assetsDir`)
    /// without drawing anything. Raises std::runtime_error when the target cannot be made.
    virtual void Prepare(const std::string& assetsDir) = 0;
    /// Starts a frame: prepares for `assetsDir` and clears the whole target to `clear`
    /// (opaque) with no clip; without `clear`, the frame draws over every pixel itself.
    virtual void BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) = 0;
    /// Limits drawing to `area`; nullptr lifts the limit.
    virtual void SetClip(const PixelRect* area) = 0;
    virtual void FillRect(const PixelRect& r, Rgba32 color, Blend blend) = 0;
    /// Draws `texture` into `to`, its colour multiplied by `tint` (alpha too), turned
    /// `degreesClockwise` about its centre and mirrored as asked.
    virtual void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
                      float degreesClockwise = 0, bool flipX = false, bool flipY = false) = 0;
    /// Drops what was not used for a while. Once per drawn frame.
    virtual void EndFrame() = 0;
    /// Shows the frame drawn.
    virtual void Present() = 0;
    /// Reads back what was drawn; false with `error` set when it cannot.
    virtual bool ReadPixels(RgbImage& out, std::string& error) = 0;

    /// The picture at `path` (relative to the assets folder) for drawing about `pixelWidth`
    /// pixels wide (SVG is rasterised near that size); empty when it cannot be loaded.
    virtual DeviceTexture Picture(const std::string& path, float pixelWidth) = 0;
    /// `text` in white at `pixelSize`, wrapped at `wrapWidth` pixels (0: at line breaks only)
    /// and aligned 0 left, 1 centre, 2 right; tint it to colour it.
    virtual DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                int align) = 0;
    /// A soft round white dot, for particles without a texture.
    virtual DeviceTexture Dot() = 0;
};
