// The program's window under Xvfb: its first size fits the screen, it comes back as it was
// left, the flags override both for one run without being remembered, and the report tells
// when the first frame was shown.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backend/WindowSettings.h"
#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

struct Size {
    int w = 0, h = 0;
};

// The width and height of a PNG file, from its header.
Size PngSize(const std::string& path) {
    const std::string head = binary_run::Slurp(path).substr(0, 24);
    if (head.size() < 24) return {};
    auto be32 = [&](size_t at) {
        return static_cast<int>(
            static_cast<uint8_t>(head[at]) << 24 | static_cast<uint8_t>(head[at + 1]) << 16 |
            static_cast<uint8_t>(head[at + 2]) << 8 | static_cast<uint8_t>(head[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The colour of the middle of a picture's bottom row, as 0xRRGGBB (0 when it cannot be read).
Uint32 BottomMiddle(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return 0;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return 0;
    const auto* row = static_cast<const uint8_t*>(rgb->pixels) + (rgb->h - 1) * rgb->pitch;
    const Uint32 colour = reinterpret_cast<const Uint32*>(row)[rgb->w / 2] & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    return colour;
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_Rect r, b;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GetDisplayBounds(0, &b), 0) << SDL_GetError();
        usable = {r.x, r.y, r.w, r.h};
        screen = {b.w, b.h};
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        std::filesystem::create_directories(dir / "data");
    }

    // A few frames in a window; the picture of the last one is the window's size in pixels.
    binary_run::Outcome Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--data-dir", dir / "data",   "--frames",
                                         "5",          "--screenshot", dir / "shot.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return binary_run::Run(args, dir.path());
    }
    nlohmann::json Remembered() {
        return nlohmann::json::parse(binary_run::Slurp(dir / "data/window.json"), nullptr, false);
    }
    void Remember(const std::string& text) { std::ofstream(dir / "data/window.json") << text; }

    TempDir dir;
    ScreenRect usable;
    Size screen;
};

TEST_F(GameWindow, FirstWindowFitsTheScreenAndIsRemembered) {
    auto r = Run({});
    ASSERT_EQ(r.status, 0) << r.err;
    const WindowSettings fitted = WindowSettings::Fitted(usable);
    Size shot = PngSize(dir / "shot.png");
    EXPECT_EQ(shot.w, fitted.width);
    EXPECT_EQ(shot.h, fitted.height);
    auto saved = Remembered();
    EXPECT_EQ(saved["width"], fitted.width);
    EXPECT_EQ(saved["height"], fitted.height);
    EXPECT_EQ(saved["fullscreen"], false);
}

TEST_F(GameWindow, RememberedWindowComesBackAndFlagsOverrideItForOneRun) {
    const std::string left = R"({"width": 450, "height": 700, "x": 30, "y": 40})";
    Remember(left);
    auto r = Run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, 450);
    EXPECT_EQ(PngSize(dir / "shot.png").h, 700);
    EXPECT_EQ(Remembered()["x"], 30);
    EXPECT_EQ(Remembered()["y"], 40);

    // An explicit size is for this run only: the remembered window stays as it was.
    r = Run({"--window", "540x960"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, 540);
    EXPECT_EQ(PngSize(dir / "shot.png").h, 960);
    EXPECT_EQ(Remembered()["width"], 450);

    // Fullscreen covers the screen and is remembered with the windowed size beneath it. The
    // picture reaches the bottom of the screen's middle: the window itself covers the screen
    // (with no window manager it kept its windowed size, and the picture ended at its edge).
    r = Run({"--fullscreen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, screen.w);
    EXPECT_EQ(PngSize(dir / "shot.png").h, screen.h);
    EXPECT_NE(BottomMiddle(dir / "shot.png"), 0u) << "the bottom of the picture is black";
    EXPECT_EQ(Remembered()["fullscreen"], true);
    EXPECT_EQ(Remembered()["width"], 450);
    r = Run({"--windowed"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, 450);
    EXPECT_EQ(Remembered()["fullscreen"], false);
}

TEST_F(GameWindow, ABadSettingsFileIsNamedAndTheWindowOpensFitted) {
    Remember(R"({"width": "wide", "height": 700})");
    auto r = Run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(dir / "data/window.json" + ": width: "), std::string::npos) << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, WindowSettings::Fitted(usable).width);
    EXPECT_EQ(Remembered()["width"], WindowSettings::Fitted(usable).width)
        << "the bad file is replaced by the window as it was left";

    // A place off any screen's coordinates costs only the place: the size stays.
    Remember(R"({"width": 450, "height": 700, "x": -50000, "y": 40})");
    r = Run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(dir / "data/window.json" + ": x: expected a whole number of points from " +
                         "-16384 to 16384; the window opens centred"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(PngSize(dir / "shot.png").w, 450);
    EXPECT_EQ(PngSize(dir / "shot.png").h, 700);
    EXPECT_EQ(Remembered()["width"], 450);
    EXPECT_NE(Remembered()["x"], -50000) << "written back where the window stood";
}

}  // namespace

// The report says when the first frame was on screen, by the wall clock, for timing the
// start-up from outside: after the process was started, and in a window at its first frame,
// not a later one (the window paces its frames at the display's rate).
TEST_F(GameWindow, ReportTellsWhenTheFirstFrameWasShown) {
    using std::chrono::system_clock;
    const auto us = [](system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int frames;
    };
    const Case cases[] = {{"headless", {"--headless"}, 5}, {"window", {"--window", "270x480"}, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--data-dir", dir / "data", "--report", "--frames",
                                         std::to_string(c.frames)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const long long started = us(system_clock::now());
        const binary_run::Outcome r = binary_run::Run(args, dir.path());
        const long long ended = us(system_clock::now());
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(report.contains("firstFrameUs")) << r.out;
        const long long shown = report["firstFrameUs"].get<long long>();
        EXPECT_GT(shown, started);
        EXPECT_LT(shown, ended);
        if (c.args[0] == "--window") {
            // The frames after the first take at least an interval each: half of that is left.
            const double intervalUs = report["frameTimes"]["displayIntervalMs"].get<double>() * 1e3;
            EXPECT_GT(ended - shown, intervalUs * (c.frames - 1) / 2);
        }
    }
}
