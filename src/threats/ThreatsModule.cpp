#include "threats/ThreatsModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Report.h"
#include "threats/P_ObjectPooling.h"

namespace {
// Each pool's size and how many of its objects are taken (active) now.
void WritePools(nlohmann::json& r) {
    const P_ObjectPooling* pool = P_ObjectPooling::instance.get();
    if (!pool) {
        r["pools"] = nullptr;
        return;
    }
    nlohmann::json pools = nlohmann::json::object();
    for (const auto& view : pool->Pools()) {
        int active = 0;
        for (const Ref<GameObject>& entry : *view.list)
            if (GameObject* go = entry.get(); go && go->ActiveInHierarchy()) ++active;
        pools[view.name] = {{"size", view.list->size()}, {"active", active}};
    }
    r["pools"] = pools;
}
}  // namespace

void RegisterThreatsModule() {
    ComponentRegistry::Register<P_ObjectPooling>("P_ObjectPooling");
    Report::AddWriter(WritePools);
}
