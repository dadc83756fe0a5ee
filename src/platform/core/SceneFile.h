#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldList.h"

class Scene;
class Resources;
class GameObject;
class Component;
struct ComponentClass;

/// Engine-internal access for building detached object trees.
struct SceneFileAccess {
    static void SetClass(Component& component, const ComponentClass* cls);
    static void Adopt(GameObject& parent, std::unique_ptr<GameObject> child);
};

/// Reads scene files: JSON with optional "include" (other scene files, by path relative to
/// the including file), "templates" and "objects". An object is
///   { "name", "tag", "active", "position": [x, y, z], "rotation": degrees,
///     "scale": [x, y, z], "components": [ { "type": "ClassName", field: value, ... } ],
///     "children": [ objects ] }
/// Every error names the file, the object path and the field, and raises DataError.
class SceneFile {
public:
    /// Builds the templates and objects of `text` into `scene`; the objects' creation and
    /// enable hooks run as each root joins the scene, in file order.
    static void Load(Scene& scene, const std::string& text, const std::string& fileName);

    /// The context for reading a data record (no objects to refer to).
    class RecordContext : public LoadContext {
    public:
        RecordContext(Resources& resources, std::string fileName);
        GameObject* ResolveObject(const std::string& path) override;
        GameObject* ResolveTemplate(const std::string& name) override;
        void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
        Asset* LoadAsset(const std::string& path, std::type_index kind,
                         const std::function<Asset*()>& make) override;
        DataAsset* LoadResource(const std::string& name) override;
        void RunDeferred();

    private:
        Resources& resources_;
        std::vector<std::function<void()>> deferred_;
    };
};
