// The crane carrier's driving block: while the crane is operated the physics
// step does nothing at all, and the frame work goes on.
#include <gtest/gtest.h>

#include "game/vehicles/vehicle_test_world.hpp"

namespace outrigger::testing {
namespace {

using CraneBlock = VehicleTest<CarControllerCrane>;

TEST_F(CraneBlock, BlockedDrivingLeavesWheelsAndMeshesButKeepsPitchAndHorn) {
    build({0, 50, 0}, true);
    step(1.0f, 0.5f);
    car->blockCarController = false;
    for (WheelCollider* wheel : colliders) {
        wheel->setMotorTorque(3.0f);
        wheel->setBrakeTorque(4.0f);
        wheel->setSteerAngle(5.0f);
    }
    meshes[0]->setLocalPosition({1.0f, 9.0f, 2.0f});
    const Quat meshTurn = fromEuler(10.0f, 20.0f, 30.0f);
    meshes[0]->setLocalRotation(meshTurn);
    const float pitchBefore = engineSound->pitch();
    audio.clearHistory();

    keyDown(kHandBrakeKey);
    keyDown(kHornKey);
    step(0.0f, -1.0f);
    for (WheelCollider* wheel : colliders) {
        EXPECT_EQ(wheel->motorTorque(), 3.0f);
        EXPECT_EQ(wheel->brakeTorque(), 4.0f);
        EXPECT_EQ(wheel->steerAngle(), 5.0f);
    }
    EXPECT_TRUE(approxEqual(meshes[0]->localPosition(), Vec3{1.0f, 9.0f, 2.0f}));
    EXPECT_TRUE(approxSameRotation(meshes[0]->localRotation(), meshTurn));
    // The throttle last applied was 1: the pitch still heads for the throttle pitch.
    EXPECT_EQ(car->appliedThrottle(), 1.0f);
    EXPECT_GT(engineSound->pitch(), pitchBefore);
    EXPECT_EQ(audio.count(AudioEvent::Kind::OneShot, "horn"), 1);

    car->blockCarController = true;
    step(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(rear(0).brakeTorque(), 50.0f);  // the hand brake is still held
    EXPECT_FLOAT_EQ(front(0).steerAngle(), -30.0f);
    EXPECT_EQ(car->appliedThrottle(), 0.0f);
}

}  // namespace
}  // namespace outrigger::testing
