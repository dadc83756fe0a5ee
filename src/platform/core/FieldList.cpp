/*
 * Holds the parts of field reading that need no knowledge of the class being read, so the header
 * templates can share them. ReadEach walks a JSON object and hands its values to a callback. The
 * reference readers check the JSON, clear the target and defer the lookup, which first restores
 * the saved place so that a failure names the right field.
 */
#include "platform/core/FieldList.h"

#include <algorithm>

#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"

void field_detail::ReadEach(
    const nlohmann::json& j, LoadContext& ctx, const std::vector<std::string>& ignored,
    const std::function<bool(const std::string&, const nlohmann::json&)>& readOne) {
    if (!j.is_object()) ctx.Fail("expected an object of field values");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Ignored names are skipped before the callback sees them, so they are not reported as
        // unknown.
        if (std::find(ignored.begin(), ignored.end(), it.key()) != ignored.end()) continue;
        std::string saved = ctx.field;
        // Nested records build a dotted name: "damage" inside "weapon" becomes "weapon.damage".
        ctx.field = saved.empty() ? it.key() : saved + "." + it.key();
        if (!readOne(it.key(), it.value())) ctx.Fail("unknown field");
        ctx.field = saved;
    }
}

void field_detail::ReadTemplate(const nlohmann::json& j, GameObject*& out, LoadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected a template name");
    LoadContext* c = &ctx;
    FieldWhere where = ctx.Where();
    GameObject** slot = &out;
    // The name is copied into the function, which outlives this call.
    ctx.Defer([c, where, slot, name = j.get<std::string>()] {
        c->SetWhere(where);
        *slot = c->ResolveTemplate(name);
        if (!*slot) c->Fail("no template named '" + name + "'");
    });
}

void field_detail::ReadTemplate(const nlohmann::json& j, std::vector<GameObject*>& out,
                                LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of template names");
    // Sized once, since each deferred lookup keeps the address of its slot. A null entry in the
    // list stays a null pointer.
    out.assign(j.size(), nullptr);
    std::string saved = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = saved + "[" + std::to_string(i) + "]";
        ReadTemplate(j[i], out[i], ctx);
    }
    ctx.field = saved;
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
