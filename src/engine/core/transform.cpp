/*
 * Stores a pose relative to the parent and works out world values on request by climbing the
 * parent chain. Local to world applies scale, then rotation, then position at each level; the
 * inverse functions start at the root and undo them in reverse order. World setters convert into
 * the parent's space, store the local value and then call changed().
 */
#include "shared/core/transform.hpp"

#include "engine/core/world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {
namespace {
// An axis scaled to 0 has lost its coordinate, so it comes back as 0 rather than infinity: (6, 4,
// 2) by (2, 0, 1) gives (3, 0, 2).
Vec3 divideSafely(Vec3 a, Vec3 b) {
    auto divide = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}
}  // namespace

void Transform::listMove() {
    watch_ |= kWatchListed;
    worldOf(*owner_).movedTransforms().add(*this);
}

std::weak_ptr<void> Transform::lifeToken() const { return owner_->lifeToken(); }

Transform* Transform::parent() const {
    SceneObject* parentObject = owner_->parent();
    return parentObject ? &parentObject->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* above = parent();
    return above ? above->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
    const Transform* above = parent();
    // Under an unrotated parent at x = 10 with scale 2, a world x of 16 is stored as (16 - 10) / 2
    // = 3.
    localPosition_ = above ? above->inverseTransformPoint(position) : position;
    changed();
}

Quat Transform::rotation() const {
    const Transform* above = parent();
    return above ? normalized(above->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(Quat rotation) {
    const Transform* above = parent();
    localRotation_ = normalized(above ? inverse(above->rotation()) * rotation : rotation);
    changed();
}

Vec3 Transform::lossyScale() const {
    if (!parent()) return localScale_;
    // Each axis's world length, measured along the object's own turned axis: a
    // quarter-turned child takes the parent's scale of the axis it lies along.
    const Quat turn = rotation();
    auto along = [&](Vec3 axis) { return dot(turn * axis, transformVector(axis)); };
    return {along(Vec3::right()), along(Vec3::up()), along(Vec3::forward())};
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    const Quat turn = angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about the world's;
    // the world case goes through setRotation to get back to a local value.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat turn = fromEuler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = angleAxis(degrees, axis);
    // With the pivot at x = 1, an object at x = 3 and a half turn about the up axis, the offset 2
    // becomes -2 and the object lands at x = -1.
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 upHint) {
    const Vec3 direction = target - position();
    if (sqrLength(direction) == 0.0f) return;
    setRotation(lookRotation(direction, upHint));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * scale(localScale_, local);
    const Transform* above = parent();
    return above ? above->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Transform* above = parent();
    const Vec3 inParent = above ? above->inverseTransformPoint(world) : world;
    return divideSafely(inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vec3 Transform::transformVector(Vec3 local) const {
    // Positions are left out at each level: an offset is turned and scaled but not moved.
    const Vec3 inParent = localRotation_ * scale(localScale_, local);
    const Transform* above = parent();
    return above ? above->transformVector(inParent) : inParent;
}

Vec3 Transform::inverseTransformVector(Vec3 world) const {
    const Transform* above = parent();
    const Vec3 inParent = above ? above->inverseTransformVector(world) : world;
    return divideSafely(inverse(localRotation_) * inParent, localScale_);
}

}  // namespace outrigger
