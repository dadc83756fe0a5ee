#pragma once
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneError.h"
#include "platform/core/Vec.h"

class GameObject;
class Component;
class DataAsset;
struct Asset;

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

template <class M>
struct FieldCodec;

template <class T>
class FieldList;

/// A record type whose fields are described like a component's.
template <class R>
concept DescribedRecord = requires(FieldList<R>& f) {
    R::DescribeFields(f);
};

/// A record that checks its values once they are read: `void Validate(LoadContext&) const`
/// fails through the context (naming the field) when the values cannot be used together.
template <class R>
concept ValidatedRecord = requires(const R& r, LoadContext& ctx) {
    r.Validate(ctx);
};

/// Runs a record's own check after its fields are read, where it has one.
template <class R>
void ValidateRecord(const R& record, LoadContext& ctx) {
    if constexpr (ValidatedRecord<R>) record.Validate(ctx);
}

/// How a class's fields are read from scene data and remapped in clones. Each class declares
/// its fields once, in `static void DescribeFields(FieldList<T>& f)`.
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
                                ReadTemplate(j, obj.*member, ctx);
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
        if (!j.is_object()) ctx.Fail("expected an object of field values");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(ignored.begin(), ignored.end(), it.key()) != ignored.end()) continue;
            const Entry* e = Find(it.key());
            std::string saved = ctx.field;
            ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
            if (!e) ctx.Fail("unknown field");
            e->read(obj, it.value(), ctx);
            ctx.field = saved;
        }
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
    // Templates are looked up once the whole file is read, so they may name each other in
    // any order.
    static void ReadTemplate(const nlohmann::json& j, GameObject*& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected a template name");
        LoadContext* c = &ctx;
        FieldWhere where = ctx.Where();
        GameObject** slot = &out;
        ctx.Defer([c, where, slot, name = j.get<std::string>()] {
            c->SetWhere(where);
            *slot = c->ResolveTemplate(name);
            if (!*slot) c->Fail("no template named '" + name + "'");
        });
    }
    static void ReadTemplate(const nlohmann::json& j, std::vector<GameObject*>& out,
                             LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list of template names");
        out.assign(j.size(), nullptr);
        std::string saved = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = saved + "[" + std::to_string(i) + "]";
            ReadTemplate(j[i], out[i], ctx);
        }
        ctx.field = saved;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::function<void(T&)>> invokables_;
};

// ---- Codecs for the value kinds scene data can hold ----

template <class M>
requires std::is_arithmetic_v<M>
struct FieldCodec<M> {
    static void Read(const nlohmann::json& j, M& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<M>) {
            if (!j.is_number_integer()) ctx.Fail("expected a whole number");
            // Out of the member's range is an error, not a wrapped value.
            using Limits = std::numeric_limits<M>;
            const bool fits = j.is_number_unsigned() ? std::in_range<M>(j.get<uint64_t>())
                                                     : std::in_range<M>(j.get<int64_t>());
            if (!fits)
                ctx.Fail("expected a whole number from " + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()));
            out = j.get<M>();
        } else {
            if (!j.is_number()) ctx.Fail("expected a number");
            out = j.get<M>();
        }
    }
    static void Remap(M&, const CloneMap&) {}
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
    static void Remap(std::string&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            ctx.Fail("expected [x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
    }
    static void Remap(Vec2&, const CloneMap&) {}
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) ctx.Fail("expected [x, y, z]");
        for (auto& v : j)
            if (!v.is_number()) ctx.Fail("expected [x, y, z]");
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
    static void Remap(Vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Rgba32> {
    static void Read(const nlohmann::json& j, Rgba32& out, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected [r, g, b, a]");
        uint8_t c[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 255)
                ctx.Fail("expected channels from 0 to 255");
            c[i] = static_cast<uint8_t>(j[i].get<int>());
        }
        out = {c[0], c[1], c[2], c[3]};
    }
    static void Remap(Rgba32&, const CloneMap&) {}
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static void Read(const nlohmann::json& j, std::vector<M>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        out.clear();
        out.resize(j.size());
        std::string saved = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.field = saved + "[" + std::to_string(i) + "]";
            FieldCodec<M>::Read(j[i], out[i], ctx);
        }
        ctx.field = saved;
    }
    static void Remap(std::vector<M>& v, const CloneMap& map) {
        for (auto& m : v) FieldCodec<M>::Remap(m, map);
    }
};

/// A plain record with its own field list (read from a JSON object).
template <DescribedRecord R>
struct FieldCodec<R> {
    static const FieldList<R>& Fields() {
        static const FieldList<R> fields = [] {
            FieldList<R> f;
            R::DescribeFields(f);
            return f;
        }();
        return fields;
    }
    static void Read(const nlohmann::json& j, R& out, LoadContext& ctx) {
        Fields().Read(out, j, ctx);
        ValidateRecord(out, ctx);
    }
    static void Remap(R& r, const CloneMap& map) { Fields().Remap(r, map); }
};

namespace field_detail {
template <class P>
P* RemapPointer(P* p, const CloneMap& map) {
    if (!p) return p;
    auto it = map.find(p);
    return it == map.end() ? p : static_cast<P*>(it->second);
}
GameObject* ResolveObjectOrFail(const std::string& path, LoadContext& ctx);
Component* FirstComponentOf(GameObject& go, const std::function<Component*(Component*)>& cast,
                            int index);
}  // namespace field_detail

/// A reference to an object in the scene (or inside the same template), by path.
template <>
struct FieldCodec<GameObject*> {
    static void Read(const nlohmann::json& j, GameObject*& out, LoadContext& ctx);
    static void Remap(GameObject*& p, const CloneMap& map);
};

/// A reference to a component: "path" (the first of that type on the object) or
/// "path#N" (the N-th of that type, 0 first).
template <class C>
requires std::derived_from<C, Component>
struct FieldCodec<C*> {
    static void Read(const nlohmann::json& j, C*& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an object path");
        std::string path = j.get<std::string>();
        int index = 0;
        if (auto hash = path.rfind('#'); hash != std::string::npos) {
            const char* first = path.data() + hash + 1;
            const char* last = path.data() + path.size();
            auto [end, ec] = std::from_chars(first, last, index);
            if (ec != std::errc() || end != last || index < 0 || first == last)
                ctx.Fail("expected \"path\" or \"path#N\" with N from 0");
            path = path.substr(0, hash);
        }
        LoadContext* c = &ctx;
        FieldWhere where = ctx.Where();
        C** slot = &out;
        ctx.Defer([c, where, slot, path, index] {
            c->SetWhere(where);
            GameObject* go = field_detail::ResolveObjectOrFail(path, *c);
            Component* found = field_detail::FirstComponentOf(
                *go, [](Component* comp) -> Component* { return dynamic_cast<C*>(comp); }, index);
            if (!found) c->Fail("object '" + path + "' has no component of the needed kind");
            *slot = dynamic_cast<C*>(found);
        });
    }
    static void Remap(C*& p, const CloneMap& map) { p = field_detail::RemapPointer(p, map); }
};

/// Shared assets (sprites, clips, textures) by path relative to the assets folder.
template <class A>
requires std::derived_from<A, Asset>
struct FieldCodec<A*> {
    static void Read(const nlohmann::json& j, A*& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an asset path");
        std::string path = j.get<std::string>();
        out = static_cast<A*>(
            ctx.LoadAsset(path, typeid(A), [path] { return static_cast<Asset*>(new A(path)); }));
    }
    static void Remap(A*&, const CloneMap&) {}
};

/// A named data record (a resource), kept when it is of the field's class.
template <class D>
requires std::derived_from<D, DataAsset>
struct FieldCodec<D*> {
    static void Read(const nlohmann::json& j, D*& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected a resource name");
        out = dynamic_cast<D*>(ctx.LoadResource(j.get<std::string>()));
    }
    static void Remap(D*&, const CloneMap&) {}
};
