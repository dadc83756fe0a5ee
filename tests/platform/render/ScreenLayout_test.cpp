#include "platform/render/ScreenLayout.h"

#include <gtest/gtest.h>

namespace {

// In every window shape and on phones, a banner's strip runs across the full width at its
// edge, the game's area stays 9:16 beside it without overlapping it, and both fit on screen.
TEST(ScreenLayoutTest, TheBannerStripNeverOverlapsTheNineBySixteenArea) {
    struct Shape {
        const char* what;
        int w, h;
    } shapes[] = {{"portrait window", 540, 960},
                  {"wide window", 1920, 1080},
                  {"tall phone", 1080, 2340},
                  {"near square", 1000, 900},
                  {"narrow and tall", 400, 1200}};
    for (const Shape& s : shapes) {
        for (auto strip : {ScreenLayout::Strip::top, ScreenLayout::Strip::bottom}) {
            SCOPED_TRACE(testing::Message()
                         << s.what << (strip == ScreenLayout::Strip::top ? " top" : " bottom"));
            ScreenLayout l = ScreenLayout::For(s.w, s.h, strip);
            EXPECT_NEAR(l.areaW * 16, l.areaH * 9, 0.01f);
            EXPECT_GT(l.stripH, 0);
            EXPECT_GE(l.areaX, -0.01f);
            EXPECT_LE(l.areaX + l.areaW, s.w + 0.01f);
            if (strip == ScreenLayout::Strip::top) {
                EXPECT_FLOAT_EQ(l.stripY, 0);
                EXPECT_GE(l.areaY, l.stripH - 0.01f);
                EXPECT_LE(l.areaY + l.areaH, s.h + 0.01f);
            } else {
                EXPECT_FLOAT_EQ(l.stripY + l.stripH, static_cast<float>(s.h));
                EXPECT_GE(l.areaY, -0.01f);
                EXPECT_LE(l.areaY + l.areaH, l.stripY + 0.01f);
            }
            // The banner's own canvas is drawn whole inside its strip.
            Vec2 topLeft = l.StripToPixel({0, ScreenLayout::kStripReference.y});
            Vec2 bottomRight = l.StripToPixel({ScreenLayout::kStripReference.x, 0});
            EXPECT_GE(topLeft.x, -0.01f);
            EXPECT_LE(bottomRight.x, s.w + 0.01f);
            EXPECT_GE(topLeft.y, l.stripY - 0.01f);
            EXPECT_LE(bottomRight.y, l.stripY + l.stripH + 0.01f);
            // A press maps back to the canvas point it was drawn at.
            Vec2 back = l.PixelToCanvas(l.CanvasToPixel({100, 1800}));
            EXPECT_NEAR(back.x, 100, 0.01f);
            EXPECT_NEAR(back.y, 1800, 0.01f);
        }
    }
}

// Without a banner the area is as large as the screen allows, as before.
TEST(ScreenLayoutTest, WithoutABannerTheAreaTakesTheWholeFit) {
    ScreenLayout l = ScreenLayout::For(540, 960);
    EXPECT_EQ(l.strip, ScreenLayout::Strip::none);
    EXPECT_FLOAT_EQ(l.stripH, 0);
    EXPECT_FLOAT_EQ(l.areaW, 540);
    EXPECT_FLOAT_EQ(l.areaH, 960);
    ScreenLayout wide = ScreenLayout::For(1920, 1080);
    EXPECT_FLOAT_EQ(wide.areaH, 1080);
    EXPECT_FLOAT_EQ(wide.areaX, (1920 - 607.5f) / 2);
}

}  // namespace
