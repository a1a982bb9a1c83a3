// The screen's safe area: the canvases are laid out inside it, so no control
// of the play scene's overlay lies under a notch or a rounded corner; and
// absurd insets are held to what leaves the canvases room.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/game_host.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger::testing {
namespace {

struct Extent {
    float left, top, right, bottom;
    int controls;
};

// Where the overlay's controls reach on a 2340x1080 screen with the given safe area.
Extent controlsWith(SafeArea area) {
    HeadlessGame game;
    EXPECT_EQ(game.load("MyGame").error(), "");
    game.headlessPlatform().setSafeArea(area);
    UiSystem ui(game.world(), {});
    ui.setScreen(2340, 1080, 0.0f);
    game.world().runFrame(1.0f / 60.0f);
    Extent reach{1e9f, 1e9f, -1e9f, -1e9f, 0};
    for (const UiElement& element : ui.layout()) {
        // The camera's drag surface lies under everything.
        if (!element.target || element.pixels.width() >= 0.9f * 2340.0f) continue;
        ++reach.controls;
        reach.left = std::min(reach.left, element.pixels.left);
        reach.top = std::min(reach.top, element.pixels.top);
        reach.right = std::max(reach.right, element.pixels.right);
        reach.bottom = std::max(reach.bottom, element.pixels.bottom);
    }
    return reach;
}

TEST(SafeArea, TheControlsStayInsideTheSafeAreaOnEverySide) {
    const Extent plain = controlsWith({});
    const Extent notched = controlsWith({132.0f, 40.0f, 132.0f, 63.0f});
    ASSERT_GT(plain.controls, 10);
    EXPECT_LT(plain.left, 132.0f) << "without a safe area the controls come near the edge";
    EXPECT_GE(notched.left, 132.0f);
    EXPECT_GE(notched.top, 40.0f);
    EXPECT_LE(notched.right, 2340.0f - 132.0f);
    EXPECT_LE(notched.bottom, 1080.0f - 63.0f);
}

TEST(SafeArea, AbsurdInsetsLeaveTheCanvasesRoom) {
    const float huge = std::numeric_limits<float>::max();
    const Extent absurd = controlsWith({huge, std::nanf(""), -50.0f, huge});
    EXPECT_GT(absurd.controls, 10);
    EXPECT_TRUE(std::isfinite(absurd.left) && std::isfinite(absurd.right));
    EXPECT_LE(absurd.left, 2340.0f / 3.0f + 1.0f);
}

}  // namespace
}  // namespace outrigger::testing
