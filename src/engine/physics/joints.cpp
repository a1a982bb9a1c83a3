#include "shared/physics/joints.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/core/transform.hpp"

namespace outrigger {

namespace {

// What fixes where the joint's frames sit on the two bodies: when any of it
// changes, the joint is made anew at the bodies' current poses.
struct Placement {
    Rigidbody* connected = nullptr;
    Vec3 anchor{};
    Vec3 connectedAnchor{};  // only when not computed from the anchor
    Vec3 axis{1.0f, 0.0f, 0.0f};
    Vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    bool autoConfigure = true;
    bool enableCollision = false;
    bool operator==(const Placement&) const = default;
};

// What the joint allows along its axes: changed on the joint in place, so
// that a new limit keeps the rest point the joint was made with.
struct Allowance {
    std::array<std::int32_t, 6> motions{};  // linear x, y, z, then angular x, y, z; all locked
    float linearLimit = 0.0f;
    float bounciness = 0.0f;
    float lowAngularX = 0.0f, highAngularX = 0.0f, angularY = 0.0f, angularZ = 0.0f;
    bool operator==(const Allowance&) const = default;
};

Placement placementOf(const Joint& joint) {
    Placement placement;
    placement.connected = joint.connectedBody.get();
    placement.enableCollision = joint.enableCollision;
    if (const auto* configurable = dynamic_cast<const ConfigurableJoint*>(&joint)) {
        placement.anchor = configurable->anchor;
        placement.autoConfigure = configurable->autoConfigureConnectedAnchor;
        if (!placement.autoConfigure) placement.connectedAnchor = configurable->connectedAnchor;
        placement.axis = configurable->axis;
        placement.secondaryAxis = configurable->secondaryAxis;
    }
    return placement;
}

Allowance allowanceOf(const Joint& joint) {
    Allowance allowance;  // a fixed joint: everything locked
    if (const auto* configurable = dynamic_cast<const ConfigurableJoint*>(&joint)) {
        allowance.motions = {configurable->xMotion,        configurable->yMotion,        configurable->zMotion,
                             configurable->angularXMotion, configurable->angularYMotion, configurable->angularZMotion};
        allowance.linearLimit = configurable->linearLimit;
        allowance.bounciness = configurable->linearLimitBounciness;
        allowance.lowAngularX = configurable->lowAngularXLimit;
        allowance.highAngularX = configurable->highAngularXLimit;
        allowance.angularY = configurable->angularYLimit;
        allowance.angularZ = configurable->angularZLimit;
    }
    return allowance;
}

ConfigurableJointMotion motionOf(std::int32_t value) {
    return static_cast<ConfigurableJointMotion>(std::clamp<std::int32_t>(value, 0, 2));
}

// NaN and negative values count as 0.
btScalar nonNegative(float value) { return value > 0.0f ? static_cast<btScalar>(value) : 0; }

btScalar radians(float degrees) {
    const btScalar clamped = std::clamp<btScalar>(std::isnan(degrees) ? 0 : degrees, -180, 180);
    return clamped * std::numbers::pi_v<btScalar> / 180;
}

// The joint's axes as the columns of a rotation: x along the axis, y along
// the secondary axis made square to it, z across both.
btMatrix3x3 jointBasis(Vec3 axis, Vec3 secondaryAxis) {
    btVector3 x = toBullet(axis);
    if (!(x.length2() > 1e-12f)) x.setValue(1, 0, 0);
    x.normalize();
    btVector3 y = toBullet(secondaryAxis);
    btVector3 z = x.cross(y);
    if (!(z.length2() > 1e-12f)) btPlaneSpace1(x, y, z);  // no usable secondary axis: any square one
    z.normalize();
    y = z.cross(x);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// How much of its error a locked or limited axis takes back in one step.
// Locked axes take half, twice Bullet's usual share, so that a heavy load on a
// light hook does not sag off it. A range Bullet turns into a cap on the speed
// towards each end (the share times the distance left, per step): with all of
// it the body moves freely right up to the end and stops there, and a bouncy
// limit throws it back.
constexpr btScalar kLockedErp = 0.5f;
constexpr btScalar kLimitErp = 1.0f;
// Solver passes over a group of bodies that holds a joint. Bullet's usual 10
// leave a chain of bodies of very different masses (a heavy load on a light
// hook on a kinematic boom) stretched by centimetres.
constexpr int kSolverIterations = 50;

// A frame given in a body's object frame, in its Bullet centre-of-mass frame.
btTransform inComFrame(const btTransform& frameInObject, Vec3 centerOfMass) {
    return btTransform(btQuaternion::getIdentity(), -toBullet(centerOfMass)) * frameInObject;
}

// A kinematic body that its transform moves this step (Bullet still has it where the last step left it).
bool movingKinematic(const PhysicsBody* body) {
    return body && body->kinematic && !(body->motion->pose == body->body->getWorldTransform());
}

}  // namespace

// The Bullet constraint behind one joint component, made, changed and dropped
// around each step as the component and its bodies come and go.
class JointState final : public StepParticipant {
public:
    explicit JointState(Joint& joint) : joint_(joint) {}
    ~JointState() override { drop(); }
    JointState(const JointState&) = delete;
    JointState& operator=(const JointState&) = delete;

    void beforeStep(PhysicsWorld& physics, float) override;
    void bodyGone(PhysicsWorld&, PhysicsBody& body) override {
        if (&body == own_ || &body == connected_) drop();
    }
    const Rigidbody* holdsTo() const override { return constraint_ && connected_ ? connected_->component : nullptr; }

private:
    // Which body the joint is to hold to; false while it can hold nothing.
    bool resolveConnected(const Rigidbody* own, Rigidbody*& target);
    void make(PhysicsWorld& physics, PhysicsBody& own, PhysicsBody* connected);
    void drop();
    void applyAllowance();
    void placeFrames();
    void followTravel();
    btTransform travelledOwnFrame() const { return ownFrame_ * btTransform(btQuaternion::getIdentity(), travel_); }
    bool overBreakingPoint() const;
    void warnOnce(const std::string& message);

    Joint& joint_;
    PhysicsWorld* physics_ = nullptr;  // while the constraint is in it
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    btJointFeedback feedback_{};
    PhysicsBody* own_ = nullptr;
    PhysicsBody* connected_ = nullptr;  // nullptr: the world
    Placement placement_;
    Allowance allowance_;
    // The joint's frame on each side, in that body's object frame (the world's for no body).
    btTransform ownFrame_ = btTransform::getIdentity();
    // How far this body's frame has travelled from its rest point along the
    // limited linear axes, in the joint's axes. Bullet's linear rows act at the
    // frames' origins and take the lever between them as rigid, which a long
    // travel (a hook far below its boom head) turns into a violent error; so
    // the frame on this body is carried along to where the other body's frame
    // is, and the limits are moved back by as much: the range stays the same.
    btVector3 travel_{0, 0, 0};
    btTransform connectedFrame_ = btTransform::getIdentity();
    // The centres of mass the Bullet frames were made for.
    Vec3 ownCenter_{};
    Vec3 connectedCenter_{};
    bool warned_ = false;
};

bool JointState::resolveConnected(const Rigidbody* own, Rigidbody*& target) {
    target = joint_.connectedBody.get();
    if (target) {
        joint_.lastConnected_ = target;
        joint_.hadConnected_ = true;
        joint_.connectionLost_ = false;
    } else if (joint_.hadConnected_) {
        // Empty now: a body that went away leaves the joint holding nothing; one cleared joins the world.
        joint_.connectionLost_ = !joint_.lastConnected_;
        joint_.hadConnected_ = false;
    }
    if (joint_.connectionLost_) return false;
    if (target && target == own) {
        warnOnce(": a joint cannot connect a body to itself");
        return false;
    }
    return true;
}

void JointState::beforeStep(PhysicsWorld& physics, float) {
    if (constraint_ && overBreakingPoint()) {
        joint_.log().info(joint_.sceneObject().path() + ": " + joint_.className() + " broke");
        drop();
        joint_.destroy();
        return;
    }
    if (joint_.destroyPending()) {
        drop();
        return;
    }
    Rigidbody* ownComponent = joint_.sceneObject().getComponent<Rigidbody>();
    if (!ownComponent) warnOnce(": a joint needs a Rigidbody on its own object");
    Rigidbody* target = nullptr;
    const bool holds = resolveConnected(ownComponent, target);
    PhysicsBody* own = ownComponent ? PhysicsAccess::body(*ownComponent) : nullptr;
    PhysicsBody* connected = target ? PhysicsAccess::body(*target) : nullptr;
    if (!holds || !own || !own->inBullet || (target && (!connected || !connected->inBullet))) {
        drop();
        return;
    }

    if (constraint_ && (own != own_ || connected != connected_ || !(placementOf(joint_) == placement_))) drop();
    if (!constraint_) {
        make(physics, *own, connected);
    } else {
        followTravel();
        if (!(allowanceOf(joint_) == allowance_)) {
            allowance_ = allowanceOf(joint_);
            applyAllowance();
            own->body->activate(true);
            if (connected) connected->body->activate(true);
        }
        if (own->centerOfMass != ownCenter_ || (connected && connected->centerOfMass != connectedCenter_))
            placeFrames();
    }

    // Bullet does not wake a body, nor keep it awake, for a kinematic body dragging it along.
    if (movingKinematic(connected) && !own->kinematic) own->body->activate(true);
    if (movingKinematic(own) && connected && !connected->kinematic) connected->body->activate(true);
}

void JointState::make(PhysicsWorld& physics, PhysicsBody& own, PhysicsBody* connected) {
    physics_ = &physics;
    own_ = &own;
    connected_ = connected;
    placement_ = placementOf(joint_);
    allowance_ = allowanceOf(joint_);

    // The joint's frame on this body, in its object frame without scale.
    const btTransform ownObject = own.objectPose();
    const btVector3 anchorWorld = toBullet(joint_.transform().transformPoint(placement_.anchor));
    ownFrame_ = btTransform(jointBasis(placement_.axis, placement_.secondaryAxis), ownObject.invXform(anchorWorld));
    travel_.setValue(0, 0, 0);
    const btTransform jointWorld = ownObject * ownFrame_;

    // On the other side the same axes as they are now, so the current relative pose is the rest pose.
    const Transform* connectedTransform = connected ? &connected->component->transform() : nullptr;
    const btTransform connectedObject = connected ? connected->objectPose() : btTransform::getIdentity();
    Vec3 connectedPointWorld;
    if (placement_.autoConfigure) {
        connectedPointWorld = fromBullet(anchorWorld);
        if (auto* configurable = dynamic_cast<ConfigurableJoint*>(&joint_))
            configurable->connectedAnchor = connectedTransform
                                                ? connectedTransform->inverseTransformPoint(connectedPointWorld)
                                                : connectedPointWorld;
    } else {
        connectedPointWorld = connectedTransform ? connectedTransform->transformPoint(placement_.connectedAnchor)
                                                 : placement_.connectedAnchor;
    }
    connectedFrame_ = btTransform(connectedObject.getBasis().transpose() * jointWorld.getBasis(),
                                  connectedObject.invXform(toBullet(connectedPointWorld)));

    ownCenter_ = own.centerOfMass;
    connectedCenter_ = connected ? connected->centerOfMass : Vec3{};
    btRigidBody& other = connected ? *connected->body : btTypedConstraint::getFixedBody();
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(
        *own.body, other, inComFrame(ownFrame_, ownCenter_), inComFrame(connectedFrame_, connectedCenter_), RO_XYZ);
    feedback_ = btJointFeedback{};
    constraint_->setJointFeedback(&feedback_);
    constraint_->enableFeedback(true);
    applyAllowance();
    constraint_->setOverrideNumSolverIterations(kSolverIterations);

    const bool keepApart = connected && !placement_.enableCollision;
    physics.bullet().addConstraint(constraint_.get(), keepApart);
    if (keepApart) {
        // A contact found before the joint was made would otherwise go on being solved.
        btBroadphaseProxy* a = own.body->getBroadphaseHandle();
        btBroadphaseProxy* b = connected->body->getBroadphaseHandle();
        if (a && b)
            physics.bullet().getBroadphase()->getOverlappingPairCache()->removeOverlappingPair(
                a, b, physics.bullet().getDispatcher());
    }
    own.body->activate(true);
    if (connected) connected->body->activate(true);
}

void JointState::drop() {
    if (!constraint_) return;
    physics_->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
    // What hung on the joint moves on at once, even if it was asleep.
    own_->body->activate(true);
    if (connected_) connected_->body->activate(true);
    own_ = nullptr;
    connected_ = nullptr;
    physics_ = nullptr;
}

void JointState::applyAllowance() {
    btGeneric6DofSpring2Constraint& constraint = *constraint_;
    const btScalar bounce = std::clamp<btScalar>(nonNegative(allowance_.bounciness), 0, 1);
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar limit = nonNegative(allowance_.linearLimit);
        const ConfigurableJointMotion motion = motionOf(allowance_.motions[static_cast<std::size_t>(axis)]);
        switch (motion) {
            case ConfigurableJointMotion::Locked: constraint.setLimit(axis, 0, 0); break;
            case ConfigurableJointMotion::Limited:
                constraint.setLimit(axis, -limit - travel_[axis], limit - travel_[axis]);
                break;
            case ConfigurableJointMotion::Free: constraint.setLimit(axis, 1, -1); break;  // lower above upper: free
        }
        constraint.setBounce(axis, bounce);
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, motion == ConfigurableJointMotion::Limited ? kLimitErp : kLockedErp,
                            axis);
    }
    const btScalar low = radians(std::min(allowance_.lowAngularX, allowance_.highAngularX));
    const btScalar high = radians(std::max(allowance_.lowAngularX, allowance_.highAngularX));
    const std::array<std::pair<btScalar, btScalar>, 3> ranges = {{
        {low, high},
        {-std::fabs(radians(allowance_.angularY)), std::fabs(radians(allowance_.angularY))},
        {-std::fabs(radians(allowance_.angularZ)), std::fabs(radians(allowance_.angularZ))},
    }};
    for (int axis = 0; axis < 3; ++axis) {
        const auto index = static_cast<std::size_t>(axis);
        const ConfigurableJointMotion motion = motionOf(allowance_.motions[3 + index]);
        switch (motion) {
            case ConfigurableJointMotion::Locked: constraint.setLimit(3 + axis, 0, 0); break;
            case ConfigurableJointMotion::Limited:
                constraint.setLimit(3 + axis, ranges[index].first, ranges[index].second);
                break;
            case ConfigurableJointMotion::Free: constraint.setLimit(3 + axis, 1, -1); break;
        }
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, motion == ConfigurableJointMotion::Limited ? kLimitErp : kLockedErp,
                            3 + axis);
    }
}

void JointState::placeFrames() {
    ownCenter_ = own_->centerOfMass;
    connectedCenter_ = connected_ ? connected_->centerOfMass : Vec3{};
    constraint_->setFrames(inComFrame(travelledOwnFrame(), ownCenter_), inComFrame(connectedFrame_, connectedCenter_));
}

void JointState::followTravel() {
    // Where the other body's frame is, in this body's frame at its rest point.
    const btTransform ownWorld = own_->body->getWorldTransform() * inComFrame(ownFrame_, ownCenter_);
    const btTransform connectedWorld =
        connected_ ? connected_->body->getWorldTransform() * inComFrame(connectedFrame_, connectedCenter_)
                   : connectedFrame_;
    const btVector3 offset = ownWorld.invXform(connectedWorld.getOrigin());
    const btScalar limit = nonNegative(allowance_.linearLimit);
    btVector3 travel(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis)
        if (motionOf(allowance_.motions[static_cast<std::size_t>(axis)]) == ConfigurableJointMotion::Limited)
            travel[axis] = std::clamp<btScalar>(offset[axis], -limit, limit);
    if (travel == travel_) return;
    travel_ = travel;
    placeFrames();
    applyAllowance();
}

bool JointState::overBreakingPoint() const {
    const float maxForce = joint_.breakForce;
    const float maxTorque = joint_.breakTorque;
    if (!(maxForce < std::numeric_limits<float>::infinity()) && !(maxTorque < std::numeric_limits<float>::infinity()))
        return false;
    // What the last step's solve took to hold this body, as a force and a torque about the anchor.
    const btVector3& force = feedback_.m_appliedForceBodyA;
    const btVector3 arm = own_->body->getWorldTransform().getBasis() * inComFrame(ownFrame_, ownCenter_).getOrigin();
    const btVector3 torque = feedback_.m_appliedTorqueBodyA - arm.cross(force);
    return force.length() > maxForce || torque.length() > maxTorque;
}

void JointState::warnOnce(const std::string& message) {
    if (warned_) return;
    warned_ = true;
    joint_.log().warning(joint_.sceneObject().path() + message);
}

// ---- components ----------------------------------------------------------------

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody = body;
    lastConnected_ = body;
    hadConnected_ = body != nullptr;
    connectionLost_ = false;
}

void Joint::onEnabled() {
    state_ = std::make_unique<JointState>(*this);
    PhysicsWorld::of(*this).addParticipant(*state_);
}

void Joint::onDisabled() {
    if (!state_) return;
    PhysicsWorld::of(*this).removeParticipant(*state_);
    state_.reset();
}

void ConfigurableJoint::describe(ClassBuilder<ConfigurableJoint>& c) {
    describeCommon(c);
    c.field("anchor", &ConfigurableJoint::anchor).within(-1e4, 1e4);
    c.field("connectedAnchor", &ConfigurableJoint::connectedAnchor).within(-1e4, 1e4);
    c.field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
    c.field("axis", &ConfigurableJoint::axis).within(-1e3, 1e3);
    c.field("secondaryAxis", &ConfigurableJoint::secondaryAxis).within(-1e3, 1e3);
    c.field("xMotion", &ConfigurableJoint::xMotion);
    c.field("yMotion", &ConfigurableJoint::yMotion);
    c.field("zMotion", &ConfigurableJoint::zMotion);
    c.field("angularXMotion", &ConfigurableJoint::angularXMotion);
    c.field("angularYMotion", &ConfigurableJoint::angularYMotion);
    c.field("angularZMotion", &ConfigurableJoint::angularZMotion);
    c.field("linearLimit", &ConfigurableJoint::linearLimit).within(0, 1e4);
    c.field("linearLimitBounciness", &ConfigurableJoint::linearLimitBounciness).within(0, 1);
    c.field("linearLimitContactDistance", &ConfigurableJoint::linearLimitContactDistance).within(0, 1e4);
    c.field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit).within(-180, 180);
    c.field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit).within(-180, 180);
    c.field("angularYLimit", &ConfigurableJoint::angularYLimit).within(0, 180);
    c.field("angularZLimit", &ConfigurableJoint::angularZLimit).within(0, 180);
}

void FixedJoint::describe(ClassBuilder<FixedJoint>& c) { describeCommon(c); }

}  // namespace outrigger
