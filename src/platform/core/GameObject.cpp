/*
 * Keeps the object tree and tells the scene about changes to it. Ownership sits in the parent's
 * child list or the scene's root list, while parent_ is a plain pointer back, so SetParent has to
 * change both together. Activity is worked out by walking up the parents, and code that may alter
 * it compares the result before and after and notifies the scene only on a difference.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Scene.h"

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
    // Children first, then our components, while the tree above is still whole.
    children_.clear();
    components_.clear();
}

bool GameObject::ActiveInHierarchy() const {
    // An object without a scene counts as inactive even when its own flag is set.
    if (!activeSelf_ || !scene_) return false;
    return parent_ ? parent_->ActiveInHierarchy() : true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent both answers are false, so the flag changes but the scene is not
    // told.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    if (scene_ && was != now) scene_->ActivationChanged(*this, now);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // World pose and activity are read while the old parent is still linked; afterwards they would
    // be worked out through the new one.
    Vec3 worldPos = transform_.Position();
    float worldRot = transform_.Rotation();
    bool was = ActiveInHierarchy();

    // Holds the object between the two lists. Erasing its entry without taking ownership first
    // would destroy it.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
        if (it == list.end()) return false;
        self = std::move(*it);
        list.erase(it);
        return true;
    };
    if (parent_) {
        take(parent_->children_);
    } else if (scene_) {
        scene_->roots_.erase(std::remove_if(scene_->roots_.begin(), scene_->roots_.end(),
                                            [&](auto& p) {
                                                if (p.get() != this) return false;
                                                self = std::move(p);
                                                return true;
                                            }),
                             scene_->roots_.end());
    }
    // Thrown before parent_ or any list has changed.
    if (!self) throw std::logic_error("SetParent on an object nobody owns: " + name);

    parent_ = parent;
    // Another chain of parents places the object elsewhere, even where it keeps its pose.
    NoteMoved();
    if (scene_) scene_->Reparented();
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    // Done after relinking, so the world pose is converted under the new parent. Otherwise the
    // local pose is kept and the object may shift in the world.
    if (keepWorld) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    }
    // Moving an active object under an inactive parent ends here with now false, and the scene is
    // told.
    bool now = ActiveInHierarchy();
    if (scene_ && was != now) scene_->ActivationChanged(*this, now);
}

void GameObject::NoteMoved() {
    if (!scene_ || movedListed_) return;
    movedListed_ = true;
    scene_->moved_.push_back(this);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("child index " + std::to_string(index) + " of '" + name +
                                "' with " + std::to_string(ChildCount()) + " children");
    return children_[index].get();
}

// Matches one name per level, starting with the direct children: "arm/hand" finds "arm", then
// "hand" inside it. The first live match is followed without going back, so a second "arm" is not
// searched. An empty path looks for a child with an empty name.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part && c->IsLive()) {
                next = c.get();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set before the scene hears of the component, so code run from ComponentAdded
    // can already reach its object. The component must not be null.
    c->owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) scene_->ComponentAdded(*c);
    return c;
}
