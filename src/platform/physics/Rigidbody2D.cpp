/*
 * Moves a body into and out of the physics world as its object is enabled and disabled, and reads
 * the velocities from whichever side holds them: the Box2D body while there is one, the fields
 * otherwise.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/core/FieldCodec.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
constexpr float kRadToDeg = 180.0f / b2_pi;
}  // namespace

// A copy starts outside the world; it joins when its own object is enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      kinematic(other.kinematic),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Box2D turns in radians per second, callers and the field use degrees: a body at pi reads as 180.
float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::DescribeFields(FieldList<Rigidbody2D>& f) {
    f.Field("kinematic", &Rigidbody2D::kinematic);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
    // Cleared even when no world is current, so that later velocity calls fall back to the fields.
    body_ = nullptr;
}
