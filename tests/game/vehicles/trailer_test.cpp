// The trailer's coupling (distance, hint, key, engine, joint, legs, sound),
// its motor torque, its wheel meshes, the covered trailer's covers and the
// hub's second-trailer switches, on small worlds built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/key_controller.hpp"
#include "game/controls/control_test_world.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/physics/joints.hpp"
#include "shared/physics/rigidbody.hpp"
#include "shared/physics/wheel_collider.hpp"
#include "shared/ui/ui_image.hpp"
#include "vehicles/on_off_truck_crane.hpp"
#include "vehicles/trailer.hpp"
#include "vehicles/trailer2.hpp"

namespace outrigger::testing {
namespace {

// The fixtures write these keys into the KeyController's fields, and the tests press the same
// constants, so a binding can change here without touching any test.
constexpr KeyCode kJoinKey = KeyCode::C;
constexpr KeyCode kOpenKey = KeyCode::B;
constexpr float kFrame = 0.02f;  // one physics step a frame
// Both poses are local to the trailer and differ in height alone, by 0.375. The fixture puts the
// legs at the lower one, so a test that finds them at the upper one knows that coupling moved
// them.
constexpr Vec3 kLegsUp{0.0f, 0.35f, 0.8f};
constexpr Vec3 kLegsDown{0.0f, -0.025f, 0.8f};

// Compares axis by axis with a strict bound, so each component may be off by almost eps. A NaN
// component makes its comparison false, and the vectors then count as different.
bool near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Two bodies held still in the air (kinematic), the truck's and the trailer's
// coupling points as objects of their own at the top level (so their world
// positions are exactly what the test sets), a hub, a hint icon and one wheel.
class TrailerTest : public ::testing::Test {
protected:
    // Builds and wires everything but runs no frame. The trailer's start comes with the first
    // frame, so a test can still change scales, fields or components before it.
    TrailerTest() {
        keys = &world.createObject("Bindings").addComponent<KeyController>();
        keys->joinTrailer = kJoinKey;
        keys->openTrailer = kOpenKey;
        hub = &world.createObject("Hub").addComponent<ONOFFTruckCrane>();

        SceneObject& truckObject = world.createObject("Truck");
        truckObject.transform().setPosition({0.0f, 10.0f, 5.0f});
        truckObject.addComponent<BoxCollider>();
        truckBody = &truckObject.addComponent<Rigidbody>();
        truckBody->isKinematic = true;

        trailerObject = &world.createObject("Trailer");
        trailerObject->transform().setPosition({0.0f, 10.0f, -5.0f});
        trailerObject->addComponent<BoxCollider>();
        trailerBody = &trailerObject->addComponent<Rigidbody>();
        trailerBody->isKinematic = true;
        joint = &trailerObject->addComponent<ConfigurableJoint>();
        sound = &trailerObject->addComponent<AudioSource>();
        sound->setPlayOnAwake(false);
        com = &world.createObject("COM", trailerObject);
        com->transform().setLocalPosition({0.0f, 0.5f, -1.0f});
        legs = &world.createObject("StandLegs", trailerObject);
        legs->transform().setLocalPosition(kLegsDown);
        SceneObject& wheelObject = world.createObject("Wheel", trailerObject);
        wheelObject.transform().setLocalPosition({1.0f, 0.0f, -2.0f});
        wheel = &wheelObject.addComponent<WheelCollider>();
        mesh = &world.createObject("WheelMesh", trailerObject).transform();

        pointTruck = &world.createObject("PointTruck");
        pointTrailer = &world.createObject("PointTrailer");
        // The two points begin at the same place, so the trailer is within coupling reach from the
        // first frame unless a test calls gap() or moves a point.
        pointTruck->transform().setPosition({20.0f, 3.0f, 0.0f});
        pointTrailer->transform().setPosition({20.0f, 3.0f, 0.0f});
        hint = &world.createObject("Hint").addComponent<UiImage>();
        // Starts hidden, so a hint found enabled later was switched on by the trailer.
        hint->setEnabled(false);

        trailer = &trailerObject->addComponent<Trailer>();
        trailer->keyControllerScript = keys;
        trailer->oNOFFTruckCraneScript = hub;
        // Meshes and colliders are paired by index: entry 0 of one list belongs to entry 0 of the
        // other. Keep the two lists the same length when adding a wheel.
        trailer->wTransform = {mesh};
        trailer->wCol = {wheel};
        trailer->centerOfMass = &com->transform();
        trailer->motorTrailer = 3.0f;  // the scene's value, until the first coupling
        trailer->iconPoint = hint;
        trailer->pointTruck = pointTruck;
        trailer->pointTrailer = pointTrailer;
        trailer->truck = truckBody;
        trailer->trailerJoint = joint;
        trailer->standTrailer = legs;
        trailer->standTrailer_UP = kLegsUp;
        trailer->standTrailer_DOWN = kLegsDown;
        trailer->soundTrailer = sound;
        trailer->soundTrailer_Clip = AudioClip("coupling");
    }

    void frame(float seconds = kFrame) { world.runFrame(seconds); }
    // Runs two frames, one with the key down and one with it up. The second lets a following press
    // count as a new one. Whatever is checked afterwards has therefore seen two frames, not one.
    void press(KeyCode key) {
        world.inputSystem().keyDown(key);
        frame();
        world.inputSystem().keyUp(key);
        frame();
    }
    // The hub's flag is inverted: true means that the truck is stopped and the next press would
    // start it. Setting the flag alone avoids the hub's start routine with its sounds and other
    // components.
    void engineRuns(bool runs) { hub->startTruck_Bool = !runs; }
    // The truck's coupling point this far from the trailer's, along z.
    void gap(float metres) {
        // Measured from wherever the trailer's point is now, so that point must still exist. Its z
        // is 0 in the fixture, so a gap of 0.1f is stored as exactly 0.1f and the limit itself can
        // be tested.
        pointTruck->transform().setPosition(pointTrailer->transform().position() + Vec3{0, 0, metres});
    }
    // Call it only while uncoupled, because the key toggles and would otherwise uncouple. It
    // leaves the engine running and the gap at 0. The history is cleared at the end, so later
    // sound counts leave out the coupling's own.
    void couple() {
        engineRuns(true);
        gap(0.0f);
        press(kJoinKey);
        // A fatal assertion in a helper returns from the helper only. The calling test records the
        // failure but carries on.
        ASSERT_FALSE(trailer->key_joinTrailer_Bool);
        audio.clearHistory();
    }
    // Wheels act on dynamic bodies only: the trailer then stays put on its joint, locked to the
    // world while uncoupled and to the (kinematic) truck while coupled.
    void holdTrailerOnItsJoint() {
        // All six axes are needed. The linear locks keep the body from falling or driving away,
        // and the angular ones keep it from tipping about its single wheel, which sits to one side
        // at (1, 0, -2).
        trailerBody->isKinematic = false;
        joint->setXMotion(ConfigurableJointMotion::Locked);
        joint->setYMotion(ConfigurableJointMotion::Locked);
        joint->setZMotion(ConfigurableJointMotion::Locked);
        joint->setAngularXMotion(ConfigurableJointMotion::Locked);
        joint->setAngularYMotion(ConfigurableJointMotion::Locked);
        joint->setAngularZMotion(ConfigurableJointMotion::Locked);
    }
    // Counts since the last clearHistory(), not since the test began.
    int couplingSounds() const { return audio.count(AudioEvent::Kind::OneShot, "coupling"); }
    // The latch is inverted too: true means uncoupled, with the next press set to couple.
    bool coupled() const { return !trailer->key_joinTrailer_Bool; }

    // Must stay ahead of world and audio, which are references into it. Members are initialised in
    // the order of their declaration, so moving it down would bind them to an object not yet
    // built.
    ControlTestWorld game;
    World& world = game.world;
    HeadlessAudio& audio = game.audio;
    KeyController* keys = nullptr;
    ONOFFTruckCrane* hub = nullptr;
    Rigidbody* truckBody = nullptr;
    SceneObject* trailerObject = nullptr;
    Rigidbody* trailerBody = nullptr;
    ConfigurableJoint* joint = nullptr;
    AudioSource* sound = nullptr;
    SceneObject* com = nullptr;
    SceneObject* legs = nullptr;
    WheelCollider* wheel = nullptr;
    Transform* mesh = nullptr;
    SceneObject* pointTruck = nullptr;
    SceneObject* pointTrailer = nullptr;
    UiImage* hint = nullptr;
    Trailer* trailer = nullptr;
};

TEST_F(TrailerTest, StartAllocatesTheSpinsAndScalesTheCentreOfMass) {
    // The centre of mass object sits at local (0, 0.5, -1). Scaled axis by axis this gives 0.5 * 3
    // = 1.5 and -1 * 0.5 = -0.5. A different factor on each axis shows up any mix-up between them.
    trailerObject->transform().setLocalScale({2.0f, 3.0f, 0.5f});
    // Three non-zero entries for a trailer with one wheel. The start must replace the list with a
    // single zero, so both a leftover length and a leftover value would fail.
    trailer->rotValue = {7.0f, 7.0f, 7.0f};
    frame();
    EXPECT_EQ(trailer->rotValue, (std::vector<float>{0.0f}));
    EXPECT_TRUE(near(trailerBody->centerOfMass(), {0.0f, 1.5f, -0.5f}));
}

TEST_F(TrailerTest, TheHintAndTheCouplingNeedTheCouplingPointsStrictlyCloserThanATenth) {
    struct Case {
        const char* what;
        float gap;
        bool couples;
    };
    const Case cases[] = {
        {"touching", 0.0f, true},         {"just inside", 0.0999f, true}, {"exactly a tenth", 0.1f, false},
        {"just outside", 0.1001f, false}, {"far", 3.0f, false},
    };
    engineRuns(true);
    for (const Case& c : cases) {
        // Puts the latch and the joint back by hand, so that a row that coupled does not turn the
        // next row's press into an uncoupling. Legs and motor keep the values of the last
        // coupling, which is harmless as this test does not read them.
        trailer->key_joinTrailer_Bool = true;
        joint->setConnectedBody(nullptr);
        gap(c.gap);
        // The distance, the hint and the key permission are refreshed by a frame, so they are read
        // after one and before the press changes the hint again.
        frame();
        EXPECT_FLOAT_EQ(trailer->dist, c.gap) << c.what;
        EXPECT_EQ(hint->enabled(), c.couples) << c.what;
        EXPECT_EQ(trailer->onKey, c.couples) << c.what;
        press(kJoinKey);
        EXPECT_EQ(coupled(), c.couples) << c.what;
        EXPECT_EQ(joint->connectedBody.get(), c.couples ? truckBody : nullptr) << c.what;
        EXPECT_FALSE(hint->enabled()) << c.what;  // coupled or out of reach: no hint
    }
}

TEST_F(TrailerTest, CouplingConnectsTheJointRaisesTheLegsSetsTheMotorAndPlaysTheSoundOnce) {
    engineRuns(true);
    gap(0.05f);
    frame();
    // Cleared after the first frame, so that only what the press plays is counted.
    audio.clearHistory();
    press(kJoinKey);
    EXPECT_TRUE(coupled());
    EXPECT_EQ(joint->connectedBody.get(), truckBody);
    EXPECT_TRUE(near(legs->transform().localPosition(), kLegsUp));
    // Coupling overwrites the scene's 3.0 with 0.01, and the old value is not kept for later.
    EXPECT_FLOAT_EQ(trailer->motorTrailer, 0.01f);
    EXPECT_EQ(couplingSounds(), 1);
    for (const AudioEvent& event : audio.history())
        if (event.kind == AudioEvent::Kind::OneShot) {
            // The count of exactly one above makes sure that this check is reached. Without it, a
            // history with no such event would pass the loop unnoticed.
            EXPECT_FLOAT_EQ(event.volume, 1.0f);
        }
}

TEST_F(TrailerTest, UncouplingWorksAtAnyDistanceAndLowersTheLegs) {
    couple();
    // The gap grows with the joint still connected. 25 is far beyond the tenth that coupling
    // needs, so the press shows that only coupling looks at the distance.
    gap(25.0f);
    press(kJoinKey);
    EXPECT_FALSE(coupled());
    EXPECT_EQ(joint->connectedBody.get(), nullptr);
    EXPECT_TRUE(near(legs->transform().localPosition(), kLegsDown));
    // The motor goes to 0, not back to the 3.0 it had before the first coupling.
    EXPECT_FLOAT_EQ(trailer->motorTrailer, 0.0f);
    // couple() cleared the history, so this one sound belongs to the uncoupling.
    EXPECT_EQ(couplingSounds(), 1);
}

TEST_F(TrailerTest, WithTheTruckEngineOffTheKeyDoesNothingEitherWayAndPlaysNoSound) {
    // Uncoupled and in reach: the hint shows whatever the engine does, the key does nothing.
    engineRuns(false);
    gap(0.0f);
    frame();
    audio.clearHistory();
    press(kJoinKey);
    EXPECT_FALSE(coupled());
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(joint->connectedBody.get(), nullptr);
    EXPECT_TRUE(near(legs->transform().localPosition(), kLegsDown));
    // The scene's value is untouched, which shows that neither coupling (0.01) nor uncoupling (0)
    // ran, not even in part.
    EXPECT_FLOAT_EQ(trailer->motorTrailer, 3.0f);
    EXPECT_EQ(couplingSounds(), 0);

    // Coupled, then the engine stops: the trailer stays coupled.
    couple();
    // couple() switched the engine on, so it has to be switched off again here, after the
    // coupling.
    engineRuns(false);
    press(kJoinKey);
    EXPECT_TRUE(coupled());
    EXPECT_EQ(joint->connectedBody.get(), truckBody);
    EXPECT_TRUE(near(legs->transform().localPosition(), kLegsUp));
    EXPECT_EQ(couplingSounds(), 0);
}

TEST_F(TrailerTest, WithoutItsCouplingPointTheLastDistanceKeepsDeciding) {
    engineRuns(true);
    gap(0.05f);
    frame();
    // The pointer is not to be used after this. gap() reads it, which is why the truck's point is
    // moved directly below. The frame before has already stored the distance of 0.05.
    world.destroy(*pointTrailer);
    frame();
    pointTruck->transform().setPosition({90.0f, 0.0f, 0.0f});  // far away; nothing measures it any more
    frame();
    EXPECT_FLOAT_EQ(trailer->dist, 0.05f);
    EXPECT_TRUE(hint->enabled());
    press(kJoinKey);
    EXPECT_TRUE(coupled());
}

TEST_F(TrailerTest, TheMotorTorqueGoesToGroundedWheelsOnly) {
    // A ground under the trailer's one wheel, or none.
    SceneObject& ground = world.createObject("Ground");
    // The box is 1 high around y = 9, so its top is at 9.5, and it lies under the wheel at x = 1,
    // z = -5 - 2 = -7. From 10 the wheel reaches 0.4 + 0.3 = 0.7 down, to 9.3, and so touches it.
    ground.transform().setPosition({0.0f, 9.0f, -7.0f});
    BoxCollider& groundBox = ground.addComponent<BoxCollider>();
    groundBox.size = {4.0f, 1.0f, 4.0f};
    wheel->setCenter({0.0f, 0.0f, 0.0f});
    wheel->radius = 0.4f;
    wheel->suspensionDistance = 0.3f;  // the wheel's object 10 m up, the ground's top at 9.5: in reach
    holdTrailerOnItsJoint();
    struct Case {
        const char* what;
        bool grounded;
        bool couple, uncouple;
        float torque;
    };
    // The rows share one trailer, so their order matters: those before the first coupling must
    // come first. Every row has to end uncoupled, as couple() in a later row expects.
    const Case cases[] = {
        {"before the first coupling, on the ground: the scene's value", true, false, false, 3.0f},
        {"before the first coupling, in the air", false, false, false, 0.0f},
        {"coupled, on the ground", true, true, false, 0.01f},
        {"coupled, in the air", false, true, false, 0.0f},
        {"uncoupled again, on the ground", true, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        ground.setActive(c.grounded);
        if (c.couple) {
            couple();
            if (c.uncouple) press(kJoinKey);
        }
        // No row expects -1, so the check fails unless the trailer writes the torque itself. This
        // matters for the rows that expect 0, where a wheel left alone might already hold that
        // value.
        wheel->setMotorTorque(-1.0f);
        // With two frames, the grounded state found by a physics step is there for the trailer to
        // act on, whichever of the two comes first within a frame.
        frame();
        frame();
        EXPECT_EQ(wheel->isGrounded(), c.grounded) << c.what;
        EXPECT_FLOAT_EQ(wheel->motorTorque(), c.torque) << c.what;
        if (c.couple) {
            if (!c.uncouple) press(kJoinKey);
            // Each coupling or uncoupling overwrites the motor value, so the scene's 3.0 is put
            // back for the next row.
            trailer->motorTrailer = 3.0f;
        }
    }
}

TEST_F(TrailerTest, AWheelMeshSitsOneRadiusAboveItsHitOrHangsAtFullTravel) {
    // An offset centre makes the wheel's origin differ from its object's position: 10 + 0.2 = 10.2
    // unscaled, and 10 + 0.2 * 2 = 10.4 with the trailer scaled by 2.
    wheel->setCenter({0.0f, 0.2f, 0.0f});
    wheel->radius = 0.5f;
    wheel->suspensionDistance = 0.4f;
    SceneObject& ground = world.createObject("Ground");
    BoxCollider& groundBox = ground.addComponent<BoxCollider>();
    groundBox.size = {4.0f, 1.0f, 4.0f};
    const Transform& attachment = wheel->transform();
    struct Case {
        const char* what;
        float scaleY;
        float groundTop;  // NAN: nothing below
    };
    // The expected mesh heights are 9.7 + 0.5 = 10.2 on the ground, 10.2 - 0.4 = 9.8 hanging, and
    // 10.4 - 0.8 = 9.6 hanging when scaled. In the last row the unscaled reach of 0.9 would end at
    // 9.5, above the ground, while the scaled 1.8 goes down to 8.6 and finds it, which puts the
    // mesh at 9 + 1 = 10.
    const Case cases[] = {
        {"on the ground", 1.0f, 9.7f},
        {"nothing below", 1.0f, NAN},
        {"nothing below, the trailer scaled", 2.0f, NAN},
        {"ground beyond the unscaled reach, within the scaled one", 2.0f, 9.0f},
    };
    for (const Case& c : cases) {
        trailerObject->transform().setLocalScale({1.0f, c.scaleY, 1.0f});
        ground.setActive(!std::isnan(c.groundTop));
        // The box is 1 high, so its centre goes half a unit below the wanted top.
        if (!std::isnan(c.groundTop)) ground.transform().setPosition({1.0f, c.groundTop - 0.5f, -7.0f});
        frame();
        frame();
        const Vec3 origin = attachment.transformPoint(wheel->center);
        const Vec3 up = attachment.up();
        const Vec3 expected = std::isnan(c.groundTop)
                                  ? origin - up * (wheel->suspensionDistance * c.scaleY)
                                  : Vec3{origin.x, c.groundTop, origin.z} + up * (wheel->radius * c.scaleY);
        EXPECT_TRUE(near(mesh->position(), expected)) << c.what;
    }
}

TEST_F(TrailerTest, AWheelMeshTurnsAboutItsAxleByFourDegreesASecondPerRpm) {
    SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0.0f, 9.0f, 0.0f});
    // Wide enough to stay under the wheel when the trailer is turned by 30 degrees. That turn also
    // makes the mesh's rotation depend on the wheel's own, not on its spin alone.
    ground.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
    wheel->radius = 0.5f;
    wheel->suspensionDistance = 0.3f;
    trailerObject->transform().setRotation(fromEuler(0.0f, 30.0f, 0.0f));
    holdTrailerOnItsJoint();
    trailer->motorTrailer = 400.0f;  // the scene's value drives the grounded wheel: it spins on the spot
    frame();
    // Set after the first frame because the start resets the spins to zero. A value other than 0
    // shows that each frame adds to the spin instead of replacing it.
    trailer->rotValue = {25.0f};
    float previous = 25.0f;
    for (int i = 0; i < 20; ++i) {
        frame();
        // At 100 rpm, a frame of 0.02 s adds 100 * 4 * 0.02 = 8 degrees. The next step continues
        // from the value actually stored, so rounding does not build up over the loop.
        const float expected = previous + wheel->rpm() * 4.0f * kFrame;
        EXPECT_NEAR(trailer->rotValue[0], expected, 1e-3f) << i;
        previous = trailer->rotValue[0];
    }
    // A wheel standing still would satisfy every check in the loop, since nothing would be added
    // to the spin. This rules that case out.
    EXPECT_GT(std::fabs(wheel->rpm()), 10.0f);  // it did turn
    // The mesh: the wheel's own rotation, then its spin about x, before this frame's spin was added.
    const float spinBefore = previous - wheel->rpm() * 4.0f * kFrame;
    EXPECT_TRUE(
        approxSameRotation(mesh->rotation(), wheel->transform().rotation() * fromEuler(spinBefore, 0, 0), 1e-4f));
}

// Scene faults are warnings in the log, not crashes.
TEST_F(TrailerTest, WithoutABodyItsStartIsReported) {
    // Removed before any frame has run, so the trailer's start is what meets the missing body. The
    // second frame then shows that the world goes on after the failed start.
    trailerObject->getComponent<Rigidbody>()->destroy();
    frame();
    frame();
    EXPECT_TRUE(game.capture->contains(LogLevel::Warning, {"Trailer", "started failed"}));
}

TEST_F(TrailerTest, FewerWheelMeshesThanCollidersAreReported) {
    // Leaves one collider with no mesh at its index.
    trailer->wTransform.clear();
    frame();
    EXPECT_TRUE(game.capture->contains(LogLevel::Warning, {"Trailer"}));
}

// ---- the covered trailer ------------------------------------------------------

class Trailer2Test : public ::testing::Test {
protected:
    Trailer2Test() {
        keys = &world.createObject("Bindings").addComponent<KeyController>();
        keys->openTrailer = kOpenKey;
        SceneObject& body = world.createObject("Trailer2");
        body.transform().setRotation(fromEuler(0.0f, 40.0f, 0.0f));  // the covers turn in their own frames
        // The closed poses are set before any frame, because the start takes its targets from the
        // rotations it finds.
        for (int i = 0; i < 3; ++i) {
            covers[i] = &world.createObject("Cover" + std::to_string(i), &body).transform();
            covers[i]->setLocalRotation(closed[i]);
        }
        covered = &body.addComponent<Trailer2>();
        covered->keyControllerScript = keys;
        covered->cover0 = covers[0];
        covered->cover1 = covers[1];
        covered->cover2 = covers[2];
        // Three different angles, so that a cover turned by another one's angle would be noticed.
        covered->angelFB_coverLeft = 80.0f;
        covered->angelFB_coverRight = 70.0f;
        covered->angelFB_coverBack = 90.0f;
    }
    void frame(float seconds = 1.0f / 60.0f) { world.runFrame(seconds); }
    // Runs one frame only, unlike the other fixture's press, because every frame moves the covers
    // a step and the tests count those steps. The key is up when it returns, but a frame must pass
    // before the next press.
    void pressOpen() {
        world.inputSystem().keyDown(kOpenKey);
        frame();
        world.inputSystem().keyUp(kOpenKey);
    }
    Quat target(int i) const {
        return i == 0   ? covered->tRotation_coverLeft
               : i == 1 ? covered->tRotation_coverRight
                        : covered->tRotation_coverBack;
    }

    ControlTestWorld game;
    World& world = game.world;
    KeyController* keys = nullptr;
    // Tilted every way, so that a turn composed on the wrong side would show.
    const Quat closed[3] = {fromEuler(10, 20, 5), fromEuler(-15, 30, -5), fromEuler(3, 25, 12)};
    Transform* covers[3] = {};
    Trailer2* covered = nullptr;
};

TEST_F(Trailer2Test, TheSmoothingFactorIsSmoothTimesTenTimesTheFrameClampedToOne) {
    struct Case {
        float smooth, seconds, factor;
    };
    // Worked through: 0.3 * 10 / 60 = 0.05 and 0.3 * 10 * 0.02 = 0.06. Half a second gives 1.5,
    // which is cut to 1 so that a cover cannot overshoot its target. A smooth of -1 gives -0.2,
    // which is raised to 0.
    const Case cases[] = {{0.3f, 1.0f / 60.0f, 0.05f},
                          {0.3f, 0.02f, 0.06f},
                          {0.3f, 0.5f, 1.0f},
                          {0.0f, 0.02f, 0.0f},
                          {-1.0f, 0.02f, 0.0f}};
    for (const Case& c : cases) {
        covered->smooth = c.smooth;
        EXPECT_NEAR(covered->stepFactor(c.seconds), c.factor, 1e-6f) << c.smooth << " " << c.seconds;
    }
    // The loop has overwritten the fixture's value, so the default is read from a new object.
    EXPECT_FLOAT_EQ(Trailer2().smooth, 0.3f);
}

TEST_F(Trailer2Test, StartTakesTheClosedPoseAsTheTargets) {
    frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(approxSameRotation(target(i), closed[i])) << i;
    // This latch is true while the covers are closed or closing, so the next press opens them.
    EXPECT_TRUE(covered->a);
}

TEST_F(Trailer2Test, OpeningTurnsEachTargetAboutItsCoversOwnAxisAndTheCoversFollowByTheFactor) {
    frame();
    pressOpen();
    EXPECT_FALSE(covered->a);
    // The turn is multiplied on the right of the closed pose, which makes it act about the cover's
    // own axis. On the left it would act about the parent's axis, and the tilted poses would give
    // another result.
    const Quat opened[3] = {closed[0] * angleAxis(-80.0f, {0, 0, 1}), closed[1] * angleAxis(70.0f, {0, 0, 1}),
                            closed[2] * angleAxis(-90.0f, {-1, 0, 0})};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(approxSameRotation(target(i), opened[i])) << i;
        // One frame of 1/60 s at smooth 0.3: a twentieth of the way, as an nlerp.
        EXPECT_TRUE(approxSameRotation(covers[i]->localRotation(), nlerp(closed[i], opened[i], 0.05f))) << i;
    }
    // Each frame leaves 0.95 of the remaining way, so after 300 frames about 2e-7 of it is left,
    // well within the tolerance below.
    for (int n = 0; n < 300; ++n) frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(approxSameRotation(covers[i]->localRotation(), opened[i], 1e-4f)) << i;
    // In each cover's own frame, the left cover's lower edge swings out to the left, the right one's to the
    // right, the back's backwards.
    const Vec3 down{0, -1, 0};
    // Taking the closed pose off leaves only the opening turn. Applied to a vector pointing down,
    // 80 degrees gives x = -0.98 for the left cover and 70 degrees gives x = 0.94 for the right
    // one. The back cover's 90 degrees gives z = -1.
    auto turned = [&](int i) { return inverse(closed[i]) * covers[i]->localRotation() * down; };
    EXPECT_LT(turned(0).x, -0.9f);
    EXPECT_GT(turned(1).x, 0.9f);
    EXPECT_LT(turned(2).z, -0.9f);
}

TEST_F(Trailer2Test, TwoQuickPressesLeaveTheTargetsWhereTheyWereAndTheCoversTurnBack) {
    frame();
    pressOpen();
    // Together with the press's own frame this makes six steps, so the covers have gone 1 -
    // 0.95^6, roughly a quarter of the way.
    for (int n = 0; n < 5; ++n) frame();
    const Quat halfway = covers[0]->localRotation();
    EXPECT_FALSE(approxSameRotation(halfway, closed[0], 1e-3f));
    pressOpen();
    EXPECT_TRUE(covered->a);
    // The targets are back at the closed pose although the covers had barely opened, so a press
    // turns the targets and does not start from where the covers are. The looser tolerance allows
    // for rounding in two opposite turns.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(approxSameRotation(target(i), closed[i], 1e-5f)) << i;
    // From where it was, a twentieth of the way back.
    const Quat before = covers[0]->localRotation();
    frame();
    EXPECT_TRUE(approxSameRotation(covers[0]->localRotation(), nlerp(before, closed[0], 0.05f)));
    for (int n = 0; n < 300; ++n) frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(approxSameRotation(covers[i]->localRotation(), closed[i], 1e-4f)) << i;
}

// ---- the hub's second-trailer switches ------------------------------------------

class SecondTrailerSwitchTest : public ::testing::Test {
protected:
    // The objects start as they should be with the first trailer selected, which matches the hub's
    // default latches. The tests call the hub's methods directly and run no frames.
    SecondTrailerSwitchTest() {
        hub = &world.createObject("Hub").addComponent<ONOFFTruckCrane>();
        first = &world.createObject("Trailer").addComponent<Trailer>();
        first->setEnabled(false);  // only its latch is read here
        hub->trailerTruck = first;
        hub->dop1 = &first->sceneObject();
        hub->dop2 = &world.createObject("Hint");
        hub->trailer2 = &world.createObject("Trailer2");
        hub->trailer2->setActive(false);
        hub->trailer2Image = &world.createObject("Picture").addComponent<UiImage>();
        hub->iconFrame = &world.createObject("Frame").addComponent<UiImage>();
        hub->trailer2Image->setEnabled(false);
        hub->iconFrame->setEnabled(false);
    }
    // Not the opposite of firstShown(). If a switch changed only some of the three objects, both
    // would be false, so the tests check each of them.
    bool secondShown() const {
        return hub->trailer2->activeSelf() && !hub->dop1->activeSelf() && !hub->dop2->activeSelf();
    }
    bool firstShown() const {
        return !hub->trailer2->activeSelf() && hub->dop1->activeSelf() && hub->dop2->activeSelf();
    }

    ControlTestWorld game;
    World& world = game.world;
    ONOFFTruckCrane* hub = nullptr;
    Trailer* first = nullptr;
};

TEST_F(SecondTrailerSwitchTest, SelectingNeedsTheTruckRunningAndTheFirstTrailerUncoupled) {
    struct Case {
        const char* what;
        bool engineRuns, firstCoupled, selects;
    };
    // The row that selects must stay last. The call toggles, so any row after it would deselect
    // instead, while a refused call leaves the latch as it was for the next row.
    const Case cases[] = {
        {"engine off", false, false, false},
        {"first trailer coupled", true, true, false},
        {"engine off and coupled", false, true, false},
        {"engine running, first trailer uncoupled", true, false, true},
    };
    for (const Case& c : cases) {
        hub->startTruck_Bool = !c.engineRuns;
        first->key_joinTrailer_Bool = !c.firstCoupled;
        hub->OnTrailer2();
        EXPECT_EQ(hub->OnTrailer2_Bool, !c.selects) << c.what;
        EXPECT_EQ(secondShown(), c.selects) << c.what;
        EXPECT_EQ(firstShown(), !c.selects) << c.what;
    }
    // Deselecting needs nothing: engine off, first trailer latched as coupled.
    hub->startTruck_Bool = true;
    first->key_joinTrailer_Bool = false;
    hub->OnTrailer2();
    EXPECT_TRUE(hub->OnTrailer2_Bool);
    EXPECT_TRUE(firstShown());
}

TEST_F(SecondTrailerSwitchTest, TheImageShowsOnlyWithTheTruckRunningAndHidesWithoutConditions) {
    // A refused call also leaves the latch true, so the next call tries to show the image again
    // instead of hiding it.
    hub->OnImageOnTraile();  // engine off
    EXPECT_TRUE(hub->OnImageOnTraile2);
    EXPECT_FALSE(hub->trailer2Image->enabled());
    EXPECT_FALSE(hub->iconFrame->enabled());

    hub->startTruck_Bool = false;
    first->key_joinTrailer_Bool = false;  // the first trailer does not matter here
    hub->OnImageOnTraile();
    EXPECT_FALSE(hub->OnImageOnTraile2);
    EXPECT_TRUE(hub->trailer2Image->enabled());
    EXPECT_TRUE(hub->iconFrame->enabled());

    hub->startTruck_Bool = true;
    hub->OnImageOnTraile();
    EXPECT_TRUE(hub->OnImageOnTraile2);
    EXPECT_FALSE(hub->trailer2Image->enabled());
    EXPECT_FALSE(hub->iconFrame->enabled());
}

TEST(TrailerClasses, ListTheirFieldsInSceneOrderAndTheirOperations) {
    ControlTestWorld game;
    // Generic, so that it serves fields and operations alike; all it needs is a name on each
    // entry. The order is kept.
    auto names = [](const auto& entries) {
        std::vector<std::string> out;
        for (const auto& entry : entries) out.push_back(entry.name);
        return out;
    };
    const ClassInfo* trailerClass = game.classes.find("Trailer");
    ASSERT_NE(trailerClass, nullptr);
    // The whole list is compared in order, so adding, removing, renaming or moving a field has to
    // be matched here.
    EXPECT_EQ(names(trailerClass->fields()), (std::vector<std::string>{"keyControllerScript",
                                                                       "oNOFFTruckCraneScript",
                                                                       "wTransform",
                                                                       "wCol",
                                                                       "centerOfMass",
                                                                       "motorTrailer",
                                                                       "rotValue",
                                                                       "iconPoint",
                                                                       "pointTruck",
                                                                       "pointTrailer",
                                                                       "dist",
                                                                       "onKey",
                                                                       "key_joinTrailer_Bool",
                                                                       "truck",
                                                                       "trailerJoint",
                                                                       "standTrailer",
                                                                       "standTrailer_UP",
                                                                       "standTrailer_DOWN",
                                                                       "soundTrailer",
                                                                       "soundTrailer_Clip"}));
    EXPECT_EQ(names(trailerClass->operations()),
              (std::vector<std::string>{"WheelTrailer", "JointTrailerTruckON", "JointTrailerTruckOFF"}));
    const ClassInfo* coveredClass = game.classes.find("Trailer2");
    ASSERT_NE(coveredClass, nullptr);
    EXPECT_EQ(names(coveredClass->fields()),
              (std::vector<std::string>{"keyControllerScript", "cover0", "cover1", "cover2", "angelFB_coverLeft",
                                        "angelFB_coverRight", "angelFB_coverBack", "smooth", "tRotation_coverLeft",
                                        "tRotation_coverRight", "tRotation_coverBack", "a"}));
    const ClassInfo* hubClass = game.classes.find("ONOFFTruckCrane");
    ASSERT_NE(hubClass, nullptr);
    // The hub's own operations first, then the second trailer's two switches.
    const auto hubOperations = names(hubClass->operations());
    // Stops the test if the list is too short, as stepping back two from its end would then be
    // undefined. Only the last two names are compared, so the hub may gain operations ahead of
    // them.
    ASSERT_GE(hubOperations.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(hubOperations.end() - 2, hubOperations.end()),
              (std::vector<std::string>{"OnTrailer2", "OnImageOnTraile"}));
    // Built outside any world, so these are the defaults of the class itself, before a scene or a
    // start has changed them.
    const Trailer fresh;
    EXPECT_TRUE(fresh.key_joinTrailer_Bool);
    EXPECT_FALSE(fresh.onKey);
    EXPECT_EQ(fresh.dist, 0.0f);
    const ONOFFTruckCrane freshHub;
    EXPECT_TRUE(freshHub.OnTrailer2_Bool);
    EXPECT_TRUE(freshHub.OnImageOnTraile2);
    EXPECT_TRUE(freshHub.startTruck_Bool);
}

}  // namespace
}  // namespace outrigger::testing
