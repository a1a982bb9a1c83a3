#pragma once
// Joints between the body on their own object and a connected body, or the
// world when none is set. A joint may be added, changed and destroyed at any
// time: the physics world makes it at the next step once both bodies are in
// play, applies field writes at the step after them, and lets go of it when
// either body goes away. Joined bodies do not collide with each other unless
// `enableCollision` is set.
#include <cstdint>
#include <limits>
#include <memory>

#include "shared/core/component.hpp"
#include "shared/math.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"

namespace outrigger {

class JointState;

// How a configurable joint treats one of its six axes. Scene files hold the numbers.
enum class ConfigurableJointMotion : std::int32_t { Locked = 0, Limited = 1, Free = 2 };

constexpr std::int32_t toInt(ConfigurableJointMotion motion) { return static_cast<std::int32_t>(motion); }

class Joint : public Component {
public:
    // The body at the other end; empty joins this body to the world.
    Ref<Rigidbody> connectedBody;
    bool enableCollision = false;
    // Above these (newtons, newton metres about the anchor) the joint breaks and is destroyed.
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();

    Joint();
    ~Joint() override;

    // Sets the connected body. Unlike assigning the field, this also lifts the
    // hold that a joint keeps after its connected body went away, so an empty
    // value joins the body to the world again.
    void setConnectedBody(Rigidbody* body);

protected:
    void onEnabled() override;
    void onDisabled() override;

    template <class T>
    static void describeCommon(ClassBuilder<T>& c) {
        c.field("connectedBody", &Joint::connectedBody);
        c.field("enableCollision", &Joint::enableCollision);
        c.field("breakForce", &Joint::breakForce).within(0, std::numeric_limits<double>::infinity());
        c.field("breakTorque", &Joint::breakTorque).within(0, std::numeric_limits<double>::infinity());
    }

private:
    friend class JointState;
    std::unique_ptr<JointState> state_;
    // The connected body as last seen, to tell one that went away (the joint
    // then holds nothing) from one cleared on purpose (the joint holds to the world).
    Ref<Rigidbody> lastConnected_;
    bool hadConnected_ = false;
    bool connectionLost_ = false;
};

// Each of the three linear and three angular axes is locked, limited or free.
// The joint's frame sits at `anchor` on this object with x along `axis`, y
// along `secondaryAxis` (made square to x) and z across both; its rest pose is
// the pose of the two bodies when the joint is made. A linear limit L allows
// [-L, L] on each limited linear axis (a negative L counts as 0); angular
// limits are in degrees, the x range from low to high, y and z symmetric.
// Angles are of this body relative to the connected one, positive by the
// rotation convention of angleAxis. Keep angular y limits below 90 degrees:
// beyond that the angles about x and z are no longer defined.
class ConfigurableJoint : public Joint {
public:
    Vec3 anchor{};           // in this object's frame
    Vec3 connectedAnchor{};  // in the connected body's frame, or the world's
    // Computes connectedAnchor from the anchor's world point whenever the joint is made.
    bool autoConfigureConnectedAnchor = true;
    Vec3 axis{1.0f, 0.0f, 0.0f};
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};

    std::int32_t xMotion = toInt(ConfigurableJointMotion::Free);
    std::int32_t yMotion = toInt(ConfigurableJointMotion::Free);
    std::int32_t zMotion = toInt(ConfigurableJointMotion::Free);
    std::int32_t angularXMotion = toInt(ConfigurableJointMotion::Free);
    std::int32_t angularYMotion = toInt(ConfigurableJointMotion::Free);
    std::int32_t angularZMotion = toInt(ConfigurableJointMotion::Free);

    float linearLimit = 0.0f;                 // metres
    float linearLimitBounciness = 0.0f;       // 0 stops dead at the limit, 1 bounces back at full speed
    // Kept for scenes that state it; limits here are hard (the body stops at
    // the end of its range), so it does not change the motion.
    float linearLimitContactDistance = 0.0f;
    float lowAngularXLimit = 0.0f;   // degrees
    float highAngularXLimit = 0.0f;  // degrees
    float angularYLimit = 0.0f;      // degrees, either way
    float angularZLimit = 0.0f;      // degrees, either way

    void setXMotion(ConfigurableJointMotion motion) { xMotion = toInt(motion); }
    void setYMotion(ConfigurableJointMotion motion) { yMotion = toInt(motion); }
    void setZMotion(ConfigurableJointMotion motion) { zMotion = toInt(motion); }
    void setAngularXMotion(ConfigurableJointMotion motion) { angularXMotion = toInt(motion); }
    void setAngularYMotion(ConfigurableJointMotion motion) { angularYMotion = toInt(motion); }
    void setAngularZMotion(ConfigurableJointMotion motion) { angularZMotion = toInt(motion); }
    void setLinearLimit(float limit, float bounciness = 0.0f, float contactDistance = 0.0f) {
        linearLimit = limit;
        linearLimitBounciness = bounciness;
        linearLimitContactDistance = contactDistance;
    }

    static void describe(ClassBuilder<ConfigurableJoint>& c);
};

// Holds this body to the connected one (or to the world) in the relative pose
// they had when the joint was made.
class FixedJoint : public Joint {
public:
    static void describe(ClassBuilder<FixedJoint>& c);
};

}  // namespace outrigger
