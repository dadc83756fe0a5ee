// Start-up and save costs: loading the game's scene from nothing (configuration record,
// progress, pools prewarmed, menus built) and one GameManager::Save (encode + atomic write).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <vector>

#include "app/GameModules.h"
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

EngineOptions Options(const std::string& dataDir) {
    EngineOptions o;
    o.assetsDir = CONTRAIL_SOURCE_ASSETS;
    o.dataDir = dataDir;
    o.seed = 7;
    return o;
}

// A whole start: a fresh engine loads the game's scene and runs its first frame.
void BM_StartUp(benchmark::State& state) {
    RegisterGameModules();
    Log::SetEcho(false);
    std::string dir = TempDataDir();
    for (auto _ : state) {
        Engine engine(Options(dir));
        engine.LoadScene("scenes/game.json");
        engine.Frame(1.0f / 60);
        benchmark::DoNotOptimize(engine.scene().Roots().size());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// One save of the progress, as after every star collected, timed one by one for the tail.
void BM_Save(benchmark::State& state) {
    RegisterGameModules();
    Log::SetEcho(false);
    std::string dir = TempDataDir();
    {
        Engine engine(Options(dir));
        engine.LoadScene("scenes/game.json");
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
