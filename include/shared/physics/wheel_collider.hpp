#pragma once
// A wheel on a body: a suspension ray cast from its centre along the body's
// down axis, a spring-damper, a wheel that spins on its own (motor, brake and
// the tyre's reaction), and tyre forces from slip through friction curves.
// The wheel sits on its own scene object below the body; its centre is a
// point in that object's frame, its forward and up are that object's.
#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class Collider;
class Rigidbody;
class WheelState;

// Tyre force (in units of the load) against slip: a rise to an extremum, then
// a fall to an asymptote.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float evaluate(float slip) const;
};

struct WheelHit {
    Vec3 point{};
    Vec3 normal{};
    Vec3 forwardDir{};
    Vec3 sidewaysDir{};
    float force = 0.0f;          // suspension force along the normal, newtons
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
    Vec3 center{};
    float radius = 0.5f;
    float mass = 20.0f;                 // of the wheel, for its spin
    float wheelDampingRate = 0.25f;     // torque per unit of spin that bearings take
    float suspensionDistance = 0.3f;    // travel, metres
    float spring = 35000.0f;            // newtons per metre
    float damper = 4500.0f;             // newtons per metre per second
    float targetPosition = 0.5f;        // spring rest point: 0 fully extended, 1 fully compressed
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    ~WheelCollider() override;

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque) { motorTorque_ = torque; }
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque) { brakeTorque_ = torque < 0.0f ? 0.0f : torque; }
    float steerAngle() const { return steerAngle_; }  // degrees about the wheel's up
    void setSteerAngle(float degrees) { steerAngle_ = degrees; }
    float rpm() const;
    bool isGrounded() const;
    // False (and hit untouched) while the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // Where the wheel's centre is now (suspension travel applied) and how it is turned.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Vec3 centerValue() const { return center; }
    void setCenter(Vec3 local) { center = local; }
    Rigidbody* attachedRigidbody() const;

    static void describe(ClassBuilder<WheelCollider>& c);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsAccess;
    WheelState* state_ = nullptr;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace outrigger
