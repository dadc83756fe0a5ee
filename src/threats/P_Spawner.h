#pragma once
#include "platform/core/Component.h"

/// Fills the sky around the plane with missiles, stars and pick-ups taken from the pools.
/// (This first cut carries only what the plane's spawner and the plane use; the threats
/// subsystem fills in the rest.)
class P_Spawner : public Component {
public:
    static inline Ref<P_Spawner> instance;

    /// Seconds from the start of spawning to the first missile.
    float firstMissileTime = 2;
    /// Seconds between missiles.
    float nextMissileTime = 4;
    /// Stars out now: +1 per star placed, -1 per star the plane collects.
    float currentPoints = 0;

    /// The plane everything is placed around.
    GameObject* Target() const { return target.get(); }
    void Target(GameObject* plane) { target = plane; }

    /// Starts the repeating missile launches.
    void StartSpawning() { InvokeRepeating("SpawnMissiles", firstMissileTime, nextMissileTime); }

private:
    Ref<GameObject> target;
};
