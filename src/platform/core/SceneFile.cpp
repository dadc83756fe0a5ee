/*
 * Turns scene JSON into objects in two phases: LoadFile walks the files, building detached trees
 * and queueing work that has to wait for other objects, then Finish runs that queue and hands
 * templates and roots to the scene. The steps share a cursor (`file`, `objectPath`, `field`,
 * `self`) that says where reading stands; it places error messages and anchors relative paths, so
 * a step sets it before reading and puts back what a nested call changed. RecordContext is a
 * smaller context for data records, which have no objects around them.
 */
#include "platform/core/SceneFile.h"

#include <filesystem>

#include "platform/core/ComponentClass.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Scene.h"

namespace {

// Owns everything it builds until Finish moves it out, so an error on the way frees the half-built
// trees and adds no object to the scene.
class SceneLoader : public LoadContext {
public:
    SceneLoader(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {}

    // `depth` is 0 for the scene file itself. Files at depth 0 to 8 may include others and one at
    // depth 9 may not, which also ends a file that includes itself. Included content is read
    // before the file's own, so it stands first in both lists.
    void LoadFile(const nlohmann::json& j, const std::string& fileName, int depth) {
        file = fileName;
        objectPath.clear();
        field.clear();
        self = nullptr;
        if (!j.is_object()) Fail("expected an object with \"objects\" and \"templates\"");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            // Checked before anything is built, so that a misspelled key stops the load instead of
            // being silently ignored.
            if (k != "include" && k != "templates" && k != "objects" && k != "comment") {
                field = k;
                Fail("unknown key");
            }
        }
        if (j.contains("include")) {
            field = "include";
            if (!j["include"].is_array()) Fail("expected a list of scene files");
            if (depth > 8) Fail("includes nest too deep");
            const std::filesystem::path base = std::filesystem::path(fileName).parent_path();
            for (auto& inc : j["include"]) {
                if (!inc.is_string()) Fail("expected a scene file path");
                // Files that include each other many times would otherwise multiply.
                if (++includes_ > kMaxIncludes)
                    Fail("more than " + std::to_string(kMaxIncludes) + " includes in one scene");
                // With `fileName` "scenes/main.json", the entry "ui/hud.json" is read from
                // "scenes/ui/hud.json"; an absolute path replaces the base.
                std::string path = (base / inc.get<std::string>()).string();
                LoadFile(ParseFile(path), path, depth + 1);
                // The nested call left the cursor on the included file; later errors belong to
                // this one.
                file = fileName;
                field = "include";
            }
        }
        if (j.contains("templates")) {
            field = "templates";
            if (!j["templates"].is_array()) Fail("expected a list of objects");
            for (auto& t : j["templates"]) {
                templates_.push_back(Build(t, nullptr, ""));
                file = fileName;
            }
        }
        if (j.contains("objects")) {
            field = "objects";
            if (!j["objects"].is_array()) Fail("expected a list of objects");
            for (auto& o : j["objects"]) {
                roots_.push_back(Build(o, nullptr, ""));
                file = fileName;
            }
        }
    }

    // References are bound first, while the trees are still detached, so the hooks that AddRoot
    // runs find them filled in. Templates go before roots for the same reason: a creation hook may
    // ask the scene for one.
    void Finish() {
        // The size is read again on each turn, so work queued by a deferred function runs too. The
        // cursor is not set here: a function that needs it must bring its own values.
        for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
        deferred_.clear();
        // Only a file read without error reaches the scene.
        for (auto& t : templates_) scene_.AddTemplate(std::move(t));
        templates_.clear();
        // Each root joins the scene in file order; its hooks run as it joins.
        for (auto& r : roots_) scene_.AddRoot(std::move(r));
        roots_.clear();
    }

    // "." is the object being read and "./A/B" is searched below it. Inside a template, other
    // paths start below the template's root and are never looked up outside it. Elsewhere the
    // first part names a root: "Canvas/Menu/Play" picks the root "Canvas" and searches it for
    // "Menu/Play". If several roots share that name, each is tried until one has the rest of the
    // path.
    GameObject* ResolveObject(const std::string& path) override {
        if (path == ".") return self;
        if (path.rfind("./", 0) == 0) return self ? self->Find(path.substr(2)) : nullptr;
        GameObject* root = self;
        while (root && root->Parent()) root = root->Parent();
        if (root && IsTemplate(root)) return root->Find(path);
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (auto& r : roots_) {
            if (r->name != first) continue;
            if (slash == std::string::npos) return r.get();
            if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
        }
        // This load's roots have not joined the scene yet, so this reaches only objects that were
        // there before, such as those kept across a reload.
        return scene_.Find(path);
    }

    bool IsTemplate(const GameObject* root) const {
        for (auto& t : templates_)
            if (t.get() == root) return true;
        return scene_.IsTemplateRoot(root);
    }

    // Templates of this load hide scene templates of the same name; among duplicates the first one
    // read wins.
    GameObject* ResolveTemplate(const std::string& name) override {
        for (auto& t : templates_)
            if (t->name == name) return t.get();
        return scene_.Template(name);
    }

    // Path lookups belong here rather than in the read itself: until the whole load is built,
    // later objects do not exist and the current tree is in neither list.
    void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }

    Asset* LoadAsset(const std::string& path, std::type_index kind,
                     const std::function<Asset*()>& make) override {
        try {
            return resources_.GetAsset(path, kind, make);
        } catch (const DataError& e) {
            // Raised again through Fail so that the message also tells which object and field
            // asked for the asset.
            Fail(e.what());
        }
    }

    DataAsset* LoadResource(const std::string& name) override {
        return resources_.LoadRecord(name);
    }

private:
    // Runs before LoadFile moves the cursor, so an unreadable include is reported at the file that
    // names it.
    nlohmann::json ParseFile(const std::string& path) {
        std::string text;
        try {
            text = DataFile::Read(path, "included scene file");
        } catch (const DataError& e) {
            Fail(e.what());
        }
        return DataFile::ParseJson(text, path);
    }

    // Reads the object's own fields, then its components, then its children depth first. A
    // component is therefore read with the tag and transform already set, but before any child
    // exists.
    std::unique_ptr<GameObject> Build(const nlohmann::json& j, GameObject* /*parent*/,
                                      const std::string& parentPath) {
        field.clear();
        // Cleared so that nothing read before the first component can resolve "." to the
        // previously built object.
        self = nullptr;
        if (!j.is_object()) {
            objectPath = parentPath;
            Fail("expected an object");
        }
        if (j.contains("name") && !j["name"].is_string()) {
            objectPath = parentPath;
            field = "name";
            Fail("expected a text");
        }
        std::string name = j.value("name", std::string("GameObject"));
        auto object = std::make_unique<GameObject>(name);
        objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        // Kept apart because building children overwrites `objectPath`.
        const std::string myPath = objectPath;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            field = k;
            const auto& v = it.value();
            // The JSON library walks keys in sorted order, not file order, so "components" would
            // come before "position"; these keys wait for their own steps below.
            if (k == "name" || k == "components" || k == "children" || k == "comment") {
                continue;
            } else if (k == "tag") {
                FieldCodec<std::string>::Read(v, object->tag, *this);
            } else if (k == "active") {
                bool active = true;
                FieldCodec<bool>::Read(v, active, *this);
                object->SetActive(active);
            } else if (k == "position") {
                Vec3 p;
                FieldCodec<Vec3>::Read(v, p, *this);
                object->transform().SetLocalPosition(p);
            } else if (k == "rotation") {
                float r = 0;
                FieldCodec<float>::Read(v, r, *this);
                object->transform().SetLocalRotation(r);
            } else if (k == "scale") {
                Vec3 s;
                // A pair is a flat scale: [2, 3] becomes (2, 3, 1).
                if (v.is_array() && v.size() == 2) {
                    Vec2 s2;
                    FieldCodec<Vec2>::Read(v, s2, *this);
                    s = {s2.x, s2.y, 1};
                } else {
                    FieldCodec<Vec3>::Read(v, s, *this);
                }
                object->transform().SetLocalScale(s);
            } else {
                Fail("unknown key");
            }
        }
        if (j.contains("components")) {
            field = "components";
            if (!j["components"].is_array()) Fail("expected a list of components");
            int index = 0;
            for (auto& c : j["components"]) {
                objectPath = myPath;
                // Errors point at the position, such as "components[1]", until the type is known;
                // from then on the type name takes its place.
                field = "components[" + std::to_string(index++) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail("expected an object with a \"type\"");
                std::string type = c["type"].get<std::string>();
                const ComponentClass* cls = ComponentRegistry::Find(type);
                if (!cls) Fail("unknown component '" + type + "'");
                std::unique_ptr<Component> comp = cls->create();
                // Attached before its fields are read, so that the component already has its
                // object and `self` can stand for it. Ownership has moved by then, hence the
                // reference taken back from the object's list.
                AttachDetached(*object, std::move(comp), cls);
                Component& made = *object->Components().back();
                self = object.get();
                field = type;
                cls->read(made, c, *this);
            }
        }
        if (j.contains("children")) {
            objectPath = myPath;
            field = "children";
            if (!j["children"].is_array()) Fail("expected a list of objects");
            for (auto& child : j["children"]) {
                // The child is linked only once complete, so while its components are read,
                // climbing from `self` ends at the child and not at the real root.
                auto built = Build(child, object.get(), myPath);
                AdoptDetached(*object, std::move(built));
            }
        }
        objectPath = myPath;
        return object;
    }

    static void AttachDetached(GameObject& object, std::unique_ptr<Component> comp,
                               const ComponentClass* cls);
    static void AdoptDetached(GameObject& parent, std::unique_ptr<GameObject> child);

    static constexpr int kMaxIncludes = 256;

    Scene& scene_;
    Resources& resources_;
    // Counted over the whole load, nested files included: the 256th include is read, the 257th
    // fails.
    int includes_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace

void SceneFileAccess::SetClass(Component& component, const ComponentClass* cls) {
    component.class_ = cls;
}

// Sets both halves of the link, the back pointer and the ownership, without telling any scene.
// `child` must not be null.
void SceneFileAccess::Adopt(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

// Detached objects have no scene, so adding to them runs no hooks.
void SceneLoader::AttachDetached(GameObject& object, std::unique_ptr<Component> comp,
                                 const ComponentClass* cls) {
    SceneFileAccess::SetClass(*comp, cls);
    object.AddComponent(std::move(comp));
}

void SceneLoader::AdoptDetached(GameObject& parent, std::unique_ptr<GameObject> child) {
    SceneFileAccess::Adopt(parent, std::move(child));
}

// The objects' hooks run inside Finish, before this returns. The engine must already be current,
// as its resources serve every asset and record the file names.
void SceneFile::Load(Scene& scene, const std::string& text, const std::string& fileName) {
    const nlohmann::json j = DataFile::ParseJson(text, fileName);
    SceneLoader loader(scene, Engine::Current().resources());
    loader.LoadFile(j, fileName, 0);
    loader.Finish();
}

SceneFile::RecordContext::RecordContext(Resources& resources, std::string fileName)
    : resources_(resources) {
    file = std::move(fileName);
}

// A reference in a record is an error rather than an empty value, since there is no tree to
// search.
GameObject* SceneFile::RecordContext::ResolveObject(const std::string&) {
    Fail("a data record cannot refer to scene objects");
}

GameObject* SceneFile::RecordContext::ResolveTemplate(const std::string&) {
    Fail("a data record cannot refer to templates");
}

Asset* SceneFile::RecordContext::LoadAsset(const std::string& path, std::type_index kind,
                                           const std::function<Asset*()>& make) {
    try {
        return resources_.GetAsset(path, kind, make);
    } catch (const DataError& e) {
        Fail(e.what());
    }
}

DataAsset* SceneFile::RecordContext::LoadResource(const std::string& name) {
    return resources_.LoadRecord(name);
}

// Whoever reads a record must call this afterwards: Defer only queues, and work still queued when
// the context goes away is dropped.
void SceneFile::RecordContext::RunDeferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
}
