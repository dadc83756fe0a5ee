/*
 * Counts launches and endings per missile name in a store held by the engine's report rather than
 * by the scene. Launched and Ended find or add an entry through Find, the totals sum over the
 * entries, and ByKind adds a live count taken from the current scene.
 */
#include "threats/MissileTally.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "threats/EnemyController.h"
#include "threats/P_ObjectPooling.h"

namespace {
struct Kind {
    std::string name;
    long launched = 0;
    // One slot per MissileEnd value, indexed by its number, fuel 0 to shield 3; a new ending needs
    // a larger array.
    std::array<long, 4> ended{};
};
// This run's kinds, in the order first met.
struct Kinds {
    std::vector<Kind> list;
};
std::vector<Kind>& Kinds() {
    // The function hides the struct of the same name, hence the "struct" here.
    return Engine::Current().report().Get<struct Kinds>().list;
}
Kind& Find(const std::string& name) {
    for (Kind& k : Kinds())
        if (k.name == name) return k;
    // The returned reference holds only until the next new kind, as push_back may move the
    // entries; callers use it at once.
    Kinds().push_back({name});
    return Kinds().back();
}
}  // namespace

std::string MissileTally::KindOf(const GameObject& missile) {
    static const std::string kClone = "(Clone)";
    const std::string& n = missile.name;
    // "Missile(Clone)" has 14 characters and the mark 7, so the first 7 remain. The size test
    // keeps the subtraction from wrapping on shorter names.
    if (n.size() >= kClone.size() &&
        n.compare(n.size() - kClone.size(), kClone.size(), kClone) == 0)
        return n.substr(0, n.size() - kClone.size());
    return n;
}

void MissileTally::Launched(const GameObject& missile) {
    ++Find(KindOf(missile)).launched;
}

void MissileTally::Ended(const GameObject& missile, MissileEnd how) {
    ++Find(KindOf(missile)).ended[static_cast<int>(how)];
}

long MissileTally::LaunchedCount() {
    long n = 0;
    for (const Kind& k : Kinds()) n += k.launched;
    return n;
}

long MissileTally::EndedCount(MissileEnd how) {
    long n = 0;
    for (const Kind& k : Kinds()) n += k.ended[static_cast<int>(how)];
    return n;
}

nlohmann::json MissileTally::ByKind() {
    // Every kind the pool can launch has its entry, launched or not.
    if (const P_ObjectPooling* pool = P_ObjectPooling::instance.get())
        for (const GameObject* t : pool->missiles)
            if (t) Find(t->name);
    nlohmann::json out = nlohmann::json::object();
    for (const Kind& k : Kinds()) {
        long flying = 0;
        // Missiles waiting in the pool are inactive and so are not counted as flying.
        for (Component* c : Engine::Current().scene().Components())
            if (c->IsLive() && dynamic_cast<EnemyController*>(c) &&
                c->gameObject().ActiveInHierarchy() && KindOf(c->gameObject()) == k.name)
                ++flying;
        out[k.name] = {{"launched", k.launched},
                       {"fuel", k.ended[static_cast<int>(MissileEnd::fuel)]},
                       {"missile", k.ended[static_cast<int>(MissileEnd::missile)]},
                       {"shield", k.ended[static_cast<int>(MissileEnd::shield)]},
                       {"plane", k.ended[static_cast<int>(MissileEnd::plane)]},
                       {"inFlight", flying}};
    }
    return out;
}
