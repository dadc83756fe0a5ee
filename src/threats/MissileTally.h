#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

class GameObject;

/// How a missile's flight ended.
enum class MissileEnd { fuel, missile, plane, shield };

/// Missiles launched and how each flight ended, kept per kind (the template a missile was
/// cloned from) for the run report. Counts cover the run (the engine's life), across scene loads.
class MissileTally {
public:
    static void Launched(const GameObject& missile);
    static void Ended(const GameObject& missile, MissileEnd how);
    /// All kinds together.
    static long LaunchedCount();
    static long EndedCount(MissileEnd how);
    /// Per kind (every template of the scene's missile pool, and any other kind launched):
    /// launches, the ends by cause and the missiles
    /// of that kind flying in `scene` now, so that each kind's launches are the sum of the
    /// rest (when the tally and the scene began together).
    static nlohmann::json ByKind();
    /// The kind of a missile: its object's name without the clone mark.
    static std::string KindOf(const GameObject& missile);
};
