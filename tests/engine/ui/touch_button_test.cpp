// On-screen buttons give exactly the input of their key: held, pressed and
// released frame by frame, per finger, alongside the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger::testing {
namespace {

// Checks that on-screen buttons act on the input system as real keys do, by comparing a key's
// held, pressed and released flags after each step. The helpers down and up place a finger at a
// button's centre, a frame turns that into key state, and key() gathers the three flags into one
// value. Because pressed and released last a single frame, the number of frames between steps is
// part of what is tested. Further tests cover several fingers, the keyboard holding the same key,
// fingers sliding off, the pressed tint and the release of all pointers.
struct KeyState {
    bool held, pressed, released;
    friend bool operator==(const KeyState&, const KeyState&) = default;
};
// Lets googletest print the three flags by name when a comparison fails.
std::ostream& operator<<(std::ostream& out, const KeyState& s) {
    return out << "{held " << s.held << ", pressed " << s.pressed << ", released " << s.released << "}";
}
// Reads the flags of the latest frame only, so take it before running another one.
KeyState stateOf(const Input& input, KeyCode key) {
    return {input.held(key), input.pressed(key), input.released(key)};
}

constexpr KeyState kIdle{false, false, false};
// Pressed marks the frame in which the key goes down and held is already true in it; from the next
// frame on only held remains.
constexpr KeyState kWentDown{true, true, false};
constexpr KeyState kHeld{true, false, false};
// In the frame of the release held is already false, so released alone is set.
constexpr KeyState kWentUp{false, false, true};

class TouchButtons : public ::testing::Test {
protected:
    void SetUp() override {
        // The second key given to touchButton is held along with the first. TeleOut and WinchUp
        // both name LeftShift, which lets a test check the sharing.
        const std::string buttons = element("Horn", 1100, 500, 100, 100, touchButton("H")) + ", " +
                                    element("Lights", 900, 500, 100, 100, touchButton("L")) + ", " +
                                    element("TeleOut", 100, 500, 100, 100, touchButton("I", "LeftShift")) + ", " +
                                    element("WinchUp", 300, 500, 100, 100, touchButton("U", "LeftShift"));
        ASSERT_EQ(world_.enter(canvasScene(buttons)), "");
    }
    // Does not run a frame, so several fingers can go down within the same one. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    void down(int finger, const std::string& name) {
        const UiPixelRect r = world_.rect("Canvas/" + name);
        ASSERT_TRUE(world_.ui.pointerDown(finger, r.centreX(), r.centreY()));
    }
    void up(int finger, const std::string& name) {
        const UiPixelRect r = world_.rect("Canvas/" + name);
        world_.ui.pointerUp(finger, r.centreX(), r.centreY());
    }
    KeyState key(KeyCode code) const { return stateOf(world_.input(), code); }

    UiTestWorld world_;
};

TEST_F(TouchButtons, AClickGivesExactlyItsKeysHeldPressedAndReleasedOverFrames) {
    // A frame without any touch gives the starting point for the flags.
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kIdle);

    down(0, "Horn");  // the mouse is finger 0
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentDown);
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld);
    EXPECT_TRUE(world_.component<TouchButton>("Canvas/Horn")->isPressed());
    up(0, "Horn");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kIdle);
    EXPECT_EQ(key(KeyCode::L), kIdle) << "no other key moved";

    // A tap between two frames still reads as pressed and released in the next one.
    world_.tap("Canvas/Horn");
    world_.frame();
    // Down and up fall in the same frame, so both edges show while held is already false, a mix
    // none of the four constants covers.
    EXPECT_EQ(key(KeyCode::H), (KeyState{false, true, true}));
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kIdle);
}

TEST_F(TouchButtons, TwoFingersHoldTwoButtonsEachLettingGoOnItsOwn) {
    down(1, "Horn");
    world_.frame();
    // Pressed one frame after the horn, so a single check sees one key held and the other just
    // going down.
    down(2, "Lights");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld);
    EXPECT_EQ(key(KeyCode::L), kWentDown);
    up(1, "Horn");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
    EXPECT_EQ(key(KeyCode::L), kHeld);
    up(2, "Lights");
    world_.frame();
    EXPECT_EQ(key(KeyCode::L), kWentUp);
}

TEST_F(TouchButtons, AGroupButtonHoldsItsEnablingKeyTooAndTwoGroupsShareIt) {
    down(1, "TeleOut");
    world_.frame();
    EXPECT_EQ(key(KeyCode::I), kWentDown);
    EXPECT_EQ(key(KeyCode::LeftShift), kWentDown) << "the enabling key goes down in the same frame";
    down(2, "WinchUp");
    world_.frame();
    EXPECT_EQ(key(KeyCode::U), kWentDown);
    // Lifting one finger releases I, which no other button holds, but not LeftShift, which WinchUp
    // still needs.
    up(1, "TeleOut");
    world_.frame();
    EXPECT_EQ(key(KeyCode::I), kWentUp);
    EXPECT_EQ(key(KeyCode::LeftShift), kHeld) << "the other finger's group still holds it";
    EXPECT_EQ(key(KeyCode::U), kHeld);
    up(2, "WinchUp");
    world_.frame();
    EXPECT_EQ(key(KeyCode::LeftShift), kWentUp);
}

TEST_F(TouchButtons, AKeyHeldByTheKeyboardAndAButtonStaysHeldUntilBothLetGo) {
    InputSystem& input = world_.game.world.inputSystem();
    // The hold is recorded under its source, so the matching keyUp must name the keyboard too and
    // leaves the finger's hold alone.
    input.keyDown(KeyCode::H, InputSource::Keyboard);
    world_.frame();
    down(1, "Horn");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld) << "already held: no second press";
    input.keyUp(KeyCode::H, InputSource::Keyboard);
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld) << "the finger still holds it";
    up(1, "Horn");
    world_.frame();
    // The key reads released once, when its last holder lets go, and not when the keyboard did.
    EXPECT_EQ(key(KeyCode::H), kWentUp);

    // Two fingers on one button: it lets go with the last of them.
    down(1, "Horn");
    down(2, "Horn");
    world_.frame();
    up(1, "Horn");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld);
    up(2, "Horn");
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
}

TEST_F(TouchButtons, AFingerSlidingOffLetsGoAndSlidingBackHoldsAgain) {
    const UiPixelRect horn = world_.rect("Canvas/Horn");
    const UiPixelRect lights = world_.rect("Canvas/Lights");
    world_.ui.pointerDown(1, horn.centreX(), horn.centreY());
    world_.frame();
    // The button is 100 pixels wide, so 10 from the centre is still on it.
    world_.ui.pointerMove(1, horn.centreX() + 10, horn.centreY());
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kHeld) << "moving inside keeps it";
    // Off the button and onto another: the finger belongs to the first one until it lifts.
    world_.ui.pointerMove(1, lights.centreX(), lights.centreY());
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
    EXPECT_EQ(key(KeyCode::L), kIdle);
    EXPECT_FALSE(world_.component<TouchButton>("Canvas/Horn")->isPressed()) << "its pressed look goes too";
    world_.ui.pointerMove(1, horn.centreX(), horn.centreY());
    world_.frame();
    // Coming back counts as a new press although the finger never lifted, so whatever reacts to
    // pressed fires a second time.
    EXPECT_EQ(key(KeyCode::H), kWentDown);
    // Lifted outside with no move reported before it; the button must still let go.
    world_.ui.pointerUp(1, horn.right + 50, horn.centreY());
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
}

TEST_F(TouchButtons, PressedButtonsLookPressedInTheDrawList) {
    // Returns the colour of the first quad lying wholly within the horn's rect. With no such quad
    // it returns clear, which matches none of the expected colours, so a missing button fails the
    // test.
    auto hornColour = [&] {
        const UiDrawList& list = world_.ui.buildDrawList();
        const UiPixelRect horn = world_.rect("Canvas/Horn");
        for (const UiQuad& quad : list.quads)
            if (quad.x0 >= horn.left && quad.x1 <= horn.right && quad.y0 >= horn.top && quad.y1 <= horn.bottom)
                return quad.color;
        return Color32::clear();
    };
    EXPECT_EQ(hornColour(), Color32::white());
    down(1, "Horn");
    // No frame has run since the touch: the look follows the finger at once, while the key state
    // waits for the next frame.
    EXPECT_EQ(hornColour(), (Color32{160, 160, 160, 255}));
    up(1, "Horn");
    EXPECT_EQ(hornColour(), Color32::white());
}

TEST_F(TouchButtons, FocusLossLetsEveryFingerGo) {
    down(1, "Horn");
    down(2, "TeleOut");
    world_.frame();
    // Needs no finger numbers or positions. The next frame reports the released edge for each key,
    // the enabling one included, so no key stays stuck.
    world_.ui.releaseAllPointers();
    world_.frame();
    EXPECT_EQ(key(KeyCode::H), kWentUp);
    EXPECT_EQ(key(KeyCode::I), kWentUp);
    EXPECT_EQ(key(KeyCode::LeftShift), kWentUp);
}

}  // namespace
}  // namespace outrigger::testing
