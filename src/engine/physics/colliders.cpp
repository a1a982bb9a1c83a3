/*
 * Ties a collider's life to the physics world: enabling adds its shape, disabling removes it, and
 * changes in between are passed on through shapeChanged(). The describe methods register the
 * fields of the shapes with their limits, after the common ones.
 */
#include "shared/physics/colliders.hpp"

#include "engine/physics/physics_world.hpp"

namespace outrigger {

Collider::~Collider() = default;

void Collider::onEnabled() { PhysicsWorld::of(*this).addShape(*this); }
void Collider::onDisabled() { PhysicsWorld::of(*this).removeShape(*this); }

void Collider::shapeChanged() {
    // Without a shape there is nothing in the world to refresh, so setTrigger() then only stores
    // the flag.
    if (shape_) PhysicsWorld::of(*this).shapeChanged(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (shape_) {
        // The world is synced before the owner is read, so the order matters. A shape without an
        // owner gives null, just as a collider without a shape does.
        PhysicsWorld::of(*this).sync();
        return shape_->owner ? shape_->owner->component : nullptr;
    }
    return nullptr;
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCommon(c);
    c.field("center", &BoxCollider::center).within(-1e4, 1e4);
    c.field("size", &BoxCollider::size).within(0, 1e4);
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCommon(c);
    c.field("center", &SphereCollider::center).within(-1e4, 1e4);
    c.field("radius", &SphereCollider::radius).within(0, 1e4);
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCommon(c);
    c.field("center", &CapsuleCollider::center).within(-1e4, 1e4);
    c.field("radius", &CapsuleCollider::radius).within(0, 1e4);
    c.field("height", &CapsuleCollider::height).within(0, 1e4);
    c.field("direction", &CapsuleCollider::direction);
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
    describeCommon(c);
    c.field("vertices", &MeshCollider::vertices).within(-1e5, 1e5);
    c.field("triangles", &MeshCollider::triangles);
}

}  // namespace outrigger
