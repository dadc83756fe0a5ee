/*
 * Puts pooled stars, pick-ups and missiles around the target. OnFrame tops up the stars and checks
 * the score against the pick-up milestone, while StartSpawning sets a repeating timer for
 * missiles. Each path takes an object from the pool, draws a position relative to the target,
 * activates the object through Place, then calls BasicSettings on its controller. Nothing is
 * placed until both a target and a pool exist.
 */
#include "threats/P_Spawner.h"

#include <cmath>

#include "flow/RunState.h"
#include "indicators/P_PickUpController.h"
#include "indicators/P_PointController.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "progress/GameManager.h"
#include "threats/EnemyController.h"
#include "threats/MissileTally.h"
#include "threats/P_ObjectPooling.h"

void P_Spawner::DescribeFields(FieldList<P_Spawner>& f) {
    f.Field("firstMissileTime", &P_Spawner::firstMissileTime);
    f.Field("nextMissileTime", &P_Spawner::nextMissileTime);
    f.Field("pickUpSpawnIncreaseMileStone", &P_Spawner::pickUpSpawnIncreaseMileStone);
    // StartSpawning asks for this method by the same string, so the two must change together.
    f.Invokable("SpawnMissiles", &P_Spawner::SpawnMissiles);
}

namespace {
// Puts a pooled object at (x, y, 0) and activates it; false when there is none.
bool Place(GameObject* object, float x, float y) {
    if (!object) return false;
    object->transform().SetPosition({x, y, 0});
    object->SetActive(true);
    return true;
}
}  // namespace

void P_Spawner::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
}

void P_Spawner::OnStart() {
    // The first pick-up waits for one full step: with a step of 10 it comes at score 11, as a
    // score equal to the milestone is not enough.
    pickUpSpawnMileStone = pickUpSpawnIncreaseMileStone;
}

void P_Spawner::StartSpawning() {
    InvokeRepeating("SpawnMissiles", firstMissileTime, nextMissileTime);
}

void P_Spawner::OnFrame() {
    if (currentPoints < maxPointInScene && RunIsOn()) SpawnPoint();
    SpawnPickUp();
}

void P_Spawner::SpawnPoint() {
    if (!target || !P_ObjectPooling::instance) return;
    GameObject* star = P_ObjectPooling::instance->GetPoints();
    if (!star) return;
    // Separate statements fix x as the first draw; as arguments of one call the order would be
    // unspecified and a seeded run could differ between compilers.
    float x = randXPos();
    float y = randYPos();
    Place(star, x, y);
    if (auto* point = star->GetComponent<P_PointController>()) point->BasicSettings();
    // Counted only after a star is placed, so a failed attempt leaves the count alone and the next
    // frame tries again.
    currentPoints += 1;
}

void P_Spawner::SpawnPickUp() {
    if (!GameManager::instance || !target) return;
    if (GameManager::instance->currentScore <= pickUpSpawnMileStone) return;
    // One step per pick-up, however far the score has passed the milestone.
    pickUpSpawnMileStone += pickUpSpawnIncreaseMileStone;
    bool shield = Random::Range(0, 2) == 1;
    // The milestone has already moved, so a missing pool or pick-up uses up this step instead of
    // retrying it.
    if (!P_ObjectPooling::instance) return;
    GameObject* pickUp = shield ? P_ObjectPooling::instance->GetShieldPickUps()
                                : P_ObjectPooling::instance->GetSpeedPickUps();
    if (!pickUp) return;
    float x = randXPos();
    float y = randYPos();
    Place(pickUp, x, y);
    if (auto* controller = pickUp->GetComponent<P_PickUpController>()) controller->BasicSettings();
}

void P_Spawner::SpawnMissiles() {
    if (!RunIsOn() || !target || !P_ObjectPooling::instance) return;
    GameObject* missile = P_ObjectPooling::instance->GetSpawnedMissiles();
    if (!missile) return;
    float x = randXMPos();
    float y = randYMPos();
    Place(missile, x, y);
    MissileTally::Launched(*missile);
    if (auto* enemy = missile->GetComponent<EnemyController>()) enemy->BasicSettings();
}

float P_Spawner::randXPos() {
    float px = target->transform().Position().x;
    return Random::Range(px - 5, px + 5);
}

float P_Spawner::randYPos() {
    float py = target->transform().Position().y;
    return Random::Range(py - 8, py + 8);
}

// Missiles start in a corner zone: 3 to 5 units beside the plane and 5 to 8 above or below
// it, so none starts in view.
float P_Spawner::randXMPos() {
    float px = target->transform().Position().x;
    float r;
    // Redraws until the offset is at least 3: with px at 10, 12 is drawn again and 14 is kept.
    do r = Random::Range(px - 5, px + 5);
    while (std::abs(px - r) < 3);
    return r;
}

float P_Spawner::randYMPos() {
    float py = target->transform().Position().y;
    float r;
    do r = Random::Range(py - 8, py + 8);
    while (std::abs(py - r) < 5);
    return r;
}
