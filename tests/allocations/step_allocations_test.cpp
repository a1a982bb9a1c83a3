// The physics step allocates nothing once it runs steadily: every heap
// allocation (operator new, and Bullet's own allocator) is counted while a
// step runs, in a program of its own so that the counting replaces the global
// operator new of nothing else.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/game_host.hpp"
#include "engine/core/physics_hooks.hpp"
#include "engine/physics/physics_test_world.hpp"
#include "engine/physics/physics_world.hpp"
#include "shared/physics/joints.hpp"

namespace {
bool counting = false;
long allocations = 0;        // through operator new: ours and the standard library's
long bulletAllocations = 0;  // through Bullet's allocator

void* counted(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t size, std::size_t alignment) {
    if (counting) ++allocations;
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* memory = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return memory;
    throw std::bad_alloc();
}
void* bulletAlloc(std::size_t size) {
    if (counting) ++bulletAllocations;
    return std::malloc(size);
}
void bulletFree(void* memory) { std::free(memory); }
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return countedAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return countedAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace outrigger::testing {
namespace {

// Stands in for the physics world's step in the frame loop, counting what the step allocates.
class CountedStep final : public FixedStepHook {
public:
    explicit CountedStep(PhysicsWorld& physics) : physics_(physics) {}
    void fixedStep(float seconds) override {
        counting = true;
        physics_.step(seconds);
        counting = false;
    }

private:
    PhysicsWorld& physics_;
};

// Counting from the first frame after settle frames on, for counted frames.
void countSteps(World& world, PhysicsWorld& physics, int settle, int counted) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    for (int i = 0; i < settle; ++i) world.runFrame(0.02f);
    CountedStep step(physics);
    world.attachPhysics(physics, step);
    allocations = bulletAllocations = 0;
    for (int i = 0; i < counted; ++i) world.runFrame(0.02f);
    world.attachPhysics(physics, physics);
}

using StepAllocations = PhysicsTest;

// A world that keeps its contacts from step to step, so that Bullet has no new pair to make room for: a
// parked cart on its wheels, a body at rest inside a trigger, a box resting on a static box, parked static
// boxes under rows of their own, a weight swinging on a joint, a kinematic body moving through the open.
TEST_F(StepAllocations, NoneInASteadyWorldOfWheelsStaticsTriggersAndAJoint) {
    ground();
    Cart parked = cart({0, 0.9f, 0});
    for (WheelCollider* wheel : parked.wheels) wheel->setBrakeTorque(5000.0f);
    SceneObject& zone = object("Zone", {8, 1, 0});
    zone.addComponent<BoxCollider>().size = {4, 2, 4};
    zone.getComponent<BoxCollider>()->isTrigger = true;
    zone.addComponent<TriggerListener>();
    box("Resting", {8, 0.5f, 0});
    object("Step", {-8, 0.5f, 0}).addComponent<BoxCollider>();
    box("OnTheStep", {-8, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
    for (int row = 0; row < 5; ++row) {
        SceneObject& parent = object("Row", {40.0f, 0.5f, 4.0f * static_cast<float>(row)});
        for (int i = 0; i < 10; ++i)
            object("Box", {2.0f * static_cast<float>(i), 0, 0}, &parent).addComponent<BoxCollider>();
    }
    Rigidbody& weight = box("Weight", {-20, 10, 0});
    weight.sceneObject().addComponent<ConfigurableJoint>().anchor = {0, 3, 0};
    Rigidbody& lift = box("Lift", {20, 20, -20});
    lift.isKinematic = true;

    for (int i = 0; i < 100; ++i) world->runFrame(0.02f);  // settled
    weight.transform().translate({2, 0, 0});               // and now swinging
    for (int i = 0; i < 3; ++i) {
        lift.transform().translate({0, 0.05f, 0});
        world->runFrame(0.02f);
    }
    ASSERT_EQ(world->findPath("Zone")->getComponent<TriggerListener>()->heard,
              (std::vector<std::string>{"enter Resting"}));
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    CountedStep step(physics());
    world->attachPhysics(physics(), step);
    allocations = bulletAllocations = 0;
    for (int i = 0; i < 300; ++i) {
        lift.transform().translate({0, 0.05f, 0});
        world->runFrame(0.02f);
    }
    world->attachPhysics(physics(), physics());
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(bulletAllocations, 0);
}

TEST(StepAllocationsInPlay, NoneStepAfterStepWhileBothVehiclesDriveThroughThePlayScene) {
    HeadlessGame game;
    ASSERT_TRUE(game.load("MyGame"));
    for (const char* name : {"Truck", "Crane"})
        for (const auto& component : game.world().findPath(name)->components()) component->setEnabled(true);
    game.world().inputSystem().setAxis("Vertical", 0.6f);
    game.world().inputSystem().setAxis("Horizontal", 0.4f);
    constexpr int kSteps = 500;
    countSteps(game.world(), game.physics(), 100, kSteps);
    std::printf("over %d steps: %ld allocations through operator new, %ld through Bullet's allocator\n", kSteps,
                allocations, bulletAllocations);
    // Its lists grow now and then as the vehicles meet more colliders, and Bullet makes room for new
    // contacts; nothing allocates step after step.
    EXPECT_LT(allocations, kSteps / 50);
}

}  // namespace
}  // namespace outrigger::testing
