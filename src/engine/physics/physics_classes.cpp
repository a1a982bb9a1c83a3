/*
 * Enters the physics component classes into the registry it is given, each under a string that
 * matches its C++ class name.
 */
#include "engine/physics/physics_classes.hpp"

#include "shared/physics/colliders.hpp"
#include "shared/physics/constant_force.hpp"
#include "shared/physics/joints.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "shared/physics/world_bounds.hpp"

namespace outrigger {

void registerPhysicsClasses(ClassRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<WheelCollider>("WheelCollider");
    // The Joint base gets no entry of its own; both joint kinds add its shared fields through
    // describeCommon.
    registry.add<ConfigurableJoint>("ConfigurableJoint");
    registry.add<FixedJoint>("FixedJoint");
    registry.add<ConstantForce>("ConstantForce");
    registry.add<WorldBounds>("WorldBounds");
}

}  // namespace outrigger
