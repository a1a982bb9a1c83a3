// A panel's pages take turns: the page button leafs through them, one page
// shown at a time, and a page that goes lets go of what its controls held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_pages.hpp"

namespace outrigger::testing {
namespace {

// The three pages fill the canvas and have a button at the same place on each, keyed A, B and C;
// One alone starts active. Next is a sibling of the pages, so it can be pressed whichever of them
// is hidden.
class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        auto page = [](const std::string& name, const std::string& key, bool active) {
            std::string text =
                element(name, 0, 0, 1280, 720, "", element("Button", 100, 100, 120, 120, touchButton(key)));
            // Index 1 is just after the opening brace that element writes, so the flag becomes the
            // object's first field.
            if (!active) text.insert(1, R"("active": false, )");
            return text;
        };
        const std::string next =
            element("Next", 1100, 600, 120, 80,
                    R"({"type": "UiImage"}, {"type": "UiButton", "fields": {"target": "Pages:UiPages",
                                            "operation": "ShowNext"}})");
        const std::string pages = R"({"name": "Pages", "components": [{"type": "UiPages", "fields": {"pages":
                                     ["Canvas/One", "Canvas/Two", "Canvas/Three"]}}]})";
        ASSERT_EQ(world_.enter(canvasScene(page("One", "A", true) + ", " + page("Two", "B", false) + ", " +
                                               page("Three", "C", false) + ", " + next,
                                           pages)),
                  "");
        world_.frame();
        pages_ = world_.component<UiPages>("Pages");
    }
    std::vector<bool> shown() {
        std::vector<bool> active;
        for (const char* name : {"Canvas/One", "Canvas/Two", "Canvas/Three"})
            active.push_back(world_.object(name)->activeSelf());
        return active;
    }

    UiTestWorld world_;
    UiPages* pages_ = nullptr;
};

TEST_F(Pages, ThePageButtonLeafsThroughThemInTurn) {
    // One is shown at the start, so the first tap brings up Two. The third wraps round to One, and
    // the fourth shows that the round goes on.
    const std::vector<std::vector<bool>> turns = {
        {false, true, false}, {false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& expected : turns) {
        world_.tap("Canvas/Next");
        EXPECT_EQ(shown(), expected);
    }
    // Whatever was shown, one page at a time afterwards: with none or two shown, the first.
    for (const std::vector<bool>& before : {std::vector<bool>{false, false, false}, {false, true, true}}) {
        // The flags are set past the component. After the four taps Two was shown last, so going
        // by a remembered position would lead to Three in the first case; the first page is
        // expected instead.
        for (std::size_t i = 0; i < before.size(); ++i) pages_->pages[i]->setActive(before[i]);
        pages_->ShowNext();
        EXPECT_EQ(shown(), std::vector<bool>({true, false, false}));
    }
}

TEST_F(Pages, APageThatGoesLetsGoOfWhatItsControlsHeld) {
    // Taken while One is shown, since rect throws for an element that is not laid out.
    const UiPixelRect button = world_.rect("Canvas/One/Button");
    world_.ui.pointerDown(1, button.centreX(), button.centreY());
    world_.frame();
    ASSERT_TRUE(world_.input().held(KeyCode::A));
    // Finger 1 is still down while its page goes, so the key must be released by the hiding, not
    // by a pointerUp.
    pages_->ShowNext();
    world_.frame();
    EXPECT_FALSE(world_.input().held(KeyCode::A));
    // The same place on the next page is its own button, for a new finger.
    world_.ui.pointerUp(1, button.centreX(), button.centreY());
    world_.ui.pointerDown(2, button.centreX(), button.centreY());
    world_.frame();
    EXPECT_TRUE(world_.input().held(KeyCode::B));
    EXPECT_FALSE(world_.input().held(KeyCode::A));
    world_.ui.pointerUp(2, button.centreX(), button.centreY());
}

TEST_F(Pages, EmptySlotsArePassedOverAndNoPagesChangeNothing) {
    // The list becomes One, empty, Two, Three, empty, so the round meets one gap in the middle and
    // one at the wrap.
    pages_->pages.insert(pages_->pages.begin() + 1, Ref<SceneObject>());
    pages_->pages.push_back(Ref<SceneObject>());
    pages_->ShowNext();
    EXPECT_EQ(shown(), std::vector<bool>({false, true, false}));
    pages_->ShowNext();
    pages_->ShowNext();
    EXPECT_EQ(shown(), std::vector<bool>({true, false, false})) << "round the three, past the empty slots";
    // With an empty list ShowNext must leave One shown, not hide it.
    pages_->pages.clear();
    pages_->ShowNext();
    EXPECT_EQ(shown(), std::vector<bool>({true, false, false}));
}

}  // namespace
}  // namespace outrigger::testing
