#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/RecordingAdSdk.h"
#include "platform/services/RecordingJavaBridge.h"
#include "platform/services/RecordingLeaderboard.h"

/// Runs the real engine headless for tests: loads a scene from a file or a string, steps
/// frames with exact frame times, and reads state back. Each driver has its own fresh data
/// folder, removed when the driver goes away.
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
    Scene& scene() { return engine_->scene(); }
    const std::string& dataDir() const { return dataDir_; }

    /// The platform services installed while this driver lives: each records what the game
    /// asked of it. The leaderboard's user starts signed in; interstitials load at once.
    RecordingAdSdk& ads() { return *ads_; }
    RecordingLeaderboard& leaderboard() { return *leaderboard_; }
    RecordingJavaBridge& bridge() { return *bridge_; }

    /// Loads a scene file (relative to the assets folder, or absolute).
    void LoadScene(const std::string& file);
    /// Loads a scene from JSON text.
    void LoadSceneText(const std::string& json);

    /// Runs `frames` frames of `dt` seconds each.
    void Step(float dt = 1.0f / 60, int frames = 1);
    /// Runs frames of `dt` until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60);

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
    std::unique_ptr<RecordingAdSdk> ads_;
    std::unique_ptr<RecordingLeaderboard> leaderboard_;
    std::unique_ptr<RecordingJavaBridge> bridge_;
    std::unique_ptr<Engine> engine_;
};
