// How well the autopilot plays: 100 headless games of the game's own scene, each a fresh
// program start with its own seed, where the pilot presses Play on the main menu and flies
// until the first game over (or a cap); then the median run length in game seconds.
//
//   build/bench/AutopilotBench [runs] [cap seconds]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameModules.h"
#include "flow/P_GuiManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "progress/GameManager.h"
#include "threats/EnemyController.h"
#include "threats/P_Spawner.h"

namespace fs = std::filesystem;

namespace {

// One program start: flies until the first game over or `cap` seconds; returns the run's
// game seconds and its score.
std::pair<double, int> FlyOnce(const fs::path& data, uint32_t seed, double cap) {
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
    AudioSystem audio(backend->audioDevice());
    Autopilot pilot(backend->input());
    engine.AddSystem(&physics);
    engine.AddSystem(&audio);
    engine.AddSystem(&pilot);
    engine.LoadScene("scenes/game.json");
    // The run starts when the pilot has pressed Play.
    while (!P_GuiManager::instance || !P_GuiManager::instance->GameStarted())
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
    std::vector<double> lengths;
    for (int i = 0; i < runs; ++i) {
        fs::path data = dir / ("data" + std::to_string(i));
        fs::remove_all(data);
        fs::create_directories(data);
        auto [length, score] = FlyOnce(data, 1000 + i, cap);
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
