#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"

/// A part of the machine the frame loop drives: input, physics, rendering, audio. Each
/// phase is called at its place in the frame (see Engine::Frame).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Read input and deliver UI events (clicks, drags) for this frame.
    virtual void Input() {}
    /// Step the simulation by `dt` and deliver its contacts; runs after the physics-step
    /// hooks of each fixed step.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Draw the frame.
    virtual void Render() {}
    /// Show the drawn frame.
    virtual void Present() {}
    /// The scene was discarded for a reload (before the new one loads).
    virtual void SceneUnloaded() {}
    /// The game was paused or resumed (sounds stop and go on).
    virtual void PausedChanged(bool /*paused*/) {}
};

struct EngineOptions {
    std::string assetsDir = "assets";
    std::string dataDir = ".";
    uint32_t seed = 1;
    /// Whether the program may end itself (a desktop program may; a web page may not).
    bool canQuit = true;
};

/// The frame loop. Order within one frame:
///   1. input and UI events           5. frame hooks
///   2. start hooks still due          6. timed calls that came due
///   3. physics steps, each: the       7. routines waiting on time
///      physics-step hooks, then the   8. destruction of destroyed objects
///      simulation and its contacts    9. rendering
///   4. (as many 0.02 s steps as the  10. routines waiting for the end of the frame
///      accumulated time allows)      11. present; then a reload asked for in the frame
/// A paused frame runs only 1, 2 (for components enabled while paused), 8, 9 and 11: game
/// time stands still, so no physics-step or frame hook, timed call or routine runs and
/// nothing comes due. A pause or resume asked for during the input phase takes effect in
/// that same frame.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. Exactly one exists at a time.
    static Engine& Current();
    /// The running engine, or nullptr when none exists.
    static Engine* Running();

    Scene& scene() { return *scene_; }
    Resources& resources() { return *resources_; }
    const EngineOptions& options() const { return options_; }
    /// This run's tallies; born and gone with the engine.
    RunReport& report() { return report_; }

    /// Adds a system (not owned); systems run in the order they were added.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    /// Loads a scene file (path relative to the assets folder or absolute) as the current
    /// scene: creation and enable hooks of every object, then the scene-loaded notification.
    /// Raises DataError on bad data.
    void LoadScene(const std::string& file);
    /// The same from scene text; `name` stands for the file in messages.
    void LoadSceneText(const std::string& text, const std::string& name = "<scene>");
    /// Asks for the current scene to be loaded again after this frame's present.
    void RequestReload() { reloadRequested_ = true; }
    /// Scene loads so far.
    int SceneLoads() const { return sceneLoads_; }

    /// Runs one frame of `dt` seconds of the program's time (game time too unless paused).
    void Frame(float dt);

    /// Pauses or resumes the game; systems hear of it through PausedChanged. A scene
    /// reload ends a pause.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    /// Asks the program to end after this frame (ignored where it may not end itself).
    void RequestQuit() {
        if (options_.canQuit) quitRequested_ = true;
    }
    bool QuitRequested() const { return quitRequested_; }

    /// Calls `handler` with the new state whenever the window loses or regains focus,
    /// while `owner` lives.
    void SubscribeFocusChanged(Component& owner, std::function<void(bool)> handler);
    /// The input system reports a focus change here, in its input phase.
    void NotifyFocusChanged(bool focused);

    /// Calls `handler` after every scene load while `owner` lives.
    void SubscribeSceneLoaded(Component& owner, std::function<void()> handler);

    // ---- For components and systems ----
    void Invoke(Component& owner, const std::string& method, float delay, float interval,
                bool repeating);
    void StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    /// Delivers a contact to every component of `object` (the physics layer calls this).
    void SendTrigger(GameObject& object, Collider2D& other);
    /// Runs a hook, logging (not propagating) an error unless it is bad data.
    template <class F>
    void Guard(Component& component, const char* hook, F&& f);

private:
    struct TimedCall;
    struct RunningRoutine;
    // The scene's components that may have one hook, in scene order; rebuilt only when the
    // scene's components or the classes' hook flags changed.
    struct HookList {
        std::vector<Component*> components;
        uint64_t sceneVersion = ~0ull;
        uint64_t flagsVersion = ~0ull;
    };
    const std::vector<Component*>& Refresh(HookList& list, bool ComponentClass::*noHook);
    void RunStarts();
    void RunTimedCalls();
    void ResumeRoutines(Routine::Wait kind);
    void Resume(RunningRoutine& r);
    void Reload();
    void NotifySceneLoaded();
    template <void (Component::*hook)()>
    void RunPass(HookList& list, bool ComponentClass::*noHook, const char* name);
    /// Starts or ends a frame's passes: components that sat them out join from now on.
    void SetInPasses(bool inPasses);
    /// Logs a hook's failure; the frame goes on.
    static void LogHookError(Component& component, const char* hook, const std::exception& e);

    EngineOptions options_;
    RunReport report_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;
    std::vector<EngineSystem*> systems_;
    std::string sceneFile_;
    std::string sceneText_;
    bool sceneFromFile_ = false;
    bool reloadRequested_ = false;
    int sceneLoads_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    double physicsTime_ = 0;
    std::vector<Component*> pass_;
    HookList physicsStepList_;
    HookList frameList_;
    std::vector<std::unique_ptr<TimedCall>> timedCalls_;
    uint64_t timedCallOrder_ = 0;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    // Nonzero while routines are being resumed: finished entries are swept afterwards.
    int routinePasses_ = 0;
    // Whether a frame's start, physics-step or frame pass is running.
    bool inPasses_ = false;
    std::vector<std::pair<Ref<Component>, std::function<void()>>> sceneLoaded_;
    std::vector<std::pair<Ref<Component>, std::function<void(bool)>>> focusChanged_;

    friend class Scene;
};

template <class F>
void Engine::Guard(Component& component, const char* hook, F&& f) {
    try {
        f();
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        LogHookError(component, hook, e);
    }
}
