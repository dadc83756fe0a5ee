#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

class SpriteRenderer;
class ManageVariables;

// A speed or shield pick-up: its look by template, and its edge indicator while it is out
// of view. The plane takes it.
class P_PickUpController : public Component {
public:
    Ref<GameObject> pickUpSign;
    Ref<GameObject> cameraObj;
    Ref<GameObject> target;
    SpriteRenderer* signImg = nullptr;
    ManageVariables* vars = nullptr;

    // Takes a fresh indicator from the pool (left hidden); called right after placement.
    void BasicSettings();

    static void DescribeFields(FieldList<P_PickUpController>&) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void SignControl();

    bool placed_ = false;  // set up since its last deactivation (for the run report)
};

/// Pick-ups set up and pick-ups taken back (deactivated after a set-up), for the run report.
long PickUpsPlaced();
long PickUpsTaken();
