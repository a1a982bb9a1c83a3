// Escape and the back key: the question to quit closes when open; otherwise
// the topmost shown, interactable button marked UiBackKey is clicked;
// otherwise the question to quit is asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/back_key.hpp"
#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_back_key.hpp"

namespace outrigger::testing {
namespace {

// Two canvases, each with a marked button that hides its own target object; the
// upper canvas (sortOrder 1) comes first in scene order, the lower one last.
std::string twoPanels() {
    // Builds one canvas holding a single marked button. The button's target is written as
    // object:component, so a click runs Off_CF on the Cntrl_OnOff of the object named by target.
    auto canvas = [](const std::string& name, int sortOrder, const std::string& target) {
        const std::string button =
            element("Button", 100, 100, 200, 80,
                    R"({"type": "UiImage"}, {"type": "UiButton", "fields": {"target": ")" + target +
                        R"(:Cntrl_OnOff", "operation": "Off_CF"}}, {"type": "UiBackKey"})");
        return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "fields": {"sortOrder": )" +
               std::to_string(sortOrder) + "}}], \"children\": [" + button + "]}";
    };
    // Emits two objects for a name: for "A", the plain object "AShown" and the switch "A", whose
    // Controls_Canvass refers to it. A click therefore leaves its trace as AShown going inactive.
    auto target = [](const std::string& name) {
        return R"({"name": ")" + name + R"(Shown"}, {"name": ")" + name +
               R"(", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": ")" + name + R"(Shown"}}]})";
    };
    // The letters cross over: Upper hides B and Lower hides A, so bHidden in a case means the
    // upper button was clicked and aHidden the lower one.
    return R"({"objects": [)" + canvas("Upper", 1, "B") + ", " + canvas("Lower", 0, "A") + ", " + target("A") + ", " +
           target("B") + "]}";
}

TEST(BackKey, ClosesTheQuestionOrClicksTheTopmostMarkedButtonOrAsksTheQuestion) {
    using Outcome = BackKeyOutcome;
    // One state of the scene and what a single press must do to it; before makes the change, and
    // the other fields are read after the press.
    struct Case {
        const char* name;
        std::function<void(UiTestWorld&)> before;
        Outcome outcome;
        bool aHidden, bHidden, questionOpen;
    };
    const std::vector<Case> cases = {
        {"the upper canvas's button, though earlier in the scene", [](UiTestWorld&) {}, Outcome::ClickedButton, false,
         true, false},
        {"upper canvas hidden", [](UiTestWorld& w) { w.object("Upper")->setActive(false); }, Outcome::ClickedButton,
         true, false, false},
        {"upper button not interactable",
         [](UiTestWorld& w) { w.object("Upper/Button")->getComponent<UiButton>()->interactable = false; },
         Outcome::ClickedButton, true, false, false},
        {"upper button's mark switched off",
         [](UiTestWorld& w) { w.object("Upper/Button")->getComponent<UiBackKey>()->setEnabled(false); },
         Outcome::ClickedButton, true, false, false},
        {"no marked button shown",
         [](UiTestWorld& w) {
             // Both have to go: with only Upper hidden, Lower/Button would still be found and
             // clicked.
             w.object("Upper")->setActive(false);
             w.object("Lower/Button")->setActive(false);
         },
         Outcome::AskedQuitQuestion, false, false, true},
        {"the question already open", [](UiTestWorld& w) { w.ui.quitPanel().open(); }, Outcome::ClosedQuitQuestion,
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, because a click or an opened question would otherwise carry
        // over into the next one.
        UiTestWorld world;
        ASSERT_EQ(world.enter(twoPanels()), "");
        world.frame();
        // No frame runs between this change and the press, so the back key has to judge by the
        // state at that moment and not by the last frame's layout.
        c.before(world);
        EXPECT_EQ(pressBackKey(world.ui), c.outcome);
        EXPECT_EQ(!world.object("AShown")->activeSelf(), c.aHidden);
        EXPECT_EQ(!world.object("BShown")->activeSelf(), c.bHidden);
        EXPECT_EQ(world.ui.quitPanel().isOpen(), c.questionOpen);
        EXPECT_FALSE(world.ui.quitPanel().quitChosen()) << "the back key never quits by itself";
    }
}

}  // namespace
}  // namespace outrigger::testing
