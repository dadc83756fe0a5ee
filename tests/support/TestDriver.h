#pragma once
#include <memory>
#include <string>

#include "app/Program.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Vec.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/RecordingAdSdk.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/services/RecordingLeaderboard.h"

class InputSystem;
class Renderer;

/// Runs the real program headless for tests (built by Program with recording services):
/// loads a scene from a file or a string, steps frames with exact frame times, and reads
/// state back. Each driver has its own fresh data folder, removed when the driver goes away,
/// its own engine, physics world and a recording audio system (nothing sounds; every play
/// is recorded), and its own run report.
class TestDriver {
public:
    struct Options {
        /// The assets folder; the game's own by default.
        std::string assetsDir = CONTRAIL_SOURCE_ASSETS;
        /// The persistent data folder; empty: a new temporary folder.
        std::string dataDir;
        uint32_t seed = 1;
        /// Recording services by default; Desktop runs the house ads (an interstitial drawn
        /// with its close control) and a leaderboard in the data folder, as the app does.
        ProgramOptions::Services services = ProgramOptions::Services::Recording;
        /// Whether the game may end itself (not in a browser page).
        bool canQuit = true;
    };

    TestDriver();
    explicit TestDriver(Options options);
    ~TestDriver();

    Engine& engine() { return program_->engine(); }
    /// The headless backend's input and renderer (frames are drawn only when captured).
    InputSystem& input();
    Renderer& renderer();
    Scene& scene() { return engine().scene(); }
    PhysicsWorld& physics() { return program_->physics(); }
    AudioSystem& audio() { return program_->audio(); }
    /// The program the driver runs (built by Program, as the app's is).
    Program& program() { return *program_; }
    const std::string& dataDir() const { return dataDir_; }

    /// The platform services installed while this driver lives: each records what the game
    /// asked of it. The leaderboard's user starts signed in; interstitials load at once.
    /// Recording services only.
    RecordingAdSdk& ads() { return *program_->recordingAds(); }
    RecordingLeaderboard& leaderboard() { return *program_->recordingLeaderboard(); }
    RecordingJavaBridge& bridge() { return *program_->recordingBridge(); }

    /// Loads a scene file (relative to the assets folder, or absolute).
    void LoadScene(const std::string& file);
    /// Loads a scene from JSON text; `name` stands for the file in error messages.
    void LoadSceneText(const std::string& json, const std::string& name = "<scene>");

    /// Runs `frames` frames of `dt` seconds each.
    void Step(float dt = 1.0f / 60, int frames = 1);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60);

    // Scripted input, through the same path as a player's; each happens at the next Step.
    /// Presses and releases the button on the object named (or at the path) `name`.
    void Click(const std::string& name);
    /// Holds the pointer and deflects the joystick to (h, v).
    void Stick(float h, float v);
    /// Lets go of the pointer held by Stick.
    void Release();
    /// Drags the scroll view on object `name` by `dx` canvas units, then releases.
    void Drag(const std::string& name, float dx);
    /// Presses (down) or releases a key by name ("Left", "W").
    void Key(const std::string& name, bool down);

    /// The object at `path` from a root; fails the test when there is none.
    GameObject* Find(const std::string& path);
    /// The first component of type T on the object at `path`.
    template <class T>
    T* Get(const std::string& path) {
        T* c = Find(path)->GetComponent<T>();
        if (!c) Fail("no component of the requested kind on '" + path + "'");
        return c;
    }

private:
    [[noreturn]] static void Fail(const std::string& what);

    std::string dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<Program> program_;
};
