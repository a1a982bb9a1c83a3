// The two camera rigs and the facing marker: the angle clamp, the orbit step
// (pivot and offset, the turn by the pointer axes, the scroll without bounds,
// the freeze control), the cabin step and the marker turning to its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/key_controller.hpp"
#include "game/controls/control_test_world.hpp"
#include "shared/math.hpp"
#include "vehicles/cam_cabine.hpp"
#include "vehicles/camera_orbit_car.hpp"
#include "vehicles/point.hpp"

namespace outrigger::testing {
namespace {

// The fixture binds this key to `cameraOnMouse`, so the tests press whatever is bound and do not
// depend on a default binding.
constexpr KeyCode kFreezeKey = KeyCode::LeftAlt;

// Compares by straight-line distance, so the tolerance covers the three axes together and not each
// one.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return distance(a, b) < tolerance; }

struct ClampCase {
    float angle, min, max, expected;
};

TEST(CameraClampAngle, TakesOneTurnOffEachWayThenClampsForBothRigs) {
    // The rows with a range of -1000 to 1000 keep the clamp out of the way and show the turn step
    // alone: -800 + 360 = -440, with no second turn added. The narrow range shows both steps: -400
    // + 360 = -40, which is then raised to -30.
    const ClampCase cases[] = {
        {-400, -30, 85, -30},       // -40, then clamped
        {-370, -30, 85, -10},       // one turn added
        {370, -30, 85, 10},         // one turn taken off
        {100, -30, 85, 85},         // above the top
        {-50, -30, 85, -30},        // below the bottom
        {40, -30, 85, 40},          // inside: unchanged
        {-360, -1000, 1000, -360},  // exactly -360 is not below it
        {360, -1000, 1000, 360},    // nor 360 above it
        {-800, -1000, 1000, -440},  // only one turn each way
        {800, -1000, 1000, 440},   {-361, -1000, 1000, -1},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " in [" + std::to_string(c.min) + ", " + std::to_string(c.max) + "]");
        // Each rig has its own ClampAngle, so both are held to the same table; a change to one
        // alone fails here.
        EXPECT_FLOAT_EQ(CameraOrbitCar::ClampAngle(c.angle, c.min, c.max), c.expected);
        EXPECT_FLOAT_EQ(CamCabine::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

class CameraRigs : public ::testing::Test {
protected:
    // Sets up both rigs before the first frame, since the orbit rig takes its starting angles
    // then. The objects belong to the world and the fixture keeps plain pointers to them. The
    // three pivots stand apart, so a camera that follows the wrong one ends up visibly elsewhere.
    CameraRigs() {
        keys = &world.createObject("Bindings").addComponent<KeyController>();
        keys->cameraOnMouse = kFreezeKey;
        truckPivot = &world.createObject("TruckPivot").transform();
        truckPivot->setPosition({-6, 2, 0});
        cranePivot = &world.createObject("CranePivot").transform();
        cranePivot->setPosition({6, 2.5f, 1});
        cabinPivot = &world.createObject("CabPivot").transform();
        cabinPivot->setPosition({5.5f, 2.6f, 4});
        orbitObject = &world.createObject("Main Camera");
        orbit = &orbitObject->addComponent<CameraOrbitCar>();
        // Both rigs share one KeyController, so a single press of the freeze key reaches both.
        orbit->keyControllerScript = keys;
        orbit->truckCam = truckPivot;
        orbit->craneCam = cranePivot;
        orbit->distance = 10.0f;
        orbit->Xpos = 1.5f;
        orbit->YPos = 2.0f;
        // The names run across the usual axes: `Xrot` is the starting yaw and `YRot` the starting
        // pitch, as the first test checks with 30 and 20.
        orbit->Xrot = 30.0f;
        orbit->YRot = 20.0f;
        cabinObject = &world.createObject("Cabin Camera");
        cabin = &cabinObject->addComponent<CamCabine>();
        cabin->keyControllerScript = keys;
        cabin->cabina = cabinPivot;
        cabin->distance = 0.5f;
    }

    void frame() { world.runFrame(1.0f / 60.0f); }
    // An axis keeps its value until it is set again, so a test that wants one frame of turning has
    // to put it back to 0.
    void axis(const char* name, float value) { world.inputSystem().setAxis(name, value); }
    Transform& camera() { return orbitObject->transform(); }
    // Where the orbit rig puts its camera for these angles.
    static Vec3 placed(Vec3 pivot, float pitch, float yaw, Vec3 offset) {
        // The offset is turned first and then added to the pivot, so it is measured along the
        // camera's own axes. With both angles 0, an offset of {0, 0, -10} lies 10 behind the pivot
        // on z.
        return pivot + fromEuler(pitch, yaw, 0.0f) * offset;
    }
    const Input& input() const { return world.input(); }

    // `world` is a reference into `game`, so `game` must stay declared before it.
    ControlTestWorld game;
    World& world = game.world;
    KeyController* keys = nullptr;
    Transform* truckPivot = nullptr;
    Transform* cranePivot = nullptr;
    Transform* cabinPivot = nullptr;
    SceneObject* orbitObject = nullptr;
    SceneObject* cabinObject = nullptr;
    CameraOrbitCar* orbit = nullptr;
    CamCabine* cabin = nullptr;
};

TEST_F(CameraRigs, TheOrbitRigStartsAtItsSceneAnglesAndLocksTheCursor) {
    EXPECT_EQ(input().cursorLock(), CursorLock::None);
    frame();
    EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f);
    EXPECT_FLOAT_EQ(orbit->pitch(), 20.0f);
    EXPECT_EQ(input().cursorLock(), CursorLock::Locked);
    EXPECT_FALSE(input().cursorVisible());
}

TEST_F(CameraRigs, AroundTheCraneCarrierTheOffsetsApplyInTheRigsFrame) {
    frame();
    // `Xpos` and `YPos` shift the camera sideways and up, and the distance goes in as a negative z
    // because the camera stands behind the pivot.
    EXPECT_TRUE(near(camera().position(), placed(cranePivot->position(), 20, 30, {1.5f, 2.0f, -10.0f})));
    EXPECT_LT(angleBetween(camera().rotation(), fromEuler(20, 30, 0)), 1e-3f);
    // The pivot sits off the centre of the view.
    const Vec3 toPivot = normalized(cranePivot->position() - camera().position());
    // With offsets of 1.5 and 2 at distance 10 the dot product is about 10 / 10.31 = 0.97, well
    // below the limit.
    EXPECT_LT(dot(toPivot, camera().forward()), 0.999f);
}

TEST_F(CameraRigs, AroundTheTruckThePivotIsAlwaysCentred) {
    // This flag chooses the pivot: true follows `truckCam`, false follows `craneCam`. The truck
    // view also drops `Xpos` and `YPos`, which is why the expected offset has zeros there.
    orbit->cameraCraneTruck = true;
    frame();
    EXPECT_TRUE(near(camera().position(), placed(truckPivot->position(), 20, 30, {0, 0, -10.0f})));
    const Vec3 toPivot = normalized(truckPivot->position() - camera().position());
    EXPECT_GT(dot(toPivot, camera().forward()), 0.99999f);
    // A positive pitch puts the camera above the pivot, looking down.
    EXPECT_GT(camera().position().y, truckPivot->position().y);
}

TEST_F(CameraRigs, ChangingThePivotKeepsTheAnglesAndTheRadius) {
    frame();
    axis("Mouse X", 1.0f);
    frame();
    // The axis goes back to 0 before the pivot changes. Otherwise the next frame would add another
    // 5 degrees and the yaw could not be compared.
    axis("Mouse X", 0.0f);
    const float yaw = orbit->yaw();
    orbit->cameraCraneTruck = true;
    frame();
    EXPECT_FLOAT_EQ(orbit->yaw(), yaw);
    EXPECT_FLOAT_EQ(orbit->distance, 10.0f);
    EXPECT_TRUE(near(camera().position(), placed(truckPivot->position(), 20, yaw, {0, 0, -10.0f})));
}

TEST_F(CameraRigs, ThePointerAxesTurnByAFixedStepAFrameAndThePitchStaysInItsRange) {
    frame();
    axis("Mouse X", 1.0f);
    axis("Mouse Y", 0.5f);
    frame();
    // A full axis turns the yaw by 250 * 0.02 = 5 degrees a frame, and half an axis changes the
    // pitch by 1.2, from 20 to 18.8.
    EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f + 250.0f * 0.02f);
    EXPECT_FLOAT_EQ(orbit->pitch(), 20.0f - 0.5f * 120.0f * 0.02f);  // pointer up lowers the pitch
    world.runFrame(0.25f);                                           // whatever the frame's length
    EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f + 2 * 5.0f);
    // 200 frames at 1.2 degrees would lower the pitch by 240, so it rests on its lower limit,
    // while the yaw reaches 40 + 1000 = 1040.
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_FLOAT_EQ(orbit->pitch(), -30.0f);
    EXPECT_GT(orbit->yaw(), 1000.0f);  // never wrapped
    axis("Mouse Y", -1.0f);
    // From -30 the pitch rises 2.4 degrees a frame and needs 48 frames to reach 85; the rest show
    // that it stays there.
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_FLOAT_EQ(orbit->pitch(), 85.0f);
}

TEST_F(CameraRigs, AnInitialPitchOutsideTheRangeIsPulledInOnTheFirstFrame) {
    orbit->YRot = 100.0f;
    // The yaw has no range: 500 is more than a full turn and must still be kept as it is.
    orbit->Xrot = 500.0f;
    frame();
    EXPECT_FLOAT_EQ(orbit->pitch(), 85.0f);
    EXPECT_FLOAT_EQ(orbit->yaw(), 500.0f);
}

TEST_F(CameraRigs, TheScrollAxisChangesTheRadiusByOneAFrameWithNoBounds) {
    frame();
    axis("Mouse ScrollWheel", 0.1f);
    // Twelve steps of 1 take the distance from 10 through 0 to -2.
    for (int i = 0; i < 12; ++i) frame();
    EXPECT_FLOAT_EQ(orbit->distance, -2.0f);
    // In front of the pivot now, still facing the same way; the change shows from the next frame.
    axis("Mouse ScrollWheel", 0.0f);
    // A frame places the camera first and applies the scroll afterwards, so this extra frame is
    // needed before the position reflects -2. The offset's z is then +2.
    frame();
    EXPECT_TRUE(near(camera().position(), placed(cranePivot->position(), 20, 30, {1.5f, 2.0f, 2.0f})));
    axis("Mouse ScrollWheel", -0.1f);
    frame();
    EXPECT_FLOAT_EQ(orbit->distance, -1.0f);
}

TEST_F(CameraRigs, WithNoPivotTheCameraStaysButScrollAndFreezeStillAct) {
    orbit->craneCam.reset();
    camera().setPosition({1, 2, 3});
    frame();
    axis("Mouse X", 1.0f);
    axis("Mouse ScrollWheel", 0.1f);
    world.inputSystem().keyDown(kFreezeKey);
    frame();
    EXPECT_TRUE(near(camera().position(), {1, 2, 3}));
    // The freeze pressed in this frame is not what holds the yaw: speeds change after the turn, as
    // the next test shows. The turn is skipped because there is no pivot.
    EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f);
    EXPECT_FLOAT_EQ(orbit->distance, 9.0f);
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 0.0f);
}

TEST_F(CameraRigs, HoldingTheFreezeKeyStopsTheTurnFreesTheCursorAndStillFollowsThePivot) {
    frame();
    world.inputSystem().keyDown(kFreezeKey);
    frame();
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(orbit->pitchSpeed(), 0.0f);
    EXPECT_EQ(input().cursorLock(), CursorLock::None);
    EXPECT_TRUE(input().cursorVisible());
    axis("Mouse X", 1.0f);
    // Moves the pivot while frozen to show that the freeze stops the turning and not the
    // following.
    cranePivot->setPosition({7, 2.5f, 3});
    frame();
    EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f);
    EXPECT_TRUE(near(camera().position(), placed(cranePivot->position(), 20, 30, {1.5f, 2.0f, -10.0f})));
    world.inputSystem().keyUp(kFreezeKey);
    // The release restores the speeds after this frame's turn has been worked out, so the yaw is
    // still 30 here and reaches 35 one frame later, although the axis was at 1 throughout.
    frame();
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 250.0f);
    EXPECT_FLOAT_EQ(orbit->pitchSpeed(), 120.0f);
    EXPECT_EQ(input().cursorLock(), CursorLock::Locked);
    EXPECT_FALSE(input().cursorVisible());
    frame();
    EXPECT_FLOAT_EQ(orbit->yaw(), 35.0f);
}

TEST_F(CameraRigs, APressAndReleaseInOneFrameFreezesUntilTheNextRelease) {
    frame();
    world.inputSystem().keyDown(kFreezeKey);
    world.inputSystem().keyUp(kFreezeKey);
    frame();
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(cabin->yawSpeed(), 0.0f);
    // The key is no longer down in these frames, yet the rigs stay frozen: they react to the press
    // and the release as events, not to the key being held.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 0.0f);
    EXPECT_EQ(input().cursorLock(), CursorLock::None);
    // With press and release in separate frames the release comes last and restores the speeds of
    // both rigs.
    world.inputSystem().keyDown(kFreezeKey);
    frame();
    world.inputSystem().keyUp(kFreezeKey);
    frame();
    EXPECT_FLOAT_EQ(orbit->yawSpeed(), 250.0f);
    EXPECT_FLOAT_EQ(cabin->yawSpeed(), 250.0f);
}

TEST_F(CameraRigs, TheCabinRigTurnsFromZeroAroundItsPivotWithoutScroll) {
    orbitObject->setActive(false);  // the cursor is the cabin rig's alone
    frame();
    EXPECT_FLOAT_EQ(cabin->yaw(), 0.0f);
    EXPECT_FLOAT_EQ(cabin->pitch(), 0.0f);
    EXPECT_EQ(input().cursorLock(), CursorLock::None);  // untouched until the key is used
    // With both angles at 0 the camera sits its distance of 0.5 straight behind the pivot.
    EXPECT_TRUE(near(cabinObject->transform().position(), cabinPivot->position() + Vec3{0, 0, -0.5f}));
    axis("Mouse X", -1.0f);
    axis("Mouse Y", -1.0f);
    axis("Mouse ScrollWheel", 0.1f);
    frame();
    EXPECT_FLOAT_EQ(cabin->yaw(), -5.0f);
    // Pulling the pointer down raises the pitch by 120 * 0.02 = 2.4, the same sign and step as in
    // the orbit rig.
    EXPECT_FLOAT_EQ(cabin->pitch(), 2.4f);
    EXPECT_FLOAT_EQ(cabin->distance, 0.5f);
    EXPECT_TRUE(near(cabinObject->transform().position(), placed(cabinPivot->position(), 2.4f, -5.0f, {0, 0, -0.5f})));
    world.inputSystem().keyDown(kFreezeKey);
    frame();
    EXPECT_EQ(input().cursorLock(), CursorLock::None);
    EXPECT_TRUE(input().cursorVisible());
    world.inputSystem().keyUp(kFreezeKey);
    frame();
    // The release locks the cursor even though this rig had left it unlocked at the start.
    EXPECT_EQ(input().cursorLock(), CursorLock::Locked);
}

TEST_F(CameraRigs, BothRigsTurnWithTheSameInputEachWithItsOwnAngles) {
    frame();
    axis("Mouse X", 1.0f);
    frame();
    // The same 5 degrees are added to different starting yaws, 30 and 0, so neither rig writes to
    // the other's angles.
    EXPECT_FLOAT_EQ(orbit->yaw(), 35.0f);
    EXPECT_FLOAT_EQ(cabin->yaw(), 5.0f);
}

TEST_F(CameraRigs, TheMarkerFacesItsTargetWithTheWorldUpAndStaysWithoutOne) {
    SceneObject& marker = world.createObject("Marker");
    marker.transform().setPosition({0, 0, 0});
    Point& point = marker.addComponent<Point>();
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({3, 4, 0});
    point.target = &target.transform();
    frame();
    // The expected direction is {0.6, 0.8, 0}, tilted upwards, which gives the roll check that
    // follows something to catch.
    EXPECT_TRUE(near(marker.transform().forward(), normalized(Vec3{3, 4, 0})));
    EXPECT_NEAR(marker.transform().right().y, 0.0f, 1e-5f);  // no roll: up stays towards the world's up
    target.transform().setPosition({0, 0, -5});
    frame();
    EXPECT_TRUE(near(marker.transform().forward(), Vec3{0, 0, -1}));
    const Quat facing = marker.transform().rotation();
    // Clearing the target must leave the last facing in place and not turn the marker back to its
    // initial rotation.
    point.target.reset();
    frame();
    EXPECT_LT(angleBetween(marker.transform().rotation(), facing), 1e-4f);
}

}  // namespace
}  // namespace outrigger::testing
