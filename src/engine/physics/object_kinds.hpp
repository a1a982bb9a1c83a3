#pragma once
// What the world's Bullet collision objects stand for, and the collider
// behind one side of a contact or a ray hit.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_objects.hpp"

namespace outrigger {

// In a collision object's user index; its user pointer is then the record.
enum ObjectKind : int { kBodyObject = 1, kShapeObject = 2 };

// The collider behind one side of a contact: a shape object, or a child of a body's compound.
inline PhysicsShape* shapeOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kShapeObject) return static_cast<PhysicsShape*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(body->shapes.size())) return body->shapes[childIndex];
    return body->shapes.size() == 1 ? body->shapes.front() : nullptr;
}

}  // namespace outrigger
