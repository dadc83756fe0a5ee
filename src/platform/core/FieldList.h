#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneError.h"

class GameObject;
class Component;
class DataAsset;
struct Asset;

// This header is what a class needs to declare its fields and what the engine needs to read
// them; it names JSON only by declaration, so the headers that include it stay light. The
// value readers are in FieldCodec.h: include that in the source file that describes fields.

/// Original object -> its copy, for remapping references inside a cloned tree.
using CloneMap = std::unordered_map<const Object*, Object*>;

/// Where a value is read from: file, object path and field (for messages), and the object
/// that owns the component being read (nullptr for a data record).
struct FieldWhere {
    std::string file;
    std::string objectPath;
    std::string field;
    GameObject* self = nullptr;
};

/// What a field reader needs while a scene file, template or record is read.
class LoadContext : public FieldWhere {
public:
    virtual ~LoadContext() = default;
    FieldWhere Where() const { return *this; }
    void SetWhere(const FieldWhere& w) { static_cast<FieldWhere&>(*this) = w; }

    /// Stops loading with one line naming the file, the object and the field.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = file;
        if (!objectPath.empty()) where += ": " + objectPath;
        if (!field.empty()) where += ": " + field;
        throw DataError(where + ": " + what);
    }
    /// An object by path: "." is the object itself, "./a/b" is relative to it, anything else
    /// is a path from a root of the scene (or, inside a template, from the template's root).
    /// Called once every object of the file exists.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    /// A template by name.
    virtual GameObject* ResolveTemplate(const std::string& name) = 0;
    /// Runs `fn` once every object of the file exists (for references).
    virtual void Defer(std::function<void()> fn) = 0;
    /// A shared asset of kind `kind` by path relative to the assets folder; fails if the file
    /// is missing.
    virtual Asset* LoadAsset(const std::string& path, std::type_index kind,
                             const std::function<Asset*()>& make) = 0;
    /// A named resource (a data record), as the resource loader gives it.
    virtual DataAsset* LoadResource(const std::string& name) = 0;
};

/// How a value of type M is read from scene data and remapped in clones (FieldCodec.h).
template <class M>
struct FieldCodec;

template <class T>
class FieldList;

/// A record type whose fields are described like a component's.
template <class R>
concept DescribedRecord = requires(FieldList<R>& f) {
    R::DescribeFields(f);
};

/// A record or component that checks its values once they are read: `void
/// Validate(LoadContext&) const` fails through the context (naming the field) when the values
/// cannot be used together. References are resolved later: a check of them goes through
/// `Defer`.
template <class R>
concept ValidatedRecord = requires(const R& r, LoadContext& ctx) {
    r.Validate(ctx);
};

/// Runs a record's own check after its fields are read, where it has one.
template <class R>
void ValidateRecord(const R& record, LoadContext& ctx) {
    if constexpr (ValidatedRecord<R>) record.Validate(ctx);
}

namespace field_detail {
/// Reads each value of the object `j` through `readOne`, naming it in `ctx.field` meanwhile;
/// `readOne` returns false for a name it does not know, which is an error.
void ReadEach(const nlohmann::json& j, LoadContext& ctx, const std::vector<std::string>& ignored,
              const std::function<bool(const std::string&, const nlohmann::json&)>& readOne);
// Templates are looked up once the whole file is read, so they may name each other in any
// order.
void ReadTemplate(const nlohmann::json& j, GameObject*& out, LoadContext& ctx);
void ReadTemplate(const nlohmann::json& j, std::vector<GameObject*>& out, LoadContext& ctx);
}  // namespace field_detail

/// How a class's fields are read from scene data and remapped in clones. Each class declares
/// its fields once, in `static void DescribeFields(FieldList<T>& f)`, defined in its source
/// file next to `#include "platform/core/FieldCodec.h"`.
template <class T>
class FieldList {
public:
    struct Entry {
        std::string name;
        std::function<void(T&, const nlohmann::json&, LoadContext&)> read;
        std::function<void(T&, const CloneMap&)> remap;
    };

    /// A field read from the scene value of the same name.
    template <class M>
    void Field(const char* name, M T::*member) {
        entries_.push_back(
            {name,
             [member](T& obj, const nlohmann::json& j, LoadContext& ctx) {
                 FieldCodec<M>::Read(j, obj.*member, ctx);
             },
             [member](T& obj, const CloneMap& map) { FieldCodec<M>::Remap(obj.*member, map); }});
    }
    /// A field that names templates (a GameObject* or a vector of them).
    template <class M>
    void Template(const char* name, M T::*member) {
        entries_.push_back({name,
                            [member](T& obj, const nlohmann::json& j, LoadContext& ctx) {
                                field_detail::ReadTemplate(j, obj.*member, ctx);
                            },
                            nullptr});
    }
    /// A method that timed calls can reach by name.
    void Invokable(const char* name, void (T::*method)()) {
        invokables_[name] = [method](T& obj) { (obj.*method)(); };
    }

    /// Reads every value of `j` into `obj`; an unknown name is an error.
    void Read(T& obj, const nlohmann::json& j, LoadContext& ctx,
              const std::vector<std::string>& ignored = {}) const {
        field_detail::ReadEach(j, ctx, ignored,
                               [&](const std::string& name, const nlohmann::json& value) {
                                   const Entry* e = Find(name);
                                   if (e) e->read(obj, value, ctx);
                                   return e != nullptr;
                               });
    }
    void Remap(T& obj, const CloneMap& map) const {
        for (auto& e : entries_)
            if (e.remap) e.remap(obj, map);
    }
    const Entry* Find(const std::string& name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::unordered_map<std::string, std::function<void(T&)>>& Invokables() const {
        return invokables_;
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::function<void(T&)>> invokables_;
};
