#include "shared/physics/colliders.hpp"

#include "engine/physics/physics_world.hpp"

namespace outrigger {

Collider::~Collider() = default;

void Collider::onEnabled() { PhysicsWorld::of(*this).addShape(*this); }
void Collider::onDisabled() { PhysicsWorld::of(*this).removeShape(*this); }

void Collider::shapeChanged() {
    if (shape_) PhysicsWorld::of(*this).shapeChanged(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (shape_) {
        PhysicsWorld::of(*this).sync();
        return shape_->owner ? shape_->owner->component : nullptr;
    }
    return nullptr;
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    describeCommon(c);
    c.field("center", &BoxCollider::center);
    c.field("size", &BoxCollider::size);
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    describeCommon(c);
    c.field("center", &SphereCollider::center);
    c.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    describeCommon(c);
    c.field("center", &CapsuleCollider::center);
    c.field("radius", &CapsuleCollider::radius);
    c.field("height", &CapsuleCollider::height);
    c.field("direction", &CapsuleCollider::direction);
}

void MeshCollider::describe(ClassBuilder<MeshCollider>& c) {
    describeCommon(c);
    c.field("vertices", &MeshCollider::vertices);
    c.field("triangles", &MeshCollider::triangles);
}

}  // namespace outrigger
