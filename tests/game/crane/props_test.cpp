// Cargo hooking: the touch reports and the icon, attaching with a fixed joint
// and the slings drawn on the shared line, and letting go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "crane/props.hpp"
#include "game/crane/crane_test_world.hpp"

namespace outrigger::testing {
namespace {

// Drives Props objects in a small world through two inputs, trigger reports queued by hand and
// presses of the capture key, and checks the joint, icon, log lines and line renderer that result.
// The fixture makes one icon, one sling holder, one sling top and one material per test, and each
// cargo made by cargo() refers to those same objects, so two cargos end up working on one line. A
// queued touch is checked after a frame has run, so the usual order is touch(), frame(), press().
// One test places a box at the real hook instead and lets the physics report the entry.
class CargoHooking : public CraneTest {
protected:
    CargoHooking() {
        icon = &world->createObject("HookIcon").addComponent<UiImage>();
        icon->setEnabled(false);
        slingHolder = &world->createObject("PointHook", hook);
        slingTop = &world->createObject("PointHookCargo", hook);
        slingMaterial = &world->createObject("SlingMaterial").addComponent<MeshRenderer>();
    }

    Props& cargo(const std::string& name, Vec3 at, float mass = 500.0f) {
        SceneObject& made = world->createObject(name);
        made.setTag("Cargo");
        made.transform().setPosition(at);
        made.addComponent<BoxCollider>().size = {1, 1, 1};
        made.addComponent<BoxCollider>().isTrigger = true;
        // Index 1 relies on the order of adding: the solid box first, the trigger second. At 1.4
        // against 1, the trigger reaches 0.2 past each face.
        made.getComponents<BoxCollider>()[1]->size = {1.4f, 1.4f, 1.4f};
        made.addComponent<Rigidbody>().mass = mass;
        Props& props = made.addComponent<Props>();
        props.keyControllerScript = bindings;
        props.imageHook = icon;
        props.hookCraneR = hookBody;
        props.pointHook = slingHolder;
        props.pointHookCargo = &slingTop->transform();
        const Vec3 corners[4] = {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
        // Pointers to members let one loop fill four separately named fields, so corners[i] must
        // stay in step with points[i]: the third corner, (-0.5, 0.5, 0.5), becomes pointCargo3.
        Ref<Transform> Props::*const points[4] = {&Props::pointCargo1, &Props::pointCargo2, &Props::pointCargo3,
                                                  &Props::pointCargo4};
        for (std::size_t i = 0; i < 4; ++i) {
            SceneObject& point = world->createObject("Sling" + std::to_string(i), &made);
            point.transform().setLocalPosition(corners[i]);
            props.*points[i] = &point.transform();
        }
        props.matLineRen = slingMaterial;
        return props;
    }
    // The report goes straight into the world's queue, so the cargo need not overlap the hook.
    // Without `other`, the hook is the one that touches.
    void touch(Props& props, bool entered, SceneObject* other = nullptr) {
        world->queueTrigger(props.sceneObject(), other ? *other : *hook, entered);
    }
    long logged(const std::string& text) const {
        const auto& lines = game.capture->lines();
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.second == text; });
    }
    // Looked up afresh on each call, because a release removes the component and a later drawing
    // adds a different one.
    LineRenderer* slings() const { return slingHolder->getComponent<LineRenderer>(); }

    UiImage* icon = nullptr;
    SceneObject* slingHolder = nullptr;
    SceneObject* slingTop = nullptr;
    MeshRenderer* slingMaterial = nullptr;
};

TEST_F(CargoHooking, TheHookTouchingShowsTheIconAndOtherVolumesAreIgnored) {
    Props& box = cargo("Box", {20, 0.5f, 0});
    SceneObject& stranger = world->createObject("Stranger");
    stranger.setTag("Cargo");
    touch(box, true, &stranger);
    frame();
    EXPECT_FALSE(box.hookTouching());
    EXPECT_EQ(logged("HOok TOuch"), 0);
    touch(box, true);
    frame();
    EXPECT_TRUE(box.hookTouching());
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(logged("HOok TOuch"), 1);
    touch(box, false);
    frame();
    EXPECT_FALSE(box.hookTouching());
    EXPECT_FALSE(icon->enabled());
    EXPECT_EQ(logged("HOok Not TOuch"), 1);
}

TEST_F(CargoHooking, TheRealHookEnteringTheVolumeCounts) {
    crane->onOffCrane_Bool = true;
    frame();
    press(keys.hookSwitch);
    crane->limitHook = 6.0f;
    hookScript->UpDownHook();
    // The box is made only after these frames, since its position is taken from where the hook
    // then hangs.
    frames(150);
    EXPECT_EQ(logged("HOok TOuch"), 0);
    // Just below the hanging hook, the trigger reaching up round it.
    Props& box = cargo("Box", hook->transform().position() + Vec3{0, -1.0f, 0}, 500.0f);
    // Kinematic, so the box does not fall away from the hook during the five frames. Its trigger's
    // top lies 0.3 below the hook's origin (-1 + 0.7), its solid top 0.5 below.
    box.sceneObject().getComponent<Rigidbody>()->isKinematic = true;
    frames(5);
    EXPECT_TRUE(box.hookTouching());
    EXPECT_EQ(logged("HOok TOuch"), 1);
}

TEST_F(CargoHooking, ThePressAttachesAndTheNextReleasesWhileTouching) {
    Props& box = cargo("Box", {20, 0.5f, 0});
    press(keys.capture);
    EXPECT_EQ(box.sceneObject().getComponent<FixedJoint>(), nullptr) << "not touching: ignored";
    // True means the next press would attach; it turns false while the cargo hangs on the joint.
    EXPECT_TRUE(box.cargoCapture_Bool);
    touch(box, true);
    frame();
    press(keys.capture);
    auto* joint = box.sceneObject().getComponent<FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.get(), hookBody);
    EXPECT_FALSE(icon->enabled());
    EXPECT_FALSE(box.cargoCapture_Bool);
    EXPECT_EQ(logged("Pick"), 1);
    EXPECT_EQ(slings(), nullptr) << "the slings come from the next frame";
    frame();
    ASSERT_NE(slings(), nullptr);
    ASSERT_EQ(slings()->positionCount(), 8);
    const Vec3 top = slingTop->transform().position();
    // The eight points are four pairs, the sling top at each even index and a cargo corner at the
    // odd one after it. Index 5 therefore ends the third pair, at pointCargo3.
    for (int i = 0; i < 8; i += 2) EXPECT_EQ(slings()->getPosition(i), top) << i;
    EXPECT_EQ(slings()->getPosition(5), box.pointCargo3->position());
    EXPECT_EQ(slings()->startWidth, 0.015f);
    EXPECT_EQ(slings()->endWidth, 0.015f);
    EXPECT_EQ(slings()->material.get(), slingMaterial);

    press(keys.capture);
    EXPECT_EQ(box.sceneObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_EQ(slings(), nullptr) << "removed in the frame of the release";
    EXPECT_TRUE(box.cargoCapture_Bool);
    EXPECT_FALSE(icon->enabled()) << "off until the hook leaves and enters again";
    EXPECT_EQ(logged("drop"), 1);
    frame();
    EXPECT_EQ(slings(), nullptr);
}

TEST_F(CargoHooking, AttachedCargoWhoseTriggerTheHookLeftStaysAttached) {
    Props& box = cargo("Box", {20, 0.5f, 0});
    touch(box, true);
    frame();
    press(keys.capture);
    touch(box, false);
    frame();
    // Leaving the trigger ends the touch but not the joint, and a release needs a touch just as
    // attaching does, so this press changes nothing.
    press(keys.capture);
    EXPECT_NE(box.sceneObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_FALSE(box.cargoCapture_Bool);
    EXPECT_EQ(logged("HOok Not TOuch"), 1);
    touch(box, true);
    frame();
    press(keys.capture);
    EXPECT_EQ(box.sceneObject().getComponent<FixedJoint>(), nullptr);
}

TEST_F(CargoHooking, TwoCargosTouchedAtOnceShareOneSlingLine) {
    Props& first = cargo("First", {20, 0.5f, 0});
    Props& second = cargo("Second", {22, 0.5f, 0});
    touch(first, true);
    touch(second, true);
    frame();
    // One press reaches both cargos, as they share the key bindings and both are touched; hence
    // two "Pick" lines.
    press(keys.capture);
    EXPECT_NE(first.sceneObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_NE(second.sceneObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_EQ(logged("Pick"), 2);
    frame();
    EXPECT_EQ(slingHolder->getComponents<LineRenderer>().size(), 1u);
    // The cargo updated last in the frame is the one shown.
    EXPECT_EQ(slings()->getPosition(1), second.pointCargo1->position());

    // Releasing one removes the shared line; the other's next drawing adds a new one.
    touch(second, false);
    frame();
    // Kept for the comparison below and not read through, since the release removes this
    // component.
    LineRenderer* shared = slings();
    press(keys.capture);  // only the first is still touched
    EXPECT_EQ(first.sceneObject().getComponent<FixedJoint>(), nullptr);
    EXPECT_NE(second.sceneObject().getComponent<FixedJoint>(), nullptr);
    // The second cargo is updated after the first: its drawing in the same frame made a new line.
    ASSERT_NE(slings(), nullptr);
    EXPECT_NE(slings(), shared);
    EXPECT_EQ(slings()->getPosition(1), second.pointCargo1->position());
    frame();
    EXPECT_EQ(slingHolder->getComponents<LineRenderer>().size(), 1u);
}

}  // namespace
}  // namespace outrigger::testing
