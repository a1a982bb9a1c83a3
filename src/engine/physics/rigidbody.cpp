/*
 * Carries out the rigidbody component's calls on its Bullet body. Velocities and forces act on
 * that body directly, and while it is not in Bullet or the component is kinematic, reads give zero
 * and writes are dropped. Property setters instead store their value and, if a body record exists,
 * report the change to the physics world. Forces, impulses, accelerations and velocity changes all
 * end up as Bullet forces, so they show in the velocity after the next Bullet step and not at
 * once.
 */
#include "shared/physics/rigidbody.hpp"

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"

namespace outrigger {

namespace {
// A record can exist while its body is outside Bullet, so having one is not enough. Callers must
// expect nullptr.
btRigidBody* bulletOf(const Rigidbody& component) {
    PhysicsBody* record = PhysicsAccess::body(component);
    return record && record->inBullet ? record->body.get() : nullptr;
}

// Impulses and velocity changes are forces over one physics step.
btScalar stepsPerSecond(const Rigidbody& component) {
    // With a step of 0.02 s this is 50: an impulse of 10 becomes a force of 500, which over one
    // step adds 10 of momentum. A step of zero gives 0, which drops the impulse instead of
    // dividing by zero.
    const float step = component.time().fixedDeltaTime();
    return step > 0.0f ? 1 / static_cast<btScalar>(step) : 0;
}

btVector3 asForce(const Rigidbody& component, const btRigidBody& body, Vec3 value, ForceMode mode) {
    const btVector3 v = toBullet(value);
    // Bullet keeps the inverse mass, which is 0 for a body that forces cannot move; acceleration
    // and velocity change then come out as zero.
    const btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: return v;
        case ForceMode::Impulse: return v * stepsPerSecond(component);
        case ForceMode::Acceleration: return v * mass;
        // For example, a change of 2 m/s on 1000 kg at 0.02 s a step is a force of 2 * 1000 * 50 =
        // 100000.
        case ForceMode::VelocityChange: return v * mass * stepsPerSecond(component);
    }
    return v;
}
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnabled() { PhysicsWorld::of(*this).addBody(*this); }
void Rigidbody::onDisabled() { PhysicsWorld::of(*this).removeBody(*this); }

Vec3 Rigidbody::velocity() const {
    const btRigidBody* body = bulletOf(*this);
    return body && !isKinematic ? fromBullet(body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 value) {
    if (btRigidBody* body = bulletOf(*this); body && !isKinematic) {
        body->setLinearVelocity(toBullet(value));
        // Bullet does not move a sleeping body, so a new velocity would have no effect without
        // waking it.
        body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* body = bulletOf(*this);
    return body && !isKinematic ? fromBullet(body->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 value) {
    if (btRigidBody* body = bulletOf(*this); body && !isKinematic) {
        body->setAngularVelocity(toBullet(value));
        body->activate(true);
    }
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    const btRigidBody* body = bulletOf(*this);
    if (!body || isKinematic) return {};
    // Bullet expects the point as an offset from the centre of mass, in world axes, and adds the
    // spin's share at that offset to the linear velocity.
    return fromBullet(body->getVelocityInLocalPoint(toBullet(worldPoint) - body->getCenterOfMassPosition()));
}

Vec3 Rigidbody::centerOfMass() const {
    // A pending rebuild is carried out first so that the centre is up to date, which means this
    // getter can do the work of a full sync.
    if (body_ && body_->needsRebuild) PhysicsWorld::of(*this).sync();
    return centerOfMass_;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    // The flag marks the centre as chosen by the caller, since no vector value could stand for
    // "not set".
    centerOfMassSet_ = true;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    // Clears the flag alone; the old vector stays in centerOfMass_ at this point.
    centerOfMassSet_ = false;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass()); }

void Rigidbody::setKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    // The velocity and force methods test this field directly, so they follow the new mode at
    // once, before the world has dealt with the change.
    isKinematic = kinematic;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

void Rigidbody::setMass(float value) {
    mass = value;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

void Rigidbody::setDrag(float value) {
    drag = value;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

void Rigidbody::setAngularDrag(float value) {
    angularDrag = value;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool value) {
    useGravity = value;
    if (body_) PhysicsWorld::of(*this).bodyChanged(*this);
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* body = bulletOf(*this);
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    // Bullet refuses to change the state of a body marked DISABLE_DEACTIVATION, so without this
    // check it would lose its velocity yet stay awake.
    if (btRigidBody* body = bulletOf(*this); body && body->getActivationState() != DISABLE_DEACTIVATION) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = bulletOf(*this)) body->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = bulletOf(*this);
    if (!body || isKinematic) return;
    body->applyCentralForce(asForce(*this, *body, force, mode));
    body->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    addForce(transform().transformDirection(localForce), mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* body = bulletOf(*this);
    if (!body || isKinematic) return;
    // The offset from the centre of mass is what makes the force turn the body as well as push it.
    body->applyForce(asForce(*this, *body, force, mode), toBullet(worldPoint) - body->getCenterOfMassPosition());
    body->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = bulletOf(*this);
    if (!body || isKinematic) return;
    btVector3 value = toBullet(torque);
    // asForce does not serve here: it scales by mass, while turning depends on the inertia tensor.
    // The step factor is the same.
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) value *= stepsPerSecond(*this);
    // Bullet holds the inverse inertia in world axes; inverting it gives the tensor that turns an
    // angular acceleration into a torque.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        value = body->getInvInertiaTensorWorld().inverse() * value;
    body->applyTorque(value);
    body->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(transform().transformDirection(localTorque), mode);
}

void Rigidbody::describe(ClassBuilder<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass).within(0, 1e7);
    c.field("drag", &Rigidbody::drag).within(0, 1e4);
    c.field("angularDrag", &Rigidbody::angularDrag).within(0, 1e4);
    c.field("useGravity", &Rigidbody::useGravity);
    c.field("isKinematic", &Rigidbody::isKinematic);
    // The centre and its flag are both described, because the vector alone does not tell whether
    // it was chosen.
    c.field("centerOfMass", &Rigidbody::centerOfMass_).within(-1e4, 1e4);
    c.field("centerOfMassSet", &Rigidbody::centerOfMassSet_);
    c.readout("velocity", &Rigidbody::velocity)
        .readout("speed", &Rigidbody::speed)
        .readout("angularVelocity", &Rigidbody::angularVelocity)
        .readout("worldCenterOfMass", &Rigidbody::worldCenterOfMass)
        .readout("sleeping", &Rigidbody::isSleeping);
}

}  // namespace outrigger
