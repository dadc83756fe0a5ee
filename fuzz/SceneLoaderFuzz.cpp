// The scene loader against arbitrary text, read as a scene file beside the game's own scenes
// (so its includes may name them) with the game's assets and components, then a few frames
// of the scene it built. Bad data must stop with a DataError; nothing else may escape, crash
// or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/GameModules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneError.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/RecordingAdSdk.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/services/RecordingLeaderboard.h"

namespace {
// The program's machine side and services, the same for every input.
struct Machine {
    Machine() {
        RegisterGameModules();
        Log::SetEcho(false);
        AdSdk::Install(&ads);
        LeaderboardService::Install(&leaderboard);
        JavaBridge::Install(&bridge);
        std::string error;
        if (!backend->Open(error)) __builtin_trap();
    }
    RecordingAdSdk ads;
    RecordingLeaderboard leaderboard;
    RecordingJavaBridge bridge;
    std::unique_ptr<Backend> backend = Backend::Create(true);
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Machine machine;
    Log::Clear();
    // Each input starts as a first run: no save, no leaderboard of an earlier input.
    const std::filesystem::path dataDir = fuzz::Scratch() / "data";
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    EngineOptions options;
    options.assetsDir = fuzz::Assets().string();
    options.dataDir = dataDir.string();
    options.seed = 7;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine engine(options);
    machine.backend->Attach(engine);
    {
        PhysicsWorld physics;
        AudioSystem audio(machine.backend->audioDevice());
        engine.AddSystem(&physics);
        engine.AddSystem(&audio);
        try {
            engine.LoadSceneText(text, (fuzz::Assets() / "scenes" / "fuzz-input.json").string());
            for (float dt : {0.02f, 1.0f / 60, 0.5f, 0.1f, 1.0f / 60}) engine.Frame(dt);
        } catch (const DataError&) {
        }
        engine.RemoveSystem(&audio);
        engine.RemoveSystem(&physics);
    }
    machine.backend->Detach(engine);
    return 0;
}
