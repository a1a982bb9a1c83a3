// The fixed step of the play scene with both vehicles driving, against peers
// in Bullet alone that hold copies of the same bodies, joints and static
// colliders (sharing their shapes):
// - the vehicles as Bullet's own btRaycastVehicle (the model a user of Bullet
//   would pick), with the same chassis, wheels and suspension numbers as near
//   as its model allows, driving with the same motor and steering;
// - a bare step: the bodies drifting without gravity (no contacts, Bullet's
//   least work), and resting on their frames (Bullet without wheels).
// And what 1,600 parked static boxes add to a frame of the play scene.
//
// Every figure is the median of 15 repetitions, each side timed in turn within
// each (BM_FixedStepAndPeers). Measured on the 15-core development machine
// while other builds ran (docs/physics.md, "Cost of the step"), before on the
// engine as it was, with this benchmark:
//                                          before        after
//   play scene fixed step                   65-77 us      33-35 us
//   btRaycastVehicle peer                   53-64 us      48-52 us
//   ratio (goal: at most 1.2)               1.20-1.24     0.66-0.70
//   1,600 static boxes, added to a frame   233-274 us     9-10 us (16 under the heaviest load);
//                                                         then, with moves reported by the transforms, about 0
// (pinned to one core, five runs: 8.9-10.9 us when each box's change count was read every step, -1.0-0.6 us now)
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/physics/physics_world.hpp"
#include "repetitions.hpp"
#include "shared/physics/colliders.hpp"

namespace {

using namespace outrigger;

constexpr float kStep = 0.02f;  // one frame = exactly one fixed step
constexpr int kStaticBoxes = 1600;
// Each repetition starts from a freshly loaded scene and measures the same
// stretch of driving: 2 s to settle, then 10 s of game time, before either
// vehicle reaches a wall (and long before the level's time runs out, which
// stops the game clock).
constexpr int kSettleFrames = 100;
constexpr int kMeasuredSteps = 500;

// The play scene with both driving components on, circling at part throttle;
// with parked static boxes if asked (40 rows of 40 standing on the ground in
// a corner of the yard the vehicles do not reach, each row under an object of
// its own).
struct DrivingScene {
    HeadlessGame game;
    explicit DrivingScene(int staticBoxes = 0) {
        if (Status loaded = game.load("MyGame"); !loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            std::abort();
        }
        World& world = game.world();
        SceneObject* row = nullptr;
        for (int i = 0; i < staticBoxes; ++i) {
            if (i % 40 == 0) {
                row = &world.createObject("Boxes");
                row->transform().setPosition({-130.0f, 0.5f, -130.0f + 2.0f * static_cast<float>(i / 40)});
            }
            SceneObject& box = world.createObject("Box", row);
            box.transform().setLocalPosition({2.0f * static_cast<float>(i % 40), 0.0f, 0.0f});
            box.addComponent<BoxCollider>();
        }
        for (const char* name : {"Truck", "Crane"})
            for (const auto& component : world.findPath(name)->components()) component->setEnabled(true);
        world.inputSystem().setAxis("Vertical", 0.6f);
        world.inputSystem().setAxis("Horizontal", 0.4f);
        for (int i = 0; i < kSettleFrames; ++i) world.runFrame(kStep);  // settled and moving
    }
};

// The wheels' ray cast as a user of Bullet writes it: the nearest collider
// that responds to contacts, other than the chassis.
class ChassisRaycaster final : public btVehicleRaycaster {
public:
    ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Nearest final : btCollisionWorld::ClosestRayResultCallback {
            Nearest(const btVector3& from, const btVector3& to, const btCollisionObject& skip)
                : ClosestRayResultCallback(from, to), skip_(skip) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != &skip_ && object->hasContactResponse() &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& skip_;
        } nearest(from, to, chassis_);
        world_.rayTest(from, to, nearest);
        if (!nearest.hasHit()) return nullptr;
        result.m_hitPointInWorld = nearest.m_hitPointWorld;
        result.m_hitNormalInWorld = nearest.m_hitNormalWorld.normalized();
        result.m_distFraction = nearest.m_closestHitFraction;
        return const_cast<btCollisionObject*>(nearest.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

enum class Peer { Drifting, Resting, RaycastVehicles };

// A Bullet world holding copies of the play scene's bodies, joints and static
// objects, moving as they were, with nothing of ours around it.
struct PeerWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<std::unique_ptr<ChassisRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::map<const btCollisionObject*, btRigidBody*> copies;

    PeerWorld(PhysicsWorld& physics, Peer peer) {
        btDiscreteDynamicsWorld& source = physics.bullet();
        world.setGravity(peer == Peer::Drifting ? btVector3(0, 0, 0) : source.getGravity());
        world.getSolverInfo() = source.getSolverInfo();
        for (int i = 0; i < source.getNumCollisionObjects(); ++i) copyObject(*source.getCollisionObjectArray()[i]);
        for (int i = 0; i < source.getNumConstraints(); ++i) copyJoint(*source.getConstraint(i));
        if (peer == Peer::RaycastVehicles) addVehicles(physics);
    }
    ~PeerWorld() {
        for (auto& vehicle : vehicles) world.removeAction(vehicle.get());
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    void copyObject(btCollisionObject& original) {
        if (auto* body = btRigidBody::upcast(&original); body && body->getInvMass() > 0) {
            btRigidBody::btRigidBodyConstructionInfo info(1 / body->getInvMass(), nullptr, body->getCollisionShape(),
                                                          body->getLocalInertia());
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setWorldTransform(body->getWorldTransform());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            copy->setDamping(body->getLinearDamping(), body->getAngularDamping());
            copy->setFriction(body->getFriction());
            world.addRigidBody(copy.get());
            // Asleep where ours sleeps, awake (or never sleeping, as bodies on wheels) where ours is.
            copy->forceActivationState(body->getActivationState());
            copies[body] = copy.get();
            objects.push_back(std::move(copy));
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(original.getCollisionShape());
            copy->setWorldTransform(original.getWorldTransform());
            copy->setCollisionFlags(original.getCollisionFlags());
            copy->setFriction(original.getFriction());
            // Triggers meet only bodies, as a user of Bullet filters them (ours drops the other pairs too).
            const int group = original.getBroadphaseHandle()->m_collisionFilterGroup;
            int mask = original.getBroadphaseHandle()->m_collisionFilterMask;
            if (!original.hasContactResponse())
                mask &= ~(btBroadphaseProxy::StaticFilter | btBroadphaseProxy::SensorTrigger);
            world.addCollisionObject(copy.get(), group, mask);
            objects.push_back(std::move(copy));
        }
    }

    btRigidBody& copyOf(btRigidBody& body) {
        auto found = copies.find(&body);
        return found == copies.end() ? btTypedConstraint::getFixedBody() : *found->second;
    }

    void copyJoint(btTypedConstraint& original) {
        auto* joint = dynamic_cast<btGeneric6DofSpring2Constraint*>(&original);
        if (!joint) return;
        auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(
            copyOf(joint->getRigidBodyA()), copyOf(joint->getRigidBodyB()), joint->getFrameOffsetA(),
            joint->getFrameOffsetB(), RO_XYZ);
        btVector3 low, high;
        joint->getLinearLowerLimit(low);
        joint->getLinearUpperLimit(high);
        copy->setLinearLowerLimit(low);
        copy->setLinearUpperLimit(high);
        joint->getAngularLowerLimit(low);
        joint->getAngularUpperLimit(high);
        copy->setAngularLowerLimit(low);
        copy->setAngularUpperLimit(high);
        for (int axis = 0; axis < 6; ++axis)
            for (int param : {BT_CONSTRAINT_STOP_ERP, BT_CONSTRAINT_STOP_CFM, BT_CONSTRAINT_CFM})
                copy->setParam(param, joint->getParam(param, axis), axis);
        copy->setOverrideNumSolverIterations(joint->getOverrideNumSolverIterations());
        world.addConstraint(copy.get(), true);
        joints.push_back(std::move(copy));
    }

    // Every body with wheels becomes a btRaycastVehicle with the same wheels,
    // turning and driven as ours are now.
    void addVehicles(PhysicsWorld& physics) {
        std::map<const PhysicsBody*, btRaycastVehicle*> made;
        for (const WheelState* wheel : physics.wheels()) {
            const PhysicsBody* body = wheel->body;
            if (!body || !body->inBullet || body->kinematic) continue;
            btRigidBody& chassis = *copies.at(body->body.get());
            btRaycastVehicle*& vehicle = made[body];
            if (!vehicle) {
                raycasters.push_back(std::make_unique<ChassisRaycaster>(world, chassis));
                vehicles.push_back(std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning{}, &chassis,
                                                                      raycasters.back().get()));
                vehicle = vehicles.back().get();
                vehicle->setCoordinateSystem(0, 1, 2);
                world.addAction(vehicle);
            }
            const WheelCollider& collider = *wheel->component;
            const float chassisMass = static_cast<float>(1 / chassis.getInvMass());
            const int wheelsOfBody =
                static_cast<int>(std::count_if(physics.wheels().begin(), physics.wheels().end(),
                                               [&](const WheelState* w) { return w->body == body; }));
            // Bullet's spring and damper are per unit of the chassis mass; its rest length is the spring's
            // natural length, so the wheel's share of the weight sets where it stands.
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = collider.spring / chassisMass;
            tuning.m_suspensionDamping = collider.damper / chassisMass;
            tuning.m_suspensionCompression = collider.damper / chassisMass;
            tuning.m_maxSuspensionTravelCm = collider.suspensionDistance * 100.0f;
            tuning.m_frictionSlip = collider.forwardFriction.extremumValue;
            tuning.m_maxSuspensionForce = 1e7f;
            const float share = chassisMass * 9.81f / static_cast<float>(wheelsOfBody);
            const float restLength = collider.suspensionDistance * (1.0f - collider.targetPosition) +
                                     (collider.spring > 0 ? share / collider.spring : 0.0f);

            const btTransform inBody = poseIn(collider.transform(), &body->component->transform());
            const btVector3 toCom = toBulletVector(body->centerOfMass);
            const btVector3 centre = inBody * toBulletVector(collider.center) - toCom;
            btWheelInfo& info = vehicle->addWheel(centre, inBody.getBasis() * btVector3(0, -1, 0),
                                                  inBody.getBasis() * btVector3(-1, 0, 0), restLength, collider.radius,
                                                  tuning, collider.steerAngle() != 0.0f);
            info.m_engineForce = collider.radius > 0 ? collider.motorTorque() / collider.radius : 0.0f;
            info.m_steering = collider.steerAngle() * 3.14159265f / 180.0f;
        }
    }

    static btVector3 toBulletVector(Vec3 v) { return {v.x, v.y, v.z}; }
};

// Every side in one loop, a frame or a step of each in turn (in an order that
// rotates, so that none always runs after the same one), each timed on its
// own: the machine's noise hits all sides alike.
// - ours: the fixed step is a frame of two steps less a frame of one, of two
//   copies of the driving scene (the same frame's other phases, the
//   interface, the cameras, sound, on both sides, the vehicles moving on both);
// - the peers' steps;
// - the 1,600 boxes: a frame of a third copy with the boxes, less the frame of one step.
enum Side { kOneStep, kTwoSteps, kWithBoxes, kVehicles, kDrifting, kResting, kSides };

void BM_FixedStepAndPeers(benchmark::State& state) {
    DrivingScene oneStep, twoSteps, withBoxes(kStaticBoxes);
    PeerWorld vehicles(oneStep.game.physics(), Peer::RaycastVehicles);
    PeerWorld drifting(oneStep.game.physics(), Peer::Drifting);
    PeerWorld resting(oneStep.game.physics(), Peer::Resting);
    for (int i = 0; i < 50; ++i) vehicles.world.stepSimulation(kStep, 0);  // settled on its own springs
    for (int i = 0; i < 100; ++i) resting.world.stepSimulation(kStep, 0);  // down on the ground
    auto run = [&](int side) {
        switch (side) {
            case kOneStep: oneStep.game.world().runFrame(kStep); break;
            case kTwoSteps: twoSteps.game.world().runFrame(2 * kStep); break;
            case kWithBoxes: withBoxes.game.world().runFrame(kStep); break;
            case kVehicles: vehicles.world.stepSimulation(kStep, 0); break;
            case kDrifting: drifting.world.stepSimulation(kStep, 0); break;
            default: resting.world.stepSimulation(kStep, 0); break;
        }
    };
    double seconds[kSides] = {};
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < kSides; ++k) {
            const int side = (turn + k) % kSides;
            const auto start = std::chrono::steady_clock::now();
            run(side);
            seconds[side] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ++turn;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["step_ns"] = (seconds[kTwoSteps] - seconds[kOneStep]) / n * 1e9;
    state.counters["boxes_ns"] = (seconds[kWithBoxes] - seconds[kOneStep]) / n * 1e9;
    state.counters["vehicles_ns"] = seconds[kVehicles] / n * 1e9;
    state.counters["drifting_ns"] = seconds[kDrifting] / n * 1e9;
    state.counters["resting_ns"] = seconds[kResting] / n * 1e9;
    state.counters["frame_ns"] = seconds[kOneStep] / n * 1e9;
}
// Frames of two steps run 10 s of game time in 250 frames.
BENCHMARK(BM_FixedStepAndPeers)->Iterations(kMeasuredSteps / 2);

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = outrigger::bench::withRepetitions(argc, argv, 15);
    int count = static_cast<int>(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    outrigger::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    auto median = [&](const char* counter) { return reporter.counterMedian("BM_FixedStepAndPeers", counter); };
    const double ours = median("step_ns"), boxes = median("boxes_ns"), vehicles = median("vehicles_ns");
    const double drifting = median("drifting_ns"), resting = median("resting_ns"), frame = median("frame_ns");
    std::printf("medians of %zu repetitions, each side timed in turn within each:\n",
                reporter.repetitions("BM_FixedStepAndPeers"));
    if (ours > 0 && vehicles > 0 && drifting > 0 && resting > 0) {
        std::printf("play scene fixed step: %.1f us (a frame of one step: %.1f us)\n", ours / 1000, frame / 1000);
        std::printf("btRaycastVehicle peer: %.1f us a step, ratio %.2f (goal: at most 1.2)\n", vehicles / 1000,
                    ours / vehicles);
        std::printf(
            "bare Bullet step of the same bodies: %.1f us drifting (ratio %.2f), %.1f us resting on the "
            "ground (ratio %.2f)\n",
            drifting / 1000, ours / drifting, resting / 1000, ours / resting);
        outrigger::bench::summaryLine("fixed step / btRaycastVehicle peer",
                                      format("%.1f us / %.1f us = %.2f", ours / 1000, vehicles / 1000, ours / vehicles),
                                      "at most 1.2");
        outrigger::bench::summaryLine("fixed step / bare step (drifting, resting)",
                                      format("%.2f, %.2f", ours / drifting, ours / resting), "-");
    }
    if (frame > 0) {
        std::printf("%d static boxes: %.1f us more a frame (goal: under 10)\n", kStaticBoxes, boxes / 1000);
        outrigger::bench::summaryLine("1,600 static boxes, added a frame", format("%.1f us", boxes / 1000),
                                      "under 10 us");
    }
    benchmark::Shutdown();
    return 0;
}
