#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

/// Owns every object that comes and goes during play. Each kind is cloned from its
/// template(s) up front and on demand; an object is free exactly while it is not active in
/// the scene, so deactivating it hands it back. Every pooled object is a child of the pool's
/// own object, and the lists only grow. A pool with no template to clone returns nullptr.
class P_ObjectPooling : public Component {
public:
    P_ObjectPooling() = default;
    /// A copy takes the templates and count, never the original's pooled objects.
    P_ObjectPooling(const P_ObjectPooling& other);

    static inline Ref<P_ObjectPooling> instance;

    std::vector<GameObject*> missiles;
    std::vector<GameObject*> clouds;
    GameObject* point = nullptr;
    GameObject* speedPickUp = nullptr;
    GameObject* shieldPickUp = nullptr;
    GameObject* pointSign = nullptr;
    GameObject* missileSign = nullptr;
    GameObject* pickUpSign = nullptr;
    GameObject* explosion = nullptr;
    /// Prewarm passes: each pass clones every template of a pool once.
    int count = 3;

    GameObject* GetSpawnedMissiles();
    GameObject* GetClouds();
    GameObject* GetPoints();
    GameObject* GetSpeedPickUps();
    GameObject* GetShieldPickUps();
    GameObject* GetPointSign();
    GameObject* GetMissileSign();
    GameObject* GetPickUpSign();
    GameObject* GetExplosion();

    /// One pool as the report and tests read it.
    struct PoolView {
        const char* name;
        const std::vector<Ref<GameObject>>* list;
    };
    /// The nine pools in declaration order.
    std::array<PoolView, 9> Pools() const;

    static void DescribeFields(FieldList<P_ObjectPooling>& f);

private:
    void OnCreate() override;

    /// Clones one pass of `templates` into `list`; returns the last clone, or nullptr when
    /// there was nothing to clone (reported once per pool).
    GameObject* Grow(std::vector<Ref<GameObject>>& list, std::span<GameObject* const> templates,
                     int pool);
    GameObject* Get(std::vector<Ref<GameObject>>& list, std::span<GameObject* const> templates,
                    int pool);

    std::vector<Ref<GameObject>> SpawnedMissiles;
    std::vector<Ref<GameObject>> CloudsList;
    std::vector<Ref<GameObject>> PointsList;
    std::vector<Ref<GameObject>> SpeedPickUpList;
    std::vector<Ref<GameObject>> ShieldPickUpList;
    std::vector<Ref<GameObject>> PointSignList;
    std::vector<Ref<GameObject>> MissileSignList;
    std::vector<Ref<GameObject>> PickUpSignList;
    std::vector<Ref<GameObject>> ExplosionList;
    /// Pools whose missing template was already reported (one bit per pool).
    unsigned reportedMissing_ = 0;
};
