// The window's first size, the remembered state and the flags that override it.
#include "platform/backend/WindowSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {
const ScreenRect kLaptop{0, 0, 1366, 728};  // 1366 x 768 less a 40-point panel
const ScreenRect kTall{0, 0, 1080, 1850};

// Builds a state as if read from a saved file, with its place marked as known. The maximised flag
// keeps its default, so a test that needs it sets it afterwards.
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
    // Each expected size is a whole multiple of 9 x 16. On the laptop 90% of the height is 655.2,
    // which holds 40 such units: 360 x 640. The 1280 x 1024 screen allows 921.6, so 57 units: 513
    // x 912. The last screen is narrow, so its width sets the limit instead: 360 of 400 points is
    // 40 units again.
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
    // An explicit false is not the same as no flag: beside the same remembered state, no flag
    // keeps fullscreen on and this one turns it off.
    WindowOptions windowed;
    windowed.fullscreen = false;
    // The size is deliberately not 9:16, which shows that a remembered shape is kept and not
    // refitted. At 100, 50 it ends at 550, 650, inside the laptop's screen, so its place counts
    // too.
    auto remembered = Remembered(100, 50, 450, 600, true);
    remembered.maximized = true;

    struct Case {
        const char* what;
        WindowOptions flags;
        std::optional<WindowSettings> remembered;
        int width, height;
        bool fullscreen, positioned, maximized;
    };
    // A size flag replaces more than the size: the remembered place, fullscreen and maximised
    // state all go with it. The windowed flag changes fullscreen alone.
    const Case cases[] = {
        {"nothing remembered", none, std::nullopt, 360, 640, false, false, false},
        {"remembered", none, remembered, 450, 600, true, true, true},
        {"--window over remembered", sized, remembered, 540, 960, false, false, false},
        {"--windowed over remembered", windowed, remembered, 450, 600, false, true, true},
        {"--fullscreen over nothing", full, std::nullopt, 360, 640, true, false, false},
    };
    for (const Case& c : cases) {
        WindowSettings s = WindowSettings::Choose(c.flags, c.remembered, kLaptop);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_EQ(s.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(s.positioned, c.positioned) << c.what;
        EXPECT_EQ(s.maximized, c.maximized) << c.what;
    }
}

TEST(WindowSettings, ARememberedWindowIsKeptOnAScreenThatShrank) {
    // Left on a tall screen, opened again on the laptop: it fits, and its old place, now off
    // the screen, gives way to a centred window.
    auto s = WindowSettings::Choose({}, Remembered(200, 1200, 900, 1600, false), kLaptop);
    EXPECT_EQ(s.width, 900);
    // Only the side that is too long is cut, and to the whole usable height of 728, not to the 90%
    // that limits a fitted window.
    EXPECT_EQ(s.height, kLaptop.h);
    EXPECT_FALSE(s.positioned);
    // A place still on the screen is kept.
    s = WindowSettings::Choose({}, Remembered(20, 30, 400, 700, false), kLaptop);
    // The window need not lie wholly inside: its bottom edge at 30 + 700 = 730 is 2 points past
    // the usable 728, and the place still stands.
    EXPECT_TRUE(s.positioned);
    EXPECT_EQ(s.x, 20);
    EXPECT_EQ(s.y, 30);
}

TEST(WindowSettings, SavedStateReadsBackAndAFileThatIsNotOneIsNamedAndIgnored) {
    TempDir dir;
    const std::string path = dir / "window.json";
    std::vector<std::string> warnings;
    EXPECT_FALSE(WindowSettings::Load(path, warnings));
    EXPECT_TRUE(warnings.empty()) << "no file yet is a first start, not a fault";

    // A negative x is a valid place, as for a window pushed partly past the left edge, and must
    // survive the round trip.
    WindowSettings left = Remembered(-40, 12, 500, 800, true);
    left.maximized = true;
    ASSERT_TRUE(left.Save(path));
    auto back = WindowSettings::Load(path, warnings);
    ASSERT_TRUE(back);
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(back->x, -40);
    EXPECT_EQ(back->y, 12);
    EXPECT_EQ(back->width, 500);
    EXPECT_EQ(back->height, 800);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_TRUE(back->maximized);
    EXPECT_TRUE(back->positioned);

    // The second text is valid JSON but not an object, so parsing alone is not enough to accept a
    // file.
    for (const char* text : {"not json", "[1,2]"}) {
        std::ofstream(path) << text;
        EXPECT_FALSE(WindowSettings::Load(path, warnings)) << text;
        // The list is shared by both rounds, so a count of one each time also means that a load
        // drops the warnings of the load before.
        ASSERT_EQ(warnings.size(), 1u) << text;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the warning begins with the file's path.
        EXPECT_EQ(warnings[0].rfind(path + ": ", 0), 0u) << warnings[0];
    }
}

// A bad size, place or fullscreen flag costs only itself: each bad field is named with what
// it takes, and the rest of the file still counts.
TEST(WindowSettings, EachBadFieldIsNamedAndDropsOnlyItsOwnPart) {
    TempDir dir;
    const std::string path = dir / "window.json";
    struct Case {
        const char* text;
        std::vector<std::string> bad;  // "field: expected ..." prefixes, in order
        int width, height;             // 0: no size kept
        bool positioned, fullscreen;
    };
    const std::string side = "expected a whole number of points from 90 to 16384";
    const std::string place = "expected a whole number of points from -16384 to 16384";
    // Width and height stand or fall together, and so do x and y, yet only the bad or missing one
    // is named. Leaving out both of x and y, or a flag, brings no warning. The huge x is 2^64 - 1,
    // which would turn into an acceptable -1 if it were narrowed before the range check. A
    // fullscreen of 1 is refused because numbers do not stand for true.
    const Case cases[] = {
        {R"({"width":500,"height":800,"x":-50000,"y":10,"fullscreen":true})",
         {"x: " + place + "; the window opens centred"},
         500,
         800,
         false,
         true},
        {R"({"width":500,"height":800,"x":18446744073709551615,"y":10})",
         {"x: " + place},
         500,
         800,
         false,
         false},
        {R"({"width":500,"height":800,"x":3})", {"y: " + place}, 500, 800, false, false},
        {R"({"width":500,"height":800,"x":"left","y":1.5})",
         {"x: " + place, "y: " + place},
         500,
         800,
         false,
         false},
        {R"({"height":800,"x":5,"y":6})",
         {"width: " + side + "; the window opens at its fitted"},
         0,
         0,
         true,
         false},
        {R"({"width":"wide","height":99999,"fullscreen":true})",
         {"width: " + side, "height: " + side},
         0,
         0,
         false,
         true},
        {R"({"width":500,"height":800,"x":5,"y":6,"fullscreen":1})",
         {"fullscreen: expected true or false; the window opens windowed"},
         500,
         800,
         true,
         false},
        {R"({"width":500,"height":800,"fullscreen":true,"maximized":"yes"})",
         {"maximized: expected true or false; the window opens unmaximised"},
         500,
         800,
         false,
         true},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        std::vector<std::string> warnings;
        auto s = WindowSettings::Load(path, warnings);
        ASSERT_TRUE(s) << c.text;
        // The count is asserted before the loop, which indexes the warnings by the expected list.
        // It also catches an extra warning for a good field.
        ASSERT_EQ(warnings.size(), c.bad.size()) << c.text;
        for (size_t i = 0; i < c.bad.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(path + ": " + c.bad[i], 0), 0u)
                << c.text << " gave: " << warnings[i];
        EXPECT_EQ(s->width, c.width) << c.text;
        EXPECT_EQ(s->height, c.height) << c.text;
        EXPECT_EQ(s->positioned, c.positioned) << c.text;
        EXPECT_EQ(s->fullscreen, c.fullscreen) << c.text;
    }
}

// What is left of such a file still opens the window: a missing size is the fitted one at
// the remembered place, a missing place a centred window of the remembered size.
TEST(WindowSettings, APartlyRememberedWindowFillsTheRestFromTheScreen) {
    // Zero width and height mean that no size was kept, the same form a load gives when either
    // side is bad.
    WindowSettings placeOnly = Remembered(20, 30, 0, 0, true);
    auto s = WindowSettings::Choose({}, placeOnly, kLaptop);
    EXPECT_EQ(s.width, WindowSettings::Fitted(kLaptop).width);
    EXPECT_EQ(s.height, WindowSettings::Fitted(kLaptop).height);
    EXPECT_TRUE(s.positioned);
    EXPECT_EQ(s.x, 20);
    EXPECT_TRUE(s.fullscreen);

    WindowSettings sizeOnly = Remembered(0, 0, 450, 600, false);
    // The flag alone says that there is no place: 0, 0 is a real position, so the coordinates
    // cannot show it.
    sizeOnly.positioned = false;
    s = WindowSettings::Choose({}, sizeOnly, kLaptop);
    EXPECT_EQ(s.width, 450);
    EXPECT_EQ(s.height, 600);
    EXPECT_FALSE(s.positioned);
}
