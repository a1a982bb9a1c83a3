// Half an hour of random driving on the play scene for each vehicle, from a
// fixed seed, the other one parked in its way: nothing turns into NaN, nothing
// runs away, nothing falls through the ground or flies off it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "shared/input/key_code.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "support/free_play.hpp"
#include "support/play_scene_power.hpp"

namespace outrigger::testing {
namespace {

constexpr float kFrame = 0.02f;          // one fixed step a frame
constexpr int kMinutes = 30;
constexpr int kFrames = kMinutes * 60 * 50;
constexpr float kPlayRadius = 120.0f;    // beyond it the driver steers back

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Driver {
    std::mt19937 random{20261223};
    float throttle = 0, steer = 0;
    bool handBrake = false;
    int framesLeft = 0;

    void choose() {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int> seconds(50, 200);
        throttle = unit(random);
        if (std::fabs(throttle) < 0.15f) throttle = 0.0f;  // coasting happens too
        steer = unit(random);
        handBrake = std::uniform_int_distribution<int>(0, 9)(random) == 0;
        framesLeft = seconds(random);
    }
};

class PlaySceneSoak : public ::testing::TestWithParam<const char*> {};

TEST_P(PlaySceneSoak, HalfAnHourOfRandomDrivingStaysSane) {
    HeadlessGame game;
    ASSERT_EQ(game.load("MyGame").error(), "");
    World& world = game.world();
    makeFreePlay(world);
    const std::string driven = GetParam();
    const std::string parked = driven == "Truck" ? "Crane" : "Truck";
    SceneObject* driving = world.findPath(driven);
    SceneObject* standing = world.findPath(parked);
    ASSERT_TRUE(driving && standing);
    startEngineOf(world, driven, kFrame);
    Rigidbody* bodies[] = {driving->getComponent<Rigidbody>(), standing->getComponent<Rigidbody>()};
    const KeyCode handBrakeKey = world.findPath("KeyController")->getComponent<KeyController>()->handBrake;

    std::vector<std::vector<WheelCollider*>> wheels(2);
    for (int i = 0; i < 2; ++i)
        for (SceneObject* holder : bodies[i]->sceneObject().findChild("WheelColliders")->children())
            wheels[static_cast<std::size_t>(i)].push_back(holder->getComponent<WheelCollider>());
    long onWheels = 0;

    Driver driver;
    float fastest = 0.0f, lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (driver.framesLeft-- <= 0) driver.choose();
        float steer = driver.steer;
        // Far out, the driver turns back towards the middle (of the truck's position).
        const Vec3 at = bodies[0]->transform().position();
        if (length(Vec3{at.x, 0, at.z}) > kPlayRadius) {
            const Vec3 home = normalized(Vec3{-at.x, 0, -at.z});
            steer = cross(bodies[0]->transform().forward(), home).y > 0 ? 1.0f : -1.0f;
        }
        world.inputSystem().setAxis("Vertical", driver.throttle);
        world.inputSystem().setAxis("Horizontal", steer);
        if (driver.handBrake)
            world.inputSystem().keyDown(handBrakeKey);
        else
            world.inputSystem().keyUp(handBrakeKey);
        world.runFrame(kFrame);

        for (const auto& set : wheels) {
            int grounded = 0;
            for (WheelCollider* wheel : set) grounded += wheel->isGrounded() ? 1 : 0;
            if (grounded >= 3) ++onWheels;
        }
        for (Rigidbody* body : bodies) {
            const Vec3 position = body->transform().position();
            const Vec3 velocity = body->velocity();
            std::ostringstream where;
            where << body->sceneObject().name() << " at frame " << frame << ": position (" << position.x << ", "
                  << position.y << ", " << position.z << ")";
            ASSERT_TRUE(finite(position) && finite(velocity) && finite(body->angularVelocity())) << where.str();
            ASSERT_LT(length(velocity), 50.0f) << where.str();
            ASSERT_GT(position.y, -0.5f) << where.str() << ": below the ground";
            ASSERT_LT(position.y, 6.0f) << where.str() << ": off the ground";
            fastest = std::max(fastest, length(velocity));
            lowest = std::min(lowest, position.y);
            highest = std::max(highest, position.y);
        }
    }
    // The run did drive: it is no test if nothing moved.
    EXPECT_GT(fastest, 5.0f);
    // On the ground means on its wheels, nearly all the time.
    EXPECT_GT(static_cast<double>(onWheels) / (2.0 * kFrames), 0.95) << onWheels;
    EXPECT_EQ(world.time().timeScale(), 1.0f) << "free play: nothing stopped time";
    RecordProperty("fastest", std::to_string(fastest));
    RecordProperty("lowest", std::to_string(lowest));
    RecordProperty("highest", std::to_string(highest));
}

INSTANTIATE_TEST_SUITE_P(EachVehicle, PlaySceneSoak, ::testing::Values("Truck", "Crane"));

}  // namespace
}  // namespace outrigger::testing
