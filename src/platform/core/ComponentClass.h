#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Asset.h"
#include "platform/core/FieldList.h"

class Component;

/// What the engine knows of one component class: how to make, copy, read and remap it, and
/// which of its methods timed calls can reach by name.
struct ComponentClass {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(Component&, const CloneMap&)> remap;
    std::unordered_map<std::string, std::function<void(Component&)>> invokables;
    /// Set when the class turns out to have no frame or physics-step hook of its own (the
    /// base hook ran), so the engine's passes skip its components from then on.
    mutable bool noFrameHook = false;
    mutable bool noPhysicsStepHook = false;
    /// Grows whenever one of those flags is set on any class.
    static inline uint64_t hookFlagsVersion = 0;
};

template <class T>
concept HasFieldList = requires(FieldList<T>& f) {
    T::DescribeFields(f);
};

/// The class record of T, built once. T's fields come from T::DescribeFields when present.
template <class T>
ComponentClass& ClassOf() {
    static ComponentClass info = [] {
        ComponentClass c;
        c.name = typeid(T).name();
        c.create = [] { return std::unique_ptr<Component>(new T()); };
        c.clone = [](const Component& from) {
            return std::unique_ptr<Component>(new T(static_cast<const T&>(from)));
        };
        if constexpr (HasFieldList<T>) {
            auto fields = std::make_shared<FieldList<T>>();
            T::DescribeFields(*fields);
            c.read = [fields](Component& comp, const nlohmann::json& j, LoadContext& ctx) {
                fields->Read(static_cast<T&>(comp), j, ctx, {"type"});
                ValidateRecord(static_cast<const T&>(comp), ctx);
            };
            c.remap = [fields](Component& comp, const CloneMap& map) {
                fields->Remap(static_cast<T&>(comp), map);
            };
            for (auto& [name, fn] : fields->Invokables())
                c.invokables[name] = [fn = fn](Component& comp) { fn(static_cast<T&>(comp)); };
        } else {
            c.read = [](Component&, const nlohmann::json& j, LoadContext& ctx) {
                field_detail::ReadEach(
                    j, ctx, {"type"},
                    [](const std::string&, const nlohmann::json&) { return false; });
            };
            c.remap = [](Component&, const CloneMap&) {};
        }
        return c;
    }();
    return info;
}

/// Component classes by the names scene files use.
class ComponentRegistry {
public:
    template <class T>
    static void Register(const std::string& name) {
        ClassOf<T>().name = name;
        Classes()[name] = &ClassOf<T>();
    }
    /// The class registered under `name`, or nullptr.
    static const ComponentClass* Find(const std::string& name);

private:
    static std::unordered_map<std::string, ComponentClass*>& Classes();
};

/// Data record classes (resources) by the names their files give in "class".
class DataAssetRegistry {
public:
    using Reader = std::function<std::unique_ptr<DataAsset>(const nlohmann::json&, LoadContext&)>;

    template <class D>
    static void Register(const std::string& name) {
        Readers()[name] = [](const nlohmann::json& j, LoadContext& ctx) {
            auto record = std::make_unique<D>();
            static const FieldList<D> fields = [] {
                FieldList<D> f;
                D::DescribeFields(f);
                return f;
            }();
            fields.Read(*record, j, ctx);
            ValidateRecord(*record, ctx);
            return std::unique_ptr<DataAsset>(std::move(record));
        };
    }
    static const Reader* Find(const std::string& name);

private:
    static std::unordered_map<std::string, Reader>& Readers();
};
