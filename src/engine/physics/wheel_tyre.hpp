#pragma once
// One wheel's brake and tyre over one step, as the solver's passes use it.
#include <algorithm>
#include <cmath>

#include "engine/physics/wheel_solver.hpp"

namespace outrigger {

// One wheel on the ground over one step: what is fixed for the step, and the
// impulses that the solver's passes accumulate.
struct Tyre {
    float radius = 0.5f;
    float inertia = 1.0f;
    float spin = 0.0f;  // after motor and bearings, before brake and tyre
    float maxBrake = 0.0f;
    float maxForward = 0.0f;
    float maxSideways = 0.0f;
    float forwardMass = 0.0f;  // of what the tyre pushes against, at the contact
    float sidewaysMass = 0.0f;
    // Made once for the step by prepare(), so that the passes do not divide.
    float inverseInertia = 1.0f;
    float inverseForwardMass = 0.0f;
    float inverseSidewaysMass = 0.0f;
    float momentum = 0.0f;           // of the spinning wheel
    float brakedGain = 0.0f;         // impulse per contact speed with the wheel braked at its limit
    float inverseMaxForward = 0.0f;  // 0 when there is no grip that way
    float inverseMaxSideways = 0.0f;
    float brake = 0.0f;
    float forward = 0.0f;
    float sideways = 0.0f;

    // Needs both masses above zero.
    void prepare();

    float spinAfter() const { return spin + (brake - forward * radius) * inverseInertia; }

    // The brake holds the wheel when it can: then the tyre stops the contact
    // within its grip, up to the tyre's static limit. A brake too weak for
    // that slips at its torque while the tyre drags the wheel towards rolling.
    // Solves the totals for the contact speeds these impulses are not yet in.
    void solve(float forwardSpeed, float sidewaysSpeed) {
        forward = std::clamp(-forwardSpeed * forwardMass, -maxForward, maxForward);
        brake = forward * radius - momentum;
        if (std::fabs(brake) > maxBrake) {
            brake = std::copysign(maxBrake, brake);
            const float braked = spin + brake * inverseInertia;
            forward = std::clamp((braked * radius - forwardSpeed) * brakedGain, -maxForward, maxForward);
        }
        sideways = std::clamp(-sidewaysSpeed * sidewaysMass, -maxSideways, maxSideways);

        // Both directions share one patch of grip.
        const float a = forward * inverseMaxForward;
        const float b = sideways * inverseMaxSideways;
        const float used = a * a + b * b;
        if (used > 1.0f && inverseMaxForward > 0.0f && inverseMaxSideways > 0.0f) {
            const float within = 1.0f / std::sqrt(used);
            forward *= within;
            sideways *= within;
            brake = std::clamp(forward * radius - momentum, -maxBrake, maxBrake);
        }
    }
};

// Whether the tyre has load and something to push against.
inline bool onTheGround(const TyreInput& in) {
    return in.load > 0.0f && in.forwardMass > 0.0f && in.sidewaysMass > 0.0f;
}

// The tyre's grip over the step at the slip it starts the step with (the
// slips go to out); for a tyre on the ground.
Tyre tyreFor(const TyreInput& in, float seconds, TyreOutput& out);

}  // namespace outrigger
