#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

class SpriteRenderer;
class ManageVariables;

// A star: its look, and its edge indicator while it is out of view. The plane collects it.
class P_PointController : public Component {
public:
    Ref<GameObject> pointSign;
    Ref<GameObject> cameraObj;
    Ref<GameObject> target;
    SpriteRenderer* signImg = nullptr;
    ManageVariables* vars = nullptr;

    // Takes a fresh indicator from the pool (left hidden); called right after placement.
    void BasicSettings();

    static void DescribeFields(FieldList<P_PointController>&) {}

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void SignControl();

    bool placed_ = false;  // set up since its last deactivation (for the run report)
};

/// Stars set up and stars taken back (deactivated after a set-up), for the run report.
long StarsPlaced();
long StarsCollected();
