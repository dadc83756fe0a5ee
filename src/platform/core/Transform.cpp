#include "platform/core/Transform.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

const Transform* Transform::ParentTransform() const {
    GameObject* parent = owner_->Parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z};
    Vec2 turned = Rotate(scaled.xy(), localRotation_);
    Vec3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y,
                  scaled.z + localPosition_.z};
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = ParentTransform();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec3 offset = inParent - localPosition_;
    Vec2 turned = Rotate(offset.xy(), -localRotation_);
    float sx = localScale_.x != 0 ? localScale_.x : 1, sy = localScale_.y != 0 ? localScale_.y : 1;
    return {turned.x / sx, turned.y / sy, offset.z};
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    ++version_;
}

float Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = ParentTransform();
    localRotation_ = parent ? degrees - parent->Rotation() : degrees;
    ++version_;
}

void Transform::SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    ++version_;
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++version_;
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    ++version_;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    if (!parent) return localScale_;
    Vec3 p = parent->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 Transform::Right() const {
    return Rotate({1, 0}, Rotation());
}
Vec2 Transform::Up() const {
    return Rotate({0, 1}, Rotation());
}

void Transform::SetPoseFromPhysics(Vec2 world, float degrees) {
    const Transform* parent = ParentTransform();
    Vec3 w{world.x, world.y, Position().z};
    localPosition_ = parent ? parent->InverseTransformPoint(w) : w;
    localRotation_ = parent ? degrees - parent->Rotation() : degrees;
}
