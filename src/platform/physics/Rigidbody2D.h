#pragma once
#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

class b2Body;

/// A rigid body simulated by the physics world (Box2D, zero gravity). Game code sets its
/// velocity and angular velocity; the world moves the object. Moving the object through its
/// transform teleports the body. The body leaves the world while its object is inactive.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);

    /// Kinematic bodies move only by their set velocities and are not pushed by contacts.
    bool kinematic = false;

    /// Velocity in world units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    static void DescribeFields(FieldList<Rigidbody2D>& f);

    /// For the physics layer.
    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;

    b2Body* body_ = nullptr;
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    unsigned seenVersion_ = 0;
};
