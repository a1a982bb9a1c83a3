// How the two vehicles of the play scene drive: like heavy trucks. Each case
// starts one vehicle's engine through the power hub (the other's stays off)
// and drives it by the axes and keys as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "shared/physics/rigidbody.hpp"
#include "support/play_scene_power.hpp"

namespace outrigger::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kThirtyKmh = 30.0f / 3.6f;

class Handling : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_EQ(game.load("MyGame").error(), "");
        const std::string mine = GetParam();
        startEngineOf(game.world(), mine, kFrame);
        vehicle = game.world().findPath(mine);
        body = vehicle->getComponent<Rigidbody>();
        keys = game.world().findPath("KeyController")->getComponent<KeyController>();
        frames(90);  // settles on its wheels
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) game.world().runFrame(kFrame);
    }
    void axes(float vertical, float horizontal) {
        game.world().inputSystem().setAxis("Vertical", vertical);
        game.world().inputSystem().setAxis("Horizontal", horizontal);
    }
    // Drives until the speed reaches target or the time runs out; the seconds it took.
    float secondsTo(float target, float vertical, float limit) {
        axes(vertical, 0.0f);
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (body->speed() >= target) return static_cast<float>(i) * kFrame;
            frames(1);
        }
        return limit;
    }
    Vec3 position() const { return vehicle->transform().position(); }

    HeadlessGame game;
    SceneObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    KeyController* keys = nullptr;
};

TEST_P(Handling, StandsStillWithoutCreepingOrJitter) {
    const Vec3 start = position();
    const Quat turn = vehicle->transform().rotation();
    frames(600);
    EXPECT_LT(distance(position(), start), 0.01f);
    EXPECT_LT(angleBetween(vehicle->transform().rotation(), turn), 0.1f);
    EXPECT_LT(body->speed(), 0.005f);
}

TEST_P(Handling, FullThrottleReachesThirtyKilometresAnHourInFourToEightSeconds) {
    const float seconds = secondsTo(kThirtyKmh, 1.0f, 20.0f);
    EXPECT_GE(seconds, 4.0f);
    EXPECT_LE(seconds, 8.0f);
}

TEST_P(Handling, ReleasingTheThrottleRollsItToAStopAndHoldsIt) {
    secondsTo(kThirtyKmh, 1.0f, 20.0f);
    axes(0.0f, 0.0f);
    const Vec3 released = position();
    int frame = 0;
    while (body->speed() > 0.01f && frame < 60 * 40) {
        frames(1);
        ++frame;
    }
    EXPECT_LT(body->speed(), 0.01f);
    EXPECT_GT(frame, 60 * 3);  // it rolls, it is not stopped dead
    EXPECT_GT(distance(position(), released), 10.0f);
    const Vec3 stopped = position();
    frames(300);
    EXPECT_LT(distance(position(), stopped), 0.01f);
}

TEST_P(Handling, FullSteerAtWalkingPaceTurnsWithinFifteenMetres) {
    // Holds about 1.5 m/s on a light throttle, full steer, for most of a circle.
    std::vector<Vec3> track;
    for (int i = 0; i < 60 * 50; ++i) {
        const float throttle = std::clamp((1.5f - body->speed()) * 0.5f, 0.05f, 1.0f);
        axes(throttle, 1.0f);
        frames(1);
        if (i > 60 * 5 && i % 10 == 0) track.push_back(position());
    }
    float diameter = 0.0f;
    for (std::size_t a = 0; a < track.size(); ++a)
        for (std::size_t b = a + 1; b < track.size(); ++b) diameter = std::max(diameter, distance(track[a], track[b]));
    EXPECT_GT(diameter, 4.0f);          // it went round, not on the spot
    EXPECT_LT(diameter / 2.0f, 15.0f);  // the radius
}

TEST_P(Handling, ClimbsTheTenPercentRamp) {
    // To the foot of the ramp (x = -15, rising along +z from z = 30), facing up it.
    vehicle->transform().setPosition({-15.0f, 0.05f, 20.0f});
    vehicle->transform().setRotation(Quat::identity());
    body->setVelocity({});
    frames(60);
    axes(1.0f, 0.0f);
    for (int i = 0; i < 60 * 20 && position().z < 53.0f; ++i) frames(1);
    EXPECT_GT(position().z, 53.0f);
    EXPECT_GT(position().y, 1.8f);  // up on the platform, 2 m above the ground
}

TEST_P(Handling, TheHandBrakeHoldsItOnTheTenPercentRamp) {
    // Halfway up the ramp (x = -15, rising along +z from z = 30), facing up it, in both directions.
    for (const float heading : {0.0f, 180.0f}) {
        SCOPED_TRACE(heading);
        vehicle->transform().setPosition({-15.0f, 1.4f, 40.0f});
        vehicle->transform().setRotation(angleAxis(heading, Vec3::up()));
        body->setVelocity({});
        body->setAngularVelocity({});
        axes(0.0f, 0.0f);
        game.world().inputSystem().keyDown(keys->handBrake);
        frames(120);  // lands on its wheels and stops
        const Vec3 held = position();
        const Quat turn = vehicle->transform().rotation();
        frames(600);
        EXPECT_LT(distance(position(), held), 0.01f);
        EXPECT_LT(angleBetween(vehicle->transform().rotation(), turn), 0.1f);
        EXPECT_LT(body->speed(), 0.001f);
        game.world().inputSystem().keyUp(keys->handBrake);
        frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothVehicles, Handling, ::testing::Values("Truck", "Crane"));

}  // namespace
}  // namespace outrigger::testing
