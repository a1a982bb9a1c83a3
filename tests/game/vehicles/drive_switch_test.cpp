// The desktop's stand-in for the driving-mode switches: F9 hands the driving,
// the horn and the engine sound to the other vehicle, and the camera follows.
#include <gtest/gtest.h>

#include "app/game_host.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/render/camera.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/car_controller_truck.hpp"
#include "vehicles/drive_switch.hpp"

namespace outrigger::testing {
namespace {

// Each test loads the whole game afresh, so switching in one test cannot carry over into another.
// The pointers refer to objects in the game's world and are not owned here.
class DriveSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once and skips the test body, so nothing is looked
        // up in a game that did not load.
        ASSERT_EQ(game.load("MyGame").error(), "");
        truck = game.world().findPath("Truck")->getComponent<CarControllerTruck>();
        crane = game.world().findPath("Crane")->getComponent<CarControllerCrane>();
        camera = &game.world().findPath("Main Camera")->transform();
        frames(5);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) game.world().runFrame(1.0f / 60.0f);
    }
    // The second frame runs with the key up, so that calling this again counts as a new press.
    void pressSwitch() {
        game.world().inputSystem().keyDown(KeyCode::F9);
        frames(1);
        game.world().inputSystem().keyUp(KeyCode::F9);
        frames(1);
    }
    // How squarely the camera looks at a vehicle: 1 dead centre.
    float cameraAim(const Component& driver) const {
        // Both vectors have unit length, so the result is the cosine of the angle between them;
        // 0.99 is about 8 degrees off centre.
        return dot(camera->forward(), normalized(driver.transform().position() - camera->position()));
    }

    HeadlessGame game;
    CarControllerTruck* truck = nullptr;
    CarControllerCrane* crane = nullptr;
    Transform* camera = nullptr;
};

TEST_F(DriveSwitchTest, TheSceneStartsWithTheCraneCarrierDrivingAndTheCameraOnIt) {
    EXPECT_TRUE(crane->enabled());
    EXPECT_FALSE(truck->enabled());
    EXPECT_TRUE(crane->audioSourceCar->isPlaying());
    EXPECT_FALSE(truck->audioSourceCar->isPlaying());
    EXPECT_GT(cameraAim(*crane), 0.99f);
    EXPECT_LT(cameraAim(*truck), cameraAim(*crane));
}

TEST_F(DriveSwitchTest, F9HandsTheDrivingHornAndEngineSoundOverAndBack) {
    pressSwitch();
    EXPECT_TRUE(truck->enabled());
    EXPECT_FALSE(crane->enabled());
    EXPECT_TRUE(truck->keyHorn_Bool);
    EXPECT_FALSE(crane->keyHorn_Bool);
    EXPECT_TRUE(truck->audioSourceCar->isPlaying());
    EXPECT_FALSE(crane->audioSourceCar->isPlaying());
    // 240 frames are 4 seconds; the camera swings over gradually, so its aim is not checked right
    // after the switch.
    frames(240);  // the camera has come round to the truck
    EXPECT_GT(cameraAim(*truck), 0.99f);
    EXPECT_LT(cameraAim(*crane), cameraAim(*truck));

    pressSwitch();
    EXPECT_TRUE(crane->enabled());
    EXPECT_FALSE(truck->enabled());
    EXPECT_TRUE(crane->keyHorn_Bool);
    EXPECT_FALSE(truck->keyHorn_Bool);
}

TEST_F(DriveSwitchTest, OnlyTheDrivenVehicleAnswersTheThrottle) {
    pressSwitch();
    // The axis keeps this value for all 120 frames, 2 seconds of full throttle.
    game.world().inputSystem().setAxis("Vertical", 1.0f);
    const Vec3 truckStart = truck->transform().position();
    const Vec3 craneStart = crane->transform().position();
    frames(120);
    EXPECT_GT(distance(truck->transform().position(), truckStart), 1.0f);
    // A small allowance instead of an exact match, since the undriven vehicle is still simulated.
    EXPECT_LT(distance(crane->transform().position(), craneStart), 0.05f);
}

}  // namespace
}  // namespace outrigger::testing
