#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Vec.h"
#include "platform/physics/PhysicsWorld.h"

class Backend;
class InputSystem;
class Renderer;
#include "platform/services/RecordingAdSdk.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/services/RecordingLeaderboard.h"

/// Runs the real engine headless for tests: loads a scene from a file or a string, steps
/// frames with exact frame times, and reads state back. Each driver has its own fresh data
/// folder, removed when the driver goes away, its own physics world and a recording audio
/// system (nothing sounds; every play is recorded).
class TestDriver {
public:
    struct Options {
        /// The assets folder; the game's own by default.
        std::string assetsDir = CONTRAIL_SOURCE_ASSETS;
        /// The persistent data folder; empty: a new temporary folder.
        std::string dataDir;
        uint32_t seed = 1;
    };

    TestDriver();
    explicit TestDriver(Options options);
    ~TestDriver();

    Engine& engine() { return *engine_; }
    /// The headless backend's input and renderer (frames are drawn only when captured).
    InputSystem& input();
    Renderer& renderer();
    Scene& scene() { return engine_->scene(); }
    PhysicsWorld& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    const std::string& dataDir() const { return dataDir_; }

    /// The platform services installed while this driver lives: each records what the game
    /// asked of it. The leaderboard's user starts signed in; interstitials load at once.
    RecordingAdSdk& ads() { return *ads_; }
    RecordingLeaderboard& leaderboard() { return *leaderboard_; }
    RecordingJavaBridge& bridge() { return *bridge_; }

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
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<RecordingAdSdk> ads_;
    std::unique_ptr<RecordingLeaderboard> leaderboard_;
    std::unique_ptr<RecordingJavaBridge> bridge_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
};
