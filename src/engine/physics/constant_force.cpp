/*
 * Pushes the Rigidbody on the component's own object with a steady force and torque at every
 * physics step. Enabling creates a step participant and registers it with the world; disabling
 * takes it out and frees it. The four vectors are read afresh each step, so a changed value acts
 * from the next one.
 */
#include "shared/physics/constant_force.hpp"

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

// The component's place in the step: it pushes its body just before Bullet
// steps. It holds nothing of the body between steps, so a body that goes away
// needs no care.
class ConstantForceState final : public StepParticipant {
public:
    explicit ConstantForceState(ConstantForce& component) : component_(component) {}

    void beforeStep(PhysicsWorld&, float) override {
        if (component_.destroyPending()) return;
        const Rigidbody* owner = component_.sceneObject().getComponent<Rigidbody>();
        PhysicsBody* record = owner ? PhysicsAccess::body(*owner) : nullptr;
        if (!record || !record->inBullet || record->kinematic) return;
        btRigidBody& body = *record->body;
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // The relative vectors are in the body's axes, so its basis turns them into the world's:
        // turned 90 degrees about y, (0, 0, 10) becomes (10, 0, 0).
        const btVector3 force = toBullet(component_.force) + basis * toBullet(component_.relativeForce);
        const btVector3 torque = toBullet(component_.torque) + basis * toBullet(component_.relativeTorque);
        // Leaving before activate lets a body with nothing to push it fall asleep.
        if (force.isZero() && torque.isZero()) return;
        body.applyCentralForce(force);
        body.applyTorque(torque);
        // Bullet does not wake a sleeping body for an applied force.
        body.activate(true);
    }

    void bodyGone(PhysicsWorld&, PhysicsBody&) override {}

private:
    ConstantForce& component_;
};

ConstantForce::ConstantForce() = default;
ConstantForce::~ConstantForce() = default;

void ConstantForce::onEnabled() {
    state_ = std::make_unique<ConstantForceState>(*this);
    PhysicsWorld::of(*this).addParticipant(*state_);
}

void ConstantForce::onDisabled() {
    if (!state_) return;
    // Must come before the reset: the world was given a reference to this state.
    PhysicsWorld::of(*this).removeParticipant(*state_);
    state_.reset();
}

void ConstantForce::describe(ClassBuilder<ConstantForce>& c) {
    c.field("force", &ConstantForce::force).within(-1e9, 1e9);
    c.field("relativeForce", &ConstantForce::relativeForce).within(-1e9, 1e9);
    c.field("torque", &ConstantForce::torque).within(-1e9, 1e9);
    c.field("relativeTorque", &ConstantForce::relativeTorque).within(-1e9, 1e9);
}

}  // namespace outrigger
