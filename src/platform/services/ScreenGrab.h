#pragma once
#include <cstdint>
#include <functional>
#include <vector>

/// Where a screenshot comes from: the program installs the renderer's end-of-frame capture
/// (PNG, RGB 8 bits per channel, at the screen's size in pixels); tests may install their
/// own. Read it at the end of a frame, from a routine waiting for the end of the frame.
class ScreenGrab {
public:
    using PngSource = std::function<std::vector<uint8_t>()>;

    /// Installs `source`; an empty one leaves nothing to capture.
    static void Install(PngSource source);
    /// Whether a source is installed.
    static bool Installed();
    /// The screen as PNG bytes; raises std::runtime_error when nothing is installed or the
    /// capture fails.
    static std::vector<uint8_t> CapturePng();
};
