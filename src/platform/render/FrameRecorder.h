#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"

/// Keeps a frame's drawing instead of doing it, so that the renderer can tell whether a frame
/// would draw exactly what the screen already shows (a menu or a paused run standing still)
/// and leave it undone. Pictures, labels and sizes come from the real device, which keeps
/// them; clips, fills and draws are kept in order until the frame is drawn into it.
class FrameRecorder : public RenderDevice {
public:
    /// Starts keeping a new frame for `target` (not owned; it must outlive the frame).
    void Start(RenderDevice& target);
    /// Draws the kept frame with `target`: begin, every call in order, end. Nothing is
    /// presented.
    void DrawInto(RenderDevice& target) const;
    /// Forgets the kept frame: no frame equals it afterwards.
    void Clear();
    /// Whether both keep a frame and the two draw the same things in the same order.
    bool operator==(const FrameRecorder& other) const;

    bool ShowsFrames() const override;
    int Width() const override;
    int Height() const override;
    /// The target prepares: its pictures are what the kept calls draw.
    void Prepare(const std::string& assetsDir) override;
    void BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) override;
    void SetClip(const PixelRect* area) override;
    void FillRect(const PixelRect& r, Rgba32 color, Blend blend) override;
    void Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint, Blend blend,
              float degreesClockwise, bool flipX, bool flipY) override;
    void EndFrame() override {}
    void Present() override {}
    /// A kept frame has no pixels: false.
    bool ReadPixels(RgbImage& out, std::string& error) override;
    DeviceTexture Picture(const std::string& path, float pixelWidth) override;
    DeviceTexture Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        int align) override;
    DeviceTexture Dot() override;

private:
    struct Call {
        enum class Kind { Clip, NoClip, Fill, Draw } kind = Kind::NoClip;
        PixelRect rect;
        Rgba32 color{};
        Blend blend = Blend::None;
        DeviceTexture texture;
        float degrees = 0;
        bool flipX = false, flipY = false;
        bool operator==(const Call&) const = default;
    };

    RenderDevice* target_ = nullptr;
    bool begun_ = false;
    std::string assetsDir_;
    std::optional<Rgba32> clear_;
    std::vector<Call> calls_;
};
