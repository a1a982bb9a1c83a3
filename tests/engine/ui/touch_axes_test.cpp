// The axes the on-screen controls feed: steering and pedals within [-1, 1]
// and exactly 0 when let go, drags, pinches and the wheel for one frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger::testing {
namespace {

// Drives a touch steering wheel, two pedals and a drag area with simulated fingers and checks the
// axis values that come out. The tests share one path: pointer calls report what the fingers do,
// frame() turns that into input, and axis() is read after it. SetUp builds one scene for them and
// keeps the controls' pixel rects, from which most finger positions are worked out. One test runs
// the other way, setting axes from the keyboard, a gamepad or a script and checking what the
// controls display.
class TouchAxes : public ::testing::Test {
protected:
    void SetUp() override {
        // The drag area covers the whole 1280 by 720 screen and comes first, so the controls
        // listed after it lie on top and get the fingers that land on them.
        const std::string controls =
            element("Drag", 0, 0, 1280, 720, R"({"type": "TouchDragArea", "fields": {"sensitivity": 0.5,
                                                   "pinchSensitivity": 0.01}})") + ", " +
            // 200 wide: full lock after 100 pixels sideways.
            element("Wheel", 20, 20, 200, 200, R"({"type": "UiImage", "fields": {"sprite": "wheel"}},
                     {"type": "TouchSteeringWheel", "fields": {"maxTurnDegrees": 90}})") + ", " +
            element("Gas", 1150, 20, 100, 160, R"({"type": "TouchPedal", "fields": {"value": 1}})") + ", " +
            element("Brake", 1020, 20, 100, 120, R"({"type": "TouchPedal", "fields": {"value": -1}})");
        // A failed ASSERT in SetUp keeps the test body from running. The rects below can only be
        // read once the scene has been entered.
        ASSERT_EQ(world_.enter(canvasScene(controls)), "");
        wheel_ = world_.rect("Canvas/Wheel");
        gas_ = world_.rect("Canvas/Gas");
        brake_ = world_.rect("Canvas/Brake");
    }
    float axis(const char* name) const { return world_.input().axis(name); }
    // In degrees, positive counter-clockwise, so a half turn of the axis to the right reads -45.
    float wheelTurn() { return world_.component<UiRect>("Canvas/Wheel")->rotation; }

    UiTestWorld world_;
    // Screen pixels with y growing downward: the wheel spans x 20 to 220, so its centre is at x
    // 120. Read once, they stay usable while the canvas is hidden.
    UiPixelRect wheel_, gas_, brake_;
};

TEST_F(TouchAxes, SteeringFollowsTheSidewaysDragAndSpringsBackToExactlyZero) {
    const float x = wheel_.centreX(), y = wheel_.centreY();
    ASSERT_TRUE(world_.ui.pointerDown(1, x, y));
    world_.frame();
    EXPECT_EQ(axis("Horizontal"), 0.0f) << "touching the wheel does not turn it";
    struct Step {
        float dx, dy, expected;
        const char* what;
    };
    const Step steps[] = {
        {50, 0, 0.5f, "half way right"},
        {-25, 30, -0.25f, "a quarter left; up and down do not count"},
        {150, 0, 1.0f, "past full lock right stays at 1"},
        {-500, 0, -1.0f, "off the wheel, full lock left"},
    };
    // Offsets count from the touch point, not from the step before: 50 / 100 gives 0.5 and a
    // picture at -45 degrees, then -25 gives -0.25 and 22.5 degrees.
    for (const Step& s : steps) {
        world_.ui.pointerMove(1, x + s.dx, y + s.dy);
        world_.frame();
        EXPECT_FLOAT_EQ(axis("Horizontal"), s.expected) << s.what;
        EXPECT_FLOAT_EQ(wheelTurn(), -90.0f * s.expected) << s.what << ": the picture turns clockwise to the right";
    }
    // Past full lock the wheel answers a turn back at once.
    world_.ui.pointerMove(1, x - 500 + 50, y);
    world_.frame();
    // The finger is still 450 pixels left of the touch point, which would read -1 if measured from
    // there. The zero point has to follow the finger once it passes full lock, so 50 pixels back
    // give -0.5.
    EXPECT_FLOAT_EQ(axis("Horizontal"), -0.5f);

    world_.ui.pointerUp(1, x, y);
    world_.frame();
    // Compared exactly, since even a tiny remainder would go on steering.
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_EQ(wheelTurn(), 0.0f);
    // A second finger cannot take the wheel from the first.
    world_.ui.pointerDown(1, x, y);
    // The UI still takes the second touch, hence true, but its 80 pixel move must not reach the
    // axis.
    EXPECT_TRUE(world_.ui.pointerDown(2, x + 10, y));
    world_.ui.pointerMove(2, x + 90, y);
    world_.frame();
    EXPECT_EQ(axis("Horizontal"), 0.0f);
}

// Within the touch source the pedals add up: 1 from the gas and -1 from the brake make 0. Finger 1
// works the gas and finger 2 the brake.
TEST_F(TouchAxes, PedalsFeedVerticalAndNoneHeldIsExactlyZero) {
    struct Case {
        bool gas, brake;
        float expected;
        const char* what;
    };
    const Case cases[] = {
        {true, false, 1.0f, "gas"},
        {false, true, -1.0f, "brake and reverse"},
        {true, true, 0.0f, "both cancel out"},
        {false, false, 0.0f, "none"},
    };
    for (const Case& c : cases) {
        if (c.gas) world_.ui.pointerDown(1, gas_.centreX(), gas_.centreY());
        if (c.brake) world_.ui.pointerDown(2, brake_.centreX(), brake_.centreY());
        world_.frame();
        EXPECT_EQ(axis("Vertical"), c.expected) << c.what;
        // Both fingers are lifted whichever went down, so three of the four cases lift one that is
        // not on the screen, which must change nothing. A lift at 0, 0 lies off the pedals and
        // still releases them.
        world_.ui.pointerUp(1, 0, 0);
        world_.ui.pointerUp(2, 0, 0);
        world_.frame();
        EXPECT_EQ(axis("Vertical"), 0.0f) << c.what << ", then let go";
    }
    // Sliding off the gas lets it go; the keyboard's say comes back once the pedal is up.
    world_.game.world.inputSystem().setAxis("Vertical", -0.4f, InputSource::Keyboard);
    world_.ui.pointerDown(1, gas_.centreX(), gas_.centreY());
    world_.frame();
    // The keyboard still says -0.4, yet the axis reads 1 and not 0.6: touch and keyboard are not
    // summed as the two pedals are.
    EXPECT_EQ(axis("Vertical"), 1.0f);
    // Above the pedal, because y grows downward; the finger itself stays down.
    world_.ui.pointerMove(1, gas_.centreX(), gas_.top - 40);
    world_.frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), -0.4f);
}

TEST_F(TouchAxes, TheWheelAndPedalsShowTheDrivingAxesWhateverDrivesThem) {
    InputSystem& input = world_.game.world.inputSystem();
    auto* gas = world_.component<TouchPedal>("Canvas/Gas");
    auto* brake = world_.component<TouchPedal>("Canvas/Brake");
    struct Case {
        InputSource source;
        float horizontal, vertical;
        // Shares run from 0 to 1. The gas shows the positive part of Vertical and the brake the
        // size of the negative part, so -0.6 gives 0 for the gas and 0.6 for the brake.
        float gasShare, brakeShare;
        const char* what;
    };
    const Case cases[] = {
        {InputSource::Keyboard, 0.5f, 0.25f, 0.25f, 0.0f, "keys half right, a quarter gas"},
        {InputSource::Gamepad, -1.0f, -0.6f, 0.0f, 0.6f, "a stick full left, the reverse trigger"},
        {InputSource::Script, 0.0f, 1.0f, 1.0f, 0.0f, "a script's full gas, straight"},
    };
    for (const Case& c : cases) {
        input.setAxis("Horizontal", c.horizontal, c.source);
        input.setAxis("Vertical", c.vertical, c.source);
        world_.frame();
        EXPECT_FLOAT_EQ(wheelTurn(), -90.0f * c.horizontal) << c.what;
        EXPECT_FLOAT_EQ(gas->shownShare(), c.gasShare) << c.what;
        EXPECT_FLOAT_EQ(brake->shownShare(), c.brakeShare) << c.what;
        // Showing is not saying: the controls feed nothing of what they show.
        EXPECT_EQ(world_.component<TouchSteeringWheel>("Canvas/Wheel")->value(), 0.0f) << c.what;
        // A source keeps its last value until it is set again, so it is zeroed under the same
        // source; otherwise it would mix with the cases that follow.
        input.setAxis("Horizontal", 0.0f, c.source);
        input.setAxis("Vertical", 0.0f, c.source);
        world_.frame();
        EXPECT_EQ(axis("Horizontal"), 0.0f) << c.what << ", let go";
        EXPECT_EQ(wheelTurn(), 0.0f) << c.what << ", let go";
        EXPECT_EQ(gas->shownShare(), 0.0f) << c.what << ", let go";
    }
    // The pressed look runs from the normal to the pressed tint with the share.
    input.setAxis("Vertical", 0.5f, InputSource::Keyboard);
    world_.frame();
    EXPECT_EQ(gas->tint(), lerp(gas->normalColor, gas->pressedColor, 0.5f));
    EXPECT_EQ(brake->tint(), brake->normalColor);
    // A finger on the wheel shows its own turn, whatever the keys say; let go, the keys' turn shows again.
    input.setAxis("Horizontal", 0.8f, InputSource::Keyboard);
    world_.ui.pointerDown(1, wheel_.centreX(), wheel_.centreY());
    // The touch and the move fall in one frame, and the turn still counts from where the finger
    // went down: -20 / 100 is -0.2.
    world_.ui.pointerMove(1, wheel_.centreX() - 20, wheel_.centreY());
    world_.frame();
    // That is 18 degrees to the left, where the keys alone would show -72.
    EXPECT_FLOAT_EQ(wheelTurn(), 90.0f * 0.2f);
    world_.ui.pointerUp(1, wheel_.centreX() - 20, wheel_.centreY());
    world_.frame();
    EXPECT_FLOAT_EQ(wheelTurn(), -90.0f * 0.8f);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.8f);
    // A finger on the gas presses it fully while the keys brake.
    input.setAxis("Vertical", -1.0f, InputSource::Keyboard);
    world_.ui.pointerDown(2, gas_.centreX(), gas_.centreY());
    world_.frame();
    // From the keys alone the gas would show 0, since Vertical is negative.
    EXPECT_EQ(gas->shownShare(), 1.0f);
    EXPECT_EQ(gas->tint(), gas->pressedColor);
    world_.ui.pointerUp(2, gas_.centreX(), gas_.centreY());
}

TEST_F(TouchAxes, ADragFeedsMouseAxesForTheFrameItMovedIn) {
    // No control lies at this spot, so the touch goes to the drag area.
    ASSERT_TRUE(world_.ui.pointerDown(1, 640, 300));
    world_.frame();
    EXPECT_EQ(axis("Mouse X"), 0.0f);
    world_.ui.pointerMove(1, 650, 290);
    world_.ui.pointerMove(1, 670, 280);  // two moves in one frame add up
    world_.frame();
    // From 640 to 670 is 30 pixels, giving 15. From 300 to 280 is 20 pixels up, and the sign is
    // flipped to give 10.
    EXPECT_FLOAT_EQ(axis("Mouse X"), 30 * 0.5f);
    EXPECT_FLOAT_EQ(axis("Mouse Y"), 20 * 0.5f) << "up the screen is positive";
    world_.frame();
    EXPECT_EQ(axis("Mouse X"), 0.0f) << "a frame without movement reads 0";
    EXPECT_EQ(axis("Mouse Y"), 0.0f);
    // A drag that started on the area goes on over the controls.
    world_.ui.pointerMove(1, gas_.centreX(), gas_.centreY());
    world_.frame();
    // Only the travel since the last position counts: from 670 to the gas centre at 1200 is 530
    // pixels, giving 265.
    EXPECT_FLOAT_EQ(axis("Mouse X"), (gas_.centreX() - 670) * 0.5f);
    EXPECT_EQ(axis("Vertical"), 0.0f) << "and presses none of them";
    world_.ui.pointerUp(1, gas_.centreX(), gas_.centreY());
    world_.frame();
    EXPECT_EQ(axis("Mouse X"), 0.0f);
}

TEST_F(TouchAxes, APinchAndTheMouseWheelFeedScrollForOneFrame) {
    world_.ui.pointerDown(1, 600, 300);
    world_.ui.pointerDown(2, 700, 300);
    world_.frame();
    world_.ui.pointerMove(2, 760, 300);  // spread by 60 pixels
    world_.frame();
    // Scroll follows the change in distance between the fingers: 100 pixels became 160, giving
    // 0.6.
    EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), 60 * 0.01f);
    EXPECT_EQ(axis("Mouse X"), 0.0f) << "a pinch is no drag";
    world_.frame();
    EXPECT_EQ(axis("Mouse ScrollWheel"), 0.0f);
    world_.ui.pointerMove(1, 680, 300);  // closer by 80
    world_.frame();
    // One moving finger is enough: the distance falls from 160 to 760 - 680 = 80, giving -0.8.
    EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), -80 * 0.01f);
    // The last finger drags on from where it is, without a jump.
    world_.ui.pointerUp(2, 760, 300);
    world_.ui.pointerMove(1, 690, 300);
    world_.frame();
    // The 80 pixels this finger travelled during the pinch are not paid out as a drag; only 680 to
    // 690 counts, giving 5.
    EXPECT_FLOAT_EQ(axis("Mouse X"), 10 * 0.5f);
    world_.ui.pointerUp(1, 690, 300);

    world_.ui.wheel(2.0f);
    world_.frame();
    EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), 2 * UiSystem::kScrollPerWheelStep);
    // One wheel call feeds one frame, so a second frame without a call must read 0.
    world_.frame();
    EXPECT_EQ(axis("Mouse ScrollWheel"), 0.0f);
    world_.ui.wheel(-1.0f);
    world_.frame();
    EXPECT_FLOAT_EQ(axis("Mouse ScrollWheel"), -UiSystem::kScrollPerWheelStep);
}

TEST_F(TouchAxes, HidingTheControlsMidTouchDropsEveryAxisToZero) {
    world_.ui.pointerDown(1, wheel_.centreX(), wheel_.centreY());
    world_.ui.pointerDown(2, gas_.centreX(), gas_.centreY());
    world_.ui.pointerMove(1, wheel_.centreX() + 60, wheel_.centreY());
    world_.frame();
    // Both axes must be away from 0 before the hiding, or the zeros checked later would prove
    // nothing.
    ASSERT_FLOAT_EQ(axis("Horizontal"), 0.6f);
    ASSERT_EQ(axis("Vertical"), 1.0f);
    world_.object("Canvas")->setActive(false);
    // If the hidden wheel still followed the finger, this move would read 0.9.
    world_.ui.pointerMove(1, wheel_.centreX() + 90, wheel_.centreY());
    world_.frame();
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    // Shown again, the fingers that went down before act on nothing.
    world_.object("Canvas")->setActive(true);
    // Inside the wheel again, where a finger still attached would steer 0.3. Showing the canvas
    // does not restore the old hold.
    world_.ui.pointerMove(1, wheel_.centreX() + 30, wheel_.centreY());
    world_.frame();
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_EQ(axis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace outrigger::testing
