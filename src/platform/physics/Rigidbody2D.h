#pragma once
#include <box2d/b2_body.h>

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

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
    /// Sets the velocity (world units per second); kept while the object is inactive.
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    static void DescribeFields(FieldList<Rigidbody2D>& f);

    /// For the physics layer: the body while the object is in the world, else nullptr.
    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kDegToRad = b2_pi / 180.0f;

    b2Body* body_ = nullptr;
    Vec2 velocity_{};  // the velocities while outside the world (the body has them inside)
    float angularVelocity_ = 0;
    size_t index_ = 0;  // slot in the world's list of bodies
};

// Defined here, not in the source file: a step hook sets both velocities of its body every
// step, and an out-of-line call each time cost a sky of missiles more than the setting.
// In the world the body holds the velocities (and gives them back when it leaves); the fields
// only keep them while outside, so a step's setting touches the body alone.
inline void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (body_)
        body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    else
        velocity_ = velocity;
}

inline void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
    else
        angularVelocity_ = degreesPerSecond;
}
