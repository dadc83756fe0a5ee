#pragma once
#include <cstdint>
#include <functional>
#include <vector>

/// Where a screenshot comes from: by default the renderer's capture of the frame (PNG, RGB 8
/// bits per channel, at the screen's size in pixels; the off-screen target without a
/// window); tests may install a source of their own. Read it at the end of a frame, from a
/// routine waiting for the end of the frame.
class ScreenGrab {
public:
    using PngSource = std::function<std::vector<uint8_t>()>;

    /// Installs `source`; an empty one goes back to the renderer's capture.
    static void Install(PngSource source);
    /// The screen as PNG bytes; raises std::runtime_error when there is no screen to read
    /// (no renderer) or the capture fails.
    static std::vector<uint8_t> CapturePng();
};
