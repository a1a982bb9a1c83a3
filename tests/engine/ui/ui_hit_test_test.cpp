// Which element a finger going down acts on: the top-most one that catches
// pointers, with hidden panels, disabled pictures and labels out of the way.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_touch.hpp"

namespace outrigger::testing {
namespace {

class UiHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Back and Front overlap in 150..200 x; Front is later, so on top. The
        // panel holds a button whose label and icon lie over it.
        const std::string label = R"({"name": "Label", "components": [{"type": "UiText",
                                       "fields": {"text": "HORN"}}]})";
        const std::string icon = element("Icon", 0, 0, 30, 30, R"({"type": "UiImage"})");
        const std::string children =
            element("Drag", 0, 0, 1280, 720, R"({"type": "TouchDragArea"})") + ", " +
            element("Back", 100, 100, 100, 100, touchButton("A")) + ", " +
            element("Front", 150, 100, 100, 100, touchButton("B")) + ", " +
            element("Panel", 400, 100, 200, 200, R"({"type": "UiImage", "fields": {"color": "#20202080"}})",
                    element("Button", 50, 50, 100, 100, touchButton("H"), label + ", " + icon)) + ", " +
            element("Decor", 700, 100, 100, 100, R"({"type": "UiImage", "fields": {"raycastTarget": false}})") +
            ", " + element("Off", 900, 100, 100, 100, R"({"type": "UiImage", "enabled": false})");
        ASSERT_EQ(world_.enter(canvasScene(children)), "");
    }
    // Canvas units from the bottom-left corner, as the scene places things.
    UiPointerTarget* at(float x, float yUp) { return world_.ui.targetAt(x, 720.0f - yUp); }
    UiPointerTarget* control(const std::string& name) {
        return world_.object("Canvas/" + name)->getComponent<UiPointerTarget>();
    }

    UiTestWorld world_;
};

TEST_F(UiHitTest, TheTopMostElementTakesTheFinger) {
    struct Case {
        float x, y;
        std::string expected;
        const char* what;
    };
    const Case cases[] = {
        {120, 150, "Back", "only the back button"},
        {175, 150, "Front", "the overlap goes to the later sibling"},
        {230, 150, "Front", "only the front button"},
        {475, 175, "Panel/Button", "a child lies over its parent"},
        {460, 160, "Panel/Button", "its icon and label pass the finger to the button"},
        {420, 120, "", "the panel's own picture catches the finger and holds no control"},
        {750, 150, "Drag", "a picture that is no raycast target lets it through"},
        {950, 150, "Drag", "so does a disabled picture"},
        {640, 600, "Drag", "nothing else there"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.expected.empty() ? nullptr : control(c.expected)) << c.what;
    // The panel's picture takes the finger from the drag area behind it.
    EXPECT_TRUE(world_.ui.pointerDown(1, 420, 720 - 120));
    world_.ui.pointerUp(1, 420, 720 - 120);
}

TEST_F(UiHitTest, HiddenPanelsAndDisabledControlsTakeNoFingers) {
    world_.object("Canvas/Panel")->setActive(false);
    EXPECT_EQ(at(475, 175), control("Drag")) << "the hidden panel's button is gone";
    world_.object("Canvas/Panel")->setActive(true);
    EXPECT_EQ(at(475, 175), control("Panel/Button"));

    world_.component<TouchButton>("Canvas/Front")->setEnabled(false);
    // Its picture still catches the finger, and nothing acts on it.
    EXPECT_EQ(at(230, 150), nullptr);
    EXPECT_EQ(at(175, 150), nullptr) << "the overlap still belongs to the front picture";
    world_.component<UiImage>("Canvas/Front")->setEnabled(false);
    EXPECT_EQ(at(175, 150), control("Back")) << "with its picture off too, the back button is on top";

    world_.object("Canvas")->setActive(false);
    EXPECT_EQ(at(120, 150), nullptr);
    EXPECT_FALSE(world_.ui.pointerDown(1, 120, 720 - 150)) << "a hidden overlay takes no finger";
}

TEST(UiHitTestCanvases, HigherSortOrderIsOnTopWhateverTheSceneOrder) {
    UiTestWorld world;
    const std::string scene = R"({"objects": [
        {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}],
         "children": [)" + element("Button", 0, 0, 200, 200, touchButton("T")) + R"(]},
        {"name": "Bottom", "components": [{"type": "Canvas"}],
         "children": [)" + element("Button", 0, 0, 200, 200, touchButton("B")) + R"(]}]})";
    ASSERT_EQ(world.enter(scene), "");
    EXPECT_EQ(world.ui.targetAt(100, 620), world.component<TouchButton>("Top/Button"));
    world.object("Top")->getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(world.ui.targetAt(100, 620), world.component<TouchButton>("Bottom/Button"));
}

}  // namespace
}  // namespace outrigger::testing
