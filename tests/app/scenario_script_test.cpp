// Scenario scripts: every kind of action line parses into its words and
// frame, every kind of bad line is refused with FILE:LINE, and what the parser
// lets through the runner can carry out.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <vector>

#include "app/scenario_script.hpp"
#include "app/script_targets.hpp"
#include "engine/core/core_test_world.hpp"

namespace outrigger::testing {
namespace {

using Words = std::vector<std::string>;

// Each row is parsed as a whole one-line script, and the single action that comes out is compared
// field by field. The timing word, the frame and the action name are consumed by the parser, so a
// row such as "at 7 call Flow:Main SelectLevel -4" leaves the words Flow:Main, SelectLevel and -4,
// still as text. An action without arguments, such as quit, leaves an empty list.
TEST(ScenarioScript, EachKindOfActionParsesIntoItsWords) {
    struct Case {
        const char* line;
        ActionKind kind;
        // Frame the parser must work out, either a number or the kAtEnd marker for "at end". A
        // lone "after 4 quit" gives 4, so a script's first "after" counts from 0.
        long frame;
        // Words are compared after the quotes are taken off: "Mouse X" in quotes arrives as one
        // word with its blank kept.
        Words words;
        // The uncut text of the value, which the "set" rows fill in. Splitting [1, 2, 3] at blanks
        // gives the three words "[1,", "2," and "3]", so the value survives whole only here, with
        // its own quotes kept and the blanks around it dropped. Rows of the other kinds keep the
        // default, which makes the test also demand that the field stays empty for them.
        std::string rest = "";
    };
    // Several rows sit on the edge of what is accepted: 2147483647 and -2147483648 are the ends of
    // the 32-bit range, and 1e-40 is below the smallest normal float but still above zero. The
    // last row mixes tabs, repeated blanks and a trailing carriage return, none of which may reach
    // the words.
    const std::vector<Case> cases = {
        {"at 5 hold Space", ActionKind::Hold, 5, {"Space"}},
        {"at 5 release beepSound", ActionKind::Release, 5, {"beepSound"}},
        {"at 5 press 32", ActionKind::Press, 5, {"32"}},
        {"at 6 axis Horizontal -1", ActionKind::Axis, 6, {"Horizontal", "-1"}},
        {"at 6 axis \"Mouse X\" 0.5", ActionKind::Axis, 6, {"Mouse X", "0.5"}},
        {"at 7 call Alpha:FrameProbe StartTicker", ActionKind::Call, 7, {"Alpha:FrameProbe", "StartTicker"}},
        {"at 7 call Flow:Main SelectLevel -4", ActionKind::Call, 7, {"Flow:Main", "SelectLevel", "-4"}},
        {"at 7 set Alpha:FrameProbe.tickSeconds 0.25",
         ActionKind::Set,
         7,
         {"Alpha:FrameProbe.tickSeconds", "0.25"},
         "0.25"},
        {"at 7 set Alpha:FrameProbe.label \"two words\"",
         ActionKind::Set,
         7,
         {"Alpha:FrameProbe.label", "two words"},
         "\"two words\""},
        {"at 7 set Truck.position [1, 2, 3]", ActionKind::Set, 7, {"Truck.position", "[1,", "2,", "3]"}, "[1, 2, 3]"},
        {"at 7 set \"Main Camera.position\" [0, 1, 2]",
         ActionKind::Set,
         7,
         {"Main Camera.position", "[0,", "1,", "2]"},
         "[0, 1, 2]"},
        {"at 7 set \"Main Camera:Rig.label\"   \"a b\"  ",
         ActionKind::Set,
         7,
         {"Main Camera:Rig.label", "a b"},
         "\"a b\""},
        {"at 8 print Alpha:FrameProbe.ticks", ActionKind::Print, 8, {"Alpha:FrameProbe.ticks"}},
        {"at 8 print Truck/Cab.forward", ActionKind::Print, 8, {"Truck/Cab.forward"}},
        {"at 8 print $time.time", ActionKind::Print, 8, {"$time.time"}},
        {"at 9 load MyGame", ActionKind::Load, 9, {"MyGame"}},
        {"at 9 load 3", ActionKind::Load, 9, {"3"}},
        {"at 10 activate Sleeper true", ActionKind::Activate, 10, {"Sleeper", "true"}},
        {"at 10 enable Alpha:FrameProbe false", ActionKind::Enable, 10, {"Alpha:FrameProbe", "false"}},
        {"at 11 timescale 0", ActionKind::TimeScale, 11, {"0"}},
        {"at 11 timescale 1e-40", ActionKind::TimeScale, 11, {"1e-40"}},
        {"at 11 volume 0.5", ActionKind::Volume, 11, {"0.5"}},
        {"at 11 battery 0.2", ActionKind::Battery, 11, {"0.2"}},
        {"at 11 memory 512", ActionKind::Memory, 11, {"512"}},
        {"at 11 memory 2147483647", ActionKind::Memory, 11, {"2147483647"}},
        {"at 12 reachability none", ActionKind::Reachability, 12, {"none"}},
        {"at 12 reachability carrier", ActionKind::Reachability, 12, {"carrier"}},
        {"at 12 reachability lan", ActionKind::Reachability, 12, {"lan"}},
        {"at 12 focus false", ActionKind::Focus, 12, {"false"}},
        {"at 12 accelerometer on", ActionKind::Accelerometer, 12, {"on"}},
        {"at 12 tilt 0 -9.5 2.4", ActionKind::Tilt, 12, {"0", "-9.5", "2.4"}},
        {"at 12 tilt none", ActionKind::Tilt, 12, {"none"}},
        {"at 12 orientation flipped", ActionKind::Orientation, 12, {"flipped"}},
        {"at 12 lowmemory", ActionKind::LowMemory, 12, {}},
        {"at 12 quit", ActionKind::Quit, 12, {}},
        {"at 13 store Coincount 200", ActionKind::Store, 13, {"Coincount", "200"}},
        {"at 13 store Level3 -2147483648", ActionKind::Store, 13, {"Level3", "-2147483648"}},
        {"at 14 trigger enter Zone Truck", ActionKind::Trigger, 14, {"enter", "Zone", "Truck"}},
        {"at 14 trigger exit Zone \"Truck/Cab\"", ActionKind::Trigger, 14, {"exit", "Zone", "Truck/Cab"}},
        {"at 8 print $cursor.lockState", ActionKind::Print, 8, {"$cursor.lockState"}},
        {"at 8 print $instance.Cntrl_OnOff._instance", ActionKind::Print, 8, {"$instance.Cntrl_OnOff._instance"}},
        {"at 8 print \"$input.axis.Mouse X\"", ActionKind::Print, 8, {"$input.axis.Mouse X"}},
        {"at 15 touch down 0 640 360", ActionKind::Touch, 15, {"down", "0", "640", "360"}},
        {"at 15 touch down 9 -5.5 1e3", ActionKind::Touch, 15, {"down", "9", "-5.5", "1e3"}},
        {"at 15 touch down 1 on Controls/DrivePanel/Gas",
         ActionKind::Touch,
         15,
         {"down", "1", "on", "Controls/DrivePanel/Gas"}},
        {"at 15 touch down 1 on \"Main Canvas/Go\"", ActionKind::Touch, 15, {"down", "1", "on", "Main Canvas/Go"}},
        {"at 16 mouse down left", ActionKind::Mouse, 16, {"down", "left"}},
        {"at 16 mouse down right 100 200", ActionKind::Mouse, 16, {"down", "right", "100", "200"}},
        {"at 16 mouse down middle on Controls/Horn", ActionKind::Mouse, 16, {"down", "middle", "on", "Controls/Horn"}},
        {"at 16 mouse move 120 200", ActionKind::Mouse, 16, {"move", "120", "200"}},
        {"at 16 mouse move on Controls/DrivePanel/Gas",
         ActionKind::Mouse,
         16,
         {"move", "on", "Controls/DrivePanel/Gas"}},
        {"at 16 mouse wheel -1.5", ActionKind::Mouse, 16, {"wheel", "-1.5"}},
        {"at 17 ads set video:rewardedVideo watch skip",
         ActionKind::Ads,
         17,
         {"set", "video:rewardedVideo", "watch", "skip"}},
        {"at 17 ads set banner failMessage \"No fill\"",
         ActionKind::Ads,
         17,
         {"set", "banner", "failMessage", "No fill"}},
        {"at 17 ads close", ActionKind::Ads, 17, {"close"}},
        {"at 17 ads banner BottomLeft adaptive", ActionKind::Ads, 17, {"banner", "BottomLeft", "adaptive"}},
        {"at 17 ads show rewarded", ActionKind::Ads, 17, {"show", "rewarded"}},
        {"at end print $scene.name", ActionKind::Print, ScriptAction::kAtEnd, {"$scene.name"}},
        {"after 4 quit", ActionKind::Quit, 4, {}},
        {"\tat  15\tpress   A  \r", ActionKind::Press, 15, {"A"}},
    };
    for (const auto& c : cases) {
        // All rows share the assertions below, so the trace is what tells a failure's row apart
        // from the others.
        SCOPED_TRACE(c.line);
        const Result<Script> parsed = parseScript(c.line, "test.script");
        // An assertion that stops the test is needed here because the following lines dereference
        // the result. The price is that rows after a refused one are not run.
        ASSERT_TRUE(parsed) << parsed.error();
        // Guards the index below, and also catches a line that would be split into two actions or
        // dropped.
        ASSERT_EQ(parsed->actions.size(), 1u);
        const ScriptAction& action = parsed->actions[0];
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.frame, c.frame);
        EXPECT_EQ(action.words, c.words);
        EXPECT_EQ(action.rest, c.rest);
        EXPECT_EQ(action.line, 1);
        EXPECT_EQ(parsed->file, "test.script");
    }
}

// Each bad line is placed inside an otherwise valid script, and the whole error text is compared,
// so a change in the wording of a message or in the line number fails here. Where a line could be
// refused for more than one reason, the row also fixes which check speaks first: "call Alpha
// StartTicker" is faulted for its target.
TEST(ScenarioScript, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* line;
        // Just the part after the "FILE:LINE: " prefix; the comparison at the end of the loop puts
        // the prefix in front.
        std::string problem;
    };
    // The "after" rows count from frame 1, set by the good line before them: 1 + 1000000000 is
    // 1000000001, one past the limit. For 9223372036854775807 that sum would not fit a signed
    // 64-bit integer, yet the same kind of message is expected. A frame with twenty digits does
    // not fit at all and is reported as no frame number. Likewise 1e39 is refused as a value
    // because it exceeds the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"hello", R"(expected "at FRAME ACTION ..." or "after FRAMES ACTION ...")"},
        {"at", R"(expected "at FRAME ACTION ..." or "after FRAMES ACTION ...")"},
        {"print $time.time", R"(expected "at FRAME ACTION ..." or "after FRAMES ACTION ...")"},
        {"at 0 print $time.time", R"("0" is not a frame number (frames count from 1))"},
        {"at -3 print $time.time", R"("-3" is not a frame number (frames count from 1))"},
        {"at soon print $time.time", R"("soon" is not a frame number (frames count from 1))"},
        {"at 2.5 print $time.time", R"("2.5" is not a frame number (frames count from 1))"},
        {"after -1 print $time.time", R"("-1" is not a frame number (frames count from 1))"},
        {"at 99999999999999999999 quit", R"("99999999999999999999" is not a frame number (frames count from 1))"},
        {"at 1000000001 quit", "frame 1000000001 is past the last frame a script may name (1000000000)"},
        {"at 9223372036854775807 quit",
         "frame 9223372036854775807 is past the last frame a script may name (1000000000)"},
        {"after 1000000000 quit",
         "frame 1000000000 after frame 1 is past the last frame a script may name (1000000000)"},
        {"after 9223372036854775807 quit",
         "frame 9223372036854775807 after frame 1 is past the last frame a script may name (1000000000)"},
        {"at 5", "an action is missing after the frame"},
        {"at end", "an action is missing after the frame"},
        {"at 5 jump high", R"(unknown action "jump")"},
        {"at 5 Hold A", R"(unknown action "Hold")"},
        {"at 5 hold", R"(expected "hold KEY|BINDING")"},
        {"at 5 press A B", R"(expected "press KEY|BINDING")"},
        {"at 5 release", R"(expected "release KEY|BINDING")"},
        {"at 5 axis Horizontal", R"(expected "axis NAME VALUE")"},
        {"at 5 axis Horizontal left", R"(axis value "left" is not a number)"},
        {"at 5 axis Horizontal inf", R"(axis value "inf" is not a number)"},
        {"at 5 axis Horizontal 1e39", R"(axis value "1e39" is not a number)"},
        {"at 5 call Alpha StartTicker", R"("Alpha" must be OBJECT:CLASS)"},
        {"at 5 call Alpha:FrameProbe", R"(expected "call OBJECT:CLASS OPERATION [NUMBER]")"},
        {"at 5 call Flow:Main SelectLevel four", R"("four" is not a 32-bit integer)"},
        {"at 5 call Flow:Main SelectLevel 3000000000", R"("3000000000" is not a 32-bit integer)"},
        {"at 5 call Flow:Main SelectLevel 1 2", R"(expected "call OBJECT:CLASS OPERATION [NUMBER]")"},
        {"at 5 set Alpha:FrameProbe.label", R"(expected "set OBJECT:CLASS.FIELD VALUE")"},
        {"at 5 print", R"(expected "print OBJECT:CLASS.FIELD | OBJECT.PROPERTY | $NAME")"},
        {"at 5 print a b", R"(expected "print OBJECT:CLASS.FIELD | OBJECT.PROPERTY | $NAME")"},
        {"at 5 load", R"(expected "load SCENE|INDEX")"},
        {"at 5 ads", R"(expected "ads set FORMAT KEY VALUE | ads close | ads banner POSITION SIZE | ads show FORMAT")"},
        {"at 5 ads pop", R"(ads takes set, close, banner or show, not "pop")"},
        {"at 5 ads set banner fill", R"(expected "ads set FORMAT KEY VALUE")"},
        {"at 5 ads close now", R"(expected "ads close")"},
        {"at 5 ads banner Middle banner",
         R"(a banner position is Top, Bottom, TopLeft, TopRight, BottomLeft or BottomRight, not "Middle")"},
        {"at 5 ads banner Top huge",
         R"(a banner size is banner, mediumRectangle, smartBanner or adaptive, not "huge")"},
        {"at 5 ads banner Top", R"(expected "ads banner POSITION SIZE")"},
        {"at 5 ads show native", R"(ads show takes interstitial, rewarded or video, not "native")"},
        {"at 5 activate Alpha", R"(expected "activate OBJECT true|false")"},
        {"at 5 activate Alpha maybe", R"(expected true or false, got "maybe")"},
        {"at 5 enable Alpha true", R"("Alpha" must be OBJECT:CLASS)"},
        {"at 5 enable Alpha:FrameProbe on", R"(expected true or false, got "on")"},
        {"at 5 timescale -1", R"("-1" is not a number of 0 or more)"},
        {"at 5 timescale 1e39", R"("1e39" is not a number of 0 or more)"},
        {"at 5 volume loud", R"("loud" is not a number of 0 or more)"},
        {"at 5 battery nan", R"("nan" is not a number of 0 or more)"},
        {"at 5 memory 12.5", R"("12.5" is not megabytes)"},
        {"at 5 memory -1", R"("-1" is not megabytes)"},
        {"at 5 memory 3000000000", R"("3000000000" is not megabytes)"},
        {"at 5 reachability wifi", R"(reachability is none, carrier or lan, not "wifi")"},
        {"at 5 safearea 10 0 10", R"(expected "safearea LEFT TOP RIGHT BOTTOM")"},
        {"at 5 safearea 10 -1 10 0", R"("-1" is not pixels from 0 to 10000)"},
        {"at 5 safearea 10 0 nan 0", R"("nan" is not pixels from 0 to 10000)"},
        {"at 5 safearea 1e9 0 0 0", R"("1e9" is not pixels from 0 to 10000)"},
        {"at 5 accelerometer", R"(expected "accelerometer on|off")"},
        {"at 5 accelerometer yes", R"(expected "accelerometer on|off")"},
        {"at 5 tilt", R"(expected "tilt X Y Z | tilt none")"},
        {"at 5 tilt 0 9.8", R"(expected "tilt X Y Z" or "tilt none")"},
        {"at 5 tilt none 1", R"(expected "tilt X Y Z" or "tilt none")"},
        {"at 5 tilt 0 nan 0", R"("nan" is not an acceleration (m/s^2, within 1000))"},
        {"at 5 tilt 0 1e4 0", R"("1e4" is not an acceleration (m/s^2, within 1000))"},
        {"at 5 orientation sideways", R"(expected "orientation landscape|flipped|portrait|upsidedown|unknown")"},
        {"at 5 focus yes", R"(expected true or false, got "yes")"},
        {"at 5 lowmemory now", R"(expected "lowmemory")"},
        {"at 5 quit now", R"(expected "quit")"},
        {"at 5 store Coincount", R"(expected "store KEY VALUE")"},
        {"at 5 store Coincount 1.5", R"("1.5" is not a 32-bit integer)"},
        {"at 5 store Coincount 3000000000", R"("3000000000" is not a 32-bit integer)"},
        {"at 5 trigger touch Zone Truck", R"(trigger takes enter or exit, not "touch")"},
        {"at 5 trigger enter Zone", R"(expected "trigger enter|exit OBJECT OTHER")"},
        {"at 5 print \"Main Camera.position", "a quote is not closed"},
        {"at 5 touch", R"(expected "touch down|move|up FINGER ...")"},
        {"at 5 touch tap 0 1 2", R"(touch takes down, move or up, not "tap")"},
        {"at 5 touch down", R"(expected "touch down FINGER X Y" or "touch down FINGER on CONTROL")"},
        {"at 5 touch down 0", R"(expected "touch down FINGER X Y" or "touch down FINGER on CONTROL")"},
        {"at 5 touch down 0 640", R"(expected "touch down FINGER X Y" or "touch down FINGER on CONTROL")"},
        {"at 5 touch move 0 on", R"(expected "touch move FINGER X Y" or "touch move FINGER on CONTROL")"},
        {"at 5 touch down 0 1 2 3 4", R"(expected "touch down|move|up FINGER ...")"},
        {"at 5 touch down 10 640 360", R"("10" is not a finger number (0 to 9))"},
        {"at 5 touch down -1 640 360", R"("-1" is not a finger number (0 to 9))"},
        {"at 5 touch down one 640 360", R"("one" is not a finger number (0 to 9))"},
        {"at 5 touch down 1.5 640 360", R"("1.5" is not a finger number (0 to 9))"},
        {"at 5 touch down 0 left 360", R"("left" is not a coordinate (a finite number of pixels))"},
        {"at 5 touch down 0 640 nan", R"("nan" is not a coordinate (a finite number of pixels))"},
        {"at 5 touch down 0 inf 360", R"("inf" is not a coordinate (a finite number of pixels))"},
        {"at 5 touch down 0 1e39 360", R"("1e39" is not a coordinate (a finite number of pixels))"},
        {"at 5 touch up 0 640 360", R"(expected "touch up FINGER")"},
        {"at 5 touch up", R"(expected "touch up FINGER")"},
        {"at 5 touch up 0", "finger 0 is not down"},
        {"at 5 touch move 3 10 10", "finger 3 is not down"},
        {"at 5 mouse", R"(expected "mouse down|up|move|wheel ...")"},
        {"at 5 mouse click left", R"(mouse takes down, up, move or wheel, not "click")"},
        {"at 5 mouse down",
         R"(expected "mouse down BUTTON", "mouse down BUTTON X Y" or "mouse down BUTTON on CONTROL")"},
        {"at 5 mouse down left 100",
         R"(expected "mouse down BUTTON", "mouse down BUTTON X Y" or "mouse down BUTTON on CONTROL")"},
        {"at 5 mouse down back 1 2", R"(a mouse button is left, right or middle, not "back")"},
        {"at 5 mouse down left 1 inf", R"("inf" is not a coordinate (a finite number of pixels))"},
        {"at 5 mouse up left 1 2", R"(expected "mouse up BUTTON")"},
        {"at 5 mouse up", R"(expected "mouse up BUTTON")"},
        {"at 5 mouse up left", "the left button is not down"},
        {"at 5 mouse move 1", R"(expected "mouse move X Y" or "mouse move on CONTROL")"},
        {"at 5 mouse move on", R"(expected "mouse move X Y" or "mouse move on CONTROL")"},
        {"at 5 mouse move 1 2 3", R"(expected "mouse move X Y" or "mouse move on CONTROL")"},
        {"at 5 mouse move x 2", R"("x" is not a coordinate (a finite number of pixels))"},
        {"at 5 mouse wheel", R"(expected "mouse wheel STEPS")"},
        {"at 5 mouse wheel up", R"(wheel steps "up" are not a number)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Comments and blank lines count: the bad line is line 4.
        const std::string text = "# a scenario\n\nat 1 print $time.time\n" + std::string(c.line) + "\nat 9 quit\n";
        // The good line at frame 1 gives the "after" rows their starting point, and the good line
        // after the bad one shows that a later valid line does not hide the refusal. As the script
        // puts nothing down beforehand, the "touch up 0" and "mouse up left" rows fail for lack of
        // a matching down.
        const Result<Script> parsed = parseScript(text, "scripts/bad.script");
        EXPECT_FALSE(parsed);
        // An exact match, so the file name must be passed through as given, directory included.
        EXPECT_EQ(parsed.error(), "scripts/bad.script:4: " + c.problem);
    }
}

// Fingers and buttons go down and up in the order the actions run, frame by
// frame, not line by line; the line named is the one out of order.
TEST(ScenarioScript, FingersAndButtonsGoUpOnlyAfterTheyWentDown) {
    // A row is a complete script rather than one line, because whether an up or a move is valid
    // depends on the actions that run before it.
    struct Case {
        const char* text;
        std::string problem;  // "" when it parses
    };
    const std::vector<Case> cases = {
        {"at 1 touch down 0 1 1\nat 2 touch move 0 2 2\nat 3 touch up 0\nat 4 touch down 0 on A\n", ""},
        {"at 1 touch down 0 1 1\nat 1 touch down 1 1 1\nat 2 touch up 1\nat 2 touch up 0\n", ""},
        {"at 5 touch up 0\nat 2 touch down 0 1 1\n", ""},
        {"at 1 mouse move 5 5\nat 2 mouse down left\nat 2 mouse down right\nat 3 mouse up left\n", ""},
        {"at 1 touch down 0 1 1\nat 1 mouse down left\nat 2 mouse up left\nat end touch up 0\n", ""},
        {"at 1 touch down 0 1 1\nat 2 touch up 0\nat 3 touch up 0\n", "t.script:3: finger 0 is not down"},
        {"at 3 touch up 0\nat 2 touch down 0 1 1\nat 1 touch move 0 1 1\n", "t.script:3: finger 0 is not down"},
        {"at 1 touch down 2 1 1\nat 2 touch down 2 on A\n", "t.script:2: finger 2 is already down (since line 1)"},
        {"at end touch down 4 1 1\nat 9 touch down 4 1 1\n", "t.script:1: finger 4 is already down (since line 2)"},
        {"at 1 touch down 0 1 1\nat 2 touch up 1\n", "t.script:2: finger 1 is not down"},
        {"at 1 mouse down left\nafter 1 mouse down left 3 3\n",
         "t.script:2: the left button is already down (since line 1)"},
        {"at 1 mouse down left\nat 2 mouse up right\n", "t.script:2: the right button is not down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Script> parsed = parseScript(c.text, "t.script");
        // One comparison covers both outcomes: an accepted script yields "", so it fails a row
        // that expects a problem, and a refusal fails a row that expects none.
        EXPECT_EQ(parsed ? "" : parsed.error(), c.problem);
    }
}

// The limit is inclusive. 999999999 followed by "after 1" lands on exactly 1000000000, the same
// frame the third line names directly, and both must pass; one frame more is refused in the
// bad-line table.
TEST(ScenarioScript, TheLastFrameAScriptMayNameCanBeReachedBothWays) {
    const Result<Script> parsed =
        parseScript("at 999999999 quit\nafter 1 quit\nat 1000000000 quit\n", "scripts/long.script");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->lastFrame(), ScriptAction::kLastFrame);
}

// Covers how relative frames are resolved and how the actions are then sorted. An "after" builds
// on the frame of the action line before it in the file, not on the latest frame so far: "after 2"
// follows "at 3" and gives 5, although frame 15 was already named higher up.
TEST(ScenarioScript, FramesCountFromThePreviousLineAndActionsRunInFrameOrder) {
    const std::string text =
        "# comment\r\n"
        "at 10 print $time.frame\r\n"
        "after 5 hold Space\r\n"
        "   # an indented comment\r\n"
        "after 0 release Space\r\n"
        "at end print $scene.name\r\n"
        "at 3 press A\r\n"
        "after 2 press B\r\n"
        "at 15 quit\r\n";
    const Result<Script> parsed = parseScript(text, "order.script");
    ASSERT_TRUE(parsed) << parsed.error();
    struct Expected {
        long frame;
        int line;
        ActionKind kind;
    };
    const std::vector<Expected> expected = {
        {3, 7, ActionKind::Press},    {5, 8, ActionKind::Press},    {10, 2, ActionKind::Print},
        {15, 3, ActionKind::Hold},    {15, 5, ActionKind::Release}, {15, 9, ActionKind::Quit},
        {ScriptAction::kAtEnd, 6, ActionKind::Print},
    };
    // Stops the test on a wrong count, since the loop below uses one index for both lists.
    ASSERT_EQ(parsed->actions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The trace shows the position in the sorted list, not the line in the script.
        SCOPED_TRACE(i);
        EXPECT_EQ(parsed->actions[i].frame, expected[i].frame);
        EXPECT_EQ(parsed->actions[i].line, expected[i].line);
        EXPECT_EQ(parsed->actions[i].kind, expected[i].kind);
    }
    EXPECT_EQ(parsed->lastFrame(), 15);  // "at end" is no frame

    // A script of nothing but comments and blank lines is valid. It has no actions, and its last
    // frame is 0, a number no line can name because frames count from 1.
    const Result<Script> empty = parseScript("# nothing\n\n", "empty.script");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->actions.empty());
    EXPECT_EQ(empty->lastFrame(), 0);
}

// Tests the splitter by itself, without the frame and action rules of parseScript that would get
// in the way of odd inputs such as an empty text.
TEST(ScenarioScript, WordsSplitAtBlanksAndQuotesKeepBlanks) {
    struct Case {
        const char* text;
        Words words;
    };
    // Quotes may open in the middle of a word and join what touches them, so x"y z"w is the single
    // word "xy zw". An empty pair of quotes makes one empty word, while an empty text makes no
    // words at all. A trailing carriage return counts as a blank.
    const std::vector<Case> cases = {
        {"a b\tc", {"a", "b", "c"}},
        {"  a   b  ", {"a", "b"}},
        {"\"Mouse X\" 0.5", {"Mouse X", "0.5"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\"", {""}},
        {"a\r", {"a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Words> words = splitWords(c.text);
        // Must stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(words) << words.error();
        EXPECT_EQ(*words, c.words);
    }
    // The message has no file or line here, as the splitter is given the text alone. The same
    // problem met through parseScript carries the "FILE:LINE: " prefix.
    const Result<Words> unclosed = splitWords("a \"b c");
    EXPECT_FALSE(unclosed);
    EXPECT_EQ(unclosed.error(), "a quote is not closed");
}

// What the parser accepts, the runner can carry out: numbers at the edges of
// their range and targets whose names hold blanks.
class ScriptActionTest : public testing::CoreWorldTest {
protected:
    // These references are bound while the fixture is being constructed, so the base class must
    // already have made its host by then; a host first created in SetUp would come too late for
    // them.
    HeadlessAudio& audio = host->headlessAudio();
    // The same platform object is handed to the runner below, so the tests read back exactly what
    // the actions wrote.
    HeadlessPlatform& platform = host->headlessPlatform();
    Settings& settings = host->settings();

    // The problem with the line, or "" when it was carried out.
    std::string perform(const std::string& line) {
        // Each call parses a script of its own, so nothing the parser tracks, such as a finger
        // being down or the previous frame, carries over from one call to the next. Effects on the
        // world and the platform do carry over.
        const Result<Script> parsed = parseScript(line, "edge.script");
        // A refusal by the parser comes back through the same string as a refusal by the runner,
        // so an expected "" means that both stages accepted the line.
        if (!parsed) return parsed.error();
        // The runner needs a key list and an output stream to write to; both are dropped here,
        // because these tests look at the world, the platform and the settings instead.
        std::vector<KeyCode> pressed;
        std::ostringstream out;
        // A new ScriptTargets serves each line, so whatever must last from one action to the next
        // has to live in the world or the platform. The checked at() throws if a line parses to no
        // action, where plain indexing would read past the end.
        return ScriptTargets(*world, platform).perform(parsed->actions.at(0), pressed, out, 1).error();
    }
};

// Values at the ends of their ranges are sent through text, parser and runner, then read back with
// exact equality, so any rounding, clamping or narrowing on the way shows up.
TEST_F(ScriptActionTest, ParsedNumbersAreCarriedOutAsWritten) {
    EXPECT_EQ(perform("at 1 axis Horizontal 1e-40"), "");
    EXPECT_EQ(perform("at 1 timescale 1e-40"), "");
    EXPECT_EQ(perform("at 1 volume 0.25"), "");
    EXPECT_EQ(perform("at 1 battery 1e-40"), "");
    EXPECT_EQ(perform("at 1 memory 2147483647"), "");
    EXPECT_EQ(perform("at 1 store Coincount -2147483648"), "");
    // The values are read back after a frame has run, so they must also last through it and not
    // merely be correct right after the action.
    world->runFrame(0.02f);
    // 1e-40 is a subnormal float, smaller than about 1.18e-38, the smallest normal one. A step
    // that flushed it to zero, or refused it as out of range, would fail here.
    EXPECT_EQ(world->input().axis("Horizontal"), 1e-40f);
    EXPECT_EQ(world->time().timeScale(), 1e-40f);
    EXPECT_EQ(audio.globalVolume(), 0.25f);
    EXPECT_EQ(platform.batteryLevel(), 1e-40f);
    EXPECT_EQ(platform.systemMemoryMegabytes(), 2147483647);
    // The minimum lies one further from zero than the maximum, so reading the digits as a positive
    // 32-bit number and then negating would overflow for just this value.
    EXPECT_EQ(settings.getInt("Coincount"), std::numeric_limits<std::int32_t>::min());
}

// The accelerometer switch and the tilt reading are separate states, and a reading is visible only
// when both are there. The steps change one at a time and depend on their order, since each builds
// on the state left by the one before.
TEST_F(ScriptActionTest, TheDevicesMotionIsWhatTheScriptSays) {
    EXPECT_FALSE(platform.hasAccelerometer()) << "a desktop's twin has none until told";
    // Tilting a device without an accelerometer is carried out without complaint; the next check
    // shows that the value stays hidden.
    EXPECT_EQ(perform("at 1 tilt 1 -9.5 2"), "");
    EXPECT_EQ(platform.acceleration(), std::nullopt) << "no accelerometer, no reading";
    EXPECT_EQ(perform("at 1 accelerometer on"), "");
    EXPECT_TRUE(platform.hasAccelerometer());
    // No tilt was given since the switch went on, so this is the earlier one: it was kept while
    // hidden and appears as soon as there is an accelerometer.
    EXPECT_EQ(platform.acceleration(), (Vec3{1.0f, -9.5f, 2.0f}));
    EXPECT_EQ(perform("at 1 orientation flipped"), "");
    EXPECT_EQ(platform.screenOrientation(), ScreenOrientation::LandscapeFlipped);
    EXPECT_EQ(perform("at 1 orientation upsidedown"), "");
    EXPECT_EQ(platform.screenOrientation(), ScreenOrientation::PortraitFlipped);
    EXPECT_EQ(perform("at 1 tilt none"), "");
    EXPECT_EQ(platform.acceleration(), std::nullopt) << "it stopped reporting";
    // "tilt none" takes away the reading but not the accelerometer itself, which still reports as
    // present.
    EXPECT_TRUE(platform.hasAccelerometer());
    // A new reading is set first, so that the empty result after "accelerometer off" comes from
    // the switch and not from the earlier "tilt none".
    EXPECT_EQ(perform("at 1 tilt 0 0 9.81"), "");
    EXPECT_EQ(perform("at 1 accelerometer off"), "");
    EXPECT_EQ(platform.acceleration(), std::nullopt);
}

// Covers both forms of target with a blank in the object's name: OBJECT.PROPERTY and
// OBJECT:CLASS.FIELD. The quotes must enclose the whole target, or the blank would end the word
// after "Main".
TEST_F(ScriptActionTest, TargetsWithBlanksInTheirNamesCanBeSet) {
    SceneObject& camera = object("Main Camera");
    camera.addComponent<testing::Marker>();
    // The value holds blanks too but stands without quotes. Its words are "[0,", "1," and "2]", so
    // setting the position needs the three numbers brought together as one value again.
    EXPECT_EQ(perform("at 1 set \"Main Camera.position\" [0, 1, 2]"), "");
    EXPECT_EQ(camera.transform().position(), (Vec3{0, 1, 2}));
    EXPECT_EQ(perform("at 1 set \"Main Camera:Marker.value\" 12"), "");
    EXPECT_EQ(camera.getComponent<testing::Marker>()->value, 12);
}

}  // namespace
}  // namespace outrigger::testing
