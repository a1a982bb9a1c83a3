/*
 * Keeps a Bullet world in line with the engine's rigidbodies, colliders and wheels, and advances
 * it. Registration and change calls mostly just edit records and mark them dirty; sync later
 * settles which body owns each collider, rebuilds the marked bodies and inserts the colliders that
 * need their own Bullet object. A step syncs, pushes transforms into Bullet, lets wheels and
 * participants act, simulates, writes the poses back and then collects trigger events. Components
 * and Bullet objects point at the records with raw pointers, so a record has to be unhooked from
 * both before it is destroyed.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/object_kinds.hpp"
#include "engine/physics/shape_builder.hpp"
#include "engine/physics/wheel_solver.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

namespace {


// Pairs that can never report anything are dropped before the narrow phase:
// a trigger against a collider when neither belongs to a body.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // Two triggers without a body are dropped as well. A rigidbody's own object has the other user
    // index, so it never counts as bodiless, and a trigger owned by a body goes on to Bullet's
    // usual test.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const bool aBodiless = a->getUserIndex() == kShapeObject &&
                               !static_cast<const PhysicsShape*>(a->getUserPointer())->owner;
        const bool bBodiless = b->getUserIndex() == kShapeObject &&
                               !static_cast<const PhysicsShape*>(b->getUserPointer())->owner;
        if (aBodiless && bBodiless) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Drag per second as engines state it, turned into Bullet's damping factor.
btScalar dampingOf(float dragPerSecond) {
    // Zero, negative and NaN drag all mean no damping.
    if (!(dragPerSecond > 0.0f)) return 0;
    // Bullet keeps (1 - damping) to the power of t of the velocity over t seconds, so this factor
    // gives exponential decay whatever the step length. Drag 1 becomes about 0.632: after one
    // second 0.368 of the speed is left, after half a second 0.607.
    return std::clamp<btScalar>(1 - std::exp(-static_cast<btScalar>(dragPerSecond)), 0, 1);
}

// A collider's pose relative to a body's object frame (or to the world when body is null).
btTransform relativePose(const Collider& collider, const Transform* bodyFrame) {
    return poseIn(collider.transform(), bodyFrame);
}

}  // namespace

btTransform PhysicsBody::objectPose() const { return poseIn(component->transform(), nullptr); }


// Bullet places a body by its centre of mass, the engine by its object's origin, so the offset is
// taken off in the body's rotated frame. With a centre at (0, 1, 0), an unrotated body at height 5
// puts its object at height 4.
void PhysicsBody::poseFromBullet(const btTransform& comFrame, Vec3& position, Quat& rotation) const {
    const btTransform object = comFrame * btTransform(btQuaternion::getIdentity(), -toBullet(centerOfMass));
    position = fromBullet(object.getOrigin());
    rotation = normalized(fromBullet(object.getRotation()));
}

// Compares the component with the values last applied, so sync notices fields that were written
// without a call to bodyChanged. The centre counts only while it is set explicitly: otherwise
// rebuild computes it and writes it to the component after noteSettings, and comparing it would
// ask for needless rebuilds.
bool PhysicsBody::settingsChanged() const {
    const Rigidbody& c = *component;
    return c.mass != appliedMass || c.drag != appliedDrag || c.angularDrag != appliedAngularDrag ||
           c.isKinematic != appliedKinematic || c.useGravity != appliedGravity ||
           PhysicsAccess::centerOfMassSet(c) != appliedCenterSet || (PhysicsAccess::centerOfMassSet(c) && PhysicsAccess::centerOfMass(c) != appliedCenter);
}

// Has to record each field that settingsChanged compares; one left out would differ again at each
// sync and rebuild the body every time.
void PhysicsBody::noteSettings() {
    const Rigidbody& c = *component;
    appliedMass = c.mass;
    appliedDrag = c.drag;
    appliedAngularDrag = c.angularDrag;
    appliedKinematic = c.isKinematic;
    appliedGravity = c.useGravity;
    appliedCenterSet = PhysicsAccess::centerOfMassSet(c);
    appliedCenter = PhysicsAccess::centerOfMass(c);
}

// Bullet's world keeps raw pointers to the dispatcher, broadphase, solver and configuration and
// owns none of them, so they have to outlive it.
PhysicsWorld::PhysicsWorld(Log& log, TriggerSink& triggers)
    : log_(log),
      triggers_(triggers),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<FilteringDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get())) {
    dynamics_->setGravity(btVector3(0, -9.81f, 0));
    // Same inputs, same order of constraints: no randomised solver order.
    dynamics_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    // A heavy load let go a few metres up lands several centimetres deep in one step. Bullet pushes deep
    // contacts apart by position alone (no bounce), a fifth of the depth per step by default; at 0.8 a
    // 15 cm dip is gone in three steps instead of ten. Shallow resting contacts keep the default.
    dynamics_->getSolverInfo().m_erp2 = 0.8f;
}

// Objects leave Bullet while their records still exist. The components' back pointers are then
// cleared, so a component that outlives the world finds null and its remove call returns early.
// The components must still be alive here, since the records reach through them.
PhysicsWorld::~PhysicsWorld() {
    for (auto& shape : shapes_) removeFromBullet(*shape);
    for (auto& body : bodies_) {
        if (body->inBullet) dynamics_->removeRigidBody(body->body.get());
        PhysicsAccess::body(*body->component) = nullptr;
    }
    for (auto& shape : shapes_) PhysicsAccess::shape(*shape->component) = nullptr;
    for (auto& wheel : wheelStates_) PhysicsAccess::state(*wheel->component) = nullptr;
}

PhysicsWorld& PhysicsWorld::of(const Component& component) {
    return static_cast<PhysicsWorld&>(component.physics());
}

Vec3 PhysicsWorld::gravity() const { return fromBullet(dynamics_->getGravity()); }

void PhysicsWorld::setGravity(Vec3 value) {
    dynamics_->setGravity(toBullet(value));
    // Bullet's setGravity also hands the new value to bodies in its world, so those with gravity
    // switched off are put back to zero.
    for (auto& body : bodies_)
        if (!body->component->useGravity) body->body->setGravity(btVector3(0, 0, 0));
}

// ---- registration -----------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& component) {
    // The body starts with an empty compound and stays out of Bullet until the next sync rebuilds
    // it with its real shapes, mass and pose.
    auto record = std::make_unique<PhysicsBody>();
    record->component = &component;
    record->serial = nextSerial_++;
    record->compound = std::make_unique<btCompoundShape>(true);
    record->motion = std::make_unique<KinematicMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(component.mass, record->motion.get(), record->compound.get());
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserIndex(kBodyObject);
    // The record lives on the heap, so this address stays good when bodies_ grows.
    record->body->setUserPointer(record.get());
    PhysicsAccess::body(component) = record.get();
    bodies_.push_back(std::move(record));
    // The local pointer is empty after the move, so the record is reached through the component.
    PhysicsAccess::body(component)->needsRebuild = true;
    ownershipDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& component) {
    PhysicsBody* record = PhysicsAccess::body(component);
    if (!record) return;
    // Participants hear of it first, while the record and its Bullet body still exist and can be
    // detached from.
    for (StepParticipant* participant : participants_) participant->bodyGone(*this, *record);
    if (record->inBullet) dynamics_->removeRigidBody(record->body.get());
    // The body's colliders are orphaned, not deleted. Its triggers also lose their own Bullet
    // object, and the next sync finds each collider a new owner or inserts it without one.
    for (auto& shape : shapes_)
        if (shape->owner == record) {
            if (shape->object) removeFromBullet(*shape);
            shape->owner = nullptr;
            shape->childIndex = -1;
        }
    PhysicsAccess::body(component) = nullptr;
    std::erase_if(bodies_, [record](const auto& own) { return own.get() == record; });
    ownershipDirty_ = true;
}

void PhysicsWorld::addShape(Collider& component) {
    auto record = std::make_unique<PhysicsShape>();
    record->component = &component;
    record->serial = nextSerial_++;
    PhysicsAccess::shape(component) = record.get();
    shapes_.push_back(std::move(record));
    ownershipDirty_ = true;
}

void PhysicsWorld::removeShape(Collider& component) {
    PhysicsShape* record = PhysicsAccess::shape(component);
    if (!record) return;
    removeFromBullet(*record);
    // The owner's compound has a child for this shape; the rebuild in the next sync makes one
    // without it.
    if (record->owner) record->owner->needsRebuild = true;
    // Overlaps with this shape are forgotten, so no exit event follows for them. Erasing keeps the
    // rest sorted, which the binary searches over this list need.
    std::erase_if(overlapping_, [record](const auto& pair) {
        return pair.first == record->serial || pair.second == record->serial;
    });
    PhysicsAccess::shape(component) = nullptr;
    std::erase_if(shapes_, [record](const auto& own) { return own.get() == record; });
    ownershipDirty_ = true;
}

void PhysicsWorld::shapeChanged(Collider& component) {
    if (!PhysicsAccess::shape(component)) return;
    // Only marks the shape: several changes before the next sync cost one build. Both flags are
    // needed, since sync stops early when nothing is dirty.
    PhysicsAccess::shape(component)->needsShape = true;
    ownershipDirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& component) {
    if (!PhysicsAccess::body(component)) return;
    PhysicsAccess::body(component)->needsRebuild = true;
    ownershipDirty_ = true;
}

void PhysicsWorld::addWheel(WheelCollider& component) {
    auto state = std::make_unique<WheelState>();
    state->component = &component;
    PhysicsAccess::state(component) = state.get();
    // Stepping follows wheelOrder_, a list of raw pointers in order of registration, while
    // wheelStates_ owns the states.
    wheelOrder_.push_back(state.get());
    wheelStates_.push_back(std::move(state));
    ownershipDirty_ = true;
}

void PhysicsWorld::removeWheel(WheelCollider& component) {
    WheelState* state = PhysicsAccess::state(component);
    if (!state) return;
    PhysicsAccess::state(component) = nullptr;
    std::erase(wheelOrder_, state);
    std::erase_if(wheelStates_, [state](const auto& own) { return own.get() == state; });
    ownershipDirty_ = true;
}

void PhysicsWorld::addParticipant(StepParticipant& participant) { participants_.push_back(&participant); }
void PhysicsWorld::removeParticipant(StepParticipant& participant) { std::erase(participants_, &participant); }

int PhysicsWorld::jointsHolding(const Rigidbody& body) const {
    return static_cast<int>(std::count_if(participants_.begin(), participants_.end(),
                                          [&](const StepParticipant* p) { return p->holdsTo() == &body; }));
}

PhysicsBody* PhysicsWorld::bodyOf(const Rigidbody* component) const { return component ? PhysicsAccess::body(*component) : nullptr; }

// ---- ownership and shapes ----------------------------------------------------------

namespace {
// Climbs from the object itself towards the root and stops at the first rigidbody that is
// registered. With bodies on both parent and grandparent, a collider on the child goes to the
// parent's.
PhysicsBody* nearestBody(const SceneObject& start) {
    for (const SceneObject* object = &start; object; object = object->parent())
        for (const auto& component : object->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && PhysicsAccess::body(*body))
                return PhysicsAccess::body(*body);
    return nullptr;
}
}  // namespace

// Does all deferred work, and costs only the settings comparison when nothing is dirty. Owners
// come first because rebuild gathers shapes by owner; separate objects come last because rehome
// may have removed some.
void PhysicsWorld::sync() {
    for (auto& body : bodies_)
        if (!body->needsRebuild && body->settingsChanged()) {
            body->needsRebuild = true;
            ownershipDirty_ = true;
        }
    if (!ownershipDirty_) return;
    ownershipDirty_ = false;

    for (auto& shape : shapes_) rehome(*shape);
    for (auto& body : bodies_) body->hasWheels = false;
    for (WheelState* wheel : wheelOrder_) {
        wheel->body = nearestBody(wheel->component->sceneObject());
        // The flag was just cleared for all bodies, so a body with four wheels is marked once. It
        // also means that a wheeled body is rebuilt in each sync that gets this far.
        if (wheel->body && !wheel->body->hasWheels) {
            wheel->body->hasWheels = true;
            wheel->body->needsRebuild = true;
        }
    }
    for (auto& body : bodies_)
        if (body->needsRebuild) rebuild(*body);
    // A collider without a body needs its own Bullet object, and so does any trigger, even one on
    // a body, because rebuild keeps triggers out of the compound.
    for (auto& shape : shapes_)
        if ((!shape->owner || shape->trigger) && !shape->object) insertStatic(*shape);
}

// Finds the shape's present owner and trigger state and, if anything differs, detaches it from the
// old arrangement. It inserts nothing itself: the later passes of sync do that from the flags and
// the empty object left here.
void PhysicsWorld::rehome(PhysicsShape& shape) {
    PhysicsBody* owner = nearestBody(shape.component->sceneObject());
    const bool trigger = shape.component->isTrigger;
    // Mesh colliders may follow a kinematic body or act as triggers on any body; only a solid one
    // on a dynamic body is cut loose.
    if (owner && !owner->component->isKinematic && dynamic_cast<MeshCollider*>(shape.component) && !trigger) {
        if (!shape.meshWarned)
            log_.warning(shape.component->sceneObject().path() +
                                 ": a mesh collider cannot move with a dynamic body; it stays static");
        shape.meshWarned = true;
        owner = nullptr;
    }
    if (owner == shape.owner && trigger == shape.trigger && !shape.needsShape) return;

    // Both bodies need new compounds, the old owner to lose the shape and the new one to gain it.
    // If only the shape changed, the two are the same body.
    if (shape.owner) shape.owner->needsRebuild = true;
    if (owner) owner->needsRebuild = true;
    removeFromBullet(shape);
    shape.owner = owner;
    shape.trigger = trigger;
    shape.childIndex = -1;
    // Built only after the shape's object has left Bullet, since that object holds a raw pointer
    // to the old shape.
    if (shape.needsShape) {
        buildShape(shape, log_);
        shape.needsShape = false;
    }
}

void PhysicsWorld::removeFromBullet(PhysicsShape& shape) {
    if (!shape.object) return;
    dynamics_->removeCollisionObject(shape.object.get());
    shape.object.reset();
}

void PhysicsWorld::insertStatic(PhysicsShape& shape) {
    // Without a built shape there is nothing to insert; the object stays empty and the next full
    // sync tries again.
    if (!shape.shape) return;
    shape.object = std::make_unique<btCollisionObject>();
    shape.object->setCollisionShape(shape.shape.get());
    shape.object->setUserIndex(kShapeObject);
    shape.object->setUserPointer(&shape);
    shape.object->setFriction(shape.component->friction);
    shape.object->setRestitution(shape.component->bounciness);
    // Bullet pairs two objects only if each one's mask accepts the other's group. Static colliders
    // refuse each other, while a trigger accepts everything, so a trigger carried by a body still
    // meets static colliders.
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    if (shape.trigger) {
        shape.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = btBroadphaseProxy::SensorTrigger;
        mask = btBroadphaseProxy::AllFilter;
    } else {
        shape.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    // The pose has to be set before the object is added, because Bullet takes its first bounds
    // from it.
    updateObjectPose(shape);
    dynamics_->addCollisionObject(shape.object.get(), group, mask);
    // Bounds with Bullet's contact margin, as its step would make them: a static collider's are made
    // again only when it moves.
    dynamics_->updateSingleAabb(shape.object.get());
    objectWatch_.watch(shape);
}

void PhysicsWorld::updateObjectPose(PhysicsShape& shape) {
    // Notes the transform this pose came from, so that a later move can be told from no change.
    shape.objectStamp.take(shape.component->transform(), nullptr);
    const btTransform pose = relativePose(*shape.component, nullptr) * shape.centerOffset;
    shape.object->setWorldTransform(pose);
    shape.object->setInterpolationWorldTransform(pose);
}

// Remakes the Bullet side of a body from its component: shapes, centre of mass, mass, flags and
// pose. Velocities of a dynamic body carry over.
void PhysicsWorld::rebuild(PhysicsBody& record) {
    record.needsRebuild = false;
    Rigidbody& component = *record.component;
    record.noteSettings();
    btRigidBody& body = *record.body;
    // Taken out for the duration because Bullet picks the collision group when a body is added,
    // and that depends on whether it is kinematic.
    if (record.inBullet) dynamics_->removeRigidBody(&body);
    record.inBullet = false;

    // Children in the body object's frame, then the centre of mass among them.
    record.shapes.clear();
    const Transform& frame = component.transform();
    for (auto& shape : shapes_)
        if (shape->owner == &record && !shape->trigger && shape->shape) {
            shape->childPose = relativePose(*shape->component, &frame);
            shape->childStamp.take(shape->component->transform(), &frame);
            record.shapes.push_back(shape.get());
        }
    if (PhysicsAccess::centerOfMassSet(component)) {
        record.centerOfMass = PhysicsAccess::centerOfMass(component);
    } else {
        // An unset centre is the mean of the shapes' box centres, weighted by box volume. A 2 by 1
        // by 1 box at x = 0 and a unit cube at x = 3 give (0 * 2 + 3 * 1) / 3 = 1.
        btVector3 weighted(0, 0, 0);
        btScalar total = 0;
        for (PhysicsShape* shape : record.shapes) {
            btVector3 low, high;
            const btTransform pose = shape->childPose * shape->centerOffset;
            shape->shape->getAabb(pose, low, high);
            const btVector3 extent = high - low;
            // The floor gives a flat shape some weight, so the total cannot be zero while there
            // are shapes. Without shapes the centre is the object's origin.
            const btScalar volume = std::max<btScalar>(extent.x() * extent.y() * extent.z(), 1e-6f);
            weighted += (low + high) * 0.5f * volume;
            total += volume;
        }
        record.centerOfMass = total > 0 ? fromBullet(weighted / total) : Vec3{};
        PhysicsAccess::centerOfMass(component) = record.centerOfMass;
    }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(record.shapes.size()));
    // Bullet treats a body's origin as its centre of mass, so each child is shifted back by that
    // centre.
    const btTransform toCom(btQuaternion::getIdentity(), -toBullet(record.centerOfMass));
    for (std::size_t i = 0; i < record.shapes.size(); ++i) {
        PhysicsShape* shape = record.shapes[i];
        // Hits and contacts report a child by its place in the compound, so this index must match
        // the order of adding.
        shape->childIndex = static_cast<int>(i);
        compound->addChildShape(toCom * shape->childPose * shape->centerOffset, shape->shape.get());
    }
    // The body gets the new compound before the assignment below frees the old one.
    body.setCollisionShape(compound.get());
    record.compound = std::move(compound);

    record.kinematic = component.isKinematic;
    // Bullet reads mass 0 as immovable, which suits a kinematic body. A dynamic one gets a small
    // minimum, so a mass of 0 or less does not freeze it.
    const btScalar mass = record.kinematic ? 0 : std::max(component.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!record.kinematic) {
        // An empty compound has no extent to derive inertia from, so the mass itself serves on
        // each axis and the body can still turn.
        if (record.shapes.empty())
            inertia.setValue(mass, mass, mass);
        else
            record.compound->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();

    // Cleared first, because the body may have been kinematic at its last rebuild.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setDamping(dampingOf(component.drag), dampingOf(component.angularDrag));
    // A Bullet body has one friction and one bounciness for all its children, so the collider
    // registered first decides.
    if (!record.shapes.empty()) {
        body.setFriction(record.shapes.front()->component->friction);
        body.setRestitution(record.shapes.front()->component->bounciness);
    }
    const btTransform pose = record.objectPose() * btTransform(btQuaternion::getIdentity(), toBullet(record.centerOfMass));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    record.motion->pose = pose;
    if (record.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setActivationState(record.kinematic || record.hasWheels ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // setActivationState does nothing once a body is in DISABLE_DEACTIVATION, so only the forced
    // call can bring it back to the normal state. Kinematic and wheeled bodies are kept from
    // falling asleep.
    body.forceActivationState(record.kinematic || record.hasWheels ? DISABLE_DEACTIVATION : ACTIVE_TAG);

    dynamics_->addRigidBody(&body);
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity.
    body.setGravity(component.useGravity ? dynamics_->getGravity() : btVector3(0, 0, 0));
    record.inBullet = true;
    // The pose was just read from the transform, so the one noted by the last pullPoses no longer
    // counts.
    record.written = false;
}

// Follows colliders that moved relative to their body without a full rebuild. The centre of mass
// and the inertia stay as the last rebuild left them.
void PhysicsWorld::refreshChildPoses(PhysicsBody& record) {
    if (record.shapes.empty()) return;
    const Transform& frame = record.component->transform();
    const btTransform toCom(btQuaternion::getIdentity(), -toBullet(record.centerOfMass));
    bool moved = false;
    for (PhysicsShape* shape : record.shapes) {
        // The stamp is the first filter; the pose comparison below catches transforms that changed
        // but left the collider in the same place on the body.
        if (shape->childStamp.current(shape->component->transform(), &frame)) continue;
        shape->childStamp.take(shape->component->transform(), &frame);
        const btTransform pose = relativePose(*shape->component, &frame);
        if (pose.getOrigin() == shape->childPose.getOrigin() && pose.getRotation() == shape->childPose.getRotation())
            continue;
        shape->childPose = pose;
        // Passing false puts off the compound's bounds, which are then worked out once after the
        // loop.
        record.compound->updateChildTransform(shape->childIndex, toCom * pose * shape->centerOffset, false);
        moved = true;
    }
    if (moved) record.compound->recalculateLocalAabb();
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::pushPoses() {
    for (auto& record : bodies_) {
        if (!record->inBullet) continue;
        const btTransform object = record->objectPose();
        const btTransform comFrame = object * btTransform(btQuaternion::getIdentity(), toBullet(record->centerOfMass));
        // A kinematic body's transform is the source of truth: Bullet fetches the pose from the
        // motion state and derives a velocity from the change. A dynamic body is touched only if
        // its transform differs from what pullPoses left there.
        if (record->kinematic) {
            record->motion->pose = comFrame;
        } else if (record->written && (object.getOrigin() != record->writtenOrigin ||
                                       object.getRotation() != record->writtenRotation)) {
            // Game code moved the body: it jumps there, keeping its velocity.
            record->body->setWorldTransform(comFrame);
            record->body->setInterpolationWorldTransform(comFrame);
            // activate cannot lift a body out of Bullet's disabled states, so one that was put to
            // rest is forced back to active first.
            if (record->putToRest) {
                record->putToRest = false;
                record->body->forceActivationState(ACTIVE_TAG);
            }
            // A sleeping body would otherwise hang at its new place instead of falling.
            record->body->activate(true);
        }
        refreshChildPoses(*record);
    }
    // Static colliders and triggers whose transforms (or parents) did not change keep their poses, and Bullet
    // their bounds: only those that moved are pushed again.
    objectWatch_.forEachMoved([this](PhysicsShape& shape) {
        updateObjectPose(shape);
        // Triggers are not flagged static, so only solid colliders get new bounds here.
        if (shape.object->isStaticObject()) dynamics_->updateSingleAabb(shape.object.get());
    });
}

void PhysicsWorld::pullPoses() {
    for (auto& record : bodies_) {
        // A kinematic body's transform drives Bullet and is never written back.
        if (!record->inBullet || record->kinematic) continue;
        Vec3 position;
        Quat rotation;
        record->poseFromBullet(record->body->getWorldTransform(), position, rotation);
        Transform& frame = record->component->transform();
        frame.setPosition(position);
        frame.setRotation(rotation);
        // As pushPoses will read it back, so that only a move by game code differs.
        const btTransform written = record->objectPose();
        // Read back through the transform and compared exactly in pushPoses: storing Bullet's own
        // pose instead could differ by rounding and look like a move by game code.
        record->writtenOrigin = written.getOrigin();
        record->writtenRotation = written.getRotation();
        record->written = true;
    }
}

void PhysicsWorld::step(float seconds) {
    // A zero, negative or NaN time changes nothing, not even the pending sync.
    if (!(seconds > 0.0f)) return;
    sync();
    if (bodies_.empty() && shapes_.empty()) return;
    // Poses go in before wheels and participants act, so these work from the current placement,
    // and what they apply takes effect in the simulation that follows.
    pushPoses();
    stepWheels(*this, wheelOrder_, seconds);
    for (StepParticipant* participant : participants_) participant->beforeStep(*this, seconds);
    // With 0 substeps Bullet advances once by exactly this time, without splitting it or carrying
    // a remainder over.
    dynamics_->stepSimulation(seconds, 0);
    // Runs before pullPoses, so that any pose it corrects is the one written to the transforms.
    guardBodies();
    pullPoses();
    for (WheelState* wheel : wheelOrder_) advanceWheelSpin(*wheel, seconds);
    // Comes after the simulation because it reads the contacts that the simulation left in the
    // dispatcher.
    collectTriggerEvents();
}

}  // namespace outrigger
