/*
 * Replaces the parts of a Bullet step that walk the whole object array with walks over moving().
 * Adding or removing an object clears both the list and the settled flag; the list is rebuilt on
 * next use, and the flag returns once a full tagging pass has run. MovingIslands reads that flag
 * to choose between Bullet's own pass and the short one.
 */
#include "engine/physics/bullet_world.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace outrigger {

namespace {

// A static rigid body has another internal type and so stays in the moving list, as does a
// kinematic object.
bool staticCollider(const btCollisionObject& object) {
    return object.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && object.isStaticObject();
}

// Bullet's island tagging, over the moving objects alone once static colliders carry what it leaves on
// them (island -1, companion -2, hit fraction 1), which nothing else changes. Moving objects get the same
// union-find indices as over the whole array, since static colliders take none.
class MovingIslands final : public btSimulationIslandManager {
public:
    explicit MovingIslands(BulletWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override {
        if (!world_.islandTagsSettled()) {
            btSimulationIslandManager::updateActivationState(collisionWorld, dispatcher);
            return;
        }
        int index = 0;
        for (btCollisionObject* object : world_.moving()) {
            // Only dynamic objects take an index, counted from 0 without gaps;
            // storeIslandActivationState counts the same way over the same list, so the two must
            // stay in step.
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        findUnions(dispatcher, collisionWorld);
    }

    void storeIslandActivationState(btCollisionWorld* collisionWorld) override {
        if (!world_.islandTagsSettled()) {
            btSimulationIslandManager::storeIslandActivationState(collisionWorld);
            // Noted only after the full store pass, so both halves of a step take the same path:
            // the step after a change runs Bullet's own, the next one the short one.
            world_.noteIslandTagsSettled();
            return;
        }
        int index = 0;
        for (btCollisionObject* object : world_.moving()) {
            if (!object->isStaticOrKinematicObject()) {
                object->setIslandTag(getUnionFind().find(index));
                // Bullet later uses m_sz to find the object in its full array, so it must hold the
                // world index, not the place in moving(). A dynamic object behind two static
                // colliders has index 0 here but stores 2.
                getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
                object->setCompanionId(-1);
                ++index;
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    BulletWorld& world_;
};

}  // namespace

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // Made and freed as Bullet makes and frees its own (which it owns, and frees with the world).
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(*this);
}

void BulletWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Called after Bullet's own work, here and in the methods below. It only clears two flags, so
    // a second call from a nested add does no harm.
    changed();
}
void BulletWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    changed();
}
void BulletWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    changed();
}
void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    changed();
}
void BulletWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    changed();
}

const std::vector<btCollisionObject*>& BulletWorld::moving() {
    if (!listed_) {
        moving_.clear();
        // Rebuilt from Bullet's array instead of patched, because Bullet fills the gap of a
        // removed object with its last one, which changes the order.
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!staticCollider(*m_collisionObjects[i])) moving_.push_back(m_collisionObjects[i]);
        listed_ = true;
    }
    return moving_;
}

void BulletWorld::updateAabbs() {
    for (btCollisionObject* object : moving())
        if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    // upcast gives null for objects that are not rigid bodies, so those are passed over.
    for (btCollisionObject* object : moving())
        if (btRigidBody* body = btRigidBody::upcast(object);
            body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
}

}  // namespace outrigger
