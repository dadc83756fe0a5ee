#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/backend/WindowSettings.h"
#include "platform/core/Engine.h"
#include "platform/services/Clock.h"

class AudioSystem;
class Autopilot;
class Backend;
class DesktopServices;
class InputSystem;
class PhysicsWorld;
class RecordingAdSdk;
class RecordingJavaBridge;
class RecordingLeaderboard;
class Renderer;

/// What a program swaps: the app, the tests, the benchmarks and the tools differ only here.
struct ProgramOptions {
    /// The assets folder, the data folder and the seed.
    EngineOptions engine;
    /// No window (frames drawn off-screen when captured, sounds recorded), or a window.
    bool headless = true;
    /// The window's size and remembered settings (window only).
    WindowOptions window;
    /// The platform services: the desktop's (house ads, a local leaderboard in the data
    /// folder, the desktop Java bridge), or recording ones for tests and measurements.
    enum class Services { Desktop, Recording };
    Services services = Services::Recording;
    /// The desktop leaderboard's user is signed out (Desktop only).
    bool signedOut = false;
    /// A pilot flies the game (its name, see Pilot::Names); empty: nobody does.
    std::string pilot;
    /// An input script to play (see InputScript); empty: none.
    std::string inputScript;
    /// The scene to load as the program is put together, while the window opens (relative to
    /// the assets folder, or absolute); empty: none, the caller loads one.
    std::string scene;
    /// Where the local time comes from; empty: the system clock.
    std::function<LocalTime()> clock;
};

/// The one place that puts the program together. It builds, in this order, and takes down
/// in the reverse one:
///   1. the component classes and report writers of the engine and the game (once);
///   2. the backend, opened (window or headless: input, renderer, audio device, host), with
///      no other thread running yet;
///   3. the platform services, installed (ads, leaderboard, Java bridge; the desktop ones are
///      made as the first scene's load begins, below);
///   4. the engine, with the backend's input and renderer attached;
///   5. the physics world and the audio system (after the engine, so that they go first and
///      give back what its bodies and clips hold);
///   6. the autopilot and the input script, when asked for;
///   7. the window, and the scene when one is given: it loads while the window opens (on a
///      worker thread), after the desktop services are made, the clock is set and the desktop
///      services' and the autopilot's frame work is added; its first frame's pictures are
///      made meanwhile.
/// Every phase of a frame then runs in the engine's documented order (see Engine).
class Program {
public:
    /// Raises std::runtime_error when the backend cannot open (no display for a window) and
    /// DataError for a bad input script or scene.
    explicit Program(ProgramOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Engine& engine() { return *engine_; }
    Backend& backend() { return *backend_; }
    InputSystem& input();
    Renderer& renderer();
    PhysicsWorld& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    /// The autopilot, or nullptr when no pilot flies.
    Autopilot* pilot() { return pilot_.get(); }
    const ProgramOptions& options() const { return options_; }

    /// The recording services (Recording only; nullptr otherwise).
    RecordingAdSdk* recordingAds() { return ads_.get(); }
    RecordingLeaderboard* recordingLeaderboard() { return leaderboard_.get(); }
    RecordingJavaBridge* recordingBridge() { return bridge_.get(); }

    /// Loads a scene file (relative to the assets folder, or absolute).
    void LoadScene(const std::string& file);
    /// Runs one frame of `dt` seconds.
    void Frame(float dt);
    /// The game time of the input script's last command (0 without a script).
    double ScriptEnd() const { return scriptEnd_; }
    /// At the end of a run, while the engine still runs: in a window, a run that has ended
    /// is reported to the leaderboard (no scene load comes to report it); then the services
    /// finish what they queued (one bounded wait for the desktop leaderboard). Also done on
    /// destruction.
    void FinishServices();
    /// The run report: every subsystem's entries, and the autopilot's when a pilot flies.
    nlohmann::json Report();

private:
    ProgramOptions options_;
    std::unique_ptr<DesktopServices> desktop_;
    std::unique_ptr<RecordingAdSdk> ads_;
    std::unique_ptr<RecordingLeaderboard> leaderboard_;
    std::unique_ptr<RecordingJavaBridge> bridge_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Autopilot> pilot_;
    double scriptEnd_ = 0;
    bool endedRunReported_ = false;
};
