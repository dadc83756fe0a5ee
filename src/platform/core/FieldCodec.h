/*
 * Turns JSON values into members, with one specialization for each kind of type, chosen at compile
 * time. Read checks the shape of the JSON and stops through ctx.Fail, which throws, when it does
 * not match; Remap redirects scene pointers in a clone and is empty for kinds that hold none.
 * Lists and records pass their parts on to the codecs of those parts. Object and component
 * references are set to null at first and filled in by functions given to ctx.Defer, so the member
 * being read must stay at its address until those have run.
 */
#pragma once
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

// How each kind of value scene data can hold is read and remapped in clones. Included by the
// source files that describe fields and by the scene reader; headers include FieldList.h only.

template <class M>
requires std::is_arithmetic_v<M>
struct FieldCodec<M> {
    static void Read(const nlohmann::json& j, M& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<M, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<M>) {
            // A number written with a fraction, such as 3.0, is stored as floating point by the
            // JSON library and is refused here.
            if (!j.is_number_integer()) ctx.Fail("expected a whole number");
            // Out of the member's range is an error, not a wrapped value.
            using Limits = std::numeric_limits<M>;
            // The value is fetched in the signedness it is stored in, so neither a huge unsigned
            // number nor a negative one changes before the test. For a uint8_t member, 300 takes
            // the unsigned branch and -1 the signed one, and both fail.
            const bool fits = j.is_number_unsigned() ? std::in_range<M>(j.get<uint64_t>())
                                                     : std::in_range<M>(j.get<int64_t>());
            if (!fits)
                ctx.Fail("expected a whole number from " + std::to_string(Limits::min()) + " to " +
                         std::to_string(Limits::max()));
            out = j.get<M>();
        } else {
            if (!j.is_number()) ctx.Fail("expected a number");
            // Whole numbers are accepted too: 5 becomes 5.0.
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
        // The size is tested before the elements because indexing a const JSON array past its end
        // is undefined.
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
        // The third number may be left out: [4, 7] gives {4, 7, 0}.
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    }
    static void Remap(Vec3&, const CloneMap&) {}
};

template <>
struct FieldCodec<Rgba32> {
    static void Read(const nlohmann::json& j, Rgba32& out, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected [r, g, b, a]");
        // Alpha starts at 255, so three channels give an opaque colour: [10, 20, 30] becomes {10,
        // 20, 30, 255}.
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
        // The list gets its full size before any element is read. Elements may hand their own
        // address to a deferred lookup, and growing the vector later would move them away from it.
        out.resize(j.size());
        std::string saved = ctx.field;
        for (size_t i = 0; i < j.size(); ++i) {
            // The index is added to the field name for messages, as in "points[2]", and always
            // built from the saved name so that indices do not pile up.
            ctx.field = saved + "[" + std::to_string(i) + "]";
            FieldCodec<M>::Read(j[i], out[i], ctx);
        }
        ctx.field = saved;
    }
    static void Remap(std::vector<M>& v, const CloneMap& map) {
        // Runs for plain elements as well, where the element's Remap does nothing.
        for (auto& m : v) FieldCodec<M>::Remap(m, map);
    }
};

/// A plain record with its own field list (read from a JSON object).
template <DescribedRecord R>
struct FieldCodec<R> {
    // The field list is built on first use and shared by all values of the record type, so
    // DescribeFields runs once per type.
    static const FieldList<R>& Fields() {
        static const FieldList<R> fields = [] {
            FieldList<R> f;
            R::DescribeFields(f);
            return f;
        }();
        return fields;
    }
    // Members the JSON does not mention keep the value they already had. The check runs after all
    // fields are read, but object, component and template references are still null then.
    static void Read(const nlohmann::json& j, R& out, LoadContext& ctx) {
        Fields().Read(out, j, ctx);
        ValidateRecord(out, ctx);
    }
    static void Remap(R& r, const CloneMap& map) { Fields().Remap(r, map); }
};

namespace field_detail {
// A pointer to something outside the cloned tree is not in the map and stays as it is: with A
// mapped to its copy, a reference to A moves to the copy while one to B still points at B. The
// static_cast is unchecked, so the map must pair an object with a copy of the same class.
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
        // The last '#' splits the text: "a#b#2" means index 2 on the object "a#b". Without one,
        // the index stays 0.
        if (auto hash = path.rfind('#'); hash != std::string::npos) {
            const char* first = path.data() + hash + 1;
            const char* last = path.data() + path.size();
            auto [end, ec] = std::from_chars(first, last, index);
            // from_chars accepts a minus sign and stops quietly at the first character that is no
            // digit, so "#-1" and "#1x" need the tests on index and end.
            if (ec != std::errc() || end != last || index < 0 || first == last)
                ctx.Fail("expected \"path\" or \"path#N\" with N from 0");
            path = path.substr(0, hash);
        }
        LoadContext* c = &ctx;
        // The place is copied because ctx will have moved on to other fields by the time the
        // deferred function runs, and its messages must name this one.
        FieldWhere where = ctx.Where();
        C** slot = &out;
        ctx.Defer([c, where, slot, path, index] {
            c->SetWhere(where);
            GameObject* go = field_detail::ResolveObjectOrFail(path, *c);
            // The cast is passed in as a function because the search is compiled once, without
            // knowing C. For "door#1" on an object with components C, X, C, it finds the last one.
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
    // Loaded at once rather than deferred, as an asset does not depend on the objects of the file.
    static void Read(const nlohmann::json& j, A*& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) ctx.Fail("expected an asset path");
        std::string path = j.get<std::string>();
        // The static_cast is unchecked: it relies on LoadAsset giving back an A when asked for
        // typeid(A).
        out = static_cast<A*>(
            ctx.LoadAsset(path, typeid(A), [path] { return static_cast<Asset*>(new A(path)); }));
    }
    // Clones share the asset, so the pointer stays the same.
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
        // A resource of another class leaves the field null without an error.
        out = dynamic_cast<D*>(ctx.LoadResource(j.get<std::string>()));
    }
    static void Remap(D*&, const CloneMap&) {}
};
