// What both driving components do alike: the start, the drive and brakes of
// the physics step, the wheel meshes, the engine pitch, the horn and the speed
// report. Each test runs on the truck and on the crane carrier.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicles/ui_speed_tractor.hpp"
#include "game/vehicles/vehicle_test_world.hpp"

namespace outrigger::testing {
namespace {

// TYPED_TEST_SUITE wants a template with one type parameter, and the alias supplies it. The
// fixture is then a dependent base class inside each test, so its members are reached through
// this->, and the member template addComponent needs the extra template keyword further down.
template <class Car>
using Driving = VehicleTest<Car>;
TYPED_TEST_SUITE(Driving, DrivingClasses, DrivingClassNames);

// Expected readout: it falls in a straight line from 117.7 at rest to -83.3 at a speed of 29 and
// stays there above that. At 14.5 it is 117.7 - 201 * 0.5 = 17.2. Nothing bounds it for negative
// speeds, so pass the length of a velocity.
float readoutFor(float speed) { return 117.7f + (-83.3f - 117.7f) * std::min(speed / 29.0f, 1.0f); }

// Brings any finite angle into 0 up to but not including 360. The inner fmod keeps the sign, so
// 360 is added before the second one: -30 becomes 330, and 750 becomes 30, then 390, then 30
// again. A tiny negative angle rounds to exactly 360 in the addition, and the second fmod turns
// that into 0.
float wrapDegrees(float degrees) {
    const float wrapped = std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

TYPED_TEST(Driving, StartSetsThePitchAndCentreOfMassAndPairsMeshesFrontFirst) {
    this->build({0, 50, 0}, true);
    this->car->minPitch = 1.0f;  // both targets at the start pitch: only the start can have moved it from 0.3
    this->car->maxPitch = 1.0f;
    // Copied before the first step because a physics step moves the meshes, while wheelStartPos
    // has to hold where they stood before it.
    std::vector<Vec3> restPositions;
    for (Transform* mesh : this->meshes) restPositions.push_back(mesh->localPosition());
    // The start runs within this first step and not in build, which is why the pitch limits could
    // still be set above.
    this->step(0.0f);

    EXPECT_FLOAT_EQ(this->engineSound->pitch(), 1.0f);
    EXPECT_TRUE(approxEqual(this->body->centerOfMass(), Vec3{0.0f, 0.1f, 0.3f}));
    const auto& records = this->car->wheelRecords();
    ASSERT_EQ(records.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].wheelTransform.get(), this->meshes[i]) << i;
        EXPECT_EQ(records[i].col.get(), this->colliders[i]) << i;
        EXPECT_TRUE(approxEqual(records[i].wheelStartPos, restPositions[i])) << i;
        EXPECT_EQ(records[i].rotation, 0.0f) << i;  // nothing turns the wheels yet
    }
}

// The table pins down the rear wheels' rules. Throttle of exactly 0 brakes with 980 and leaves the
// motor alone; any other throttle releases the brake and sets the motor to 25 times the throttle.
// A held hand brake puts the brake at 50 and still lets a nonzero throttle set the motor. The step
// that sees the key released drives with the throttle even when it is 0.
TYPED_TEST(Driving, PhysicsStepSteersTheFrontAndDrivesOrBrakesTheRear) {
    // LetGo means the key was down during the step before and is up in the step under test, so it
    // covers that one step only.
    enum class HandBrake { Up, Held, LetGo };
    struct Case {
        const char* what;
        float accel, steer;
        HandBrake handBrake;
        float rearBrake, rearMotor;
    };
    // Not zero, and equal to no motor value the table expects from a throttle, so a motor left
    // alone can be told from one set to 0.
    constexpr float kEarlierMotor = 7.0f;  // what the rear motors had before the step
    // Defaults: maxAccel 25, maxBrake 50, braking_on_the_go 980, maxSteer 30.
    const Case cases[] = {
        {"coasting at exactly 0 brakes and keeps the motor", 0.0f, 0.25f, HandBrake::Up, 980.0f, kEarlierMotor},
        {"negative zero is exactly 0 too", -0.0f, 0.0f, HandBrake::Up, 980.0f, kEarlierMotor},
        {"reverse throttle drives backwards unbraked", -0.5f, -1.0f, HandBrake::Up, 0.0f, -12.5f},
        {"the smallest throttle releases the brake fully", 1e-6f, 0.0f, HandBrake::Up, 0.0f, 25e-6f},
        {"full throttle", 1.0f, 1.0f, HandBrake::Up, 0.0f, 25.0f},
        {"hand brake under throttle: motor follows the throttle", 0.6f, 0.5f, HandBrake::Held, 50.0f, 15.0f},
        {"hand brake while coasting keeps the motor", 0.0f, 0.0f, HandBrake::Held, 50.0f, kEarlierMotor},
        {"hand brake while reversing", -1.0f, 0.0f, HandBrake::Held, 50.0f, -25.0f},
        {"letting go of the hand brake drives even at 0", 0.0f, 0.0f, HandBrake::LetGo, 0.0f, 0.0f},
        {"letting go of the hand brake under throttle", 0.4f, -0.5f, HandBrake::LetGo, 0.0f, 10.0f},
    };
    this->build({0, 50, 0}, true);
    for (const Case& c : cases) {
        this->keyUp(kHandBrakeKey);
        this->step(0.0f);  // uses up any release of the case before
        // The key must have been held through a whole step for its release to count in the step
        // under test.
        if (c.handBrake == HandBrake::LetGo) {
            this->keyDown(kHandBrakeKey);
            this->step(0.0f);
        }
        // Every wheel gets known values first. Steering reaches 30 at most, so a rear wheel still
        // at 99 was not steered, and a front wheel still at 0 was neither driven nor braked.
        for (WheelCollider* wheel : this->colliders) {
            wheel->setMotorTorque(0.0f);
            wheel->setBrakeTorque(0.0f);
            wheel->setSteerAngle(99.0f);
        }
        // No case expects a brake of 123, so each one fails unless the step writes the rear brake
        // itself.
        for (std::size_t i = 0; i < 2; ++i) {
            this->rear(i).setMotorTorque(kEarlierMotor);
            this->rear(i).setBrakeTorque(123.0f);
        }
        // The key changes only now, after the wheels are preset, so the step under test is the
        // first to see it.
        if (c.handBrake == HandBrake::Held) this->keyDown(kHandBrakeKey);
        if (c.handBrake == HandBrake::LetGo) this->keyUp(kHandBrakeKey);
        this->step(c.accel, c.steer);

        for (std::size_t i = 0; i < 2; ++i) {
            // A steer of -1 gives -30 degrees and 0.25 gives 7.5.
            EXPECT_FLOAT_EQ(this->front(i).steerAngle(), 30.0f * c.steer) << c.what;
            EXPECT_EQ(this->front(i).motorTorque(), 0.0f) << c.what;
            EXPECT_EQ(this->front(i).brakeTorque(), 0.0f) << c.what;
            EXPECT_EQ(this->rear(i).steerAngle(), 99.0f) << c.what;
            EXPECT_FLOAT_EQ(this->rear(i).brakeTorque(), c.rearBrake) << c.what;
            EXPECT_FLOAT_EQ(this->rear(i).motorTorque(), c.rearMotor) << c.what;
        }
        EXPECT_EQ(this->car->appliedThrottle(), c.accel) << c.what;
    }
}

// Follows one release through several steps: 0.8 under the hand brake gives a motor of 20, the
// release step sets brake and motor to 0, the next step at 0 brakes with 980 again, and 0.2 then
// gives 5. A release that lasted longer than one step would fail at the 980.
TYPED_TEST(Driving, TheStepAfterLettingGoOfTheHandBrakeFollowsTheThrottleAgain) {
    this->build({0, 50, 0}, true);
    this->keyDown(kHandBrakeKey);
    this->step(0.8f);
    EXPECT_FLOAT_EQ(this->rear(0).brakeTorque(), 50.0f);
    EXPECT_FLOAT_EQ(this->rear(0).motorTorque(), 20.0f);
    this->keyUp(kHandBrakeKey);
    this->step(0.0f);
    EXPECT_EQ(this->rear(0).brakeTorque(), 0.0f);
    EXPECT_EQ(this->rear(0).motorTorque(), 0.0f);
    this->step(0.0f);
    EXPECT_FLOAT_EQ(this->rear(0).brakeTorque(), 980.0f);
    EXPECT_EQ(this->rear(0).motorTorque(), 0.0f);
    this->step(0.2f);
    EXPECT_EQ(this->rear(1).brakeTorque(), 0.0f);
    EXPECT_FLOAT_EQ(this->rear(1).motorTorque(), 5.0f);
}

TYPED_TEST(Driving, AWheelInTheAirHangsBelowItsRestHeightWhereverItWas) {
    this->build({0, 50, 0}, true);
    this->car->wheelOffset = 0.25f;
    // This step lets the start record the rest positions before the meshes are pushed out of
    // place.
    this->step(0.0f);
    for (Transform* mesh : this->meshes) {
        const Vec3 rest = mesh->localPosition();
        // A height of 3 is far from the expected one, so the result cannot come from adding to the
        // present height. The shifts in x and z show that only y is written.
        mesh->setLocalPosition({rest.x + 0.05f, 3.0f, rest.z - 0.1f});
    }
    this->step(0.0f);
    for (std::size_t i = 0; i < this->meshes.size(); ++i) {
        const Vec3 rest = this->car->wheelRecords()[i].wheelStartPos;
        const Vec3 now = this->meshes[i]->localPosition();
        EXPECT_FLOAT_EQ(now.y, rest.y - 0.25f) << i;
        EXPECT_FLOAT_EQ(now.x, rest.x + 0.05f) << i;  // x and z are left as they are
        EXPECT_FLOAT_EQ(now.z, rest.z - 0.1f) << i;
    }
}

TYPED_TEST(Driving, OnTheGroundEachMeshSitsWheelRadiusAboveItsContact) {
    this->ground();
    this->build({0, 0.8f, 0}, false);
    this->car->wheelRadius = 0.37f;  // not the colliders' own radius, so the mesh height is ours
    // Gives the vehicle time to drop onto the ground and settle, since getGroundHit needs contact
    // at all four wheels.
    this->frames(60);
    this->step(0.3f, 0.5f);
    this->frames(20);

    std::vector<Vec3> before;
    for (Transform* mesh : this->meshes) before.push_back(mesh->localPosition());
    // Called by hand so that the meshes are placed from the same body pose and contacts that the
    // loop reads. After a whole frame the body could have moved on since the meshes were set.
    this->car->UpdateWheels();
    const Vec3 up = this->root->transform().up();
    for (std::size_t i = 0; i < this->meshes.size(); ++i) {
        WheelHit hit;
        ASSERT_TRUE(this->colliders[i]->getGroundHit(hit)) << i;
        // The distance is measured along the body's own up axis, because the mesh moves along its
        // local y and the body may be tilted.
        EXPECT_NEAR(dot(this->meshes[i]->position() - hit.point, up), 0.37f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(this->meshes[i]->localPosition().x, before[i].x) << i;
        EXPECT_FLOAT_EQ(this->meshes[i]->localPosition().z, before[i].z) << i;
    }
}

TYPED_TEST(Driving, MeshesSpinWithTheirCollidersAndTurnWithTheSteer) {
    this->build({0, 50, 0}, true);
    // Reverse is needed too: there the spin goes below 0 and has to wrap round to just under 360.
    for (float accel : {1.0f, -1.0f}) {
        // Driven rear wheels spin up in the air; every stored spin stays within a turn.
        for (int i = 0; i < 60; ++i) {
            this->step(accel, 0.5f);
            for (const auto& record : this->car->wheelRecords()) {
                EXPECT_GE(record.rotation, 0.0f);
                EXPECT_LT(record.rotation, 360.0f);
            }
        }
        ASSERT_GT(this->rear(0).rpm() * accel, 10.0f) << "the rear wheels spin the way of the throttle";

        std::vector<float> spinBefore;
        for (const auto& record : this->car->wheelRecords()) spinBefore.push_back(record.rotation);
        // One extra update outside the stepping, so exactly one increment separates spinBefore
        // from the new records while the colliders' rpm stays the same.
        this->car->UpdateWheels();
        const auto& records = this->car->wheelRecords();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const WheelCollider& collider = *this->colliders[i];
            // One rpm is 360 / 60 = 6 degrees per second, so 100 rpm adds 0.02 * 100 * 6 = 12
            // degrees in one physics step of 0.02 s.
            EXPECT_NEAR(records[i].rotation, wrapDegrees(spinBefore[i] + 0.02f * collider.rpm() * 6.0f), 1e-3f)
                << "accel " << accel << " wheel " << i;
            // Spin goes round x and steer round y; the fixed 90 degrees round z is part of every
            // wheel mesh's pose.
            EXPECT_TRUE(approxSameRotation(this->meshes[i]->localRotation(),
                                           fromEuler(records[i].rotation, collider.steerAngle(), 90.0f), 1e-5f))
                << "accel " << accel << " wheel " << i;
        }
        EXPECT_FLOAT_EQ(this->front(0).steerAngle(), 15.0f);
    }
}

TYPED_TEST(Driving, EnginePitchHeadsForTheThrottleOrIdlePitchEveryFrame) {
    this->build({0, 50, 0}, true);  // idle pitch 0.5, throttle pitch 2
    AudioSource& engine = *this->engineSound;
    this->step(1.0f);
    // The start sets the pitch to 1, and the step then covers 0.02 * 0.8 = 1.6 % of the way to 2,
    // giving 1.016. Under throttle the rate is 0.8 per second.
    float expected = 1.0f + (2.0f - 1.0f) * (0.02f * 0.8f);
    EXPECT_FLOAT_EQ(engine.pitch(), expected);

    // A frame without a physics step still moves the pitch, by its own length.
    this->frame(1.0f / 60.0f);
    expected = expected + (2.0f - expected) * (1.0f / 60.0f * 0.8f);
    EXPECT_FLOAT_EQ(engine.pitch(), expected);

    this->step(0.0f);
    // Without throttle the pitch heads for 0.5 at the faster rate of 1.5 per second, 3 % of the
    // remaining way in this step.
    expected = expected + (0.5f - expected) * (0.02f * 1.5f);
    EXPECT_FLOAT_EQ(engine.pitch(), expected);
    EXPECT_EQ(this->car->appliedThrottle(), 0.0f);

    // A NaN throttle is stored as it is and selects neither target, so the pitch holds still
    // through this step and the three frames after it.
    this->step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(this->car->appliedThrottle()));
    this->frames(3);
    EXPECT_FLOAT_EQ(engine.pitch(), expected);
}

TYPED_TEST(Driving, HornSoundsOncePerPressOnlyWhileAllowedAndEnabled) {
    struct Case {
        const char* what;
        bool keyHorn, enabled;
        int horns;
    };
    const Case cases[] = {
        {"engine off", false, true, 0},
        {"component disabled", true, false, 0},
        {"engine running", true, true, 1},
    };
    this->build({0, 50, 0}, true);
    const std::string source = vehicleName<TypeParam>() + "/SoundSus";
    for (const Case& c : cases) {
        this->car->keyHorn_Bool = c.keyHorn;
        this->car->setEnabled(c.enabled);
        // Cleared for each case, so the count covers this press alone.
        this->audio.clearHistory();
        this->keyDown(kHornKey);
        this->frames(3);  // held on: still one press
        this->keyUp(kHornKey);
        // A frame with the key up, so that the next case's keyDown is a new press.
        this->frame();
        EXPECT_EQ(this->audio.count(AudioEvent::Kind::OneShot, "horn"), c.horns) << c.what;
        for (const AudioEvent& event : this->audio.history()) {
            if (event.kind != AudioEvent::Kind::OneShot) continue;
            EXPECT_EQ(event.source, source) << c.what;
            EXPECT_EQ(event.volume, 1.0f) << c.what;
        }
    }
}

TYPED_TEST(Driving, ReportsTheBodysSpeedFromTheFrameAndFromThePhysicsStep) {
    const UISpeedTractor& readout = this->world->createObject("Speedometer").template addComponent<UISpeedTractor>();
    this->build({0, 50, 0}, false);  // falling: the speed grows every step
    this->frames(10);
    const float speed = length(this->body->velocity());
    // At a speed of 1 the readout has already moved about 6.9 away from its value at rest, so a
    // report that never came would be noticed.
    ASSERT_GT(speed, 1.0f);
    EXPECT_NEAR(readout.readout(), readoutFor(speed), 1e-3f);

    // Puts the readout back to its value at rest, so the last check passes only if UpdateWheels
    // reports the speed itself.
    UISpeedTractor::ShowSpeed(0.0f, 0.0f, 29.0f);
    ASSERT_FLOAT_EQ(readout.readout(), 117.7f);
    this->car->UpdateWheels();
    EXPECT_NEAR(readout.readout(), readoutFor(speed), 1e-3f);
}

TYPED_TEST(Driving, TooFewMeshesForTheCollidersIsReportedNotReadPastTheEnd) {
    this->build({0, 50, 0}, true);
    // Leaves one rear mesh for two rear colliders. It is done before the first frame because the
    // start, which pairs them, runs in that frame.
    this->car->wheelsB = {this->meshes[2]};
    this->frames(2);
    EXPECT_TRUE(this->capture->contains(LogLevel::Warning, {vehicleName<TypeParam>(), "started failed"}));
}

}  // namespace
}  // namespace outrigger::testing
