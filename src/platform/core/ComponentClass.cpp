#include "platform/core/ComponentClass.h"

#include "platform/core/GameObject.h"

std::unordered_map<std::string, ComponentClass*>& ComponentRegistry::Classes() {
    static std::unordered_map<std::string, ComponentClass*> classes;
    return classes;
}

const ComponentClass* ComponentRegistry::Find(const std::string& name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

std::unordered_map<std::string, DataAssetRegistry::Reader>& DataAssetRegistry::Readers() {
    static std::unordered_map<std::string, Reader> readers;
    return readers;
}

const DataAssetRegistry::Reader* DataAssetRegistry::Find(const std::string& name) {
    auto it = Readers().find(name);
    return it == Readers().end() ? nullptr : &it->second;
}

GameObject* field_detail::ResolveObjectOrFail(const std::string& path, LoadContext& ctx) {
    GameObject* go = ctx.ResolveObject(path);
    if (!go) ctx.Fail("no object at '" + path + "'");
    return go;
}

Component* field_detail::FirstComponentOf(GameObject& go,
                                          const std::function<Component*(Component*)>& cast,
                                          int index) {
    for (auto& c : go.Components())
        if (cast(c.get()) && index-- == 0) return c.get();
    return nullptr;
}

void FieldCodec<GameObject*>::Read(const nlohmann::json& j, GameObject*& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected an object path");
    std::string path = j.get<std::string>();
    LoadContext* c = &ctx;
    FieldWhere where = ctx.Where();
    GameObject** slot = &out;
    ctx.Defer([c, where, slot, path] {
        c->SetWhere(where);
        *slot = field_detail::ResolveObjectOrFail(path, *c);
    });
}

void FieldCodec<GameObject*>::Remap(GameObject*& p, const CloneMap& map) {
    p = field_detail::RemapPointer(p, map);
}
