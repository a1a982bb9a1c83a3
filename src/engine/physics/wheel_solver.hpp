#pragma once
// One wheel's physics step: the suspension cast, the spring-damper, the
// wheel's own spin under motor, brake and tyre, and the tyre's forces.
#include <vector>

#include "engine/physics/physics_objects.hpp"

namespace outrigger {

class PhysicsWorld;

// Casts every wheel, then solves and applies this step's forces to the
// wheels' bodies (and, opposite, to dynamic bodies under them). Runs before
// the world steps.
void stepWheels(PhysicsWorld& physics, const std::vector<WheelState*>& wheels, float seconds);
// Turns the wheel by its angular velocity, for its world pose.
void advanceWheelSpin(WheelState& wheel, float seconds);

// The tyre and wheel solve on their own, for tests: the contact's velocities
// in, the impulses and the new spin out.
struct TyreInput {
    float load = 0.0f;               // suspension force, newtons
    float forwardSpeed = 0.0f;       // of the contact point over the ground, along the wheel's forward, m/s
    float sidewaysSpeed = 0.0f;      // the same, sideways
    float forwardMass = 0.0f;        // share of the body's mass behind this wheel along forward, kg
    float sidewaysMass = 0.0f;       // the same, sideways
    float angularVelocity = 0.0f;    // of the wheel, rad/s
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float radius = 0.5f;
    float wheelMass = 20.0f;
    float dampingRate = 0.25f;
    WheelFrictionCurve forward;
    WheelFrictionCurve sideways;
};
struct TyreOutput {
    float forwardImpulse = 0.0f;     // on the body at the contact, along forward
    float sidewaysImpulse = 0.0f;
    float angularVelocity = 0.0f;    // of the wheel after the step
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};
TyreOutput solveTyre(const TyreInput& in, float seconds);

}  // namespace outrigger
