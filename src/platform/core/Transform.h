#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/core/Vec.h"

class GameObject;

/// Where an object stands: a local position, a rotation about the view axis in degrees
/// (counter-clockwise positive) and a local scale, relative to the parent object. World
/// values are derived through the chain of parents. A root object with a physics body
/// stands where its body stands after each step: the pose is read from the body when next
/// asked for, so that a step writes nothing into the objects it moved.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// World position. (This and the other short ones below are defined in GameObject.h.)
    Vec3 Position() const;
    /// Moves the object to a world position (its physics body follows).
    void SetPosition(Vec3 world);
    /// World rotation in degrees.
    float Rotation() const;
    void SetRotation(float degrees);

    Vec3 LocalPosition() const {
        Fresh();
        return localPosition_;
    }
    void SetLocalPosition(Vec3 local);
    float LocalRotation() const {
        Fresh();
        return localRotation_;
    }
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
    GameObject& gameObject() const;  // defined in GameObject.h

    // ---- For the physics layer only ----

    /// A simulated world pose: position, rotation in degrees, and the rotation's cosine and
    /// sine as the simulation has them, so that asking for the object's nose needs no
    /// trigonometry.
    struct SimulatedPose {
        Vec2 position;
        float degrees;
        Vec2 turn;
    };
    /// Gives `into` the pose of `body`, one it follows (through SetPoseFromPhysics).
    /// nullptr: the world is gone, and poses stay as they were last taken.
    using PoseReader = void (*)(const void* body, Transform& into);
    static void SetPoseReader(PoseReader reader) {
        s_readPose = reader ? reader : &KeepPose;
        if (!reader) s_bodyPoseAt = kNoBodyPose;
    }
    /// Where in each followed body its world pose lies, `at` bytes from its start: four floats,
    /// the position's x and y and the rotation's sine and cosine. A root then reads its place
    /// and nose there after a step (Position, Right) without taking the pose into its own
    /// line. Reset when the world goes (SetPoseReader(nullptr)).
    static void SetBodyPoseAt(std::ptrdiff_t at) { s_bodyPoseAt = at; }
    /// Writes a simulated world pose without bumping Version.
    void SetPoseFromPhysics(const SimulatedPose& pose);
    /// From now on the object stands where `body` stands after each step (nullptr: no
    /// body). The pose it has now is the body's until the next step; one read from a body
    /// followed before is taken first.
    void FollowBody(const void* body);
    const void* FollowedBody() const { return body_; }
    /// Every followed body moved (a step ran): their objects read them when next asked.
    static void BodiesMoved() { ++s_bodiesMoved; }
    /// What a transform that follows no body counts as having taken its pose at: never
    /// before the latest step.
    static constexpr uint64_t kFollowsNothing = ~uint64_t{0};

private:
    friend class GameObject;
    friend class Scene;
    Transform() = default;  // only as part of its object
    /// Takes the followed body's pose if a step moved it since it was last taken (a followed
    /// transform is part of a live object, never a const one).
    void Fresh() const {
        if (takenAt_ < s_bodiesMoved) s_readPose(body_, const_cast<Transform&>(*this));
    }
    /// The reader while no world is there: the pose last taken stays, and no body is followed.
    static void KeepPose(const void* body, Transform& into);
    /// Whether a step moved the followed body since its pose was last taken, and the pose can
    /// be read where the body keeps it (for a root: one under a parent places itself first).
    bool PoseInBodyDue() const { return takenAt_ < s_bodiesMoved && s_bodyPoseAt != kNoBodyPose; }
    /// The `i`th float of the followed body's pose as it keeps it (SetBodyPoseAt): 0 and 1 the
    /// position, 2 and 3 the rotation's sine and cosine.
    float PoseInBody(int i) const {
        float value;
        const std::ptrdiff_t at = s_bodyPoseAt + i * std::ptrdiff_t{sizeof value};
        std::memcpy(&value, static_cast<const char*>(body_) + at, sizeof value);
        return value;
    }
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

    // All but the last field fill, with the object's parent pointer, the cache line the
    // object keeps for them (GameObject): a step's hook reads them and the body's pose
    // comes into that line.
    const void* body_ = nullptr;  // the followed body
    Vec3 localPosition_{};
    float localRotation_ = 0;
    // The local rotation's cosine and sine, kept until it turns: a missile asks for its nose
    // every step, and most objects are roots, whose nose this is.
    mutable float localCos_ = 1, localSin_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable bool turnKnown_ = true;
    // The count of steps at which the body's pose was last taken, or kFollowsNothing: one
    // comparison tells whether a newer pose is due.
    uint64_t takenAt_ = kFollowsNothing;
    uint32_t version_ = 0;  // read only when game code moved the object

    static constexpr std::ptrdiff_t kNoBodyPose = -1;
    static inline uint64_t s_bodiesMoved = 0;
    static inline PoseReader s_readPose = &KeepPose;
    static inline std::ptrdiff_t s_bodyPoseAt = kNoBodyPose;
};

#include "platform/core/GameObject.h"
