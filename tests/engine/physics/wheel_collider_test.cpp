// Wheel colliders: the tyre and wheel solve on its own, then wheels carrying
// a body on the ground: resting at the suspension's target, driving, braking,
// steering and holding still.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/physics_test_world.hpp"
#include "engine/physics/wheel_solver.hpp"

namespace outrigger::testing {
namespace {

constexpr float kStep = 0.02f;

TyreInput rolling(float speed) {
    TyreInput in;
    in.load = 2500.0f;
    in.forwardSpeed = speed;
    in.forwardMass = 250.0f;
    in.sidewaysMass = 250.0f;
    in.radius = 0.4f;
    in.angularVelocity = speed / in.radius;
    in.dampingRate = 0.0f;
    in.forward = {0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    in.sideways = {0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    return in;
}

TEST(TyreSolve, Cases) {
    struct Case {
        const char* what;
        TyreInput in;
        float forwardImpulseAtLeast, forwardImpulseAtMost;
        float spinAtLeast, spinAtMost;
    };
    TyreInput locked = rolling(10.0f);
    locked.angularVelocity = 0.0f;
    locked.brakeTorque = 1.0e6f;
    TyreInput held = rolling(0.0f);  // at rest, this step's pull of a slope on the contact
    held.forwardSpeed = 0.02f;
    held.brakeTorque = 6000.0f;
    TyreInput braked = rolling(10.0f);
    braked.brakeTorque = 200.0f;
    TyreInput driven = rolling(0.0f);
    driven.motorTorque = 400.0f;
    TyreInput spinning = rolling(0.0f);
    spinning.motorTorque = 1.0e5f;
    TyreInput unloaded = rolling(5.0f);
    unloaded.load = 0.0f;
    unloaded.motorTorque = 100.0f;
    TyreInput brakedInAir = unloaded;
    brakedInAir.motorTorque = 0.0f;
    brakedInAir.angularVelocity = 1.0f;
    brakedInAir.brakeTorque = 1.0e4f;
    const float grip = 2500.0f * kStep;  // full extremum grip over one step
    const Case cases[] = {
        // Rolling freely: nothing to do.
        {"free rolling", rolling(10.0f), -1e-3f, 1e-3f, 24.99f, 25.01f},
        // A locked wheel slides: the asymptote's half grip, backwards, and stays locked.
        {"locked", locked, -0.5f * grip - 1e-3f, -0.5f * grip + 1e-3f, -1e-4f, 1e-4f},
        // A braked wheel at rest grips up to the tyre's static limit: the pull is stopped in full.
        {"held by its brake", held, -0.02f * 250.0f - 1e-3f, -0.02f * 250.0f + 1e-3f, -1e-4f, 1e-4f},
        // A moderate brake passes its torque through the tyre: brake / radius.
        {"braked", braked, -200.0f / 0.4f * kStep - 0.5f, -200.0f / 0.4f * kStep + 0.5f, 24.0f, 25.0f},
        // Motor torque at a standstill pushes forwards, torque / radius at most.
        {"driven", driven, 0.5f * 400.0f / 0.4f * kStep, 400.0f / 0.4f * kStep + 1e-3f, 0.0f, 1.0f},
        // Far more torque than grip: the push is capped, the wheel spins up.
        {"wheel spin", spinning, 0.0f, grip + 1e-3f, 10.0f, 1.0e6f},
        // In the air: no force, the motor spins the wheel up by torque / inertia (1.6) a second.
        {"in the air", unloaded, 0.0f, 0.0f, 13.74f, 13.76f},
        // A brake stops a wheel in the air but never turns it backwards.
        {"braked in the air", brakedInAir, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const TyreOutput out = solveTyre(c.in, kStep);
        EXPECT_GE(out.forwardImpulse, c.forwardImpulseAtLeast) << c.what;
        EXPECT_LE(out.forwardImpulse, c.forwardImpulseAtMost) << c.what;
        EXPECT_GE(out.angularVelocity, c.spinAtLeast) << c.what;
        EXPECT_LE(out.angularVelocity, c.spinAtMost) << c.what;
    }
}

TEST(TyreSolve, SidewaysSlipIsCancelledWithinGripAndCappedBeyondIt) {
    TyreInput in = rolling(10.0f);
    in.sidewaysSpeed = 0.1f;
    EXPECT_NEAR(solveTyre(in, kStep).sidewaysImpulse, -0.1f * 250.0f, 1e-3f);
    in.sidewaysSpeed = 20.0f;  // sliding sideways: the curve's asymptote, 0.75 of the load
    EXPECT_NEAR(solveTyre(in, kStep).sidewaysImpulse, -0.75f * 2500.0f * kStep, 1e-2f);
}

TEST(FrictionCurve, RisesToTheExtremumThenFallsToTheAsymptote) {
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_EQ(curve.evaluate(0.0f), 0.0f);
    EXPECT_NEAR(curve.evaluate(0.4f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.evaluate(-0.4f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.evaluate(0.8f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.evaluate(5.0f), 0.5f, 1e-6f);
    EXPECT_GT(curve.evaluate(0.2f), 0.5f);
    EXPECT_LT(curve.evaluate(0.2f), 1.0f);
    EXPECT_GT(curve.evaluate(0.5f), curve.evaluate(0.7f));
}

TEST_F(PhysicsTest, AWheeledBodyRestsAtItsSuspensionTargetWithoutCreeping) {
    ground();
    Cart c = cart({0, 1.0f, 0});
    for (WheelCollider* wheel : c.wheels) wheel->setBrakeTorque(500.0f);
    frames(150);
    const Vec3 settled = c.body->transform().position();
    for (WheelCollider* wheel : c.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 150.0f);
    }
    // Wheel centres 0.2 below the body; at the target the wheel hangs half its 0.3 travel down.
    EXPECT_NEAR(settled.y, 0.4f + 0.15f + 0.2f, 0.03f);
    frames(500);
    const Vec3 later = c.body->transform().position();
    EXPECT_NEAR(later.x, settled.x, 1e-3f);
    EXPECT_NEAR(later.z, settled.z, 1e-3f);
    EXPECT_NEAR(later.y, settled.y, 1e-3f);
    EXPECT_LT(length(c.body->velocity()), 1e-3f) << c.body->velocity().x << " " << c.body->velocity().y << " " << c.body->velocity().z;
}

TEST_F(PhysicsTest, ABrakedCartOnADynamicPlatformRestsOnItAndRidesWithIt) {
    ground();
    Rigidbody& platform = box("Platform", {0, 0.25f, 0}, {6, 0.5f, 6}, 800.0f);
    Cart c = cart({0, 1.5f, 0});
    for (WheelCollider* wheel : c.wheels) wheel->setBrakeTorque(3000.0f);
    frames(150);
    for (WheelCollider* wheel : c.wheels) {
        WheelHit hit;
        ASSERT_TRUE(wheel->getGroundHit(hit));
        EXPECT_EQ(hit.collider, platform.sceneObject().getComponent<BoxCollider>());
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 150.0f);
    }
    const Vec3 onIt = c.body->transform().position() - platform.transform().position();
    frames(300);
    EXPECT_LT(distance(c.body->transform().position() - platform.transform().position(), onIt), 1e-3f);
    EXPECT_LT(length(c.body->velocity()), 1e-3f);
    EXPECT_LT(length(platform.velocity()), 1e-3f);

    // Shoved sideways and forwards, the platform carries the braked cart along
    // (it pitches and rolls on its springs as the platform slows, but stays).
    platform.setVelocity({1.0f, 0.0f, 1.0f});
    c.body->setVelocity({1.0f, 0.0f, 1.0f});
    frames(10);
    const Vec3 moving = c.body->transform().position() - platform.transform().position();
    frames(100);
    EXPECT_LT(distance(c.body->transform().position() - platform.transform().position(), moving), 0.05f);
    EXPECT_GT(platform.transform().position().x, 0.1f);
}

TEST_F(PhysicsTest, MotorTorqueDrivesBrakesStopAndRpmFollowsTheGround) {
    ground();
    Cart c = cart({0, 0.8f, 0});
    frames(50);
    for (int i = 2; i < 4; ++i) c.wheels[static_cast<std::size_t>(i)]->setMotorTorque(600.0f);
    frames(150);  // 3 s
    const float speed = c.body->velocity().z;
    EXPECT_GT(speed, 2.0f);
    EXPECT_NEAR(c.body->velocity().x, 0.0f, 0.05f);
    EXPECT_GT(c.body->transform().position().z, 2.0f);
    // A rolling wheel's rim moves with the ground: rpm = speed / circumference * 60.
    const float rolling = speed / (2.0f * std::numbers::pi_v<float> * 0.4f) * 60.0f;
    EXPECT_NEAR(c.wheels[0]->rpm(), rolling, rolling * 0.05f);

    for (WheelCollider* wheel : c.wheels) {
        wheel->setMotorTorque(0.0f);
        wheel->setBrakeTorque(3000.0f);
    }
    frames(150);
    EXPECT_LT(length(c.body->velocity()), 0.01f);
    EXPECT_NEAR(c.wheels[2]->rpm(), 0.0f, 0.5f);
}

TEST_F(PhysicsTest, SteeredFrontWheelsTurnTheBody) {
    ground();
    Cart c = cart({0, 0.8f, 0});
    frames(50);
    c.wheels[0]->setSteerAngle(20.0f);
    c.wheels[1]->setSteerAngle(20.0f);
    for (int i = 2; i < 4; ++i) c.wheels[static_cast<std::size_t>(i)]->setMotorTorque(400.0f);
    frames(200);
    const float heading = c.body->transform().eulerAngles().y;
    EXPECT_GT(heading, 20.0f);  // a positive steer angle turns right, about +y
    EXPECT_LT(heading, 180.0f);
    EXPECT_GT(c.body->transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, AWheelInTheAirHasNoHitAndHangsFullyExtended) {
    Cart c = cart({0, 50.0f, 0});
    c.body->isKinematic = true;
    frames(2);
    WheelHit hit;
    EXPECT_FALSE(c.wheels[0]->getGroundHit(hit));
    EXPECT_FALSE(c.wheels[0]->isGrounded());
    Vec3 position;
    Quat rotation;
    c.wheels[0]->getWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 50.0f - 0.2f - 0.3f, 1e-4f);
}

}  // namespace
}  // namespace outrigger::testing
