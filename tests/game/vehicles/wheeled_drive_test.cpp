// The arithmetic both driving components share, and the speed readout's mapping.
#include "vehicles/wheeled_drive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::testing {
namespace {

using namespace wheeled_drive;

// Checks the numeric functions for a wheel mesh's height, spin and rotation and for the engine's
// pitch, then the mapping from a speed to a readout value, all without a world or a vehicle. The
// drive functions get their whole state as arguments and return the new value, so tables of inputs
// with results worked out by hand are enough for many of them. The readout tests depend on shared
// state instead: a report travels through the class-wide slot UISpeedTractor::thisSpeed, which has
// to point at a readout before ShowSpeed can change anything and which outlives the test that set
// it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The expected height is localHeight + wheelRadius - gap, where the gap is (meshWorld - contact)
// projected on vehicleUp. In the first case the gap is 0.5, so -0.35 + 0.4 - 0.5 = -0.45. A
// contact above the mesh makes the gap negative and lifts the wheel: 0 + 0.3 + 0.1 = 0.4.
TEST(WheelMeshHeight, PutsTheCentreWheelRadiusAboveTheContactAlongTheVehiclesUp) {
    struct Case {
        const char* what;
        float localHeight;
        // vehicleUp has length 1 in the whole table, the tilted (0, 0.6, 0.8) included, so
        // projecting on it gives a distance that can be set against the radius.
        Vec3 meshWorld, contact, vehicleUp;
        float wheelRadius, expected;
    };
    const Case cases[] = {
        {"too high: comes down", -0.35f, {0, 0.5f, 0}, {0, 0, 0}, {0, 1, 0}, 0.4f, -0.45f},
        {"too low: goes up", -0.35f, {0, 0.2f, 0}, {0, 0, 0}, {0, 1, 0}, 0.4f, -0.15f},
        {"already in place", 1.0f, {2, 3.4f, 5}, {2, 3, 5}, {0, 1, 0}, 0.4f, 1.0f},
        {"sideways offsets do not count", -0.35f, {3, 0.5f, -2}, {0, 0, 0}, {0, 1, 0}, 0.4f, -0.45f},
        // Only the part of the gap along the tilted up axis counts: 1 m straight up is 0.6 of it.
        {"tilted vehicle", 0.0f, {0, 1, 0}, {0, 0, 0}, {0, 0.6f, 0.8f}, 0.4f, -0.2f},
        {"contact above the mesh", 0.0f, {0, 0, 0}, {0, 0.1f, 0}, {0, 1, 0}, 0.3f, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(groundedMeshHeight(c.localHeight, c.meshWorld, c.contact, c.vehicleUp, c.wheelRadius),
                    c.expected, 1e-6f)
            << c.what;
}

// Without a contact the result depends on the rest height and the offset alone, -0.35 - 0.1 =
// -0.45, so repeating the call while airborne does not let the wheel sink further.
TEST(WheelMeshHeight, InTheAirItHangsWheelOffsetBelowTheRestHeight) {
    EXPECT_FLOAT_EQ(airborneMeshHeight(-0.35f, 0.1f), -0.45f);
    EXPECT_FLOAT_EQ(airborneMeshHeight(0.0f, 0.25f), -0.25f);
}

// One rpm is 6 degrees a second, so the turn is rpm * 6 * seconds, wrapped into 0 up to but not
// including 360. For the many turns backwards: 45 - 12345 * 6 * 0.5 = -36990, which is 103 full
// turns short of 90.
TEST(WheelSpin, AdvancesByTheColliderTurnAndStaysWithinAFullTurn) {
    struct Case {
        const char* what;
        float degrees, rpm, seconds, expected;
    };
    const Case cases[] = {
        {"60 rpm turns 360 degrees a second", 0.0f, 60.0f, 0.02f, 7.2f},
        {"standing wheel", 10.0f, 0.0f, 0.02f, 10.0f},
        {"past a full turn", 350.0f, 60.0f, 0.05f, 8.0f},
        {"backwards below 0 wraps upward", 10.0f, -60.0f, 0.05f, 352.0f},
        {"exactly one turn forward reads 0", 0.0f, 60.0f, 1.0f, 0.0f},
        {"exactly one turn back reads 0, not 360", 0.0f, -60.0f, 1.0f, 0.0f},
        {"a hundred turns in one step", 100.0f, 6000.0f, 1.0f, 100.0f},
        {"many turns backwards", 45.0f, -12345.0f, 0.5f, 90.0f},
        {"just across 360", 359.9f, 1.0f, 0.02f, 0.02f},
    };
    for (const Case& c : cases) {
        const float spin = advanceSpin(c.degrees, c.rpm, c.seconds);
        EXPECT_NEAR(spin, c.expected, 2e-3f) << c.what;
        // The tolerance above would let a spin of -0.001 pass where 0 is expected; the range is
        // therefore checked on its own, with 360 itself excluded.
        EXPECT_GE(spin, 0.0f) << c.what;
        EXPECT_LT(spin, 360.0f) << c.what;
    }
}

TEST(WheelMeshRotation, StandsTheWheelUpSpinsItAboutItsAxleAndSteersTheAxle) {
    // Modelled with its axle along its own y: upright and straight ahead the axle points left.
    for (float steer : {0.0f, 15.0f, -30.0f, 90.0f}) {
        // Steering turns the left-pointing axle about the vertical: at 0 degrees it is (-1, 0, 0),
        // at 90 degrees (0, 0, 1), straight ahead.
        const Vec3 steeredAxle{-std::cos(steer * kDeg2Rad), 0.0f, std::sin(steer * kDeg2Rad)};
        for (float spin : {0.0f, 45.0f, 200.0f, 359.0f}) {
            const Quat pose = wheelMeshRotation(spin, steer);
            // The spin goes about the axle and so cannot move it, which is why the expected axle
            // depends on the steer angle alone. A wrong spin would pass this check and is caught
            // by the comparison of the whole rotation that follows.
            EXPECT_TRUE(approxEqual(pose * Vec3::up(), steeredAxle, 1e-5f)) << spin << " " << steer;
            EXPECT_TRUE(approxSameRotation(pose, fromEuler(spin, steer, 90.0f))) << spin << " " << steer;
        }
    }
    // The spin turns the tread about the axle: at 90 degrees the rim's front point is at the bottom.
    EXPECT_TRUE(approxEqual(wheelMeshRotation(90.0f, 0.0f) * Vec3::forward(), Vec3::down(), 1e-5f));
}

// The pitch moves by rate * frameSeconds of the gap, at a rate of 0.8 towards the throttle pitch
// and 1.5 towards idle. The share stops at 1: a 2 second frame gives 1.6, yet the pitch lands on 2
// and does not overshoot. An undefined throttle is neither zero nor a direction, and must not
// spread into the pitch.
TEST(EnginePitch, ClosesAShareOfTheGapToTheThrottleOrIdlePitch) {
    struct Case {
        const char* what;
        float current, throttle, frameSeconds, expected;
    };
    // Idle pitch 0.5, throttle pitch 2.
    const Case cases[] = {
        {"throttle: 0.8 of the gap a second", 1.0f, 1.0f, 0.02f, 1.0f + 1.0f * 0.016f},
        {"reverse throttle counts as throttle", 1.0f, -0.3f, 0.02f, 1.016f},
        {"the smallest throttle counts", 1.0f, 1e-6f, 0.02f, 1.016f},
        {"idle: 1.5 of the gap a second", 1.0f, 0.0f, 0.02f, 1.0f - 0.5f * 0.03f},
        {"negative zero is idle", 1.0f, -0.0f, 0.02f, 0.985f},
        {"a long frame lands on the throttle pitch", 1.0f, 1.0f, 2.0f, 2.0f},
        {"a long frame lands on the idle pitch", 1.0f, 0.0f, 1.0f, 0.5f},
        {"no time, no change", 1.3f, 1.0f, 0.0f, 1.3f},
        {"undefined throttle leaves the pitch", 1.3f, kNaN, 0.02f, 1.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(enginePitch(c.current, c.throttle, 0.5f, 2.0f, c.frameSeconds), c.expected) << c.what;
}

TEST(EnginePitch, ApproachesItsTargetExponentially) {
    float pitch = 1.0f;
    // Each frame leaves 1 - 0.8 / 60 of the gap, and 60 of them leave about 0.447 against e^-0.8 =
    // 0.449, hence the tolerance of 0.01.
    for (int frame = 0; frame < 60; ++frame) pitch = enginePitch(pitch, 1.0f, 0.5f, 2.0f, 1.0f / 60.0f);
    // After one second about e^-0.8 of the gap is left.
    EXPECT_NEAR((2.0f - pitch) / (2.0f - 1.0f), std::exp(-0.8f), 0.01f);
}

// The readout falls as speed rises, from 117.7 to -83.3, a span of 201. A quarter of the range
// gives 117.7 - 0.25 * 201 = 67.45. With min above max the share is still (speed - min) / (max -
// min), so 10 in the range 20 to 10 is the far end.
TEST(SpeedReadout, MapsTheSpeedRangeOntoTheReadoutRange) {
    struct Case {
        const char* what;
        float speed, min, max, expected;
    };
    const Case cases[] = {
        {"standing", 0.0f, 0.0f, 29.0f, 117.7f},
        {"top of the range", 29.0f, 0.0f, 29.0f, -83.3f},
        {"half way", 14.5f, 0.0f, 29.0f, 17.2f},
        {"a quarter", 7.25f, 0.0f, 29.0f, 67.45f},
        {"below the range clamps", -5.0f, 0.0f, 29.0f, 117.7f},
        {"above the range clamps", 100.0f, 0.0f, 29.0f, -83.3f},
        {"an empty range reads the low end", 5.0f, 5.0f, 5.0f, 117.7f},
        {"a reversed range", 10.0f, 20.0f, 10.0f, -83.3f},
        {"another range", 15.0f, 10.0f, 20.0f, 17.2f},
    };
    UISpeedTractor readout;
    UISpeedTractor::thisSpeed = &readout;  // as its start would
    for (const Case& c : cases) {
        UISpeedTractor::ShowSpeed(1.0f, 0.0f, 3.0f);  // 50.7 before each case: a value no case expects
        UISpeedTractor::ShowSpeed(c.speed, c.min, c.max);
        EXPECT_NEAR(readout.readout(), c.expected, 1e-4f) << c.what;
    }
}

// Creating a second readout does not redirect reports; the slot decides, and other keeps its
// initial value.
TEST(SpeedReadout, OnlyTheReadoutInTheClassWideSlotTakesTheReport) {
    UISpeedTractor shown, other;
    EXPECT_FLOAT_EQ(shown.readout(), 117.7f);  // the low end until the first report
    UISpeedTractor::thisSpeed = &shown;
    UISpeedTractor::ShowSpeed(29.0f, 0.0f, 29.0f);
    EXPECT_FLOAT_EQ(shown.readout(), -83.3f);
    EXPECT_FLOAT_EQ(other.readout(), 117.7f);
}

TEST(SpeedReadout, AReportWithoutAReadoutInTheSceneGoesNowhere) {
    {
        UISpeedTractor gone;
        UISpeedTractor::thisSpeed = &gone;
    }
    // Destroying the readout empties the slot by itself, so a later report finds null and not a
    // dangling pointer. The explicit reset below covers the slot that was cleared by hand.
    EXPECT_EQ(UISpeedTractor::thisSpeed.get(), nullptr);
    EXPECT_NO_THROW(UISpeedTractor::ShowSpeed(29.0f, 0.0f, 29.0f));
    UISpeedTractor::thisSpeed.reset();
    EXPECT_NO_THROW(UISpeedTractor::ShowSpeed(29.0f, 0.0f, 29.0f));
}

}  // namespace
}  // namespace outrigger::testing
