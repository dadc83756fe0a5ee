#pragma once
#include <memory>
#include <string>

#include "platform/core/Engine.h"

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

    /// Loads a scene file (relative to the assets folder, or absolute).
    void LoadScene(const std::string& file);
    /// Loads a scene from JSON text; `name` stands for the file in error messages.
    void LoadSceneText(const std::string& json, const std::string& name = "<scene>");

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
    std::unique_ptr<Engine> engine_;
};
