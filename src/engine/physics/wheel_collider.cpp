/*
 * Turns tyre slip into a friction value, and reports a wheel's spin, ground contact and pose from
 * the state record it shares with the physics world. Enabling and disabling the component adds the
 * wheel to that world and removes it. Without a state the readers fall back to no spin, no contact
 * and a suspension at its full length.
 */
#include "shared/physics/wheel_collider.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_world.hpp"

namespace outrigger {

float WheelFrictionCurve::evaluate(float slip) const {
    // Slip in either direction gives the same positive value, so the caller has to supply the
    // direction. Stiffness is not applied here.
    const float s = std::fabs(slip);
    if (s <= 0.0f) return 0.0f;
    if (s < extremumSlip && extremumSlip > 0.0f) {
        // Rises to the extremum, flattening as it gets there.
        const float t = s / extremumSlip;
        // With the extremum at slip 0.4 and value 1, a slip of 0.2 gives t = 0.5 and 0.75.
        return extremumValue * t * (2.0f - t);
    }
    // The second condition keeps the divisor positive. If the asymptote does not lie beyond the
    // extremum, the curve goes straight to asymptoteValue.
    if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // The easing is level at both ends, so the curve meets the peak and the flat tail without
        // a kink. From (0.4, 1) to (0.8, 0.5), a slip of 0.6 gives 0.75.
        const float eased = t * t * (3.0f - 2.0f * t);
        return extremumValue + (asymptoteValue - extremumValue) * eased;
    }
    return asymptoteValue;
}

WheelCollider::~WheelCollider() = default;

void WheelCollider::onEnabled() { PhysicsWorld::of(*this).addWheel(*this); }
void WheelCollider::onDisabled() { PhysicsWorld::of(*this).removeWheel(*this); }

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: 10 becomes about 95.5.
    return state_ ? state_->angularVelocity * 60.0f / (2.0f * std::numbers::pi_v<float>) : 0.0f;
}

bool WheelCollider::isGrounded() const { return state_ && state_->grounded; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    // The caller's hit is left untouched when there is no contact.
    if (!isGrounded()) return false;
    hit = state_->hit;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& frame = transform();
    // Unit length keeps travel a world distance, whatever the length of the frame's up vector.
    const Vec3 up = normalized(frame.up());
    const float travel = state_ ? state_->travel : suspensionDistance;
    position = frame.transformPoint(center) - up * travel;
    const float spinDegrees = state_ ? state_->spinAngle * 180.0f / std::numbers::pi_v<float> : 0.0f;
    // Read from right to left: the wheel spins about its axle, steering then turns that axle, and
    // the object's rotation comes last. Swapping the first two would make the steering axis roll
    // with the wheel.
    rotation = frame.rotation() * angleAxis(steerAngle_, Vec3::up()) * angleAxis(spinDegrees, Vec3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (!state_) return nullptr;
    // Ownership may have changed since the last step, so it is brought up to date before the body
    // is read. A wheel can still have no body.
    PhysicsWorld::of(*this).sync();
    return state_->body ? state_->body->component : nullptr;
}

void WheelCollider::describe(ClassBuilder<WheelCollider>& c) {
    c.field("center", &WheelCollider::center).within(-1e4, 1e4);
    c.field("radius", &WheelCollider::radius).within(0, 1e3);
    c.field("mass", &WheelCollider::mass).within(0, 1e5);
    c.field("wheelDampingRate", &WheelCollider::wheelDampingRate).within(0, 1e6);
    c.field("suspensionDistance", &WheelCollider::suspensionDistance).within(0, 1e3);
    c.field("spring", &WheelCollider::spring).within(0, 1e9);
    c.field("damper", &WheelCollider::damper).within(0, 1e8);
    c.field("targetPosition", &WheelCollider::targetPosition).within(0, 1);
    // Both curves have the same members, so a pair of member pointers picks the curve and then its
    // value. The limits permit a zero extremum slip or an asymptote below the extremum; evaluate
    // handles both.
    c.field("forwardExtremumSlip", &WheelCollider::forwardFriction, &WheelFrictionCurve::extremumSlip).within(0, 1e3);
    c.field("forwardExtremumValue", &WheelCollider::forwardFriction, &WheelFrictionCurve::extremumValue).within(0, 1e3);
    c.field("forwardAsymptoteSlip", &WheelCollider::forwardFriction, &WheelFrictionCurve::asymptoteSlip).within(0, 1e3);
    c.field("forwardAsymptoteValue", &WheelCollider::forwardFriction, &WheelFrictionCurve::asymptoteValue).within(0, 1e3);
    c.field("forwardStiffness", &WheelCollider::forwardFriction, &WheelFrictionCurve::stiffness).within(0, 1e3);
    c.field("sidewaysExtremumSlip", &WheelCollider::sidewaysFriction, &WheelFrictionCurve::extremumSlip).within(0, 1e3);
    c.field("sidewaysExtremumValue", &WheelCollider::sidewaysFriction, &WheelFrictionCurve::extremumValue).within(0, 1e3);
    c.field("sidewaysAsymptoteSlip", &WheelCollider::sidewaysFriction, &WheelFrictionCurve::asymptoteSlip).within(0, 1e3);
    c.field("sidewaysAsymptoteValue", &WheelCollider::sidewaysFriction, &WheelFrictionCurve::asymptoteValue).within(0, 1e3);
    c.field("sidewaysStiffness", &WheelCollider::sidewaysFriction, &WheelFrictionCurve::stiffness).within(0, 1e3);
    c.field("motorTorque", &WheelCollider::motorTorque_).within(-1e7, 1e7);
    c.field("brakeTorque", &WheelCollider::brakeTorque_).within(0, 1e8);
    c.field("steerAngle", &WheelCollider::steerAngle_).within(-180, 180);
    c.readout("rpm", &WheelCollider::rpm).readout("isGrounded", &WheelCollider::isGrounded);
}

}  // namespace outrigger
