// The input contract's snapshot: keys held by several sources, taps between
// frames, and axes that several sources speak for.
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"

namespace outrigger::testing {
namespace {

// Plays the part of the frame loop: events go into input between calls of next(), and a test reads
// the results from snapshot after it.
struct Frames {
    Input snapshot;
    InputSystem input{snapshot};
    void next() { input.sample(); }
};

// Pressed and released describe the key as a whole, not a source: the first source down makes the
// press, and the last one up makes the release.
TEST(InputSystem, AKeyStaysHeldUntilEverySourceHoldingItLetsGo) {
    Frames f;
    f.input.keyDown(KeyCode::Space, InputSource::Keyboard);
    f.next();
    EXPECT_TRUE(f.snapshot.pressed(KeyCode::Space));
    f.input.keyDown(KeyCode::Space, touchFinger(1));  // a finger on the on-screen button too
    f.next();
    EXPECT_TRUE(f.snapshot.held(KeyCode::Space));
    EXPECT_FALSE(f.snapshot.pressed(KeyCode::Space));  // it was already down
    // The finger still holds Space, so the keyboard letting go changes nothing the snapshot shows.
    f.input.keyUp(KeyCode::Space, InputSource::Keyboard);
    f.next();
    EXPECT_TRUE(f.snapshot.held(KeyCode::Space));
    EXPECT_FALSE(f.snapshot.released(KeyCode::Space));
    f.input.keyUp(KeyCode::Space, touchFinger(1));
    f.next();
    EXPECT_FALSE(f.snapshot.held(KeyCode::Space));
    EXPECT_TRUE(f.snapshot.released(KeyCode::Space));
    // A release is an edge that lasts for one sample; with no new event the next sample clears it.
    f.next();
    EXPECT_FALSE(f.snapshot.released(KeyCode::Space));
}

// Comparing the held state of two samples would show nothing here, since the key is up at both.
// The press and the release have to be remembered as they arrive.
TEST(InputSystem, ATapBetweenFramesReadsAsPressedAndReleasedInTheNextFrame) {
    Frames f;
    f.input.keyDown(KeyCode::H);
    f.input.keyUp(KeyCode::H);
    f.next();
    EXPECT_TRUE(f.snapshot.pressed(KeyCode::H));
    EXPECT_TRUE(f.snapshot.released(KeyCode::H));
    EXPECT_FALSE(f.snapshot.held(KeyCode::H));
}

TEST(InputSystem, NoKeyAndOutOfRangeCodesNeverRead) {
    Frames f;
    f.input.keyDown(KeyCode::None);
    // The cast makes a value past the limit that no key uses; keyDown has to accept the call, and
    // the sample after it must still run.
    f.input.keyDown(static_cast<KeyCode>(kKeyCodeLimit + 5));
    f.next();
    EXPECT_FALSE(f.snapshot.held(KeyCode::None));
    EXPECT_FALSE(f.snapshot.pressed(KeyCode::None));
}

// The winner is picked by magnitude and its value passed on with its sign. With 0.4 from the
// keyboard and -1 from touch, 1 beats 0.4 and the axis reads -1; the values are not added up to
// -0.6.
TEST(InputSystem, AnAxisReadsTheSourceThatPushesHardest) {
    struct Case {
        float script, keyboard, touch, expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},     // all at rest: exactly 0
        {0.0f, 1.0f, 0.0f, 1.0f},     // keyboard alone
        {0.0f, 0.4f, -1.0f, -1.0f},   // the harder push wins, whatever its sign
        {0.5f, -0.5f, 0.0f, 0.5f},    // a tie goes to the source that spoke first
        {0.0f, 1e-6f, 0.0f, 1e-6f},   // tiny values are kept, not rounded to 0
    };
    for (const Case& c : cases) {
        // A new system for each row, because the order in which sources first spoke is remembered
        // and would decide the tie row.
        Frames f;
        f.input.setAxis("Vertical", c.script, InputSource::Script);
        f.input.setAxis("Vertical", c.keyboard, InputSource::Keyboard);
        f.input.setAxis("Vertical", c.touch, InputSource::TouchAxes);
        f.next();
        EXPECT_EQ(f.snapshot.axis("Vertical"), c.expected) << c.script << " " << c.keyboard << " " << c.touch;
    }
}

// The pair of touch and keyboard appears in both orders, so a fixed ranking of the sources would
// fail one of the two rows.
TEST(InputSystem, ATieGoesToTheSourceThatSpokeFirstWhateverTheSource) {
    struct Case {
        InputSource first, second;
    };
    const Case cases[] = {
        {InputSource::TouchAxes, InputSource::Keyboard},
        {InputSource::Keyboard, InputSource::TouchAxes},
        {InputSource::Script, InputSource::Direct},
        {touchFinger(3), touchFinger(0)},
    };
    for (const Case& c : cases) {
        Frames f;
        f.input.setAxis("Horizontal", 0.5f, c.first);
        f.input.setAxis("Horizontal", -0.5f, c.second);
        f.next();
        EXPECT_EQ(f.snapshot.axis("Horizontal"), 0.5f);
        // Speaking again keeps a source's place in the order.
        f.input.setAxis("Horizontal", -0.5f, c.first);
        // The magnitudes tie again with the signs swapped. The first source now says -0.5 and
        // still wins, so the choice follows the source and not the larger or positive value.
        f.input.setAxis("Horizontal", 0.5f, c.second);
        f.next();
        EXPECT_EQ(f.snapshot.axis("Horizontal"), -0.5f);
    }
}

// Each source takes a turn as the last one holding the key. If two of them shared a slot, the
// other's keyUp would also drop the holder's press, and the first held check would fail.
TEST(InputSystem, EverySourceAndEveryFingerHoldsKeysOnItsOwn) {
    const InputSource sources[] = {InputSource::Direct,  InputSource::Keyboard, InputSource::Mouse,
                                   InputSource::Gamepad, InputSource::Script,   InputSource::TouchAxes,
                                   touchFinger(0),       touchFinger(1),        touchFinger(kTouchFingerSlots - 1)};
    for (const InputSource holder : sources) {
        Frames f;
        for (const InputSource source : sources) f.input.keyDown(KeyCode::W, source);
        for (const InputSource source : sources)
            if (source != holder) f.input.keyUp(KeyCode::W, source);
        // The first sample comes after the others have let go, so it sees only what the holder
        // still keeps down.
        f.next();
        EXPECT_TRUE(f.snapshot.held(KeyCode::W)) << static_cast<int>(holder);
        // releaseAll works on one source. Here that source is the last holder, so the key goes up
        // and the release edge is reported just as after a keyUp.
        f.input.releaseAll(holder);
        f.next();
        EXPECT_FALSE(f.snapshot.held(KeyCode::W)) << static_cast<int>(holder);
        EXPECT_TRUE(f.snapshot.released(KeyCode::W)) << static_cast<int>(holder);
    }
}

// Finger numbers are clamped at both ends: anything past the last slot becomes the last slot, and
// -1 becomes slot 0.
TEST(InputSystem, FingersPastTheLastSlotShareIt) {
    EXPECT_EQ(touchFinger(kTouchFingerSlots + 5), touchFinger(kTouchFingerSlots - 1));
    EXPECT_EQ(touchFinger(-1), touchFinger(0));
    EXPECT_NE(touchFinger(0), touchFinger(1));
}

TEST(InputSystem, AxesKeepTheirValueAndUnknownOnesReadZero) {
    Frames f;
    f.input.setAxis("Horizontal", -0.25f);
    f.next();
    // A second sample with no setAxis in between: an axis is a state that persists, unlike the
    // pressed and released edges.
    f.next();
    EXPECT_EQ(f.snapshot.axis("Horizontal"), -0.25f);
    // A name that was never set reads as an axis at rest.
    EXPECT_EQ(f.snapshot.axis("Mouse X"), 0.0f);
    f.input.setAxis("Horizontal", 0.75f);
    EXPECT_EQ(f.snapshot.axis("Horizontal"), -0.25f);  // the frame's answer holds until the next frame
    f.next();
    EXPECT_EQ(f.snapshot.axis("Horizontal"), 0.75f);
}

}  // namespace
}  // namespace outrigger::testing
