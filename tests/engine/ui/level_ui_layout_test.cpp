// The play scene's level interface on the screens we aim at: the countdown,
// the coins and PAUSE sit clear of every on-screen control and picture in
// both modes and at every control size, each panel fits on the screen, and
// its buttons are drawn at least a fingertip large without being grown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/touch_comfort.hpp"
#include "crane/crane_ui_handler.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x = 100 and one starting at 100 pass.
bool overlap(const UiPixelRect& a, const UiPixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct Screen {
    int width, height;
    float dpi;
};
// The density matters as much as the size, since the fingertip minimum in pixels is worked out
// from it.
const std::vector<Screen> kScreens = {{1280, 720, 96.0f}, {2340, 1080, 400.0f}, {1024, 768, 132.0f}};

class LevelUiLayout : public ::testing::TestWithParam<Screen> {
protected:
    // The size choice is reached through static calls and so outlives a fixture; forgetting it
    // before loading, and again in TearDown, keeps one test's choice out of the next. The screen
    // is set before the frames run.
    void SetUp() override {
        TouchComfort::forgetChoice();
        ASSERT_EQ(game_.load("MyGame").error(), "");
        ui_.setScreen(GetParam().width, GetParam().height, GetParam().dpi);
        for (int i = 0; i < 3; ++i) game_.world().runFrame(1.0f / 60.0f);
    }
    // Throws where the object is missing or not laid out, which fails the test, rather than
    // returning an empty rectangle that would overlap nothing and pass.
    UiPixelRect rectOf(const std::string& path) {
        SceneObject* object = game_.world().findPath(path);
        if (!object) throw std::runtime_error("no " + path);
        auto rect = ui_.rectOf(*object);
        if (!rect) throw std::runtime_error(path + " is not laid out");
        return *rect;
    }
    // Whatever the controls' canvas shows or takes fingers with, but the camera's drag area behind it all.
    std::vector<std::pair<std::string, UiPixelRect>> controlsDrawn() {
        std::vector<std::pair<std::string, UiPixelRect>> found;
        for (const UiElement& element : ui_.layout()) {
            const std::string path = element.object->path();
            // rfind with position 0 matches only at the start of the path, so it serves as a
            // "begins with" test.
            if (path.rfind("Controls/", 0) != 0 || dynamic_cast<TouchDragArea*>(element.target)) continue;
            const bool drawn = element.object->getComponent<UiImage>() || element.object->getComponent<UiText>();
            // An element with neither picture, text nor target is a mere container; counting it
            // would report overlaps with empty space.
            if (drawn || element.target) found.emplace_back(path, element.pixels);
        }
        return found;
    }

    void TearDown() override { TouchComfort::forgetChoice(); }

    HeadlessGame game_;
    // Must stay below game_: members are built in order of declaration, and this initializer uses
    // the game's world.
    UiSystem ui_{game_.world(), uiFontFile()};
};

TEST_P(LevelUiLayout, TheReadoutsAndPauseStayClearOfTheControlsInBothModesAtEveryControlSize) {
    auto* comfort = game_.world().findPath("TouchComfort")->getComponent<TouchComfort>();
    ASSERT_NE(comfort, nullptr);
    // Normal, large, small: each of the pause panel's sizes in turn.
    for (int size = 0; size < 3; ++size, comfort->NextControlSize())
        for (bool crane : {false, true}) {
            // The size is read back from TouchComfort and not from the loop's counter, so a
            // failure names the size really in force, by its enum number.
            SCOPED_TRACE(std::string(crane ? "crane mode" : "driving mode") + ", control size " +
                         std::to_string(static_cast<int>(TouchComfort::chosenControlSize())));
            ASSERT_NE(Crane_UI_Handler::_instance.get(), nullptr);
            if (crane)
                Crane_UI_Handler::_instance->CraneTunningON();
            else
                Crane_UI_Handler::_instance->CraneTunningOFF();
            // Taken after the switch of mode, because the two modes show different controls.
            const auto controls = controlsDrawn();
            // Without this, an empty list would let the overlap checks below pass with nothing
            // compared.
            ASSERT_GT(controls.size(), 10u);
            for (const char* level : {"LevelCanvas/Readouts", "LevelCanvas/Pause"}) {
                const UiPixelRect mine = rectOf(level);
                EXPECT_GE(mine.left, 0.0f) << level;
                EXPECT_GE(mine.top, 0.0f) << level;
                EXPECT_LE(mine.right, static_cast<float>(GetParam().width)) << level;
                for (const auto& [path, rect] : controls)
                    EXPECT_FALSE(overlap(mine, rect)) << level << " covers " << path;
            }
        }
}

TEST_P(LevelUiLayout, PanelsFitOnTheScreenWithButtonsAFingerCanHit) {
    const float finger = minimumTouchPixels(GetParam().dpi);
    for (const char* panel : {"PausePanel", "CompletePanel", "FailedPanel", "VideoPanel"}) {
        SCOPED_TRACE(panel);
        const std::string path = std::string("LevelCanvas/") + panel;
        // Panels are shown one at a time and hidden again at the end of the pass, so that the next
        // one is measured without this one.
        game_.world().findPath(path)->setActive(true);
        const UiPixelRect box = rectOf(path + "/Box");
        EXPECT_GE(box.left, 0.0f);
        EXPECT_GE(box.top, 0.0f);
        EXPECT_LE(box.right, static_cast<float>(GetParam().width));
        EXPECT_LE(box.bottom, static_cast<float>(GetParam().height));
        int buttons = 0;
        for (const UiElement& element : ui_.layout()) {
            // The closing slash keeps the box itself out and takes only what lies under it; of
            // that, only what accepts a finger counts as a button.
            if (element.object->path().rfind(path + "/Box/", 0) != 0 || !element.target) continue;
            ++buttons;
            // The size is measured on the drawn rectangle, so a touch area grown beyond the
            // picture cannot satisfy the check. The width must be half as much again as the
            // height's minimum.
            const UiPixelRect drawn = rectOf(element.object->path());
            EXPECT_GE(drawn.right - drawn.left, 1.5f * finger) << element.object->path();
            EXPECT_GE(drawn.bottom - drawn.top, finger) << element.object->path();
            EXPECT_TRUE(drawn.left >= box.left && drawn.right <= box.right && drawn.top >= box.top &&
                        drawn.bottom <= box.bottom)
                << element.object->path() << " sticks out of its panel";
        }
        // Guards the loop above, whose checks would all be skipped for a panel without buttons.
        EXPECT_GE(buttons, 2);
        game_.world().findPath(path)->setActive(false);
    }
}

// The names, such as 1280x720, leave the density out. Test names must be unique, so a second
// screen of the same size would need its density added here.
INSTANTIATE_TEST_SUITE_P(Screens, LevelUiLayout, ::testing::ValuesIn(kScreens), [](const auto& screen) {
    return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
});

}  // namespace
}  // namespace outrigger::testing
