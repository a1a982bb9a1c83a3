#include "engine/physics/wheel_tyre.hpp"

#include <limits>

namespace outrigger {

namespace {

// Below this contact speed slip is measured against it, so that slip stays
// finite at a standstill and static friction holds a parked vehicle.
constexpr float kSlipReferenceSpeed = 0.5f;

// Grip available at this slip, in units of the load: the full extremum while
// the tyre grips, the falling curve once it slides.
float gripAt(const WheelFrictionCurve& curve, float slip) {
    const float magnitude = std::fabs(slip);
    const float value = magnitude <= curve.extremumSlip ? curve.extremumValue : curve.evaluate(magnitude);
    return std::max(0.0f, value * curve.stiffness);
}

float towardsZero(float value, float by) {
    if (value > 0.0f) return std::max(0.0f, value - by);
    return std::min(0.0f, value + by);
}

float inertiaOf(float wheelMass, float radius) { return std::max(0.5f * wheelMass * radius * radius, 1e-3f); }

// Motor and bearings act on the wheel before anything else.
float spinAfterMotor(float spin, float motorTorque, float dampingRate, float inertia, float dt) {
    float w = spin + motorTorque * dt / inertia;
    w -= w * std::min(1.0f, std::max(0.0f, dampingRate) * dt / inertia);
    return w;
}

}  // namespace

void Tyre::prepare() {
    inverseInertia = 1.0f / inertia;
    inverseForwardMass = 1.0f / forwardMass;
    inverseSidewaysMass = 1.0f / sidewaysMass;
    momentum = spin * inertia;
    brakedGain = 1.0f / (radius * radius * inverseInertia + inverseForwardMass);
    constexpr float tiny = std::numeric_limits<float>::min();  // keeps the inverses finite
    inverseMaxForward = maxForward >= tiny ? 1.0f / maxForward : 0.0f;
    inverseMaxSideways = maxSideways >= tiny ? 1.0f / maxSideways : 0.0f;
}

Tyre tyreFor(const TyreInput& in, float dt, TyreOutput& out) {
    Tyre tyre;
    tyre.radius = std::max(in.radius, 1e-3f);
    tyre.inertia = inertiaOf(in.wheelMass, tyre.radius);
    tyre.spin = spinAfterMotor(in.angularVelocity, in.motorTorque, in.dampingRate, tyre.inertia, dt);
    const float reference = std::max(std::fabs(in.forwardSpeed), kSlipReferenceSpeed);
    out.forwardSlip = (tyre.spin * tyre.radius - in.forwardSpeed) / reference;
    out.sidewaysSlip = in.sidewaysSpeed / reference;
    tyre.maxForward = gripAt(in.forward, out.forwardSlip) * in.load * dt;
    tyre.maxSideways = gripAt(in.sideways, out.sidewaysSlip) * in.load * dt;
    tyre.maxBrake = std::max(0.0f, in.brakeTorque) * dt;
    tyre.forwardMass = in.forwardMass;
    tyre.sidewaysMass = in.sidewaysMass;
    tyre.prepare();
    return tyre;
}

TyreOutput solveTyre(const TyreInput& in, float dt) {
    TyreOutput out;
    if (!onTheGround(in)) {
        const float radius = std::max(in.radius, 1e-3f);
        const float inertia = inertiaOf(in.wheelMass, radius);
        const float w = spinAfterMotor(in.angularVelocity, in.motorTorque, in.dampingRate, inertia, dt);
        out.angularVelocity = towardsZero(w, std::max(0.0f, in.brakeTorque) * dt / inertia);
        return out;
    }
    Tyre tyre = tyreFor(in, dt, out);
    tyre.solve(in.forwardSpeed, in.sidewaysSpeed);
    out.forwardImpulse = tyre.forward;
    out.sidewaysImpulse = tyre.sideways;
    out.angularVelocity = tyre.spinAfter();
    return out;
}

}  // namespace outrigger
