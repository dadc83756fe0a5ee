#pragma once
#include <cstdint>
#include <vector>

/// Reading the screen back, for screenshots. Call at the end of a frame (after rendering,
/// in a routine waiting for the end of the frame) to get what that frame shows.
class ScreenCapture {
public:
    /// The screen's size in pixels (0 when nothing draws).
    static int Width();
    static int Height();
    /// The screen's content as PNG bytes: RGB, 8 bits per channel, no alpha, at the screen's
    /// size. Raises std::runtime_error when there is no screen to read or encoding fails.
    static std::vector<uint8_t> CapturePng();
};
