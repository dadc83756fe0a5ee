// The real program in a real window (under Xvfb), driven by input scripts into each of its
// screens: main menu, shop, a run with missiles about, and game over. Each capture must be a
// full, busy picture of the window, and clearly a different picture from the others.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/BinaryRun.h"
#include "support/TempDir.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

struct Screen {
    std::string name;
    std::string script;              // input script, one event a line
    std::vector<std::string> extra;  // further options
    double seconds;                  // game seconds before the capture
};

struct Capture {
    binary_run::Outcome outcome;
    nlohmann::json report;
    SurfacePtr shot{nullptr, SDL_FreeSurface};
    std::string head;  // the PNG's first bytes
};

// Runs the program on its own data folder and script; returns what it printed and drew.
binary_run::Outcome RunScreen(const TempDir& dir, const Screen& s) {
    const std::string folder = dir / s.name;
    std::filesystem::create_directories(folder + "/data");
    std::ofstream(folder + "/input.txt") << s.script;
    std::vector<std::string> args = {
        "--data-dir",   folder + "/data",      "--seed",    "11",
        "--input",      folder + "/input.txt", "--seconds", std::to_string(s.seconds),
        "--screenshot", folder + "/shot.png",  "--report",  "--window",
        "540x960"};
    args.insert(args.end(), s.extra.begin(), s.extra.end());
    return binary_run::Run(args, folder);
}

// Mean absolute difference per channel of two same-sized RGB24 pictures, 0 to 255.
double MeanDifference(const SDL_Surface& a, const SDL_Surface& b) {
    double sum = 0;
    for (int y = 0; y < a.h; ++y) {
        auto* pa = static_cast<const uint8_t*>(a.pixels) + y * a.pitch;
        auto* pb = static_cast<const uint8_t*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w * 3; ++x) sum += std::abs(pa[x] - pb[x]);
    }
    return sum / (3.0 * a.w * a.h);
}

// Coarse colours (4 bits a channel) over a grid: a blank or flat frame has one or two.
size_t CoarseColours(const SDL_Surface& s) {
    std::set<int> colours;
    for (int y = 0; y < s.h; y += 4)
        for (int x = 0; x < s.w; x += 4) {
            auto* p = static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 3;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    return colours.size();
}

TEST(GameScreens, EachScreenIsAFullDistinctPictureOfTheWindow) {
    // Nothing to hear under Xvfb; the dummy driver keeps the mixer quiet and working.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    const std::vector<Screen> screens = {
        {"menu", "", {}, 1.0},
        {"shop", "0.3 click Canvas/Menu/ShopButton\n0.8 drag Canvas/Shop/Carousel -390\n", {}, 2.0},
        // The pilot plays through the same input a player uses and lives long enough for two
        // missiles to be out.
        {"run", "", {"--autopilot"}, 9.5},
        // Hands off: the first missile comes for the plane.
        {"gameover", "0.3 click Canvas/Menu/Play\n", {}, 12.0},
    };
    // The four programs run one after another, each on its own data: a window that opens
    // takes the focus from one already open, and a run that loses the focus pauses.
    std::vector<std::future<binary_run::Outcome>> running;
    for (const Screen& s : screens)
        running.push_back(
            std::async(std::launch::deferred, [&dir, s] { return RunScreen(dir, s); }));

    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    std::map<std::string, Capture> captures;
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::string& name = screens[i].name;
        Capture& c = captures[name];
        c.outcome = running[i].get();
        ASSERT_EQ(c.outcome.status, 0) << name << ": " << c.outcome.err;
        c.report = nlohmann::json::parse(c.outcome.out);
        const std::string png = dir / (name + "/shot.png");
        c.head = binary_run::Slurp(png).substr(0, 26);
        c.shot.reset(IMG_Load(png.c_str()));
        ASSERT_TRUE(c.shot) << name << ": " << IMG_GetError();
    }

    // Each program got where its script led.
    EXPECT_EQ(captures["menu"].report["state"], "menu");
    EXPECT_EQ(captures["shop"].report["state"], "menu");
    EXPECT_EQ(captures["shop"].report["shopPlaneIndex"], 1);
    EXPECT_EQ(captures["run"].report["state"], "run");
    EXPECT_GE(captures["run"].report["missilesLaunched"], 2);
    EXPECT_GT(captures["run"].report["indicatorsShown"], 0);
    EXPECT_EQ(captures["gameover"].report["state"], "gameover");
    // That window closed on the game-over panel, before any scene load could report the
    // run: it is on the leaderboard all the same.
    const int ended = captures["gameover"].report["currentScore"].get<int>();
    EXPECT_GT(ended, 0);
    const binary_run::Outcome board =
        binary_run::Run({"--leaderboard", "--data-dir", dir / "gameover/data"}, dir / "gameover");
    EXPECT_EQ(board.out.rfind(" 1. " + std::to_string(ended) + "  ", 0), 0u) << board.out;

    for (auto& [name, c] : captures) {
        // An RGB PNG (colour type 2) of the window's size.
        ASSERT_EQ(c.head.size(), 26u) << name;
        EXPECT_EQ(c.head.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
        EXPECT_EQ(c.head[25], 2) << name << ": not an RGB picture";
        EXPECT_EQ(c.shot->w, 540) << name;
        EXPECT_EQ(c.shot->h, 960) << name;
        ASSERT_EQ(c.shot->format->format, SDL_PIXELFORMAT_RGB24) << name;
        EXPECT_GT(CoarseColours(*c.shot), 60u) << name << " looks blank";
    }
    for (auto a = captures.begin(); a != captures.end(); ++a)
        for (auto b = std::next(a); b != captures.end(); ++b) {
            if (a->second.shot->w != b->second.shot->w || a->second.shot->h != b->second.shot->h)
                continue;
            EXPECT_GT(MeanDifference(*a->second.shot, *b->second.shot), 10.0)
                << a->first << " and " << b->first << " look alike";
        }
    IMG_Quit();
}

}  // namespace
