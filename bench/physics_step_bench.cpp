// The fixed step of the play scene with both vehicles driving, against a bare
// Bullet step of the same bodies and shapes: what our wheel colliders,
// components and trigger dispatch add to the physics engine's own work.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/physics/physics_world.hpp"

namespace {

using namespace outrigger;

constexpr float kStep = 0.02f;  // one frame = exactly one fixed step

// The play scene with both driving components on, circling at part throttle.
struct DrivingScene {
    HeadlessGame game;
    DrivingScene() {
        if (Status loaded = game.load("MyGame"); !loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            std::abort();
        }
        for (const char* name : {"Truck", "Crane"})
            for (const auto& component : game.world().findPath(name)->components()) component->setEnabled(true);
        game.world().inputSystem().setAxis("Vertical", 0.6f);
        game.world().inputSystem().setAxis("Horizontal", 0.4f);
        for (int i = 0; i < 250; ++i) game.world().runFrame(kStep);  // settled and moving
    }
};

// A Bullet world holding copies of the scene's bodies and static objects
// (sharing their shapes), moving as they were, with nothing of ours around it.
// Two ways: without gravity the bodies drift with no contacts at all (Bullet's
// least work); with it they come down on their frames and rest on the ground,
// which is what Bullet alone would make of the same bodies without wheels.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BareWorld(btDiscreteDynamicsWorld& source, bool gravity) {
        world.setGravity(gravity ? source.getGravity() : btVector3(0, 0, 0));
        for (int i = 0; i < source.getNumCollisionObjects(); ++i) {
            btCollisionObject* original = source.getCollisionObjectArray()[i];
            if (auto* body = btRigidBody::upcast(original); body && body->getInvMass() > 0) {
                btRigidBody::btRigidBodyConstructionInfo info(1 / body->getInvMass(), nullptr,
                                                              body->getCollisionShape(), body->getLocalInertia());
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setWorldTransform(body->getWorldTransform());
                copy->setLinearVelocity(body->getLinearVelocity());
                copy->setAngularVelocity(body->getAngularVelocity());
                copy->setDamping(body->getLinearDamping(), body->getAngularDamping());
                copy->setActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(copy.get());
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(original->getCollisionShape());
                copy->setWorldTransform(original->getWorldTransform());
                copy->setCollisionFlags(original->getCollisionFlags());
                world.addCollisionObject(copy.get(), original->getBroadphaseHandle()->m_collisionFilterGroup,
                                         original->getBroadphaseHandle()->m_collisionFilterMask);
                objects.push_back(std::move(copy));
            }
        }
    }
    ~BareWorld() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }
};

// A whole frame with its one fixed step, and the same frame with none (time
// scale 0): the difference is our fixed step alone, without the frame's other
// phases (the interface, the cameras, sound).
void BM_PlaySceneFrame(benchmark::State& state) {
    DrivingScene scene;
    for (auto _ : state) scene.game.world().runFrame(kStep);
}
BENCHMARK(BM_PlaySceneFrame);

void BM_PlaySceneFrameWithoutStep(benchmark::State& state) {
    DrivingScene scene;
    scene.game.world().time().setTimeScale(0.0f);
    for (auto _ : state) scene.game.world().runFrame(kStep);
}
BENCHMARK(BM_PlaySceneFrameWithoutStep);

void BM_BareBulletStep(benchmark::State& state) {
    DrivingScene scene;
    BareWorld bare(scene.game.physics().bullet(), false);
    for (auto _ : state) bare.world.stepSimulation(kStep, 0);
}
BENCHMARK(BM_BareBulletStep);

void BM_BareBulletStepResting(benchmark::State& state) {
    DrivingScene scene;
    BareWorld bare(scene.game.physics().bullet(), true);
    for (int i = 0; i < 100; ++i) bare.world.stepSimulation(kStep, 0);  // down on the ground
    for (auto _ : state) bare.world.stepSimulation(kStep, 0);
}
BENCHMARK(BM_BareBulletStepResting);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    struct Capture : benchmark::ConsoleReporter {
        double frame = 0, frameWithoutStep = 0, bare = 0, resting = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const auto& run : runs) {
                if (run.benchmark_name() == "BM_PlaySceneFrame") frame = run.GetAdjustedRealTime();
                if (run.benchmark_name() == "BM_PlaySceneFrameWithoutStep") frameWithoutStep = run.GetAdjustedRealTime();
                if (run.benchmark_name() == "BM_BareBulletStep") bare = run.GetAdjustedRealTime();
                if (run.benchmark_name() == "BM_BareBulletStepResting") resting = run.GetAdjustedRealTime();
            }
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.frame - reporter.frameWithoutStep;
    if (ours > 0 && reporter.bare > 0 && reporter.resting > 0) {
        std::printf("play scene fixed step: %.1f us (frame %.1f us less %.1f us without a step); bare Bullet step "
                    "of the same bodies: %.1f us drifting, %.1f us resting on the ground\n",
                    ours / 1000.0, reporter.frame / 1000.0, reporter.frameWithoutStep / 1000.0,
                    reporter.bare / 1000.0, reporter.resting / 1000.0);
        std::printf("ratio %.2f to the drifting bodies, %.2f to the resting ones (goal: at most 1.2)\n",
                    ours / reporter.bare, ours / reporter.resting);
    }
    benchmark::Shutdown();
    return 0;
}
