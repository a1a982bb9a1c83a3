#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// Rigidbody, the colliders, WheelCollider, the joints and ConstantForce.
void registerPhysicsClasses(ClassRegistry& registry);

}  // namespace outrigger
