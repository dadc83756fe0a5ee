/*
 * Runs the demo scene in a visible window for a few frames, captures the result and judges it by
 * colour statistics and logged lines rather than against a reference image.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/Program.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"

// A real window (under Xvfb): the demo scene's sprites, label and button reach the screen.
TEST(RealWindowTest, DrawsSpritesTextAndAButton) {
    Log::SetEcho(false);
    ProgramOptions options;
    options.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
    options.headless = false;
    options.window.width = 540;
    options.window.height = 960;
    {
        Program program(options);
        program.LoadScene("scenes/engine_demo.json");
        // Ends early, with fewer than ten frames drawn, if PumpEvents returns false.
        for (int i = 0; i < 10 && program.backend().PumpEvents(); ++i) program.Frame(1.0f / 60);
        RgbImage shot;
        std::string error;
        ASSERT_TRUE(program.renderer().Capture(shot, error)) << error;
        // Cross-multiplying keeps the ratio check in exact integers: 540 * 16 and 960 * 9 are both
        // 8640.
        EXPECT_EQ(shot.width * 16, shot.height * 9) << "the window opens at 9:16";

        // Count coarse colours over a grid: a blank or uniform frame has one or two.
        std::set<int> colours;
        int sky = 0, samples = 0;
        for (int y = 0; y < shot.height; y += 4)
            for (int x = 0; x < shot.width; x += 4) {
                const uint8_t* p = shot.At(x, y);
                // Keeps the top four bits of each channel, so near shades share a key: (96, 176,
                // 236) becomes 0x6BE.
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
                // Only an exact match counts as sky; a blended edge pixel does not.
                sky += p[0] == 96 && p[1] == 176 && p[2] == 236;
                ++samples;
            }
        EXPECT_GT(colours.size(), 50u);
        EXPECT_GT(sky, samples / 3) << "the camera's sky fills the background";
        EXPECT_LT(sky, samples * 9 / 10) << "and things are drawn over it";
        for (const std::string& line : Log::Lines())
            EXPECT_EQ(line.find("draw"), std::string::npos) << "a picture or font failed: " << line;
    }
}
