/*
 * Connects the threat components to the engine and adds their state to the report.
 * RegisterThreatsModule stores the two writers, which run later and only read: WritePools takes
 * its figures from the pool instance, WriteThreats from the missile and explosion counters and a
 * scan of the scene.
 */
#include "threats/ThreatsModule.h"

#include "platform/core/ComponentClass.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "threats/CarShield.h"
#include "threats/EnemyController.h"
#include "threats/MissileTally.h"
#include "threats/P_ExplosionController.h"
#include "threats/P_ObjectPooling.h"
#include "threats/P_Spawner.h"

namespace {
// Each pool's size and how many of its objects are taken (active) now.
void WritePools(nlohmann::json& r) {
    const P_ObjectPooling* pool = P_ObjectPooling::instance.get();
    if (!pool) {
        // Null tells a reader that no pool exists, as opposed to pools that are empty.
        r["pools"] = nullptr;
        return;
    }
    nlohmann::json pools = nlohmann::json::object();
    for (const auto& view : pool->Pools()) {
        int active = 0;
        // An entry whose object is gone still counts towards size but not as active: five entries
        // with one gone and two active give size 5, active 2.
        for (const Ref<GameObject>& entry : *view.list)
            if (GameObject* go = entry.get(); go && go->ActiveInHierarchy()) ++active;
        pools[view.name] = {{"size", view.list->size()}, {"active", active}};
    }
    r["pools"] = pools;
}

// Missiles launched and how they ended, and the explosions set off and still out.
void WriteThreats(nlohmann::json& r) {
    int explosionsActive = 0;
    // Scans the scene rather than the pool's list, so an explosion counts wherever it came from.
    for (const Component* c : Engine::Current().scene().Components())
        if (c->IsLive() && dynamic_cast<const P_ExplosionController*>(c) &&
            c->gameObject().ActiveInHierarchy())
            ++explosionsActive;
    r["missilesLaunched"] = MissileTally::LaunchedCount();
    r["missilesExploded"] = {{"fuel", MissileTally::EndedCount(MissileEnd::fuel)},
                             {"missile", MissileTally::EndedCount(MissileEnd::missile)},
                             {"plane", MissileTally::EndedCount(MissileEnd::plane)},
                             {"shield", MissileTally::EndedCount(MissileEnd::shield)}};
    r["missilesByKind"] = MissileTally::ByKind();
    r["explosionsPlayed"] = ExplosionsPlayed();
    r["explosionsActive"] = explosionsActive;
}
}  // namespace

void RegisterThreatsModule() {
    // Scene data names component types by these strings, so registration must come before a scene
    // using them loads.
    ComponentRegistry::Register<P_ObjectPooling>("P_ObjectPooling");
    ComponentRegistry::Register<P_Spawner>("P_Spawner");
    ComponentRegistry::Register<EnemyController>("EnemyController");
    ComponentRegistry::Register<CarShield>("CarShield");
    ComponentRegistry::Register<P_ExplosionController>("P_ExplosionController");
    Report::AddWriter(WritePools);
    Report::AddWriter(WriteThreats);
}
