#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/Vec.h"

class b2Body;
class b2Fixture;

/// A collision shape on an object. Contacts are reported to the trigger hooks of both
/// objects when two colliders begin to touch and at least one is a trigger. A collider
/// without a Rigidbody2D on its own object follows its object's world transform (so a
/// collider on a child object, like the plane's shield, reports as its own object).
/// Sizes are scaled by the object's scale when the shape enters the world. Box2D reports no
/// contact between two kinematic Rigidbody2Ds; every other pairing is reported.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);

    bool isTrigger = true;
    /// Centre of the shape in the object's local space (world units).
    Vec2 offset{};

    /// The object this collider belongs to.
    GameObject& Owner() const { return gameObject(); }

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;
    /// Adds this collider's shape to `body`, with sizes multiplied by `scale`.
    virtual b2Fixture* CreateFixture(b2Body& body, Vec2 scale) = 0;

    b2Body* ownBody_ = nullptr;  // set when no Rigidbody2D carries the shape
    b2Fixture* fixture_ = nullptr;
    Vec2 builtScale_{1, 1};  // scale the shape was made at
    Vec2 placedAt_{};        // last pose given to ownBody_
    float placedAngle_ = 0;
    size_t followerIndex_ = 0;  // slot in the world's list of bodiless colliders
};

/// A circle collider; radius in world units (scaled by the object's scale).
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    static void DescribeFields(FieldList<CircleCollider2D>& f);

private:
    b2Fixture* CreateFixture(b2Body& body, Vec2 scale) override;
};

/// A box collider; size in world units (scaled by the object's scale).
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    static void DescribeFields(FieldList<BoxCollider2D>& f);

private:
    b2Fixture* CreateFixture(b2Body& body, Vec2 scale) override;
};
