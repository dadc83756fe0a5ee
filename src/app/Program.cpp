#include "app/Program.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/Autopilot.h"
#include "app/DesktopServices.h"
#include "app/GameModules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/Backend.h"
#include "platform/core/Report.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/RecordingAdSdk.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/services/RecordingLeaderboard.h"
#include "platform/services/ScreenGrab.h"
#include "services/GooglePlayManager.h"

Program::Program(ProgramOptions options) : options_(std::move(options)) {
    RegisterGameModules();
    if (options_.services == ProgramOptions::Services::Recording) {
        ads_ = std::make_unique<RecordingAdSdk>();
        leaderboard_ = std::make_unique<RecordingLeaderboard>();
        bridge_ = std::make_unique<RecordingJavaBridge>();
        AdSdk::Install(ads_.get());
        LeaderboardService::Install(leaderboard_.get());
        JavaBridge::Install(bridge_.get());
    }

    // The backend is chosen here, once; nothing else knows which one runs. It opens with no
    // other thread running: once a second thread exists, every character the C library
    // reads from a file takes a lock, and connecting to an X display reads its input
    // method's tables a character at a time (about 3.5 ms more with a thread beside it).
    backend_ = Backend::Create(options_.headless, options_.window);
    std::string error;
    const bool opened = backend_->Open(error);
    ScreenGrab::Install(nullptr);
    if (!opened) throw std::runtime_error(error);

    if (!backend_->CanQuit()) options_.engine.canQuit = false;
    engine_ = std::make_unique<Engine>(options_.engine);
    backend_->Attach(*engine_);
    physics_ = std::make_unique<PhysicsWorld>();
    audio_ = std::make_unique<AudioSystem>(backend_->audioDevice());
    engine_->AddSystem(physics_.get());
    engine_->AddSystem(audio_.get());

    if (!options_.pilot.empty()) {
        // The pilot's own draws come from the seed too, apart from the game's.
        auto pilot = Pilot::Make(options_.pilot, options_.engine.seed ^ 0x9E3779B9u);
        if (!pilot) throw std::runtime_error("no pilot named '" + options_.pilot + "'");
        // It plays through the same input a player uses.
        pilot_ = std::make_unique<Autopilot>(backend_->input(), std::move(pilot));
    }
    if (!options_.inputScript.empty())
        scriptEnd_ = backend_->input().LoadScript(options_.inputScript);
    // The scene loads while the window opens, and the window's first frame's pictures are
    // made meanwhile. The desktop services (the leaderboard's store, a few ms to open) are
    // made first, on the same thread: the scene's objects find them installed, and no third
    // thread runs beside the window's opening. The clock is set once they are made, as
    // before; their frame work comes before the pilot's.
    const auto load = [this] {
        if (options_.services == ProgramOptions::Services::Desktop)
            desktop_ =
                std::make_unique<DesktopServices>(options_.engine.dataDir, !options_.signedOut);
        Clock::SetSource(options_.clock);
        if (desktop_) engine_->AddSystem(desktop_.get());
        if (pilot_) engine_->AddSystem(pilot_.get());
        if (!options_.scene.empty()) engine_->LoadScene(options_.scene);
    };
    // The clips the scene plays are read here once the window is open: reading one reads the
    // media layer's settings, which opening the window adds to, from another thread.
    audio_->HoldReads();
    if (!backend_->Show(error, load)) throw std::runtime_error(error);
    audio_->ReadHeldClips();
}

Program::~Program() {
    FinishServices();
    // The systems go first: the engine then frees the scene without running hooks.
    if (desktop_) engine_->RemoveSystem(desktop_.get());
    if (pilot_) engine_->RemoveSystem(pilot_.get());
    engine_->RemoveSystem(audio_.get());
    engine_->RemoveSystem(physics_.get());
    backend_->Detach(*engine_);
    pilot_.reset();
    audio_.reset();
    physics_.reset();
    engine_.reset();
    backend_.reset();
    ScreenGrab::Install(nullptr);
    Clock::Reset();
    if (!desktop_) {
        AdSdk::Install(nullptr);
        LeaderboardService::Install(nullptr);
        JavaBridge::Install(nullptr);
    }
    desktop_.reset();
}

void Program::FinishServices() {
    // A player closes a window; a run without one is a tool's and ends where it was told.
    // Once: the destructor finishes again.
    if (!options_.headless && !endedRunReported_)
        if (GooglePlayManager* reporter = GooglePlayManager::singleton.get())
            reporter->ReportEndedRun();
    endedRunReported_ = true;
    if (desktop_) desktop_->FinishReports();
}

InputSystem& Program::input() {
    return backend_->input();
}

Renderer& Program::renderer() {
    return backend_->renderer();
}

void Program::LoadScene(const std::string& file) {
    engine_->LoadScene(file);
}

void Program::Frame(float dt) {
    engine_->Frame(dt);
}

nlohmann::json Program::Report() {
    nlohmann::json report = nlohmann::json::object();
    Report::Write(report);
    if (pilot_) report["autopilot"] = pilot_->Report();
    return report;
}
