#pragma once
#include <cstdint>

#include "platform/core/Vec.h"

class GameObject;

/// Where an object stands: a local position, a rotation about the view axis in degrees
/// (counter-clockwise positive) and a local scale, relative to the parent object. World
/// values are derived through the chain of parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    /// World position. (This and the other short ones below are defined in GameObject.h.)
    Vec3 Position() const;
    /// Moves the object to a world position (its physics body follows).
    void SetPosition(Vec3 world);
    /// World rotation in degrees.
    float Rotation() const;
    void SetRotation(float degrees);

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 local);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    /// The product of the local scales up the parent chain.
    Vec3 LossyScale() const;

    /// The object's local +x axis in world space (unit length).
    Vec2 Right() const;
    /// The object's local +y axis in world space (unit length).
    Vec2 Up() const;

    /// A point given in this object's local space, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// A world point in this object's local space.
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Grows each time game code moves or turns the object; the physics layer compares it
    /// to know when a body must be teleported.
    uint32_t Version() const { return version_; }
    /// For the physics layer only: writes a simulated world pose without bumping Version.
    /// `turn` is the rotation's cosine and sine as the simulation has them, so asking for
    /// the object's nose needs no trigonometry.
    void SetPoseFromPhysics(Vec2 world, float degrees, Vec2 turn);

    GameObject& gameObject() const { return *owner_; }

private:
    friend class GameObject;
    friend class Scene;
    const Transform* ParentTransform() const;
    Vec2 TurnedRight() const;
    Vec3 ScaleUnderParent() const;
    void SetPoseUnderParent(Vec2 world, float degrees);
    /// Game code moved, turned or scaled the object: a new version, and the scene hears of it.
    void Moved();
    /// Sets the local rotation; its cosine and sine are worked out when next asked for.
    void TurnTo(float degrees);
    /// The local rotation's cosine and sine.
    void LocalTurn(float& c, float& s) const;
    /// Takes another transform's local pose (a clone's).
    void CopyPose(const Transform& from);

    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    // The local rotation's cosine and sine, kept until it turns: a missile asks for its nose
    // every step, and most objects are roots, whose nose this is.
    mutable float localCos_ = 1, localSin_ = 0;
    mutable bool turnKnown_ = true;
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
};

#include "platform/core/GameObject.h"
