/*
 * Keeps lists of ready-made objects, so that missiles, clouds, pick-ups, signs and explosions are
 * reused instead of created for each use. OnCreate fills the lists through Grow; each getter
 * passes its list and templates to Get, which returns the first inactive object or grows the list.
 * There is no call to hand an object back: deactivating it is what frees it.
 */
#include "threats/P_ObjectPooling.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"

namespace {
// Pool indices, in declaration order; also the bit of each pool in reportedMissing_.
enum Pool {
    kMissiles,
    kClouds,
    kPoints,
    kSpeed,
    kShield,
    kPointSign,
    kMissileSign,
    kPickUpSign,
    kExplosion
};
// Indexed by Pool, so both must keep the same order: kShield is 4 and picks "shieldPickUp".
const char* const kPoolNames[] = {"missiles",    "clouds",       "point",
                                  "speedPickUp", "shieldPickUp", "pointSign",
                                  "missileSign", "pickUpSign",   "explosion"};
// A single-template pool seen as a one-entry template array.
std::span<GameObject* const> One(GameObject* const& tpl) {
    // The span points at the caller's own pointer, which must outlive it; taking tpl by value
    // would leave the span dangling on return.
    return {&tpl, 1};
}
}  // namespace

// Copies only the base, the templates and the count. The lists and reportedMissing_ start afresh,
// so a copy does not hand out objects of the pool it came from.
P_ObjectPooling::P_ObjectPooling(const P_ObjectPooling& other)
    : Component(other),
      missiles(other.missiles),
      clouds(other.clouds),
      point(other.point),
      speedPickUp(other.speedPickUp),
      shieldPickUp(other.shieldPickUp),
      pointSign(other.pointSign),
      missileSign(other.missileSign),
      pickUpSign(other.pickUpSign),
      explosion(other.explosion),
      count(other.count) {}

void P_ObjectPooling::DescribeFields(FieldList<P_ObjectPooling>& f) {
    f.Template("missiles", &P_ObjectPooling::missiles);
    f.Template("clouds", &P_ObjectPooling::clouds);
    f.Template("point", &P_ObjectPooling::point);
    f.Template("speedPickUp", &P_ObjectPooling::speedPickUp);
    f.Template("shieldPickUp", &P_ObjectPooling::shieldPickUp);
    f.Template("pointSign", &P_ObjectPooling::pointSign);
    f.Template("missileSign", &P_ObjectPooling::missileSign);
    f.Template("pickUpSign", &P_ObjectPooling::pickUpSign);
    f.Template("explosion", &P_ObjectPooling::explosion);
    f.Field("count", &P_ObjectPooling::count);
}

void P_ObjectPooling::OnCreate() {
    RegisterSingleton(instance, *this, SingletonLifetime::Scene);
    // Array pools fill pass by pass (A, B, A, B, ...); single pools in a fixed order.
    for (int pass = 0; pass < count; ++pass) Grow(SpawnedMissiles, missiles, kMissiles);
    for (int pass = 0; pass < count; ++pass) Grow(CloudsList, clouds, kClouds);
    struct Single {
        std::vector<Ref<GameObject>>* list;
        GameObject* tpl;
        int pool;
    };
    const Single singles[] = {
        {&SpeedPickUpList, speedPickUp, kSpeed},    {&ShieldPickUpList, shieldPickUp, kShield},
        {&PointSignList, pointSign, kPointSign},    {&MissileSignList, missileSign, kMissileSign},
        {&PickUpSignList, pickUpSign, kPickUpSign}, {&PointsList, point, kPoints},
        {&ExplosionList, explosion, kExplosion}};
    // With a count of zero or less no pass runs; the lists start empty and Get fills them on
    // demand.
    for (const Single& s : singles)
        for (int pass = 0; pass < count; ++pass) Grow(*s.list, One(s.tpl), s.pool);
}

GameObject* P_ObjectPooling::Grow(std::vector<Ref<GameObject>>& list,
                                  std::span<GameObject* const> templates, int pool) {
    // Adds one object per non-null template and returns the last: with templates A and B the
    // caller gets B, while A stays inactive in the list for a later Get.
    GameObject* last = nullptr;
    for (GameObject* tpl : templates) {
        if (!tpl) continue;
        last = Scene::Current().Instantiate(*tpl, &gameObject());
        // Get takes an inactive object as free, so a new one must be switched off to count as
        // available.
        last->SetActive(false);
        list.emplace_back(last);
    }
    // One bit per pool limits the error to one report, although Get comes back here on each
    // request while the pool has no template.
    if (!last && !(reportedMissing_ & (1u << pool))) {
        reportedMissing_ |= 1u << pool;
        Log::Error("P_ObjectPooling on '" + gameObject().Path() + "': no template for the " +
                   kPoolNames[pool] + " pool");
    }
    return last;
}

GameObject* P_ObjectPooling::Get(std::vector<Ref<GameObject>>& list,
                                 std::span<GameObject* const> templates, int pool) {
    // The object comes back still inactive. The caller must activate it before the next request to
    // this pool, or the same one is returned again. Entries whose reference is null are skipped.
    for (const Ref<GameObject>& entry : list)
        if (GameObject* go = entry.get(); go && !go->ActiveInHierarchy()) return go;
    // Gives nullptr when the pool has no template, so callers must check the result.
    return Grow(list, templates, pool);
}

GameObject* P_ObjectPooling::GetSpawnedMissiles() {
    return Get(SpawnedMissiles, missiles, kMissiles);
}
GameObject* P_ObjectPooling::GetClouds() {
    return Get(CloudsList, clouds, kClouds);
}
GameObject* P_ObjectPooling::GetPoints() {
    return Get(PointsList, One(point), kPoints);
}
GameObject* P_ObjectPooling::GetSpeedPickUps() {
    return Get(SpeedPickUpList, One(speedPickUp), kSpeed);
}
GameObject* P_ObjectPooling::GetShieldPickUps() {
    return Get(ShieldPickUpList, One(shieldPickUp), kShield);
}
GameObject* P_ObjectPooling::GetPointSign() {
    return Get(PointSignList, One(pointSign), kPointSign);
}
GameObject* P_ObjectPooling::GetMissileSign() {
    return Get(MissileSignList, One(missileSign), kMissileSign);
}
GameObject* P_ObjectPooling::GetPickUpSign() {
    return Get(PickUpSignList, One(pickUpSign), kPickUpSign);
}
GameObject* P_ObjectPooling::GetExplosion() {
    return Get(ExplosionList, One(explosion), kExplosion);
}

std::array<P_ObjectPooling::PoolView, 9> P_ObjectPooling::Pools() const {
    // The views point at the live lists, so they follow later growth and hold only while this pool
    // exists.
    return {{{"missiles", &SpawnedMissiles},
             {"clouds", &CloudsList},
             {"points", &PointsList},
             {"speedPickUps", &SpeedPickUpList},
             {"shieldPickUps", &ShieldPickUpList},
             {"pointSigns", &PointSignList},
             {"missileSigns", &MissileSignList},
             {"pickUpSigns", &PickUpSignList},
             {"explosions", &ExplosionList}}};
}
