// The window's first size, the remembered state and the flags that override it.
#include "platform/backend/WindowSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace {
const ScreenRect kLaptop{0, 0, 1366, 728};  // 1366 x 768 less a 40-point panel
const ScreenRect kTall{0, 0, 1080, 1850};

WindowSettings Remembered(int x, int y, int w, int h, bool full) {
    WindowSettings s;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.fullscreen = full;
    s.positioned = true;
    return s;
}
}  // namespace

TEST(WindowSettings, FittedWindowIsNineBySixteenWithinNinetyPercentOfTheScreen) {
    struct Case {
        ScreenRect usable;
        int width, height;
    };
    for (const Case& c : {Case{kLaptop, 360, 640}, Case{{0, 0, 1280, 1024}, 513, 912},
                          Case{kTall, 936, 1664}, Case{{0, 0, 400, 2000}, 360, 640}}) {
        WindowSettings s = WindowSettings::Fitted(c.usable);
        EXPECT_EQ(s.width, c.width) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(s.height, c.height) << c.usable.w << "x" << c.usable.h;
        EXPECT_LE(s.height, c.usable.h * 0.9);
        EXPECT_LE(s.width, c.usable.w * 0.9);
        EXPECT_FALSE(s.positioned) << "a first window opens centred";
    }
}

TEST(WindowSettings, AFlagWinsOverTheRememberedStateWhichWinsOverTheFittedSize) {
    WindowOptions none;
    WindowOptions sized;
    sized.width = 540;
    sized.height = 960;
    WindowOptions full;
    full.fullscreen = true;
    WindowOptions windowed;
    windowed.fullscreen = false;
    const auto remembered = Remembered(100, 50, 450, 600, true);

    struct Case {
        const char* what;
        WindowOptions flags;
        std::optional<WindowSettings> remembered;
        int width, height;
        bool fullscreen, positioned;
    };
    const Case cases[] = {
        {"nothing remembered", none, std::nullopt, 360, 640, false, false},
        {"remembered", none, remembered, 450, 600, true, true},
        {"--window over remembered", sized, remembered, 540, 960, false, false},
        {"--windowed over remembered", windowed, remembered, 450, 600, false, true},
        {"--fullscreen over nothing", full, std::nullopt, 360, 640, true, false},
    };
    for (const Case& c : cases) {
        WindowSettings s = WindowSettings::Choose(c.flags, c.remembered, kLaptop);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(s.positioned, c.positioned) << c.what;
    }
}

TEST(WindowSettings, ARememberedWindowIsKeptOnAScreenThatShrank) {
    // Left on a tall screen, opened again on the laptop: it fits, and its old place, now off
    // the screen, gives way to a centred window.
    auto s = WindowSettings::Choose({}, Remembered(200, 1200, 900, 1600, false), kLaptop);
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, kLaptop.h);
    EXPECT_FALSE(s.positioned);
    // A place still on the screen is kept.
    s = WindowSettings::Choose({}, Remembered(20, 30, 400, 700, false), kLaptop);
    EXPECT_TRUE(s.positioned);
    EXPECT_EQ(s.x, 20);
    EXPECT_EQ(s.y, 30);
}

TEST(WindowSettings, SavedStateReadsBackAndABadFileIsNamedAndIgnored) {
    TempDir dir;
    const std::string path = dir / "window.json";
    std::string warning;
    EXPECT_FALSE(WindowSettings::Load(path, warning));
    EXPECT_EQ(warning, "") << "no file yet is a first start, not a fault";

    ASSERT_TRUE(Remembered(-40, 12, 500, 800, true).Save(path));
    auto back = WindowSettings::Load(path, warning);
    ASSERT_TRUE(back) << warning;
    EXPECT_EQ(back->x, -40);
    EXPECT_EQ(back->y, 12);
    EXPECT_EQ(back->width, 500);
    EXPECT_EQ(back->height, 800);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_TRUE(back->positioned);

    struct Bad {
        const char* text;
        const char* field;
    };
    for (const Bad& b :
         {Bad{"not json", "(file)"}, Bad{"[1,2]", "(file)"}, Bad{R"({"height":800})", "width"},
          Bad{R"({"width":"wide","height":800})", "width"},
          Bad{R"({"width":500,"height":99999})", "height"},
          Bad{R"({"width":500,"height":800,"x":3})", "y"},
          Bad{R"({"width":500,"height":800,"fullscreen":1})", "fullscreen"}}) {
        std::ofstream(path) << b.text;
        EXPECT_FALSE(WindowSettings::Load(path, warning)) << b.text;
        EXPECT_NE(warning.find(path + ": " + b.field + ": "), std::string::npos)
            << b.text << " gave: " << warning;
    }
}
