#pragma once
#include "platform/core/Component.h"

class SpriteRenderer;
class ManageVariables;

/// One kind's count of carriers set up and taken back (deactivated after a set-up) this run,
/// for the run report; each kind keeps its own block in the engine's run report.
struct CarrierTally {
    long placed = 0, taken = 0;
};

// What stars and pick-ups share: the plane and the camera their edge indicator is placed
// against, their look, the configuration record, the indicator rule while they carry an
// indicator, and their kind's count of those set up and taken back this run.
class SignCarrier : public Component {
public:
    Ref<GameObject> cameraObj;
    Ref<GameObject> target;
    SpriteRenderer* signImg = nullptr;
    ManageVariables* vars = nullptr;

protected:
    // Finds the look, the plane and the camera; called from the kind's start hook.
    void FindLookPlaneAndCamera();
    // Carries `sign` (a fresh indicator from the pool, or none) from now on, and counts the
    // carrier as set up.
    void Carry(GameObject* sign);

private:
    // The kind's indicator field, and its count.
    virtual Ref<GameObject>& Sign() = 0;
    virtual CarrierTally& Counts() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void SignControl();

    bool placed_ = false;  // set up since its last deactivation (for the run report)
};
