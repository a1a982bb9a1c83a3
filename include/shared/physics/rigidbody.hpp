#pragma once
// A body that physics moves (dynamic) or that follows its transform
// (kinematic). Its colliders are those on its own object and on children that
// have no body of their own. Its pose is its transform's; the centre of mass
// is a point in its own frame, computed from the colliders unless set.
#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

class PhysicsBody;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // per second, of the linear velocity
    float angularDrag = 0.05f;  // per second, of the angular velocity
    bool useGravity = true;
    bool isKinematic = false;

    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    float speed() const { return length(velocity()); }
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vec3 velocity);
    // The velocity of a world point carried along with the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    Vec3 centerOfMass() const;  // local
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void setKinematic(bool kinematic);
    void setMass(float value);
    void setDrag(float value);
    void setAngularDrag(float value);
    void setUseGravity(bool value);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    static void describe(ClassBuilder<Rigidbody>& c);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsAccess;
    PhysicsBody* body_ = nullptr;
    bool centerOfMassSet_ = false;
    Vec3 centerOfMass_{};
};

}  // namespace outrigger
