/*
 * Draws short runs of white squares onto a grey frame and compares the pixels read back with the
 * colour each draw should leave. A table lists the runs; each gets a device of its own, one frame,
 * and one spot per draw, so an earlier draw stays visible after a later one. A setting wrongly
 * carried over from the draw before therefore shows up as a wrong colour at a known spot.
 */
#include "platform/backend/sdl/SdlRenderDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct Rgb {
    int r, g, b;
};
}  // namespace

// Draws in a row keep their own colour, strength and blending, however alike the draws
// before them were: the device leaves out the texture settings a draw shares with the one
// before, and must not leave out one that differs. Each draw fills its own spot over a grey
// ground.
TEST(SdlRenderDeviceTest, EachDrawShowsInItsOwnTintAndBlendWhateverWasDrawnBefore) {
    // Two white squares, each its own texture.
    enum Picture { square, otherSquare };
    struct Draw {
        Picture picture;
        Rgba32 tint;
        Blend blend;
        Rgb shows;
    };
    // The sums use the ground of 100: white at alpha 128 gives 100 + (255 - 100) * 128 / 255,
    // about 178, and added blue 100 leaves red and green at 100 but lifts blue to 200. Blended and
    // added come in both orders, since either change could be missed alone.
    struct Case {
        const char* what;
        std::vector<Draw> draws;
    } cases[] = {
        {"one picture in two colours",
         {{square, {255, 0, 0, 255}, Blend::Alpha, {255, 0, 0}},
          {square, {0, 0, 255, 255}, Blend::Alpha, {0, 0, 255}}}},
        {"one picture at two strengths",
         {{square, {255, 255, 255, 255}, Blend::Alpha, {255, 255, 255}},
          {square, {255, 255, 255, 128}, Blend::Alpha, {178, 178, 178}}}},
        {"one picture blended, then added",
         {{square, {0, 0, 100, 255}, Blend::Alpha, {0, 0, 100}},
          {square, {0, 0, 100, 255}, Blend::Add, {100, 100, 200}}}},
        {"one picture added, then blended",
         {{square, {0, 0, 100, 255}, Blend::Add, {100, 100, 200}},
          {square, {0, 0, 100, 255}, Blend::Alpha, {0, 0, 100}}}},
        {"two pictures in one colour",
         {{square, {255, 0, 0, 255}, Blend::Alpha, {255, 0, 0}},
          {otherSquare, {255, 0, 0, 255}, Blend::Alpha, {255, 0, 0}},
          {square, {255, 0, 0, 255}, Blend::Alpha, {255, 0, 0}}}},
    };
    TempDir assets;
    for (const char* name : {"square.svg", "other.svg"})
        std::ofstream(assets.path() / name)
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8">)"
               R"(<rect width="8" height="8" fill="#ffffff"/></svg>)";
    const std::string dir = assets.path().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each run keeps settings from the last run out of this one.
        SdlRenderDevice device(64, 16);
        device.BeginFrame(dir, Rgba32{100, 100, 100, 255});
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const Draw& d = c.draws[i];
            DeviceTexture t = device.Picture(d.picture == square ? "square.svg" : "other.svg", 12);
            ASSERT_TRUE(t);
            device.Draw(t, {i * 16.0f + 2, 2, 12, 12}, d.tint, d.blend, 0, false, false);
        }
        RgbImage frame;
        std::string error;
        ASSERT_TRUE(device.ReadPixels(frame, error)) << error;
        device.EndFrame();
        for (size_t i = 0; i < c.draws.size(); ++i) {
            // The middle of the draw's spot: draw 1 covers x 18 to 30, so it is read at x 24,
            // clear of the edges.
            const uint8_t* p = frame.At(static_cast<int>(i) * 16 + 8, 8);
            const Rgb want = c.draws[i].shows;
            SCOPED_TRACE(testing::Message() << "draw " << i << " shows " << int(p[0]) << ","
                                            << int(p[1]) << "," << int(p[2]));
            // A few levels of slack allow for rounding in the blend.
            EXPECT_LE(std::abs(p[0] - want.r), 3);
            EXPECT_LE(std::abs(p[1] - want.g), 3);
            EXPECT_LE(std::abs(p[2] - want.b), 3);
        }
    }
}
