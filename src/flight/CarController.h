#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

class AudioSource;
class Collider2D;
class ManageVariables;
class Rigidbody2D;

/// The player's plane: flies along the last joystick vector at `moveSpeed` per unit of
/// deflection, turns its nose (local +y) to the heading, trails clouds around itself and
/// collects stars, speed pick-ups and shield pick-ups.
class CarController : public Component {
public:
    /// The plane's shield child (starts inactive; a shield pick-up switches it on).
    GameObject* shieldChildObj = nullptr;
    /// The plane's own rigid body, fetched at start.
    Rigidbody2D* myBody = nullptr;
    /// World units per second for a joystick vector of length 1.
    float moveSpeed = 2;
    /// Added to moveSpeed by each speed pick-up.
    float speedPickUpBoost = 1;
    /// Seconds a speed boost lasts.
    float speedBoostTime = 2.5f;
    /// Plays the one-shot pick-up sound.
    AudioSource* audioFX = nullptr;
    /// moveSpeed as it was at start; restored when a boost ends.
    float defaultSpeed = 0;
    /// Seconds of boost left.
    float currentSpeedBostTime = 0;
    /// Plays the engine sound; fetched at start.
    AudioSource* audioS = nullptr;
    /// Last joystick vector (not normalised), z = 0.
    Vec3 direction{};
    /// Heading in degrees: 0 = +x, counter-clockwise positive.
    float angle = 0;
    /// World x and y at which the cloud trail last fired on that axis.
    float lastX = 0;
    float lastY = 0;
    bool speedBoostTimerOn = false;
    ManageVariables* vars = nullptr;

    static void DescribeFields(FieldList<CarController>& f);

private:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnTrigger(Collider2D& other) override;

    void Movement();
    void SpawnCloud();
    float randXPos();
    float randYPos();
    void SpeedBoostTime();
};
