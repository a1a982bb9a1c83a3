#pragma once
// Bullet's world, walking only what can move. Bullet walks every collision
// object each step (bounds, kinematic motion, island tags), parked static
// colliders too, so that a yard of them costs every step. This one keeps the
// objects other than static colliders in a list of their own, in Bullet's
// order, and walks that: its steps give the same results as Bullet's own.
// The bounds of a static collider are brought up to date when it moves
// (PhysicsWorld::pushPoses).
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace outrigger {

class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

    // The objects other than static colliders, in the order of Bullet's array.
    const std::vector<btCollisionObject*>& moving();
    // Whether every static collider carries the island tags a step leaves on it: not after objects came
    // or went, until a step has tagged the islands over every object again.
    bool islandTagsSettled() const { return islandTagsSettled_; }
    void noteIslandTagsSettled() { islandTagsSettled_ = true; }

private:
    void changed() {
        listed_ = false;
        islandTagsSettled_ = false;
    }

    std::vector<btCollisionObject*> moving_;
    bool listed_ = false;
    bool islandTagsSettled_ = false;
};

}  // namespace outrigger
