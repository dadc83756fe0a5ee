/*
 * Puts collider components into the current PhysicsWorld while they are enabled. The world chooses
 * the body, then calls CreateFixture with the object's absolute scale, and calls it again when
 * that scale changes. Edits to the shape's fields therefore reach Box2D only when the fixture is
 * next made.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/core/FieldCodec.h"
#include "platform/physics/PhysicsWorld.h"

namespace {
// Box2D needs shapes of some size; a zero size in scene data stands for this.
constexpr float kMinExtent = 0.5f * b2_linearSlop;

// Box2D clones the shape, so callers may pass a local one.
b2Fixture* MakeFixture(b2Body& body, const b2Shape& shape, bool sensor) {
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.density = 1;
    return body.CreateFixture(&def);
}
}  // namespace

// A copy carries the shape's settings, never the original's Box2D handles.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger(other.isTrigger), offset(other.offset) {}

void Collider2D::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    // RemoveCollider finds what to destroy through the handles, so they are cleared only
    // afterwards; with no world left, clearing is all that remains to do.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
    ownBody_ = nullptr;
    fixture_ = nullptr;
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, Vec2 scale) {
    b2CircleShape shape;
    shape.m_p.Set(offset.x * scale.x, offset.y * scale.y);
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) becomes 1.5.
    shape.m_radius = std::max(radius * std::max(scale.x, scale.y), kMinExtent);
    return MakeFixture(body, shape, isTrigger);
}

void CircleCollider2D::DescribeFields(FieldList<CircleCollider2D>& f) {
    f.Field<bool>("isTrigger", &CircleCollider2D::isTrigger);
    f.Field<Vec2>("offset", &CircleCollider2D::offset);
    f.Field("radius", &CircleCollider2D::radius);
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, Vec2 scale) {
    b2PolygonShape shape;
    // SetAsBox takes half sizes: size (2, 1) at scale (3, 1) passes 3 and 0.5. The angle is 0
    // because the body carries the rotation.
    shape.SetAsBox(std::max(0.5f * size.x * scale.x, kMinExtent),
                   std::max(0.5f * size.y * scale.y, kMinExtent),
                   b2Vec2(offset.x * scale.x, offset.y * scale.y), 0);
    return MakeFixture(body, shape, isTrigger);
}

void BoxCollider2D::DescribeFields(FieldList<BoxCollider2D>& f) {
    f.Field<bool>("isTrigger", &BoxCollider2D::isTrigger);
    f.Field<Vec2>("offset", &BoxCollider2D::offset);
    f.Field("size", &BoxCollider2D::size);
}
