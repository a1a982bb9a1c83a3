// The mouse and touches as the game client and the headless runner pass them
// on: the left button is finger 0 of the user interface, touch ids become
// fingers of their own, each button holds its key, and mouse travel and the
// wheel count for one frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

class Pointers : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string controls =
            element("A", 20, 20, 120, 120, touchButton("A")) + ", " + element("B", 220, 20, 120, 120, touchButton("B"));
        ASSERT_EQ(world_.enter(canvasScene(controls)), "");
        a_ = world_.rect("Canvas/A");
        b_ = world_.rect("Canvas/B");
    }
    bool held(KeyCode code) const { return world_.input().held(code); }
    void frame() {
        pointers_.beginFrame();
        world_.game.frame();
    }

    UiTestWorld world_;
    PointerInput pointers_{world_.ui, world_.game.world.inputSystem()};
    UiPixelRect a_, b_;
};

TEST_F(Pointers, EachTouchIsAFingerOfItsOwn) {
    pointers_.fingerDown(7, a_.centreX(), a_.centreY());
    pointers_.fingerDown(3, b_.centreX(), b_.centreY());
    frame();
    EXPECT_TRUE(held(KeyCode::A));
    EXPECT_TRUE(held(KeyCode::B));
    EXPECT_EQ(pointers_.fingerPlace(3)->x, b_.centreX());

    pointers_.fingerUp(7, a_.centreX(), a_.centreY());
    frame();
    EXPECT_FALSE(held(KeyCode::A));
    EXPECT_TRUE(held(KeyCode::B)) << "lifting one finger leaves the other";
    EXPECT_FALSE(pointers_.fingerPlace(7));

    // A new touch takes the freed number; it must not be the one still on B.
    pointers_.fingerDown(9, a_.centreX(), a_.centreY());
    pointers_.fingerMoved(3, b_.right + 50, b_.centreY());
    frame();
    EXPECT_TRUE(held(KeyCode::A));
    EXPECT_FALSE(held(KeyCode::B)) << "the finger slid off B";

    pointers_.fingerMoved(42, b_.centreX(), b_.centreY());  // never went down: nothing happens
    pointers_.fingerUp(42, b_.centreX(), b_.centreY());
    frame();
    EXPECT_FALSE(held(KeyCode::B));
    EXPECT_TRUE(held(KeyCode::A));
}

TEST_F(Pointers, TheLeftButtonIsFingerZeroAndEveryButtonHoldsItsKey) {
    pointers_.mouseButton(MouseButton::Left, true, a_.centreX(), a_.centreY());
    pointers_.fingerDown(1, b_.centreX(), b_.centreY());
    frame();
    EXPECT_TRUE(held(KeyCode::A));
    EXPECT_TRUE(held(KeyCode::B));
    EXPECT_TRUE(held(KeyCode::Mouse0));
    EXPECT_TRUE(pointers_.buttonDown(MouseButton::Left));

    // Dragged off A with the button down, A lets go; the mouse key stays held.
    pointers_.mouseMoved(a_.right + 300, a_.centreY(), 300, 0);
    frame();
    EXPECT_FALSE(held(KeyCode::A));
    EXPECT_TRUE(held(KeyCode::Mouse0));

    pointers_.mouseButton(MouseButton::Left, false, a_.right + 300, a_.centreY());
    pointers_.mouseButton(MouseButton::Right, true, a_.centreX(), a_.centreY());
    pointers_.mouseButton(MouseButton::Middle, true, a_.centreX(), a_.centreY());
    frame();
    EXPECT_FALSE(held(KeyCode::Mouse0));
    EXPECT_TRUE(held(KeyCode::Mouse1));
    EXPECT_TRUE(held(KeyCode::Mouse2));
    EXPECT_FALSE(held(KeyCode::A)) << "only the left button reaches the controls";
    EXPECT_TRUE(held(KeyCode::B));

    pointers_.releaseAll();
    frame();
    for (KeyCode code : {KeyCode::Mouse1, KeyCode::Mouse2, KeyCode::B})
        EXPECT_FALSE(held(code)) << static_cast<int>(code);
    EXPECT_FALSE(pointers_.buttonDown(MouseButton::Right));
    EXPECT_FALSE(pointers_.fingerPlace(1));
}

TEST_F(Pointers, MouseTravelAndWheelCountForOneFrame) {
    pointers_.mouseMoved(700, 300, 30, -10);
    pointers_.mouseMoved(700, 300, 30, -10);  // locked: it moves without changing place
    pointers_.wheel(-1);
    frame();
    EXPECT_NEAR(world_.input().axis("Mouse X"), 6.0f, 1e-5f);
    EXPECT_NEAR(world_.input().axis("Mouse Y"), 2.0f, 1e-5f);  // up is positive
    EXPECT_LT(world_.input().axis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(pointers_.mouseX(), 700.0f);
    frame();
    EXPECT_EQ(world_.input().axis("Mouse X"), 0.0f);
    EXPECT_EQ(world_.input().axis("Mouse Y"), 0.0f);
    EXPECT_EQ(world_.input().axis("Mouse ScrollWheel"), 0.0f);
}

}  // namespace
}  // namespace outrigger::testing
