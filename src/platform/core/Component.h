#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class GameObject;
class Transform;
class Collider2D;
struct ComponentClass;

/// A behaviour attached to a game object. The engine calls its hooks; game code never calls
/// a hook itself. Hook order, as the engine keeps it:
///   1. OnCreate   once, when the object first becomes active in the scene (or at creation
///                 if it is active then); an object destroyed here gets no further hooks
///   2. OnEnable   right after OnCreate and at every later activation
///   3. OnStart    once, in the first frame after the first enable, before any other hook
///                 of that frame for this component; a component enabled during a frame's
///                 start, physics-step or frame pass starts and joins the passes next frame
///   4. OnPhysicsStep  once per fixed 0.02 s step while active
///   5. OnTrigger  after a physics step, when a collider starts touching this object's
///                 trigger (or a trigger touches this object's collider)
///   6. OnFrame    once per frame while active
///   7. OnDisable  at every deactivation, and before the object is destroyed
/// A component class must be default- and copy-constructible (a clone is a copy); a copy
/// must not share runtime handles with its original.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;  // defined below, where GameObject is known
    /// The first component of type T on this component's object, or nullptr.
    template <class T>
    T* GetComponent() const;

    /// Calls the method registered as `method` once, `delay` seconds of game time from now.
    /// Keeps firing while the object is inactive; ends with the object's destruction. An
    /// unregistered name is logged at once and nothing is scheduled. Calls made while timed
    /// calls run fire next frame at the earliest.
    void Invoke(const std::string& method, float delay);
    /// Calls `method` first after `delay` seconds, then every `interval` (> 0) seconds; a
    /// call that came due several times within one frame fires once for each.
    void InvokeRepeating(const std::string& method, float delay, float interval);
    /// Starts a resumable routine: it runs now up to its first wait. It stops for good when
    /// this component's object is deactivated or destroyed.
    void StartRoutine(Routine routine);

    /// The class name the component was registered under.
    const std::string& ClassName() const;
    /// Whether the engine has run this component's OnEnable without a later OnDisable.
    bool IsEnabled() const { return enabled_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend struct SceneFileAccess;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // These two defaults tell the engine the class has no such hook (see ComponentClass).
    virtual void OnFrame();
    virtual void OnPhysicsStep();
    virtual void OnTrigger(Collider2D&) {}

    // The flags first, beside the liveness flag of Object, so that a pass reads what it
    // checks from one place and the class's own fields follow closely.
    bool created_ = false;
    bool enabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Last enabled while the engine was paused: its start need not wait for the game.
    bool joinedWhilePaused_ = false;
    // Enabled during this frame's passes: it sits out the rest of them (the scene lists it
    // and clears the mark when they end). A flag, not a frame number, keeps the header at
    // 40 bytes, so that a small component's own fields share its first cache line.
    bool sitsOut_ = false;
    // Live, enabled, started and not sitting out: the passes call it. Kept as one flag,
    // updated wherever one of those changes, so that a pass checks one byte per component.
    bool takesTurns_ = false;
    void UpdateTakesTurns() { takesTurns_ = IsLive() && enabled_ && started_ && !sitsOut_; }
    GameObject* owner_ = nullptr;
    const ComponentClass* class_ = nullptr;
};

#include "platform/core/GameObject.h"

inline Transform& Component::transform() const {
    return owner_->transform();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->template GetComponent<T>();
}
