#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

// Fills the sky around the plane from the pools: a missile on a fixed schedule, stars so
// that three are always out, and a speed or shield pick-up each time the score passes the
// next milestone.
class P_Spawner : public Component {
public:
    static inline Ref<P_Spawner> instance;

    // The plane; set by the plane spawner just before it starts spawning.
    GameObject* Target() const { return target.get(); }
    void Target(GameObject* plane) { target = plane; }

    float firstMissileTime = 2;  // seconds from the start of spawning to the first missile
    float nextMissileTime = 4;   // seconds between missiles
    float maxPointInScene = 3;   // stars kept out (fixed)
    float currentPoints = 0;     // stars out now; the plane takes one off per star collected
    int32_t pickUpSpawnIncreaseMileStone = 0;  // score step between pick-ups
    int32_t pickUpSpawnMileStone = 0;          // score the next pick-up waits for

    // Starts the repeating missile launches; called once per run.
    void StartSpawning();

    static void DescribeFields(FieldList<P_Spawner>& f);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void SpawnMissiles();
    void SpawnPoint();
    void SpawnPickUp();
    float randXPos();
    float randYPos();
    float randXMPos();
    float randYMPos();

    Ref<GameObject> target;
};
