#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "threats/ObjectDestroyed.h"

class AudioSource;
class ManageVariables;
class Rigidbody2D;

// A homing missile: flies along its nose (local +x) at a constant speed, turns toward the
// plane in proportion to how far off its nose the plane is, burns out after its fuel time,
// and explodes against another missile or the plane (which ends the run).
class EnemyController : public Component {
public:
    float speed = 5;            // world units per second along the nose
    float rotatingSpeed = 200;  // degrees per second when the plane is square to the side
    float carTime = 30;         // fuel, seconds
    float currentCarTime = 0;   // fuel left, seconds
    Ref<GameObject> target;     // the plane, found at start
    Ref<GameObject> carSign;    // this launch's edge indicator
    Rigidbody2D* myBody = nullptr;
    Ref<GameObject> cameraObj;
    AudioSource* audioS = nullptr;  // the engine sound
    ManageVariables* vars = nullptr;

    // Called by the spawner right after it placed and activated the missile.
    void BasicSettings();

    static void DescribeFields(FieldList<EnemyController>& f);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTrigger(Collider2D& other) override;
    void SignControl();
    void Explode(ObjectDestroyed obj);
};
