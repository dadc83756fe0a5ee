#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

class ManageVariables;

/// Spawns the player's plane at this object's position when a run starts, from the template
/// of the selected skin, and starts the spawner around it.
class CarSpawner : public Component {
public:
    static inline Ref<CarSpawner> instance;

    /// One plane template per shop skin, indexed by skin number.
    std::vector<GameObject*> carsPrefabs;
    ManageVariables* vars = nullptr;

    /// Clones the selected skin's plane here, hands it to the spawner and the camera, and
    /// starts the missile launches. A skin number outside carsPrefabs spawns nothing.
    void SpawnPlane();

    static void DescribeFields(FieldList<CarSpawner>& f);
    /// Every skin the shop sells has a template here: the scene does not load otherwise.
    void Validate(LoadContext& ctx) const;

private:
    void OnCreate() override;
    void OnEnable() override;
};
