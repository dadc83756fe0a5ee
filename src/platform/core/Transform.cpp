/*
 * Keeps a pose relative to the parent and works out world values by climbing the parents on each
 * call. Turning is flat, about z, while positions carry a depth that is shifted but not scaled.
 * Setters such as SetPosition convert to local values, then report through Moved.
 */
#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 Rotate(Vec2 v, float c, float s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vec2 Rotate(Vec2 v, float degrees) {
    return Rotate(v, std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
}
}  // namespace

// Works out sine and cosine once per angle. Code that writes `localRotation_` must keep
// `turnKnown_` in step, as CopyPose does.
void Transform::LocalTurn(float& c, float& s) const {
    if (!turnKnown_) {
        localCos_ = std::cos(localRotation_ * kDegToRad);
        localSin_ = std::sin(localRotation_ * kDegToRad);
        turnKnown_ = true;
    }
    c = localCos_;
    s = localSin_;
}

void Transform::KeepPose(const void*, Transform& into) {
    into.body_ = nullptr;
    into.takenAt_ = kFollowsNothing;
}

void Transform::FollowBody(const void* body) {
    // Taken before the switch, so that the pose left behind is the old body's latest.
    Fresh();
    body_ = body;
    takenAt_ = body ? s_bodiesMoved : kFollowsNothing;
}

void Transform::CopyPose(const Transform& from) {
    from.Fresh();
    localPosition_ = from.localPosition_;
    localRotation_ = from.localRotation_;
    localCos_ = from.localCos_;
    localSin_ = from.localSin_;
    turnKnown_ = from.turnKnown_;
    localScale_ = from.localScale_;
}

// Scales, turns, then shifts: with scale 2, rotation 90 and position (5, 0), the point (1, 0)
// becomes (2, 0), (0, 2) and finally (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Fresh();
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z};
    float c, s;
    LocalTurn(c, s);
    Vec2 turned = Rotate(scaled.xy(), c, s);
    Vec3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y,
                  scaled.z + localPosition_.z};
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes the outermost parent first, then shift, turn and scale here: (5, 2) gives back (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Fresh();
    const Transform* parent = ParentTransform();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 offset = inParent - localPosition_;
    float c, s;
    LocalTurn(c, s);
    Vec2 turned = Rotate(offset.xy(), c, -s);
    // A zero scale counts as 1 to avoid dividing by zero; that axis does not survive a round trip.
    float sx = localScale_.x != 0 ? localScale_.x : 1, sy = localScale_.y != 0 ? localScale_.y : 1;
    return {turned.x / sx, turned.y / sy, offset.z};
}

void Transform::Moved() {
    ++version_;
    gameObject().NoteMoved();
}

// Each change takes the body's pose first, so that what it leaves as it was is the body's.
void Transform::SetPosition(Vec3 world) {
    Fresh();
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    Moved();
}

float Transform::Rotation() const {
    Fresh();
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    Fresh();
    const Transform* parent = ParentTransform();
    // Under a parent turned by 30, asking for 90 stores 60.
    TurnTo(parent ? degrees - parent->Rotation() : degrees);
    Moved();
}

void Transform::SetLocalPosition(Vec3 local) {
    Fresh();
    localPosition_ = local;
    Moved();
}

void Transform::SetLocalRotation(float degrees) {
    Fresh();
    TurnTo(degrees);
    Moved();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    Moved();
}

Vec3 Transform::ScaleUnderParent() const {
    Vec3 p = ParentTransform()->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 Transform::TurnedRight() const {
    if (ParentTransform()) return Rotate({1, 0}, Rotation());
    float c, s;
    LocalTurn(c, s);
    return {c, s};
}
// (0, 1) turned by the angle is (-s, c), so 90 degrees gives (-1, 0).
Vec2 Transform::Up() const {
    Fresh();
    if (ParentTransform()) return Rotate({0, 1}, Rotation());
    float c, s;
    LocalTurn(c, s);
    return {-s, c};
}

// Needs a parent, and keeps the world depth. It does not call Moved, so `version_` stays as it
// was.
void Transform::SetPoseUnderParent(Vec2 world, float degrees) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent->InverseTransformPoint({world.x, world.y, Position().z});
    TurnTo(degrees - parent->Rotation());
}
