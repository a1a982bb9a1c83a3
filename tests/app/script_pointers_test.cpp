// A script's touches and mouse as the runner carries them out: on screen
// coordinates or on the centre of a named control, several fingers at once,
// and a clear refusal for a control that cannot be touched; and what the
// runner prints of the cursor, the input and the class-wide instance slots.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// Runs script lines against a small canvas scene. A test calls perform to parse and carry out one
// line, calls frame to let the world react, and then reads held keys, axes or pointer places. The
// world, the pointers, the printed text and the script so far are kept for the whole test.
class ScriptPointers : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is spliced into the JSON text, which works as long as element() begins its
        // output with exactly {"name": "Hidden". With any other beginning, the same number of
        // characters would be overwritten and the scene text damaged.
        std::string hidden = element("Hidden", 500, 20, 100, 100, touchButton("J"));
        hidden.replace(0, std::string(R"({"name": "Hidden")").size(), R"({"name": "Hidden", "active": false)");
        // Over has the same place and size as Under and follows it, so it covers it: that is the
        // picture named in a refusal below. Label sits inside Go and gives a child that takes no
        // pointers itself.
        const std::string controls =
            element("Go", 20, 20, 120, 120, touchButton("G"),
                    element("Label", 0, 0, 120, 120, R"({"type": "UiText", "fields": {"text": "GO"}})")) +
            ", " + element("Horn", 200, 20, 120, 120, touchButton("H")) + ", " +
            element("Under", 360, 20, 120, 120, touchButton("U")) + ", " +
            element("Over", 360, 20, 120, 120, R"({"type": "UiImage", "fields": {}})") + ", " + hidden;
        // Loose has a touch button but stands outside the canvas. Switch carries the Cntrl_OnOff
        // that fills the class-wide slot printed in the last test.
        const std::string roots =
            R"({"name": "Loose", "components": [{"type": "TouchButton", "fields": {"key": "L"}}]},
               {"name": "Switch", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": "Canvas"}}]})";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // scene that did not load.
        ASSERT_EQ(world_.enter(canvasScene(controls, roots)), "");
        world_.ui.setScreen(1280, 720, 96.0f);
    }
    // The problem with the line, or "" when it was carried out; printed lines go to out_.
    // The lines so far make one script, so that an up follows its down.
    std::string perform(const std::string& line, PointerInput* pointers) {
        // The line stays in the script even when it is refused. One that fails to parse would make
        // all later calls in the same test fail as well, so the refusals tested here are ones the
        // runner makes.
        script_ += line + "\n";
        ++lines_;
        const Result<Script> parsed = parseScript(script_, "p.script");
        if (!parsed) return parsed.error();
        std::vector<KeyCode> pressed;
        // Earlier lines are parsed again but not carried out again, as their effects are already
        // in the world. The new action is found by its line number because the list is sorted by
        // frame, so it need not be the last.
        for (const ScriptAction& action : parsed->actions)
            if (action.line == lines_)
                return ScriptTargets(world_.game.world, world_.game.host.headlessPlatform(), pointers)
                    .perform(action, pressed, out_, 1)
                    .error();
        // Reached when the new line parses but holds no action, as a comment would.
        return "no action";
    }
    std::string perform(const std::string& line) { return perform(line, &pointers_); }
    // The pointers begin their frame before the world runs its own. Tests call this between
    // performing a line and reading held keys or axes.
    void frame() {
        pointers_.beginFrame();
        world_.game.frame();
    }
    bool held(KeyCode code) const { return world_.input().held(code); }

    UiTestWorld world_;
    // Built from parts of world_, so it must be declared after it: members are constructed in
    // order of declaration and destroyed in reverse.
    PointerInput pointers_{world_.ui, world_.game.world.inputSystem()};
    std::ostringstream out_;
    std::string script_;
    int lines_ = 0;
};

TEST_F(ScriptPointers, FingersGoDownOnControlsByNameOrByPlaceAndLiftWhereTheyAre) {
    const UiPixelRect horn = world_.rect("Canvas/Horn");
    EXPECT_EQ(perform("at 1 touch down 0 on Canvas/Go"), "");
    // Finger 3 is placed by coordinates 2 pixels below the top edge of the horn, so the press has
    // to work away from the centre too.
    EXPECT_EQ(perform("at 1 touch down 3 " + std::to_string(horn.centreX()) + " " + std::to_string(horn.top + 2)), "");
    frame();
    EXPECT_TRUE(held(KeyCode::G));
    EXPECT_TRUE(held(KeyCode::H));
    const UiPixelRect go = world_.rect("Canvas/Go");
    // "on CONTROL" is turned into the centre of the control's rectangle. The finger is still down,
    // so its place can be dereferenced.
    EXPECT_EQ(pointers_.fingerPlace(0)->x, go.centreX());
    EXPECT_EQ(pointers_.fingerPlace(0)->y, go.centreY());

    EXPECT_EQ(perform("at 2 touch move 3 on Canvas/Go"), "");  // off the horn, onto Go
    EXPECT_EQ(perform("at 2 touch up 0"), "");
    frame();
    EXPECT_FALSE(held(KeyCode::H));
    EXPECT_FALSE(held(KeyCode::G)) << "finger 3 went down on the horn: Go is not its control";
    EXPECT_FALSE(pointers_.fingerPlace(0));
    EXPECT_EQ(perform("at 3 touch up 3"), "");
    EXPECT_FALSE(pointers_.fingerPlace(3));
}

TEST_F(ScriptPointers, TheMouseClicksWithItsLeftButtonAndTravels) {
    // Gives the mouse a known starting place without any travel, so that the movement to the horn
    // can be computed below.
    pointers_.mouseMoved(640, 360, 0, 0);
    EXPECT_EQ(perform("at 1 mouse down left on Canvas/Horn"), "");
    EXPECT_EQ(perform("at 1 mouse down right"), "");
    frame();
    EXPECT_TRUE(held(KeyCode::H));
    EXPECT_TRUE(held(KeyCode::Mouse0));
    EXPECT_TRUE(held(KeyCode::Mouse1));
    const UiPixelRect horn = world_.rect("Canvas/Horn");
    // The axis is the horizontal distance from the start, 640, to the centre of the horn, times
    // the factor per pixel. A tolerance is used because both sides are rounded floats.
    EXPECT_NEAR(world_.input().axis("Mouse X"), (horn.centreX() - 640) * PointerInput::kMouseAxisPerPixel, 1e-4f);

    EXPECT_EQ(perform("at 2 mouse move 700 100"), "");
    EXPECT_EQ(perform("at 2 mouse up right"), "");
    EXPECT_EQ(perform("at 2 mouse wheel 2"), "");
    frame();
    EXPECT_FALSE(held(KeyCode::H)) << "dragged off it";
    EXPECT_FALSE(held(KeyCode::Mouse1));
    EXPECT_GT(world_.input().axis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(pointers_.mouseX(), 700.0f);
    EXPECT_EQ(perform("at 3 mouse up left"), "");
    EXPECT_FALSE(pointers_.buttonDown(MouseButton::Left));
}

TEST_F(ScriptPointers, AFocusLostTakesTheFingersAway) {
    EXPECT_EQ(perform("at 1 touch down 0 on Canvas/Go"), "");
    EXPECT_EQ(perform("at 1 mouse down left on Canvas/Horn"), "");
    frame();
    EXPECT_EQ(perform("at 2 focus false"), "");
    frame();
    EXPECT_FALSE(held(KeyCode::G));
    EXPECT_FALSE(held(KeyCode::H));
    EXPECT_EQ(perform("at 3 touch up 0"), "") << "nothing left to lift, and no harm";
}

TEST_F(ScriptPointers, ControlsThatCannotBeTouchedAreRefused) {
    struct Case {
        const char* line;
        std::string problem;
    };
    // These lines all parse; the problems depend on the scene, so they come from the runner and
    // carry no "FILE:LINE: " prefix. Names are matched by case: Canvas/GO is not Canvas/Go.
    const std::vector<Case> cases = {
        {"at 1 touch down 0 on Canvas/GO", R"(no object "Canvas/GO" in the scene)"},
        {"at 1 touch down 1 on Canvas/Hidden",
         R"("Canvas/Hidden" is not on the screen (not active under an active canvas))"},
        {"at 1 mouse move on Loose", R"("Loose" is not on the screen (not active under an active canvas))"},
        {"at 1 touch down 2 on Canvas/Go/Label", R"("Canvas/Go/Label" is no control: it takes no pointers)"},
        {"at 1 mouse down left on Canvas/Under", R"(the centre of "Canvas/Under" is covered by a picture)"},
    };
    for (const auto& c : cases) {  // each with a finger or button of its own
        SCOPED_TRACE(c.line);
        EXPECT_EQ(perform(c.line), c.problem);
    }
    EXPECT_EQ(perform("at 1 touch down 3 1 1", nullptr), "this run has no screen for touches and the mouse");
    frame();
    // A refused line must leave nothing behind: no key of the controls aimed at is held once a
    // frame has run.
    for (KeyCode code : {KeyCode::G, KeyCode::U, KeyCode::J, KeyCode::L}) EXPECT_FALSE(held(code));
}

TEST_F(ScriptPointers, PrintsShowTheCursorTheInputAndInstanceSlots) {
    // Holds G down, so the prints below show one key that is held and one that is not.
    EXPECT_EQ(perform("at 1 touch down 0 on Canvas/Go"), "");
    frame();
    world_.game.world.input().setCursorLock(CursorLock::Locked);
    world_.game.world.input().setCursorVisible(false);
    for (const char* line :
         {"at 2 print $cursor.lockState", "at 2 print $cursor.visible", "at 2 print $input.held.G",
          "at 2 print $input.held.H", "at 2 print \"$input.axis.Mouse X\"",
          "at 2 print $instance.Cntrl_OnOff._instance", "at 2 print $instance.UISpeedTractor.thisSpeed"})
        EXPECT_EQ(perform(line), "") << line;
    // The number in brackets is the frame handed to perform, 1, not the 2 written in the script
    // lines. A slot that holds a component prints as OBJECT:CLASS in quotes, and an empty one
    // prints as null.
    EXPECT_EQ(out_.str(),
              "[1] print $cursor.lockState = Locked\n"
              "[1] print $cursor.visible = false\n"
              "[1] print $input.held.G = true\n"
              "[1] print $input.held.H = false\n"
              "[1] print $input.axis.Mouse X = 0\n"
              "[1] print $instance.Cntrl_OnOff._instance = \"Switch:Cntrl_OnOff\"\n"
              "[1] print $instance.UISpeedTractor.thisSpeed = null\n");

    struct Case {
        const char* line;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"at 2 print $instance.Cntrl_OnOff", R"("$instance.Cntrl_OnOff" must be $instance.CLASS.SLOT)"},
        {"at 2 print $instance.Nothing._instance", R"(no class "Nothing")"},
        {"at 2 print $instance.Cntrl_OnOff.instance", R"(Cntrl_OnOff has no class-wide slot "instance")"},
        {"at 2 print $input.held.Nope",
         R"("Nope" is neither a key name, a key number nor a binding field of the scene)"},
        {"at 2 print $cursor.locked", R"(unknown value "$cursor.locked")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(perform(c.line), c.problem);
    }
}

}  // namespace
}  // namespace outrigger::testing
