#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

/// A test component that writes "Label.Hook" to one shared log at every hook it gets
/// ("Create", "Enable", "Disable", "Start", "Physics", "Frame", "Loaded" for the scene-loaded
/// notification, "Freed" when its memory goes), so tests can read back the order of hooks.
/// Its fields cover every kind a scene file can hold.
class Recorder : public Component {
public:
    Recorder() = default;
    Recorder(const Recorder&) = default;
    ~Recorder() override;

    std::string label;  ///< log name; empty: the object's name
    float speed = 0;
    int count = 0;
    bool subscribe = false;  ///< subscribe to the scene-loaded notification when enabled
    Vec3 offset;
    Rgba32 colour;
    GameObject* target = nullptr;
    Recorder* peer = nullptr;
    GameObject* prefab = nullptr;  ///< a template
    std::vector<GameObject*> targets;

    /// Called after every logged hook (and invoked method): a test's own action.
    static inline std::function<void(Recorder&, const std::string& hook)> onHook;
    static std::vector<std::string>& Log();
    /// The log since the last call, then empty.
    static std::vector<std::string> Take();
    /// Clears the log and the action.
    static void Reset();

    std::string Label() const;
    void Record(const std::string& hook);
    /// A method for timed calls: logs "Label.Tick@<game time>".
    void Tick();

    static void DescribeFields(FieldList<Recorder>& f);

private:
    void OnCreate() override { Record("Create"); }
    void OnEnable() override;
    void OnDisable() override { Record("Disable"); }
    void OnStart() override { Record("Start"); }
    void OnFrame() override { Record("Frame"); }
    void OnPhysicsStep() override { Record("Physics"); }
};

/// An engine system that logs its phases ("Input", "Step", "Render", "Present") into the
/// Recorder log, to place hooks within the frame.
class PhaseRecorder : public EngineSystem {
public:
    void Input() override { Recorder::Log().push_back("Input"); }
    void PhysicsStep(float) override { Recorder::Log().push_back("Step"); }
    void Render() override { Recorder::Log().push_back("Render"); }
    void Present() override { Recorder::Log().push_back("Present"); }
};

/// Registers Recorder under the name "Recorder" (safe to call again).
void RegisterRecorder();
