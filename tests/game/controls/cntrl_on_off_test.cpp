/*
 * Stages a small overlay scene and checks that the switch component hides and shows the object its
 * Controls_Canvass field refers to. Tests call enter() to put the scene in play and refresh the
 * fixture's pointers, then game_.frame() to let the started hooks run. The probes on the overlay
 * and its button supply the evidence, as enable and update counters and as log lines. The static
 * _instance slot is shared between tests, so the fixture empties it before each one.
 */
#include "controls/cntrl_on_off.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/controls/control_test_world.hpp"
#include "engine/diagnostics/frame_probe.hpp"

namespace outrigger::testing {
namespace {

// An overlay with a probe on it and on one of its buttons, and the switch that hides it.
std::string overlayScene(bool overlayActive) {
    // ControlsSwitch is a sibling of Overlay, not a child. If it sat under the overlay, hiding the
    // overlay would make the switch inactive too.
    return std::string(R"({"objects": [
        {"name": "Overlay", "active": )") +
           (overlayActive ? "true" : "false") + R"(,
         "components": [{"type": "FrameProbe", "fields": {"label": "overlay"}}],
         "children": [{"name": "HornButton", "components": [{"type": "FrameProbe", "fields": {"label": "button"}}]}]},
        {"name": "ControlsSwitch", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": "Overlay"}}]}
    ]})";
}

class OverlaySwitch : public ::testing::Test {
protected:
    // The slot is static and outlives a test's world, so without this a test could begin with what
    // an earlier one left in it.
    void SetUp() override { Cntrl_OnOff::_instance.reset(); }

    // May be called more than once in a test. The pointers are looked up again each time because
    // the objects they named before belong to the scene just replaced.
    void enter(bool overlayActive = true) {
        ASSERT_EQ(game_.enterText(overlayScene(overlayActive)), "");
        overlay_ = game_.world.findPath("Overlay");
        button_ = game_.world.findPath("Overlay/HornButton");
        controlsSwitch_ = game_.componentAt<Cntrl_OnOff>("ControlsSwitch");
        ASSERT_NE(overlay_, nullptr);
        ASSERT_NE(controlsSwitch_, nullptr);
    }
    // Needs an object that carries a FrameProbe, as both Overlay and HornButton do; the result is
    // dereferenced unchecked.
    FrameProbe& probe(SceneObject* object) { return *object->getComponent<FrameProbe>(); }
    // Counts exact matches of the whole text over all the lines captured so far, so totals build
    // up across frames and are not per frame.
    long logged(const std::string& text) const {
        const auto& lines = game_.capture->lines();
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.second == text; });
    }

    ControlTestWorld game_;
    SceneObject* overlay_ = nullptr;
    SceneObject* button_ = nullptr;
    Cntrl_OnOff* controlsSwitch_ = nullptr;
};

TEST_F(OverlaySwitch, RegistersItsCanvasFieldAndBothOperations) {
    const ClassInfo* info = game_.classes.find("Cntrl_OnOff");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->fields().size(), 1u);
    EXPECT_EQ(info->fields()[0].name, "Controls_Canvass");
    EXPECT_EQ(info->fields()[0].type->kind, FieldKind::ObjectRef);
    std::vector<std::string> operations;
    for (const auto& operation : info->operations()) operations.push_back(operation.name);
    // Vectors compare in order, so swapping the two registrations fails here as well as a missing
    // or extra one.
    EXPECT_EQ(operations, (std::vector<std::string>{"Off_CF", "ON_CF"}));

    enter();
    EXPECT_EQ(controlsSwitch_->Controls_Canvass.get(), overlay_);
}

TEST_F(OverlaySwitch, FillsTheInstanceSlotWhenItStartsInEachScene) {
    enter();
    EXPECT_EQ(Cntrl_OnOff::_instance.get(), nullptr) << "filled before the started hook ran";
    game_.frame();
    EXPECT_EQ(Cntrl_OnOff::_instance.get(), controlsSwitch_);

    // The next play scene's switch takes the slot over; the old one's is gone with its scene.
    Cntrl_OnOff* previous = controlsSwitch_;
    enter();
    // The old pointer is used only as an address and must not be dereferenced. Had both switches
    // the same address, the last check could not tell the new one from the old.
    ASSERT_NE(controlsSwitch_, previous);
    EXPECT_EQ(Cntrl_OnOff::_instance.get(), nullptr);
    game_.frame();
    EXPECT_EQ(Cntrl_OnOff::_instance.get(), controlsSwitch_);
}

TEST_F(OverlaySwitch, OffHidesTheOverlayAndItsControlsUntilOnShowsThemAgain) {
    enter();
    game_.frame();
    ASSERT_TRUE(button_->activeInHierarchy());

    // Goes through the slot and the registered name, so the lookup is exercised too; later tests
    // call the methods directly.
    ASSERT_TRUE(Cntrl_OnOff::_instance->callOperation("Off_CF"));
    EXPECT_FALSE(overlay_->activeSelf());
    EXPECT_FALSE(button_->activeInHierarchy());
    EXPECT_TRUE(controlsSwitch_->sceneObject().activeInHierarchy()) << "the switch must not hide itself";
    // The baseline is taken after hiding. It must hold still over the hidden frame and rise by
    // exactly one over the first frame shown again.
    const int buttonUpdates = probe(button_).updates;
    game_.frame();
    EXPECT_EQ(probe(button_).updates, buttonUpdates) << "a hidden control still ran";

    ASSERT_TRUE(Cntrl_OnOff::_instance->callOperation("ON_CF"));
    EXPECT_TRUE(overlay_->activeSelf());
    EXPECT_TRUE(button_->activeInHierarchy());
    game_.frame();
    EXPECT_EQ(probe(button_).updates, buttonUpdates + 1);
}

TEST_F(OverlaySwitch, CallsOnAnOverlayAlreadyInThatStateChangeNothing) {
    enter();
    game_.frame();
    // Entering the scene counts as the first enable, so the totals below start from 1, not 0.
    ASSERT_EQ(probe(overlay_).enables, 1);

    controlsSwitch_->ON_CF();  // already shown
    EXPECT_TRUE(overlay_->activeSelf());
    EXPECT_EQ(probe(overlay_).enables, 1);
    EXPECT_EQ(logged("overlay: disabled"), 0);

    controlsSwitch_->Off_CF();
    controlsSwitch_->Off_CF();  // already hidden
    EXPECT_FALSE(overlay_->activeSelf());
    // Two Off_CF calls leave one disabled line each for the overlay and its button, so the repeat
    // did not reach the probes.
    EXPECT_EQ(logged("overlay: disabled"), 1);
    EXPECT_EQ(logged("button: disabled"), 1);

    controlsSwitch_->ON_CF();
    controlsSwitch_->ON_CF();
    EXPECT_TRUE(overlay_->activeSelf());
    // One enable at scene start plus one from the first ON_CF makes 2; the second ON_CF adds none.
    EXPECT_EQ(probe(overlay_).enables, 2);
    EXPECT_EQ(probe(button_).enables, 2);
}

TEST_F(OverlaySwitch, OnShowsAnOverlayTheSceneStartsHidden) {
    enter(/*overlayActive=*/false);
    game_.frame();
    EXPECT_FALSE(button_->activeInHierarchy());
    // A full frame has run, yet the button's started hook has not, since its parent is inactive.
    // It runs in the first frame after ON_CF.
    EXPECT_EQ(logged("button: started"), 0);

    controlsSwitch_->ON_CF();
    game_.frame();
    EXPECT_TRUE(button_->activeInHierarchy());
    EXPECT_EQ(logged("button: started"), 1);
}

}  // namespace
}  // namespace outrigger::testing
