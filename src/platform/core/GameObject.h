#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class Component;
class Scene;

/// A thing in the scene: a name, one tag, an active flag, a transform, components and
/// child objects. A game object owns its components and children; the scene owns roots.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, and part of the running scene.
    bool ActiveInHierarchy() const;
    /// Activates or deactivates the object; enable and disable hooks run at once.
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    /// Moves the object under a new parent (nullptr: a root), keeping its world placement
    /// when `keepWorld` is true.
    void SetParent(GameObject* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index` (0 first); raises std::out_of_range past the end.
    GameObject* Child(int index) const;
    /// A descendant by path of names joined with '/', or nullptr.
    GameObject* Find(const std::string& path) const;
    /// Names from the root down, joined with '/'.
    std::string Path() const;

    /// The first component of type T, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Adds a component; its hooks run at once when the object is active in the scene.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The scene the object is part of, or nullptr for a template or a detached object.
    Scene* scene() const { return scene_; }
    /// Destroyed objects stay in memory until the end of the frame.
    bool IsDestroyed() const { return !IsLive(); }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend struct SceneFileAccess;

    /// Puts the object on the scene's list of moved objects (once until it is taken).
    void NoteMoved();
    /// Where the transform lies in the object (the transform finds its object by it).
    static constexpr std::size_t TransformOffset();

    bool activeSelf_ = true;
    bool persistent_ = false;
    bool movedListed_ = false;  // on the scene's list of moved objects
    Scene* scene_ = nullptr;
    // The parent and the transform share one cache line of their own: a sky of missiles has
    // every object's place, nose and parent read and written at each step.
    alignas(64) GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

#include "platform/core/Component.h"
#include "platform/core/ComponentClass.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // g++ and clang lay out this class plainly
constexpr std::size_t GameObject::TransformOffset() {
    return offsetof(GameObject, transform_);
}
#pragma GCC diagnostic pop

inline GameObject& Transform::gameObject() const {
    // A transform is only ever the one inside its object.
    auto* at = reinterpret_cast<char*>(const_cast<Transform*>(this));
    return *reinterpret_cast<GameObject*>(at - GameObject::TransformOffset());
}

// The transform's hot paths, short for the root objects most moving things are: a missile
// asks for its place and nose every step, and takes its pose from its body once a step.
inline const Transform* Transform::ParentTransform() const {
    const GameObject* parent = gameObject().Parent();
    return parent ? &parent->transform() : nullptr;
}

inline void Transform::TurnTo(float degrees) {
    localRotation_ = degrees;
    turnKnown_ = false;
}

inline Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    if (!parent && PoseInBodyDue()) return {PoseInBody(0), PoseInBody(1), localPosition_.z};
    Fresh();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

inline Vec3 Transform::LossyScale() const {
    return ParentTransform() ? ScaleUnderParent() : localScale_;
}

inline Vec2 Transform::Right() const {
    const bool root = !ParentTransform();
    if (root && PoseInBodyDue()) return {PoseInBody(3), PoseInBody(2)};
    Fresh();
    if (!root || !turnKnown_) return TurnedRight();
    return {localCos_, localSin_};
}

inline void Transform::SetPoseFromPhysics(const SimulatedPose& pose) {
    // Taken first: placing under a parent asks for this transform's own place.
    takenAt_ = s_bodiesMoved;
    if (ParentTransform()) return SetPoseUnderParent(pose.position, pose.degrees);
    localPosition_.x = pose.position.x;
    localPosition_.y = pose.position.y;
    localRotation_ = pose.degrees;
    localCos_ = pose.turn.x;
    localSin_ = pose.turn.y;
    turnKnown_ = true;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T>
T* GameObject::AddComponent() {
    auto component = ClassOf<T>().create();
    component->class_ = &ClassOf<T>();
    return static_cast<T*>(AddComponent(std::move(component)));
}
