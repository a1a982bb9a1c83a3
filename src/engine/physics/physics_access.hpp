#pragma once
// The physics engine's own access to the state it keeps in the physics
// components: the one friend of Rigidbody, Collider and WheelCollider, defined
// here only, so that game code sees none of it.
#include "shared/physics/colliders.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

class PhysicsBody;
class PhysicsShape;
class WheelState;

class PhysicsAccess {
public:
    // The body in the physics world while the component is enabled and active.
    static PhysicsBody*& body(Rigidbody& component) { return component.body_; }
    static PhysicsBody* body(const Rigidbody& component) { return component.body_; }
    static bool& centerOfMassSet(Rigidbody& component) { return component.centerOfMassSet_; }
    static bool centerOfMassSet(const Rigidbody& component) { return component.centerOfMassSet_; }
    static Vec3& centerOfMass(Rigidbody& component) { return component.centerOfMass_; }
    static Vec3 centerOfMass(const Rigidbody& component) { return component.centerOfMass_; }
    static PhysicsShape*& shape(Collider& component) { return component.shape_; }
    static WheelState*& state(WheelCollider& component) { return component.state_; }
};

}  // namespace outrigger
