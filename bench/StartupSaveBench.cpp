// Start-up and save costs: loading the game's scene from nothing (configuration record,
// progress, pools prewarmed, menus built) and one GameManager::Save (encode + atomic write).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/Program.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progress/GameManager.h"

namespace fs = std::filesystem;

namespace {

std::string TempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "contrail-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// A program that logs an error while it starts is not the game's: the figure would mislead.
void FailOnLoggedErrors(benchmark::State& state) {
    for (const std::string& line : Log::Lines())
        if (line.rfind("error: ", 0) == 0) {
            state.SkipWithError(line.c_str());
            return;
        }
}

// The program as the game's headless run builds it, on recording services.
ProgramOptions Options(const std::string& dataDir) {
    ProgramOptions o;
    o.engine.assetsDir = CONTRAIL_SOURCE_ASSETS;
    o.engine.dataDir = dataDir;
    o.engine.seed = 7;
    return o;
}

// A whole start: a fresh program loads the game's scene and runs its first frame.
void BM_StartUp(benchmark::State& state) {
    Log::SetEcho(false);
    Log::Clear();
    std::string dir = TempDataDir();
    for (auto _ : state) {
        Program program(Options(dir));
        program.LoadScene("scenes/game.json");
        program.Frame(1.0f / 60);
        benchmark::DoNotOptimize(program.engine().scene().Roots().size());
    }
    FailOnLoggedErrors(state);
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// One save of the progress, as after every star collected, timed one by one for the tail.
void BM_Save(benchmark::State& state) {
    Log::SetEcho(false);
    std::string dir = TempDataDir();
    {
        Program program(Options(dir));
        program.LoadScene("scenes/game.json");
        GameManager* gm = GameManager::instance.get();
        if (!gm) {
            state.SkipWithError("the game's scene has no GameManager");
            return;
        }
        std::vector<double> us;
        for (auto _ : state) {
            ++gm->stars;
            const auto t0 = std::chrono::steady_clock::now();
            gm->Save();
            const auto t1 = std::chrono::steady_clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            state.SetIterationTime((t1 - t0).count() * 1e-9);
        }
        std::sort(us.begin(), us.end());
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["mean_us"] = std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
