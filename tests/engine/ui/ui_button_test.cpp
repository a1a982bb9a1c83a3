// Buttons call the operation the scene names, on the component it names;
// the overlay switch's Off_CF hides the touch controls so that they stop acting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controls/cntrl_on_off.hpp"
#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_button.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger::testing {
namespace {

// A pause button on a menu canvas hides the controls' canvas through the switch; a resume button shows it.
std::string overlayScene() {
    // Controls and menu are separate canvases, so hiding the first leaves the menu's buttons on
    // the screen.
    const std::string controls =
        R"({"name": "Controls", "components": [{"type": "Canvas"}], "children": [)" +
        element("Horn", 1100, 500, 100, 100, touchButton("H")) + ", " +
        element("Gas", 1150, 20, 100, 160, R"({"type": "TouchPedal"})") + "]}";
    // target is JSON: a quoted reference, or null.
    auto button = [](const std::string& name, float x, const std::string& target, const std::string& operation) {
        // The target is pasted in as it is, so callers bring their own quotes; that is how null
        // can be passed as well.
        return element(name, x, 600, 100, 60,
                       R"({"type": "UiImage"}, {"type": "UiButton", "fields": {"target": )" + target +
                           R"(, "operation": ")" + operation + R"("}})");
    };
    const std::string menu = R"({"name": "Menu", "components": [{"type": "Canvas", "fields": {"sortOrder": 1}}],
                                 "children": [)" +
                             button("Pause", 10, R"("Switch:Cntrl_OnOff")", "Off_CF") + ", " +
                             button("Resume", 200, R"("Switch:Cntrl_OnOff")", "ON_CF") + ", " +
                             button("Broken", 400, R"("Switch:Cntrl_OnOff")", "Explode") + ", " +
                             button("Unset", 600, "null", "Off_CF") + "]}";
    // The switch sits on an object outside both canvases and names the canvas it works on in a
    // field. Hiding the controls therefore does not deactivate the switch itself.
    const std::string sw = R"({"name": "Switch", "components": [{"type": "Cntrl_OnOff",
                               "fields": {"Controls_Canvass": "Controls"}}]})";
    return R"({"objects": [)" + controls + ", " + menu + ", " + sw + "]}";
}

class ButtonsAndOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(world_.enter(overlayScene()), "");
        world_.frame();
        controls_ = world_.object("Controls");
        // Read while the controls are showing, because a test needs the spot again after they are
        // hidden.
        horn_ = world_.rect("Controls/Horn");
    }
    // Counts captured log lines of warning level that contain the text. A count lets the tests
    // tell one report from a repeated one.
    long warnings(const std::string& part) const {
        const auto& lines = world_.game.capture->lines();
        return std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.first == LogLevel::Warning && line.second.find(part) != std::string::npos;
        });
    }

    UiTestWorld world_;
    // Points at an object of the entered scene and does not own it.
    SceneObject* controls_ = nullptr;
    UiPixelRect horn_;
};

TEST_F(ButtonsAndOverlay, AClickCallsTheNamedOperationOnlyWhenTheFingerLiftsInside) {
    const UiPixelRect pause = world_.rect("Menu/Pause");
    world_.ui.pointerDown(0, pause.centreX(), pause.centreY());
    EXPECT_TRUE(world_.component<UiButton>("Menu/Pause")->isPressed());
    EXPECT_TRUE(controls_->activeSelf()) << "nothing happens on the way down";
    // The lift is what runs the operation, and it runs within this call: no frame is needed before
    // the check.
    world_.ui.pointerUp(0, pause.centreX(), pause.centreY());
    EXPECT_FALSE(controls_->activeSelf()) << "Off_CF ran";

    world_.tap("Menu/Resume");
    EXPECT_TRUE(controls_->activeSelf()) << "ON_CF ran";

    // Down on the button, up beside it: no click.
    world_.ui.pointerDown(1, pause.centreX(), pause.centreY());
    // Sliding off takes the pressed look away while the finger is still down.
    world_.ui.pointerMove(1, pause.right + 30, pause.centreY());
    EXPECT_FALSE(world_.component<UiButton>("Menu/Pause")->isPressed());
    world_.ui.pointerUp(1, pause.right + 30, pause.centreY());
    // Off_CF would have made this false, so staying true shows that no click came through.
    EXPECT_TRUE(controls_->activeSelf());
    // Nor for a button that is not interactable.
    world_.component<UiButton>("Menu/Pause")->interactable = false;
    world_.tap("Menu/Pause");
    EXPECT_TRUE(controls_->activeSelf());
}

TEST_F(ButtonsAndOverlay, AButtonWithNothingToCallSaysSoInTheLog) {
    world_.tap("Menu/Broken");
    // Here the target is found but lacks the operation. The message names the button's path, the
    // component type and the operation, and one tap logs it once.
    EXPECT_EQ(warnings("UiButton on \"Menu/Broken\": Cntrl_OnOff has no operation \"Explode\""), 1);
    world_.tap("Menu/Unset");
    EXPECT_EQ(warnings("UiButton on \"Menu/Unset\": no target"), 1);
    // Unset names Off_CF, a real operation, yet without a target it must not reach the switch.
    EXPECT_TRUE(controls_->activeSelf());
}

TEST_F(ButtonsAndOverlay, OffHidesTheOverlaySoItsButtonsStopActingUntilOnShowsIt) {
    auto* controlsSwitch = world_.component<Cntrl_OnOff>("Switch");
    // A finger holding the horn and one on the gas when the level pauses.
    world_.ui.pointerDown(1, horn_.centreX(), horn_.centreY());
    const UiPixelRect gas = world_.rect("Controls/Gas");
    // Finger 2 is never lifted in this test, which matters once the overlay is shown again.
    world_.ui.pointerDown(2, gas.centreX(), gas.centreY());
    world_.frame();
    ASSERT_TRUE(world_.input().held(KeyCode::H));
    ASSERT_EQ(world_.input().axis("Vertical"), 1.0f);

    // Called directly instead of through the pause button, so no further finger is involved.
    controlsSwitch->Off_CF();
    world_.frame();
    // The release is seen in the first frame after hiding, with finger 1 still down; lifting it
    // later must not cause anything more.
    EXPECT_TRUE(world_.input().released(KeyCode::H)) << "hiding lets go of what it held";
    EXPECT_EQ(world_.input().axis("Vertical"), 0.0f);
    world_.ui.pointerUp(1, horn_.centreX(), horn_.centreY());
    // False means the UI did not take the touch: the hidden horn no longer covers this spot.
    EXPECT_FALSE(world_.ui.pointerDown(3, horn_.centreX(), horn_.centreY())) << "nothing on screen there";
    world_.frame();
    EXPECT_FALSE(world_.input().held(KeyCode::H));
    EXPECT_FALSE(world_.input().pressed(KeyCode::H));
    // One quad for each menu button and none from the hidden canvas.
    EXPECT_EQ(world_.ui.buildDrawList().quads.size(), 4u) << "only the menu's four buttons draw";

    controlsSwitch->ON_CF();
    // Finger 2 went down before the overlay was hidden: it acts on nothing now.
    world_.ui.pointerMove(2, gas.centreX(), gas.centreY() + 1);
    world_.frame();
    // The finger lies on the gas, so it would read 1 if its old hold had survived.
    EXPECT_EQ(world_.input().axis("Vertical"), 0.0f);
    // A fresh finger number, since finger 2 still counts as down. A tap ends before the frame, so
    // pressed is checked and not held.
    world_.tap("Controls/Horn", 4);
    world_.frame();
    EXPECT_TRUE(world_.input().pressed(KeyCode::H)) << "shown again, its buttons work";
}

}  // namespace
}  // namespace outrigger::testing
