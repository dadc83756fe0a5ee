#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/Program.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/SceneError.h"
#include "platform/services/Clock.h"
#include "progress/GameManager.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// A program with the game's assets on `dataDir`, in a 270 x 480 window or headless.
ProgramOptions SmallProgram(const std::string& dataDir, bool headless) {
    ProgramOptions options;
    options.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
    options.engine.dataDir = dataDir;
    options.headless = headless;
    options.window.width = 270;
    options.window.height = 480;
    return options;
}

// The first frame of the game in a 270 x 480 window on `dataDir`, and the pictures kept there.
struct FirstFrame {
    RgbImage shot;
    std::map<std::string, std::string> kept;
};

FirstFrame GameFirstFrame(const std::string& dataDir, bool sceneGiven) {
    ProgramOptions options = SmallProgram(dataDir, false);
    options.window.pictureCache = dataDir + "/picture-cache";
    if (sceneGiven) options.scene = "scenes/game.json";
    FirstFrame out;
    {
        Program program(options);
        if (!sceneGiven) program.LoadScene("scenes/game.json");
        program.backend().PumpEvents();
        program.Frame(1.0f / 60);
        std::string error;
        EXPECT_TRUE(program.renderer().Capture(out.shot, error)) << error;
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(options.window.pictureCache, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        out.kept[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}
}  // namespace

// Given its first scene, the program loads it before the window opens and makes that frame's
// pictures while it opens: the frame and the pictures kept for the next start are exactly
// those of a program whose scene loads after its window, on a first start and on the next.
TEST(ProgramWindowTest, TheFirstFrameIsTheSameWithItsPicturesMadeWhileTheWindowOpens) {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir before, ahead;
    for (const char* start : {"first start", "pictures kept"}) {
        SCOPED_TRACE(start);
        const FirstFrame expected = GameFirstFrame(before.path().string(), false);
        const FirstFrame made = GameFirstFrame(ahead.path().string(), true);
        ASSERT_EQ(made.shot.width, 270);
        EXPECT_EQ(made.shot.pixels, expected.shot.pixels);
        EXPECT_FALSE(made.kept.empty());
        EXPECT_EQ(made.kept, expected.kept);
    }
}

// The first scene loads on a worker thread while the window opens: a scene that cannot load
// still stops the program with its one-line message naming the file, as it does headless,
// and the window goes with it.
TEST(ProgramWindowTest, ASceneThatCannotLoadWhileTheWindowOpensStopsTheProgram) {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    { std::ofstream(dir / "broken.json") << "{\"objects\": ["; }
    for (const std::string& scene : {dir / "broken.json", dir / "missing.json"}) {
        SCOPED_TRACE(scene);
        for (bool headless : {true, false}) {
            ProgramOptions options = SmallProgram(dir / "data", headless);
            options.scene = scene;
            try {
                Program program(options);
                ADD_FAILURE() << "the program started";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(scene), std::string::npos) << e.what();
            }
        }
    }
}

// The first scene loads once the desktop services are made and the clock is set, headless
// and while a window opens: a damaged save that load finds is kept aside under the clock's
// time, and the load's score report reaches the leaderboard's store without an error.
TEST(ProgramWindowTest, TheFirstSceneFindsTheDesktopServicesAndTheClockAsItLoads) {
    Log::SetEcho(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        TempDir dir;
        const fs::path data = dir / "data";
        fs::create_directories(data);
        { std::ofstream(data / GameManager::kSaveFileName) << "not a save"; }
        Log::Clear();
        ProgramOptions options = SmallProgram(data, headless);
        options.services = ProgramOptions::Services::Desktop;
        options.clock = [] { return LocalTime{2031, 4, 5, 6, 7, 8}; };
        options.scene = "scenes/game.json";
        {
            Program program(options);
            EXPECT_TRUE(fs::exists(
                data / (std::string(GameManager::kSaveFileName) + ".bad-2031-04-05-060708")));
        }
        for (const std::string& line : Log::Lines())
            EXPECT_EQ(line.find("leaderboard"), std::string::npos) << line;
    }
}
