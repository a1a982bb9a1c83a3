// The input contract's snapshot: keys held by several sources, taps between
// frames, and axes that several sources speak for.
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"

namespace outrigger {
namespace {

struct Frames {
    Input snapshot;
    InputSystem input{snapshot};
    void next() { input.sample(); }
};

TEST(InputSystem, AKeyStaysHeldUntilEverySourceHoldingItLetsGo) {
    Frames f;
    f.input.keyDown(KeyCode::Space, 1);  // keyboard
    f.next();
    EXPECT_TRUE(f.snapshot.pressed(KeyCode::Space));
    f.input.keyDown(KeyCode::Space, 2);  // a finger on the on-screen button too
    f.next();
    EXPECT_TRUE(f.snapshot.held(KeyCode::Space));
    EXPECT_FALSE(f.snapshot.pressed(KeyCode::Space));  // it was already down
    f.input.keyUp(KeyCode::Space, 1);
    f.next();
    EXPECT_TRUE(f.snapshot.held(KeyCode::Space));
    EXPECT_FALSE(f.snapshot.released(KeyCode::Space));
    f.input.keyUp(KeyCode::Space, 2);
    f.next();
    EXPECT_FALSE(f.snapshot.held(KeyCode::Space));
    EXPECT_TRUE(f.snapshot.released(KeyCode::Space));
    f.next();
    EXPECT_FALSE(f.snapshot.released(KeyCode::Space));
}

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
    f.input.keyDown(static_cast<KeyCode>(kKeyCodeLimit + 5));
    f.next();
    EXPECT_FALSE(f.snapshot.held(KeyCode::None));
    EXPECT_FALSE(f.snapshot.pressed(KeyCode::None));
}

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
        Frames f;
        f.input.setAxis("Vertical", c.script, 0);
        f.input.setAxis("Vertical", c.keyboard, 1);
        f.input.setAxis("Vertical", c.touch, 2);
        f.next();
        EXPECT_EQ(f.snapshot.axis("Vertical"), c.expected) << c.script << " " << c.keyboard << " " << c.touch;
    }
}

TEST(InputSystem, AxesKeepTheirValueAndUnknownOnesReadZero) {
    Frames f;
    f.input.setAxis("Horizontal", -0.25f);
    f.next();
    f.next();
    EXPECT_EQ(f.snapshot.axis("Horizontal"), -0.25f);
    EXPECT_EQ(f.snapshot.axis("Mouse X"), 0.0f);
    f.input.setAxis("Horizontal", 0.75f);
    EXPECT_EQ(f.snapshot.axis("Horizontal"), -0.25f);  // the frame's answer holds until the next frame
    f.next();
    EXPECT_EQ(f.snapshot.axis("Horizontal"), 0.75f);
}

}  // namespace
}  // namespace outrigger
