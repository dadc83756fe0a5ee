// How well the autopilot plays: 100 headless games, each a fresh program start with its own
// seed, flown until the first game over (or a cap), then the median run length in game
// seconds. The scene is the game's own subsystem files joined with a small menu like the
// game's, started through the Restart path so that no shop is needed.
//
//   build/bench/AutopilotBench [runs] [cap seconds]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameModules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "progress/GameManager.h"
#include "threats/EnemyController.h"
#include "threats/P_Spawner.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Rect(json extra = json::object()) {
    json r = {{"type", "RectTransform"}, {"size", {120, 120}}};
    r.update(extra);
    return r;
}
json Node(const std::string& name, json components, json children = json::array(),
          bool active = true) {
    return {{"name", name}, {"active", active}, {"components", components}, {"children", children}};
}
json Label(const std::string& name) {
    return Node(name, {Rect(), {{"type", "Text"}}});
}
json ButtonNode(const std::string& name, int x, int y) {
    json b = Node(name, {Rect({{"anchor", {0, 0}}, {"pivot", {0, 0}}}), {{"type", "Button"}}});
    b["position"] = {x, y};
    return b;
}

// The game's threats, flight and progress files with a menu, run and game-over panel.
std::string BuildScene(const fs::path& dir) {
    const fs::path assets = CONTRAIL_SOURCE_ASSETS;
    json flight = json::parse(std::ifstream(assets / "scenes/flight.json"));
    for (json& o : flight["objects"])
        if (o["name"] == "Pools") {
            json& pool = o["components"][0];
            pool["missiles"] = {"smallMissile", "mediumMissile", "fastMissile", "straightMissile"};
            pool["point"] = "point";
            pool["speedPickUp"] = "speedPickUp";
            pool["shieldPickUp"] = "shieldPickUp";
            pool["pointSign"] = "pointSign";
            pool["missileSign"] = "carSign";
            pool["pickUpSign"] = "pickUpSign";
            pool["explosion"] = "explosion";
        }
    for (json& t : flight["templates"])
        if (t.contains("children"))
            for (json& child : t["children"])
                if (child["name"] == "Shield" &&
                    child["components"].dump().find("CarShield") == std::string::npos)
                    child["components"].push_back({{"type", "CarShield"}});

    json menu = Node("Menu", {Rect({{"stretch", true}, {"size", {0, 0}}})});
    int x = 0;
    for (const char* b : {"Play", "Leaderboard", "MoreStars", "Facebook", "Twitter", "Rate"})
        menu["children"].push_back(ButtonNode(b, 100 + 150 * (x++ % 6), 100));
    json sound = ButtonNode("Sound", 100, 300);
    sound["components"].push_back({{"type", "Image"}});
    menu["children"].push_back(sound);
    menu["children"].push_back(Label("Wallet"));
    json over =
        Node("GameOver", {Rect({{"stretch", true}, {"size", {0, 0}}})}, json::array(), false);
    for (const char* l : {"Score", "Best", "StarPoints", "TimePoints"})
        over["children"].push_back(Label(l));
    over["children"].push_back(ButtonNode("Home", 100, 100));
    over["children"].push_back(ButtonNode("Restart", 300, 100));
    over["children"].push_back(ButtonNode("Share", 500, 100));
    json run = Node("Run", {Rect({{"stretch", true}, {"size", {0, 0}}})},
                    {Label("Score"), Label("Stars")}, false);
    json joystick = Node("Joystick", {Rect({{"size", {300, 300}}}), {{"type", "Joystick"}}},
                         json::array(), false);
    joystick["position"] = {0, -600};
    json shop = Node("Shop", {Rect()}, json::array(), false);
    json canvas = Node("Canvas", {{{"type", "Canvas"}}, Rect({{"size", {1080, 1920}}})},
                       {menu, shop, run, joystick, over});

    json gui = Node("Gui", {{{"type", "P_GuiManager"},
                             {"starCountText", "Canvas/Run/Stars"},
                             {"timeText", "Canvas/Run/Score"},
                             {"gameOverScore", "Canvas/GameOver/Score"},
                             {"gameOverBestScore", "Canvas/GameOver/Best"},
                             {"gameOverStarPoints", "Canvas/GameOver/StarPoints"},
                             {"gameOverTimePoints", "Canvas/GameOver/TimePoints"},
                             {"totalStarCount", "Canvas/Menu/Wallet"},
                             {"playBtn", "Canvas/Menu/Play"},
                             {"leaderboardBtn", "Canvas/Menu/Leaderboard"},
                             {"soundBtn", "Canvas/Menu/Sound"},
                             {"moreStarBtn", "Canvas/Menu/MoreStars"},
                             {"fbBtn", "Canvas/Menu/Facebook"},
                             {"homeBtn", "Canvas/GameOver/Home"},
                             {"shareBtn", "Canvas/GameOver/Share"},
                             {"twitterBtn", "Canvas/Menu/Twitter"},
                             {"rateUsBtn", "Canvas/Menu/Rate"},
                             {"restartBtn", "Canvas/GameOver/Restart"},
                             {"menuPanel", "Canvas/Menu"},
                             {"gameMenu", "Canvas/Run"},
                             {"gameOverMenu", "Canvas/GameOver"},
                             {"joystick", "Canvas/Joystick"},
                             {"shopMenu", "Canvas/Shop"}}});
    json ui = Node(
        "UI", {{{"type", "AudioSource"}},
               {{"type", "UIObjects"}, {"mainMenuUI", {{"soundImage", "Canvas/Menu/Sound"}}}}});

    // Includes are read relative to the including file.
    json scene = {{"include",
                   {fs::relative(assets / "scenes/progress.json", dir).string(),
                    fs::relative(assets / "scenes/threats.json", dir).string()}},
                  {"templates", flight["templates"]},
                  {"objects", flight["objects"]}};
    for (json o : {canvas, gui, ui}) scene["objects"].push_back(o);
    fs::path file = dir / "autopilot_bench.json";
    std::ofstream(file) << scene.dump(1);
    return file.string();
}

// One program start: flies until the first game over or `cap` seconds; returns the run's
// game seconds and its score.
std::pair<double, int> FlyOnce(const std::string& scene, const fs::path& data, uint32_t seed,
                               double cap) {
    EngineOptions options;
    options.assetsDir = CONTRAIL_SOURCE_ASSETS;
    options.dataDir = data.string();
    options.seed = seed;
    auto backend = Backend::Create(true);
    std::string error;
    if (!backend->Open(error)) throw std::runtime_error(error);
    Engine engine(options);
    backend->Attach(engine);
    PhysicsWorld physics;
    AudioSystem audio(AudioSystem::Backend::Recording);
    Autopilot pilot(backend->input());
    engine.AddSystem(&physics);
    engine.AddSystem(&audio);
    engine.AddSystem(&pilot);
    engine.LoadScene(scene);
    // Start as after the Restart button: the scene's start goes straight into a run.
    GameManager::instance->restart = true;
    engine.Frame(1.0f / 60);
    const double start = Time::time();
    while (pilot.RunsPlayed() == 0 && Time::time() - start < cap) engine.Frame(1.0f / 60);
    double length = Time::time() - start;
    if (std::getenv("BENCH_LOG"))
        for (const std::string& line : Log::Lines()) std::fprintf(stderr, "%s\n", line.c_str());
    int score = pilot.RunsPlayed() ? pilot.Scores().front() : GameManager::instance->currentScore;
    backend->Detach(engine);
    return {length, score};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
    const double cap = argc > 2 ? std::atof(argv[2]) : 240;
    RegisterGameModules();
    Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / "contrail-autopilot-bench";
    fs::create_directories(dir);
    const std::string scene = BuildScene(dir);
    std::vector<double> lengths;
    for (int i = 0; i < runs; ++i) {
        fs::path data = dir / ("data" + std::to_string(i));
        fs::remove_all(data);
        fs::create_directories(data);
        auto [length, score] = FlyOnce(scene, data, 1000 + i, cap);
        lengths.push_back(length);
        std::printf(
            "run %3d: %6.1f s, score %d (missiles so far: %ld launched, %ld burnt out, "
            "%ld collided, %ld shielded)\n",
            i + 1, length, score, MissilesLaunched(), MissilesExploded(MissileEnd::fuel),
            MissilesExploded(MissileEnd::missile), MissilesExploded(MissileEnd::shield));
        std::fflush(stdout);
    }
    std::sort(lengths.begin(), lengths.end());
    double median = runs % 2 ? lengths[runs / 2] : (lengths[runs / 2 - 1] + lengths[runs / 2]) / 2;
    std::printf("median run: %.1f s over %d runs (cap %.0f s)\n", median, runs, cap);
    fs::remove_all(dir);
    return 0;
}
