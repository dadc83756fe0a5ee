/*
 * Owns the trees of game objects and takes them through joining, activation, copying and
 * destruction. A new tree is first joined, which lists its components, and then activated, which
 * runs the creation and enable hooks and queues starts. Destroy only marks a tree and queues it;
 * PurgeDestroyed later runs the disable hooks and frees the memory. Hooks can call back into the
 * scene at nearly every step, so flags are set before the hooks run and state is checked again
 * after them.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

Scene::~Scene() {
    // Free objects without running hooks: the engine is going away.
    roots_.clear();
    templates_.clear();
}

Scene& Scene::Current() {
    return Engine::Current().scene();
}

uint64_t Scene::NextSerial() {
    static uint64_t last = 0;
    // The first serial is 1, so 0 is never given out.
    return ++last;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(name);
    return parent ? AddChild(*parent, std::move(object)) : AddRoot(std::move(object));
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject* r = root.get();
    roots_.push_back(std::move(root));
    // Joining comes before activation, so the whole tree is listed in the scene when its first
    // hook runs.
    Join(*r);
    if (r->ActiveInHierarchy()) ActivationChanged(*r, true);
    return r;
}

GameObject* Scene::AddChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    GameObject* c = child.get();
    c->parent_ = &parent;
    parent.children_.push_back(std::move(child));
    // Under a parent that is in no scene the child is only linked; it joins later, when Join walks
    // down from an ancestor.
    if (parent.scene_) {
        Join(*c);
        if (c->ActiveInHierarchy()) ActivationChanged(*c, true);
    }
    return c;
}

void Scene::AddTemplate(std::unique_ptr<GameObject> root) {
    // The pointer must be taken before the move below empties `root`. Templates are never joined
    // here, so none of their hooks run.
    templateRoots_.insert(root.get());
    templates_.push_back(std::move(root));
}

GameObject* Scene::Template(const std::string& name) const {
    for (auto& t : templates_)
        if (t->name == name) return t.get();
    return nullptr;
}

void Scene::Join(GameObject& object) {
    object.scene_ = this;
    for (auto& c : object.components_) components_.push_back(c.get());
    ++componentsVersion_;
    for (auto& child : object.children_) Join(*child);
}

void Scene::ComponentAdded(Component& component) {
    components_.push_back(&component);
    ++componentsVersion_;
    if (component.gameObject().ActiveInHierarchy()) Enable(component);
}

void Scene::Enable(Component& c) {
    GameObject& owner = c.gameObject();
    if (!c.created_) {
        // Set before the hook, so that an Enable reached from inside OnCreate does not run it a
        // second time.
        c.created_ = true;
        engine_.Guard(c, "OnCreate", [&] { c.OnCreate(); });
    }
    // An object destroyed (or switched off) by a creation hook gets no enable or start.
    if (!c.IsLive() || owner.IsDestroyed() || !owner.ActiveInHierarchy() || c.enabled_) return;
    // Reached once per switch-on: if OnCreate switched the object off and on again, the nested
    // call has already enabled the component and the check above returned.
    c.enabled_ = true;
    // Enabled in the middle of the frame's passes: it joins them next frame.
    if (engine_.inPasses_ && !c.sitsOut_) {
        c.sitsOut_ = true;
        sittingOut_.push_back(&c);
    }
    c.UpdateTakesTurns();
    c.joinedWhilePaused_ = engine_.paused_;
    engine_.Guard(c, "OnEnable", [&] { c.OnEnable(); });
    // OnEnable may have switched the component off again, and then no start is queued. The
    // startQueued_ flag keeps a component that is enabled twice before its start from being listed
    // twice.
    if (!c.started_ && !c.startQueued_ && c.enabled_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Scene::Disable(Component& c) {
    if (!c.enabled_) return;
    // Cleared before the hook, so a Disable reached from within OnDisable returns at once.
    c.enabled_ = false;
    c.UpdateTakesTurns();
    engine_.StopRoutines(c);
    engine_.Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::ActivationChanged(GameObject& object, bool nowActive) {
    ++treeVersion_;
    // Hooks may add components or children, destroy the object or switch it back: walk by
    // index and stop where the object no longer is in the state being spread.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (object.IsDestroyed() || object.ActiveInHierarchy() != nowActive) return;
        Component& c = *object.components_[i];
        if (nowActive) {
            // A component that a hook added during this walk may already be enabled through
            // ComponentAdded; Enable then returns without running OnEnable again.
            Enable(c);
        } else {
            Disable(c);
        }
    }
    for (size_t i = 0; i < object.children_.size(); ++i) {
        if (object.IsDestroyed() || object.ActiveInHierarchy() != nowActive) return;
        GameObject& child = *object.children_[i];
        // A child switched off by itself is not affected by its parent's change.
        if (child.activeSelf_) ActivationChanged(child, nowActive);
    }
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = CopyTree(original, map);
    copy->name = original.name + "(Clone)";
    // The copy stands where the original stands in the world.
    Vec3 pos = original.transform().Position();
    float rot = original.transform().Rotation();
    copy->transform().SetLocalPosition(pos);
    copy->transform().SetLocalRotation(rot);
    // Remapping waits until the whole tree is copied, because a component may refer to an object
    // copied after it. It also comes before the copy joins the scene, so hooks already see
    // references to the copies.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (c->class_ && c->class_->remap) c->class_->remap(*c, map);
    if (!parent) return AddRoot(std::move(copy));
    GameObject* c = copy.get();
    // Linked just for these two calls, so that the world pose is set with the parent in place.
    // AddChild makes the real link afterwards.
    c->parent_ = parent;
    c->transform().SetPosition(pos);
    c->transform().SetRotation(rot);
    c->parent_ = nullptr;
    return AddChild(*parent, std::move(copy));
}

GameObject* Scene::Instantiate(const GameObject& original, Vec3 position, float rotation,
                               GameObject* parent) {
    CloneMap map;
    std::unique_ptr<GameObject> copy = CopyTree(original, map);
    copy->name = original.name + "(Clone)";
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (c->class_ && c->class_->remap) c->class_->remap(*c, map);
    GameObject* c = copy.get();
    c->parent_ = parent;
    // The pose given replaces the root's copied one; the children keep their copied poses.
    c->transform().SetPosition(position);
    c->transform().SetRotation(rotation);
    c->parent_ = nullptr;
    return parent ? AddChild(*parent, std::move(copy)) : AddRoot(std::move(copy));
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // The whole tree reads as destroyed at once, while its memory stays until PurgeDestroyed. A
    // second Destroy of the object, or of one below it, therefore returns early.
    MarkTreeDestroyed(*object);
    destroyed_.push_back(object);
}

void Scene::MarkTreeDestroyed(GameObject& object) {
    for (auto& c : object.components_) {
        c->MarkDestroyed();
        c->UpdateTakesTurns();
    }
    object.MarkDestroyed();
    for (auto& child : object.children_) MarkTreeDestroyed(*child);
}

void Scene::TakeMoved(std::vector<GameObject*>& into) {
    into.clear();
    // After the clear, the swap leaves moved_ empty and lets the two vectors trade their storage
    // instead of allocating anew.
    into.swap(moved_);
    for (GameObject* o : into) o->movedListed_ = false;
}

void Scene::KeepAcrossReloads(GameObject* object) {
    while (object && object->parent_) object = object->parent_;
    // Only the root carries the mark, since UnloadForReload looks at roots alone.
    if (object) object->persistent_ = true;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that they pop in order: roots A and B, with C under A, are visited as
    // A, C, B. An object that is switched off hides everything below it.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyed() || !o->activeSelf_) continue;
        if (o->tag == tag) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    auto visit = [&](auto& self, GameObject& o) -> void {
        if (o.IsDestroyed() || !o.activeSelf_) return;
        if (o.tag == tag) found.push_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    for (auto& r : roots_) visit(visit, *r);
    return found;
}

GameObject* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    // "A/B/C" gives "A" here and "B/C" for the search below the root; without a slash the whole
    // path is the root's name.
    std::string first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != first || r->IsDestroyed()) continue;
        if (slash == std::string::npos) return r.get();
        // When this root lacks the rest of the path, a later root of the same name is still tried.
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::DisableTree(GameObject& object) {
    for (auto& c : object.components_) Disable(*c);
    for (auto& child : object.children_) DisableTree(*child);
}

void Scene::FreeTree(GameObject& object) {
    // Disable does not ask whether a component is live, so OnDisable still runs for components
    // that Destroy has already marked.
    DisableTree(object);
    // Disable hooks may have started routines; nothing of the tree may run again.
    auto stop = [&](auto& self, GameObject& o) -> void {
        if (o.movedListed_) std::erase(moved_, &o);
        for (auto& c : o.components_) {
            c->MarkDestroyed();
            c->UpdateTakesTurns();
            engine_.StopRoutines(*c);
        }
        for (auto& child : o.children_) self(self, *child);
    };
    stop(stop, object);
    // These sweeps read each component, so they must come before the tree is erased from its
    // owner's list below, which frees it.
    std::erase_if(components_, [](Component* c) { return !c->IsLive(); });
    ++componentsVersion_;
    std::erase_if(startQueue_, [](Component* c) { return !c->IsLive(); });
    std::erase_if(sittingOut_, [](Component* c) { return !c->IsLive(); });
    if (GameObject* parent = object.parent_) {
        std::erase_if(parent->children_, [&](auto& p) { return p.get() == &object; });
    } else {
        std::erase_if(roots_, [&](auto& p) { return p.get() == &object; });
    }
}

void Scene::PurgeDestroyed() {
    // OnDisable hooks may destroy further objects while trees are freed; those land in destroyed_
    // and are taken by the next round.
    while (!destroyed_.empty()) {
        purgeBatch_.swap(destroyed_);
        destroyed_.clear();
        // Free each tree once, from its outermost destroyed object: an object below another
        // destroyed one goes with it. Decide before freeing anything, since freeing a tree
        // frees the batch entries inside it.
        purgeRoots_.clear();
        for (GameObject* o : purgeBatch_) {
            // If B under A was destroyed first and then A, the batch holds B and A. B is skipped
            // because A above it is destroyed, and freeing A frees both.
            bool underAnother = false;
            for (GameObject* p = o->parent_; p && !underAnother; p = p->parent_)
                underAnother = p->IsDestroyed();
            if (!underAnother) purgeRoots_.push_back(o);
        }
        purgeBatch_.clear();
        for (GameObject* o : purgeRoots_) FreeTree(*o);
        purgeRoots_.clear();
    }
}

void Scene::UnloadForReload() {
    for (auto& r : roots_)
        if (!r->persistent_ && !r->IsDestroyed()) Destroy(r.get());
    // Templates are dropped only after this, so the disable hooks it runs can still look them up.
    PurgeDestroyed();
    templateRoots_.clear();
    templates_.clear();
}

std::unique_ptr<GameObject> Scene::CopyTree(const GameObject& from, CloneMap& map) {
    auto copy = std::make_unique<GameObject>(from.name);
    // Each original is mapped to its copy, objects and components alike, for the remapping in
    // Instantiate. The copy belongs to no scene yet, and this function runs none of the scene's
    // hooks.
    map[&from] = copy.get();
    copy->tag = from.tag;
    copy->activeSelf_ = from.activeSelf_;
    copy->transform_.CopyPose(from.transform_);
    for (auto& c : from.components_) {
        // The partial copy is held by unique_ptr, so throwing here frees what was made so far.
        if (!c->class_) throw std::logic_error("cannot copy a component of no known class");
        std::unique_ptr<Component> made = c->class_->clone(*c);
        made->owner_ = copy.get();
        map[c.get()] = made.get();
        copy->components_.push_back(std::move(made));
    }
    for (auto& child : from.children_) {
        auto childCopy = CopyTree(*child, map);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}
