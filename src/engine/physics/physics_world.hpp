#pragma once
// The physics world on Bullet: bodies, collider shapes, triggers, wheels and
// joints registered by their components, stepped once per fixed step of the
// frame loop, single-threaded and in registration order so that the same
// inputs give the same poses bit for bit.
//
// Per step: shapes whose owner changed are re-homed and their bodies rebuilt;
// kinematic bodies take their transforms' poses, and so do static colliders
// and triggers whose transforms (or parents) reported a change since
// (ObjectPoseWatch); a dynamic body whose transform was moved by game code
// jumps there; wheels and constant forces push their forces; Bullet steps;
// dynamic bodies write their poses back; trigger overlaps are diffed against
// the last step's and reported to the trigger sink (the world, which
// dispatches them after the step). Of the world it knows nothing else but
// the transforms that moved: the host attaches it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/physics_hooks.hpp"
#include "engine/physics/object_pose_watch.hpp"
#include "engine/physics/physics_objects.hpp"
#include "shared/core/log.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/physics.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"

namespace outrigger {

struct RayHit;

// Something that acts on bodies every step (joints, constant forces): called
// after shapes are synced and poses pushed, before Bullet steps.
class StepParticipant {
public:
    virtual ~StepParticipant() = default;
    virtual void beforeStep(class PhysicsWorld& physics, float seconds) = 0;
    // A body leaves the world: drop anything that refers to it.
    virtual void bodyGone(class PhysicsWorld& physics, PhysicsBody& body) = 0;
    // The body this participant holds to, as a joint's connected body; nullptr for none.
    virtual const Rigidbody* holdsTo() const { return nullptr; }
};

class PhysicsWorld final : public Physics, public FixedStepHook {
public:
    PhysicsWorld(Log& log, TriggerSink& triggers);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world a component's engine was given (the only Physics there is).
    static PhysicsWorld& of(const Component& component);

    // Physics
    Vec3 gravity() const override;
    void setGravity(Vec3 gravity) override;
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool hitTriggers = true) override;
    void setWorldBounds(Vec3 low, Vec3 high) override;
    Vec3 worldBoundsLow() const override { return boundsLow_; }
    Vec3 worldBoundsHigh() const override { return boundsHigh_; }
    int bodiesPutToRest() const override { return putToRest_; }
    int jointsHolding(const Rigidbody& body) const override;
    // The same, skipping one body's colliders and every trigger (the wheels' cast).
    bool raycastIgnoring(Vec3 origin, Vec3 direction, float maxDistance, const PhysicsBody* ignored, RaycastHit& hit);
    // For many short casts in one place (a vehicle's wheels): the colliders
    // whose bounds meet a box, once, then casts among them alone.
    void collidersNear(const btVector3& low, const btVector3& high, std::vector<const btCollisionObject*>& out);
    bool raycastAmong(const std::vector<const btCollisionObject*>& candidates, Vec3 origin, Vec3 direction,
                      float maxDistance, const PhysicsBody* ignored, RaycastHit& hit);

    // One fixed step of the frame loop.
    void step(float seconds);
    void fixedStep(float seconds) override { step(seconds); }

    // Registration by the components, on enable and disable.
    void addBody(Rigidbody& component);
    void removeBody(Rigidbody& component);
    void addShape(Collider& component);
    void removeShape(Collider& component);
    void shapeChanged(Collider& component);
    void bodyChanged(Rigidbody& component);
    void addWheel(WheelCollider& component);
    void removeWheel(WheelCollider& component);
    void addParticipant(StepParticipant& participant);
    void removeParticipant(StepParticipant& participant);

    // Brings ownership and shapes up to date now (before a query or a step).
    void sync();
    // The body of a component, with its Bullet object; nullptr if not in the world.
    PhysicsBody* bodyOf(const Rigidbody* component) const;
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    const std::vector<WheelState*>& wheels() const { return wheelOrder_; }

private:
    void guardBodies();  // physics_guard.cpp
    void rehome(PhysicsShape& shape);
    void rebuild(PhysicsBody& body);
    void insertStatic(PhysicsShape& shape);
    void removeFromBullet(PhysicsShape& shape);
    void updateObjectPose(PhysicsShape& shape);
    bool castRay(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers, const PhysicsBody* ignored,
                 RaycastHit& hit);
    bool fillHit(const btVector3& from, const btVector3& to, float reach, const RayHit& found,
                 const btCollisionObject* object, RaycastHit& hit) const;
    void pushPoses();
    void pullPoses();
    void refreshChildPoses(PhysicsBody& body);
    void collectTriggerEvents();

    Log& log_;
    Vec3 boundsLow_ = kDefaultWorldBoundsLow;
    Vec3 boundsHigh_ = kDefaultWorldBoundsHigh;
    int putToRest_ = 0;
    TriggerSink& triggers_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<std::unique_ptr<PhysicsShape>> shapes_;
    std::vector<std::unique_ptr<WheelState>> wheelStates_;
    std::vector<WheelState*> wheelOrder_;
    std::vector<StepParticipant*> participants_;
    ObjectPoseWatch objectWatch_;
    bool ownershipDirty_ = false;
    std::uint64_t nextSerial_ = 1;
    // Trigger pairs overlapping after the last step, (trigger serial, other serial), in order.
    using TriggerPair = std::pair<std::uint64_t, std::uint64_t>;
    std::vector<TriggerPair> overlapping_;
    struct TriggerScratch {
        std::vector<TriggerPair> now;
        std::vector<std::pair<TriggerPair, std::pair<PhysicsShape*, PhysicsShape*>>> found;
        std::vector<std::pair<PhysicsShape*, PhysicsShape*>> entered;
        std::vector<bool> reported;
    } triggerScratch_;
};

}  // namespace outrigger
