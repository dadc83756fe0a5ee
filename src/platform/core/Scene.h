#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"

class Engine;

/// The running scene: it owns the root objects (each root owns its children) and the
/// templates read with the scene file, runs the creation, enable and disable hooks as
/// objects come and go, and keeps the order in which components take their turns.
class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene of the running engine.
    static Scene& Current();

    /// A new, empty, active object in the scene, under `parent` (nullptr: a root).
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    /// A deep copy of `original` (a template or a scene object) named after it plus
    /// "(Clone)", standing where the original stands. References inside the copied tree
    /// point into the copy. The copy's creation and enable hooks run inside this call when
    /// it is active.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// The same, placed at a world position and rotation (degrees).
    GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame; from now on
    /// references to them read as empty.
    void Destroy(GameObject* object);
    /// Keeps the object's root (and everything under it) across scene reloads.
    void KeepAcrossReloads(GameObject* object);

    /// The first active object with this tag, or nullptr.
    GameObject* FindWithTag(const std::string& tag) const;
    /// Every active object with this tag.
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    /// An object by path from a root ("Canvas/Menu/Play"), active or not, or nullptr.
    GameObject* Find(const std::string& path) const;
    /// A template read with the scene file, or nullptr.
    GameObject* Template(const std::string& name) const;
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    /// Every component in the scene, in the order they joined it.
    const std::vector<Component*>& Components() const { return components_; }
    /// Every component of type T (or derived from it) in the scene, in the order they joined
    /// it; destroyed ones stay until the end of the frame (check IsLive). The walk is kept
    /// until a component joins or leaves the scene: a frame may ask many times, and the
    /// casts of a walk down every component add up. The list is valid until then.
    template <class T>
    const std::vector<T*>& ComponentsOf() const;
    /// The first live, enabled component of type T in scene order, or nullptr.
    template <class T>
    T* FirstEnabled() const;
    /// Grows whenever a component joins or leaves Components().
    uint64_t ComponentsVersion() const { return componentsVersion_; }
    /// Grows whenever what is active in the scene, or the order of its objects, may have
    /// changed (an object or component joined or left, was switched on or off, or moved to
    /// another parent): what walks the tree for drawing can keep its walk until then.
    uint64_t TreeVersion() const { return treeVersion_ + componentsVersion_; }
    /// Tells this scene from every other one made in the program, even at the same address.
    uint64_t Serial() const { return serial_; }
    /// Tells the scene an object moved to another parent.
    void Reparented() { ++treeVersion_; }
    /// Takes the objects that game code moved, turned, scaled or gave another parent since
    /// the last call, each once, in the order they first moved (what is under them moved
    /// with them). The physics world takes them before each step: only their bodies can need
    /// a teleport, and a sky of missiles moves few of them.
    void TakeMoved(std::vector<GameObject*>& into);

    // ---- For the engine and the scene loader ----

    /// Adds a detached tree as a root; its hooks run when it is active.
    GameObject* AddRoot(std::unique_ptr<GameObject> root);
    /// Adds a detached tree under `parent`.
    GameObject* AddChild(GameObject& parent, std::unique_ptr<GameObject> child);
    /// Keeps a template (a detached tree, never active in the scene).
    void AddTemplate(std::unique_ptr<GameObject> root);
    bool IsTemplateRoot(const GameObject* object) const { return templateRoots_.count(object); }
    /// Frees objects destroyed during the frame.
    void PurgeDestroyed();
    /// Discards every object that is not kept across reloads, and every template.
    void UnloadForReload();
    /// Runs enable or disable hooks below `object` after its active state in the scene
    /// changed.
    void ActivationChanged(GameObject& object, bool nowActive);
    /// Joins `component` to the scene (its object is already part of it).
    void ComponentAdded(Component& component);

private:
    void Join(GameObject& object);
    void MarkTreeDestroyed(GameObject& object);
    void DisableTree(GameObject& object);
    void Enable(Component& component);
    void Disable(Component& component);
    void FreeTree(GameObject& object);
    static std::unique_ptr<GameObject> CopyTree(const GameObject& from, CloneMap& map);

    friend class GameObject;
    friend class Engine;
    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::unordered_set<const GameObject*> templateRoots_;
    std::vector<Component*> components_;
    uint64_t componentsVersion_ = 0;
    uint64_t treeVersion_ = 0;
    const uint64_t serial_ = NextSerial();
    static uint64_t NextSerial();
    std::vector<GameObject*> destroyed_;
    std::vector<GameObject*> moved_;
    // Enabled components whose start hook is still due, in the order they were enabled.
    std::vector<Component*> startQueue_;
    // Components enabled during this frame's passes, which sit out the rest of them.
    std::vector<Component*> sittingOut_;
    // Scratch for PurgeDestroyed, kept to avoid allocating each frame.
    std::vector<GameObject*> purgeBatch_;
    std::vector<GameObject*> purgeRoots_;
};

template <class T>
const std::vector<T*>& Scene::ComponentsOf() const {
    // One list per type, for the scene and the components it was made from.
    struct Kept {
        uint64_t scene = 0, version = 0;
        std::vector<T*> list;
    };
    static Kept kept;
    if (kept.scene != serial_ || kept.version != componentsVersion_) {
        kept.scene = serial_;
        kept.version = componentsVersion_;
        kept.list.clear();
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) kept.list.push_back(t);
    }
    return kept.list;
}

template <class T>
T* Scene::FirstEnabled() const {
    for (T* t : ComponentsOf<T>())
        if (t->IsLive() && t->IsEnabled()) return t;
    return nullptr;
}
