// BulletWorld steps as Bullet's own world does, bit for bit, while walking
// only what can move: the same bodies in both, with objects coming and going.
// Both leave the bounds of static colliders as they were made (the physics
// world brings them up to date when one moves); Bullet's own would make them
// anew each step, which changes the order in which it finds new pairs.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/bullet_world.hpp"

namespace outrigger::testing {
namespace {

// One Bullet world of either kind with the same content: two piles of boxes on static steps (two
// islands), parked static boxes, a trigger, a kinematic body sweeping past one pile.
// Bullet's own world, leaving static colliders' bounds alone.
class StaticBoundsLeft final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (object->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && object->isStaticObject())
                continue;
            if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
        }
    }
};

template <class WorldType>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape unit{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape slab{btVector3(50, 0.5f, 50)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* sweeper = nullptr;

    Scene() {
        world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        addStatic(slab, {0, -0.5f, 0});
        for (int i = 0; i < 40; ++i)
            addStatic(unit, {20.0f + 2.0f * static_cast<float>(i % 8), 0.5f, 2.0f * static_cast<float>(i / 8)});
        addStatic(unit, {-3, 0.5f, 0});  // the steps under the piles
        addStatic(unit, {3, 0.5f, 0});
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(&unit);
        trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3, 3, 0)));
        trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(trigger.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        statics.push_back(std::move(trigger));
        for (int i = 0; i < 4; ++i) {
            addBody({-3, 1.6f + 1.1f * static_cast<float>(i), 0.05f * static_cast<float>(i)});
            addBody({3, 1.6f + 1.1f * static_cast<float>(i), -0.05f * static_cast<float>(i)});
        }
        sweeper = addBody({-8, 3, 0}, 0);
        sweeper->setCollisionFlags(sweeper->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        sweeper->setActivationState(DISABLE_DEACTIVATION);
    }
    ~Scene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        for (auto& object : statics) world.removeCollisionObject(object.get());
    }

    void addStatic(btCollisionShape& shape, btVector3 at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(object.get());
        world.updateSingleAabb(object.get());  // as the physics world does: with Bullet's contact margin
        statics.push_back(std::move(object));
    }
    btRigidBody* addBody(btVector3 at, btScalar mass = 1) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) unit.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, &unit, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    void step(int index) {
        btTransform swept = sweeper->getWorldTransform();
        swept.getOrigin() += btVector3(0.05f, 0, 0);
        sweeper->setWorldTransform(swept);
        if (index == 60) addBody({3, 8, 0.2f});  // lands on a pile
        if (index == 120) {                      // the step under the first pile goes
            world.removeCollisionObject(statics[41].get());
            statics.erase(statics.begin() + 41);
        }
        world.stepSimulation(0.02f, 0);
    }
};

TEST(BulletWorldTest, StepsBitForBitAsBulletsOwnWorldLeavingStaticBoundsAlone) {
    Scene<StaticBoundsLeft> own;
    Scene<BulletWorld> ours;
    for (int i = 0; i < 300; ++i) {
        own.step(i);
        ours.step(i);
        ASSERT_EQ(own.bodies.size(), ours.bodies.size());
        for (std::size_t b = 0; b < own.bodies.size(); ++b) {
            const btTransform& a = own.bodies[b]->getWorldTransform();
            const btTransform& c = ours.bodies[b]->getWorldTransform();
            ASSERT_EQ(std::memcmp(&a, &c, sizeof a), 0) << "body " << b << " at step " << i;
            ASSERT_EQ(own.bodies[b]->getActivationState(), ours.bodies[b]->getActivationState())
                << "body " << b << " at step " << i;
            ASSERT_EQ(own.bodies[b]->getIslandTag(), ours.bodies[b]->getIslandTag())
                << "body " << b << " at step " << i;
        }
        ASSERT_EQ(own.dispatcher.getNumManifolds(), ours.dispatcher.getNumManifolds()) << "at step " << i;
    }
    // The piles moved: the comparison was of something.
    EXPECT_LT(own.bodies.back()->getWorldTransform().getOrigin().y(), 7.0f);
    EXPECT_LT(own.bodies[2]->getWorldTransform().getOrigin().y(), 2.0f);  // its step went from under it
}

}  // namespace
}  // namespace outrigger::testing
