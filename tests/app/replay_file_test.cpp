// Recordings of play as text: every event written reads back the same, bit
// for bit, and each kind of bad file is refused naming the file and line.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/replay_file.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger::testing {
namespace {

const char* const kStart = "outrigger-replay 1 build 1234abcd\nscene \"MyGame\"\nscreen 1280 720 96\n";
const char* const kLevelRun = "outrigger-replay 1 build 1234abcd\nscene \"MyGame\"\nlevel-run 3 2\n";

// The other fields keep their defaults, so a test sets just what the kind needs.
ReplayEvent make(ReplayEventKind kind) {
    ReplayEvent event;
    event.kind = kind;
    return event;
}

// These are the kinds a recording of play may hold. Operations and time scales are left out
// because the parser accepts them in a level's run alone; the next round trip covers them. A new
// kind has to be added here by hand to be tested.
std::vector<ReplayEvent> everyKind() {
    std::vector<ReplayEvent> events;
    // The screen has to come first: a pointer event before the screen's size is known is refused.
    ReplayEvent screen = make(ReplayEventKind::Screen);
    screen.width = 2340;
    screen.height = 1080;
    screen.dpi = 401.5f;
    events.push_back(screen);
    ReplayEvent key = make(ReplayEventKind::Key);
    key.code = KeyCode::Space;
    key.down = true;
    key.source = RecordedSource::Gamepad;
    events.push_back(key);
    ReplayEvent axis = make(ReplayEventKind::Axis);
    axis.name = "Mouse X";
    // A third has no exact decimal or binary form, so too few written digits would change its
    // bits.
    axis.value = 1.0f / 3.0f;
    axis.source = RecordedSource::Keyboard;
    events.push_back(axis);
    ReplayEvent negativeZero = axis;
    // Negative zero equals zero under ==, so a lost sign shows up in the comparison of bits and
    // not in one of values.
    negativeZero.value = -0.0f;
    events.push_back(negativeZero);
    ReplayEvent button = make(ReplayEventKind::MouseButton);
    button.button = MouseButton::Middle;
    button.x = 0.1f;
    button.y = 1079.99f;
    events.push_back(button);
    ReplayEvent move = make(ReplayEventKind::MouseMove);
    // A place slightly off the screen is valid; the parser refuses those far outside it. The y
    // value is small enough to test tiny numbers.
    move.x = -3.25f;
    move.y = 7e-8f;
    move.travelX = -1234.5f;
    move.travelY = 0.7f;
    events.push_back(move);
    ReplayEvent wheel = make(ReplayEventKind::Wheel);
    wheel.value = -2.5f;
    events.push_back(wheel);
    ReplayEvent finger = make(ReplayEventKind::Finger);
    finger.finger = PointerObserver::FingerEvent::Moved;
    // Finger ids are wider than 32 bits and may be negative, and this one would be damaged by a
    // narrower type.
    finger.id = -9'000'000'000'000LL;
    finger.x = 100.125f;
    finger.y = 200.0625f;
    events.push_back(finger);
    // These events carry nothing but their kind.
    for (ReplayEventKind kind : {ReplayEventKind::ReleasePointers, ReplayEventKind::LowMemory, ReplayEventKind::Quit,
                                 ReplayEventKind::Back, ReplayEventKind::Confirm})
        events.push_back(make(kind));
    ReplayEvent focus = make(ReplayEventKind::Focus);
    focus.down = false;
    events.push_back(focus);
    ReplayEvent reachability = make(ReplayEventKind::Reachability);
    reachability.reachability = Reachability::ViaCarrierDataNetwork;
    events.push_back(reachability);
    ReplayEvent battery = make(ReplayEventKind::Battery);
    battery.value = 0.37f;
    events.push_back(battery);
    ReplayEvent memory = make(ReplayEventKind::Memory);
    memory.memory = 1536;
    events.push_back(memory);
    ReplayEvent accelerometer = make(ReplayEventKind::Accelerometer);
    accelerometer.down = true;
    events.push_back(accelerometer);
    ReplayEvent tilt = make(ReplayEventKind::Acceleration);
    // For a tilt, down tells that there is a reading. The plain event pushed after this one has no
    // reading, which is a different state from a reading of zero.
    tilt.down = true;
    tilt.x = 9.218f;
    tilt.y = -3.355f;
    tilt.z = -1e-7f;
    events.push_back(tilt);
    events.push_back(make(ReplayEventKind::Acceleration));  // stopped reporting
    ReplayEvent orientation = make(ReplayEventKind::Orientation);
    orientation.orientation = ScreenOrientation::LandscapeFlipped;
    events.push_back(orientation);
    ReplayEvent frame = make(ReplayEventKind::Frame);
    frame.value = 1.0f / 60.0f;
    events.push_back(frame);
    // The list holds copies, so the same event can be changed and pushed again. That makes two
    // frames, the number the end line must state.
    frame.value = 0.1f;
    events.push_back(frame);
    return events;
}

// Comparing the bits tells -0.0 from 0.0 and lets no rounding pass, which == on floats would not
// do for the sign of zero.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ReplayFile, EveryEventReadsBackBitForBit) {
    // All the optional facts of a whole recording are set, which makes three fact lines: scene,
    // quit question and ad settings. The empty last field marks it as no level's run.
    const ReplayFacts facts{"1234abcd", "levels/My Game.json", true, "ads/slow.json", std::nullopt};
    std::string text = formatReplayHeader(facts) + "\n";
    for (const std::string& line : formatReplayFacts(facts)) text += line + "\n";
    const std::vector<ReplayEvent> events = everyKind();
    for (const ReplayEvent& event : events) text += formatReplayEvent(event) + "\n";
    // The number is that of the frame events, not of all the events.
    text += formatReplayEnd(2) + "\n";

    // The name is used in errors only; the text is parsed from memory.
    const Result<Replay> read = parseReplay(text, "run.replay");
    ASSERT_TRUE(read) << read.error() << "\n" << text;
    EXPECT_EQ(read->facts.buildId, "1234abcd");
    EXPECT_EQ(read->facts.scene, "levels/My Game.json");
    EXPECT_TRUE(read->facts.askQuit);
    EXPECT_EQ(read->facts.adSettings, "ads/slow.json");
    EXPECT_EQ(read->frames, 2);
    // The loop below indexes both lists by one counter, so unequal lengths have to end the test
    // here.
    ASSERT_EQ(read->events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ReplayEvent& a = events[i];
        const ReplayEvent& b = read->events[i];
        SCOPED_TRACE(formatReplayEvent(a));
        // Equal text is not enough by itself. A field the writer left out would be absent from
        // both texts, so the fields are compared one by one as well.
        EXPECT_EQ(formatReplayEvent(b), formatReplayEvent(a));
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(bits(a.dpi), bits(b.dpi));
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.down, b.down);
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(bits(a.value), bits(b.value));
        EXPECT_EQ(a.button, b.button);
        EXPECT_EQ(a.finger, b.finger);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(bits(a.x), bits(b.x));
        EXPECT_EQ(bits(a.y), bits(b.y));
        EXPECT_EQ(bits(a.travelX), bits(b.travelX));
        EXPECT_EQ(bits(a.travelY), bits(b.travelY));
        EXPECT_EQ(a.reachability, b.reachability);
        EXPECT_EQ(a.memory, b.memory);
        EXPECT_EQ(bits(a.z), bits(b.z));
        EXPECT_EQ(a.orientation, b.orientation);
        EXPECT_EQ(b.line, static_cast<int>(i) + 5);  // after the header and three facts
    }
}

TEST(ReplayFile, ALevelsRunReadsBackBitForBit) {
    LevelRunFacts run;
    run.level = 12;
    run.vehicle = 2;
    run.secondsTaken = 41.016666f;
    run.secondsLeft = 0.1f;
    // This is a double with more digits than a float can hold, so passing it through a float on
    // the way would change it.
    run.fixedStepRemainder = 0.013333333333333197;
    // The stored values include the largest 32-bit integer and a negative one.
    run.stored = {{"Coincount", 2147483647}, {"Level13", 1}, {"Player", -4}};
    // A held key has a code, a source and a finger number. The number matters for a finger source;
    // the script's key leaves it at 0.
    run.held = {{static_cast<KeyCode>(32), RecordedSource::Finger, 3},
                {static_cast<KeyCode>(97), RecordedSource::Script, 0}};
    // The axis values held at the start, with a negative one and a very small one.
    run.said = {{"Vertical", RecordedSource::TouchAxes, 0, -0.75f}, {"Mouse X", RecordedSource::Mouse, 0, 1e-7f}};
    const ReplayFacts facts{"1234abcd", "MyGame", false, "", run};
    std::vector<ReplayEvent> events;
    ReplayEvent key = make(ReplayEventKind::Key);
    key.code = static_cast<KeyCode>(104);
    key.down = true;
    key.source = RecordedSource::Finger;
    // For a key pressed by a finger the id is the finger's number, and 1023 is the highest the
    // parser accepts.
    key.id = 1023;
    events.push_back(key);
    ReplayEvent axis = make(ReplayEventKind::Axis);
    axis.name = "Horizontal";
    axis.value = 0.33333334f;
    axis.source = RecordedSource::TouchAxes;
    events.push_back(axis);
    ReplayEvent operation = make(ReplayEventKind::Operation);
    // The name holds spaces and slashes, so it reads back whole only if the quotes around it are
    // respected.
    operation.name = "Canvas/Level Grid/Level 3";
    operation.className = "Main";
    operation.operation = "SelectLevel";
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int before the minus sign is applied.
    operation.argument = -2147483647 - 1;
    events.push_back(operation);
    ReplayEvent scale = make(ReplayEventKind::TimeScale);
    // Zero is a valid time scale, while anything below it is refused.
    scale.value = 0.0f;
    events.push_back(scale);
    ReplayEvent frame = make(ReplayEventKind::Frame);
    frame.value = 0.016666668f;
    events.push_back(frame);

    std::string text = formatReplayHeader(facts) + "\n";
    for (const std::string& line : formatReplayFacts(facts)) text += line + "\n";
    for (const ReplayEvent& event : events) text += formatReplayEvent(event) + "\n";
    // There is one frame among the five events.
    text += formatReplayEnd(1) + "\n";
    const Result<Replay> read = parseReplay(text, "level-12.run");
    ASSERT_TRUE(read) << read.error() << "\n" << text;
    // The run is optional in the facts, so its presence must be certain before the next line
    // dereferences it.
    ASSERT_TRUE(read->facts.levelRun);
    const LevelRunFacts& back = *read->facts.levelRun;
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.vehicle, 2);
    EXPECT_EQ(bits(back.secondsTaken), bits(run.secondsTaken));
    EXPECT_EQ(bits(back.secondsLeft), bits(run.secondsLeft));
    // Compared as 64 bits, because the helper for floats would narrow the double first.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.fixedStepRemainder),
              std::bit_cast<std::uint64_t>(run.fixedStepRemainder));
    EXPECT_EQ(back.stored, run.stored);
    ASSERT_EQ(back.held.size(), 2u);
    EXPECT_EQ(back.held[0].source, RecordedSource::Finger);
    EXPECT_EQ(back.held[0].finger, 3);
    EXPECT_EQ(back.held[1].code, static_cast<KeyCode>(97));
    ASSERT_EQ(back.said.size(), 2u);
    EXPECT_EQ(back.said[0].source, RecordedSource::TouchAxes);
    EXPECT_EQ(bits(back.said[1].value), bits(1e-7f));
    ASSERT_EQ(read->events.size(), events.size());
    EXPECT_EQ(read->events[0].id, 1023);
    EXPECT_EQ(read->events[0].source, RecordedSource::Finger);
    EXPECT_EQ(read->events[1].source, RecordedSource::TouchAxes);
    EXPECT_EQ(read->events[2].name, "Canvas/Level Grid/Level 3");
    EXPECT_EQ(read->events[2].argument, -2147483647 - 1);
    EXPECT_EQ(read->events[3].kind, ReplayEventKind::TimeScale);
    // Written again, it is the same text.
    std::string again = formatReplayHeader(read->facts) + "\n";
    // The second text is built from what was parsed. Together with the field checks this shows
    // that reading and writing undo each other, even for fields not compared above.
    for (const std::string& line : formatReplayFacts(read->facts)) again += line + "\n";
    for (const ReplayEvent& event : read->events) again += formatReplayEvent(event) + "\n";
    EXPECT_EQ(again + formatReplayEnd(1) + "\n", text);
}

TEST(ReplayFile, TheBuildIdFollowsTheSceneList) {
    // The registry is empty in both calls, so the scene list is the sole input that can change the
    // id.
    const ClassRegistry classes;
    // Two separate calls must agree, since a recording is matched by the id a later run of the
    // program computes.
    EXPECT_EQ(replayBuildId(classes, "[\"MyMenu\"]"), replayBuildId(classes, "[\"MyMenu\"]"));
    EXPECT_NE(replayBuildId(classes, "[\"MyMenu\"]"), replayBuildId(classes, "[\"MyMenu\",\"MyGame\"]"));
}

TEST(ReplayFile, TheBuildIdIsAlwaysSixteenHexDigits) {
    // A hash with leading zero digits is still written in full: files and tests compare ids as text.
    const ClassRegistry classes;
    // Records whether padding was put to the test at all. Without it the test could pass on ids
    // that happen to need none.
    bool sawLeadingZero = false;
    // About one id in sixteen should start with 0, so some 25 of the 400 are to be expected and a
    // list without one is very unlikely.
    for (int i = 0; i < 400; ++i) {
        const std::string id = replayBuildId(classes, "[\"Scene" + std::to_string(i) + "\"]");
        // The length is asserted before the first character is read below, so an empty id ends the
        // test here.
        ASSERT_EQ(id.size(), 16u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        sawLeadingZero = sawLeadingZero || id.front() == '0';
    }
    // If this fails after a change to the hash or its input, the 400 names no longer reach the
    // padding case and other ones are needed.
    EXPECT_TRUE(sawLeadingZero);
}

// The errors are compared whole, from the file name given to the parser through the line number to
// the wording.
TEST(ReplayFile, BadFilesAreRefusedWithTheLineAtFault) {
    struct Case {
        std::string text;
        std::string error;
    };
    // A std::string, because two character pointers cannot be joined with +.
    const std::string start = kStart;
    const std::vector<Case> cases = {
        {"", "run.replay:1: an empty file, not a recording of play"},
        {"{\"scenes\": [\"MyMenu\n",
         R"(run.replay:1: not a recording of play (it does not start with "outrigger-replay"))"},
        {"outrigger-replay 2 build 1234abcd\nscene \"MyGame\"\nend 0\n",
         "run.replay:1: format version 2; this build reads version 1 only"},
        {"outrigger-replay one\n", "run.replay:1: the header has no format version"},
        {"outrigger-replay 1 1234abcd\n", R"(run.replay:1: expected "outrigger-replay VERSION build ID")"},
        // Cut off: no end line, or the last line broken off before its newline.
        {start + "frame 0.016666668\n", "run.replay:4: the file is cut off (it has no \"end\" line)"},
        {start + "frame 0.016666668\nend 1", "run.replay:5: the file is cut off (its last line has no end)"},
        {start + "frame 0.0166", "run.replay:4: the file is cut off (its last line has no end)"},
        {start + "frame 0.016666668\nend 2\n", "run.replay:5: the end counts 2 frames, the file holds 1"},
        {start + "end 0\nframe 0.1\n", "run.replay:5: a line after the end"},
        {start + "jump 3\nend 0\n", R"(run.replay:4: unknown line "jump")"},
        {start + "\nend 0\n", "run.replay:4: an empty line"},
        {start + "key down 32\nend 0\n", R"(run.replay:4: expected "key down|up CODE SOURCE")"},
        {start + "key sideways 32 keyboard\nend 0\n", R"(run.replay:4: "sideways" is neither down nor up)"},
        {start + "key down 600 keyboard\nend 0\n", "run.replay:4: the key code 600 is out of range (1 to 511)"},
        {start + "key down 32 telepathy\nend 0\n",
         R"(run.replay:4: "telepathy" is not a source (keyboard, gamepad, script, direct))"},
        {start + "axis keyboard \"Horizontal\" nan\nend 0\n",
         R"(run.replay:4: the axis value "nan" is not a finite number)"},
        {start + "axis keyboard \"Horizontal\" 1e9\nend 0\n",
         "run.replay:4: the axis value 1e9 is out of range (at most 1e+06)"},
        {start + "axis keyboard \"Horizontal 1\nend 0\n", "run.replay:4: a quote is not closed"},
        {start + "frame nan\nend 1\n", R"(run.replay:4: the frame length "nan" is not a finite number)"},
        {start + "frame inf\nend 1\n", R"(run.replay:4: the frame length "inf" is not a finite number)"},
        {start + "frame -0.016\nend 1\n", "run.replay:4: the frame length -0.016 is not above 0"},
        {start + "frame 0\nend 1\n", "run.replay:4: the frame length 0 is not above 0"},
        {start + "frame 3600\nend 1\n", "run.replay:4: the frame length 3600 is out of range (at most 1)"},
        {start + "frame 1e999\nend 1\n", R"(run.replay:4: the frame length "1e999" is not a finite number)"},
        {start + "screen 99999 720 96\nend 0\n", "run.replay:4: the width 99999 is out of range (0 to 16384)"},
        {start + "screen 1280 720 -96\nend 0\n", "run.replay:4: the dpi -96 is below 0"},
        {start + "finger down 1 1e7 300\nend 0\n",
         "run.replay:4: the place (1e+07, 300) is far off the 1280x720 screen"},
        {start + "mouse down left -2000 300\nend 0\n",
         "run.replay:4: the place (-2000, 300) is far off the 1280x720 screen"},
        {start + "mouse move 10 10 1e9 0\nend 0\n", "run.replay:4: the travel 1e9 is out of range (at most 1e+06)"},
        {start + "mouse down thumb 10 10\nend 0\n",
         R"(run.replay:4: "thumb" is not a mouse button (left, right, middle))"},
        {start + "finger down x 10 10\nend 0\n", R"(run.replay:4: the finger id "x" is not a whole number)"},
        {"outrigger-replay 1 build 1234abcd\nscene \"MyGame\"\nfinger down 1 10 10\nend 0\n",
         "run.replay:3: a pointer event before the screen's size is known"},
        {"outrigger-replay 1 build 1234abcd\nframe 0.1\nend 1\n", "run.replay:2: an event before the scene"},
        {"outrigger-replay 1 build 1234abcd\nend 0\n", "run.replay:2: the recording names no scene"},
        {start + "scene \"MyMenu\"\nend 0\n", R"(run.replay:4: "scene" after the first event)"},
        {start + "battery 2\nend 0\n", "run.replay:4: the battery level 2 is out of range (at most 1)"},
        {start + "reachability wifi\nend 0\n", R"(run.replay:4: "wifi" is not a reachability (none, carrier, lan))"},
        {start + "focus maybe\nend 0\n", R"(run.replay:4: "maybe" is neither true nor false)"},
        {start + "accelerometer yes\nend 0\n", R"(run.replay:4: "yes" is neither on nor off)"},
        {start + "tilt 1 2\nend 0\n", R"(run.replay:4: expected "tilt X Y Z|none")"},
        {start + "tilt 1 nan 2\nend 0\n", R"(run.replay:4: the acceleration "nan" is not a finite number)"},
        {start + "tilt 1 2 1e30\nend 0\n", "run.replay:4: the acceleration 1e30 is out of range (at most 1000)"},
        {start + "orientation sideways\nend 0\n",
         R"(run.replay:4: "sideways" is not an orientation (landscape, flipped, portrait, upsidedown, unknown))"},
        {start + std::string("quit\0\nend 0\n", 12), "run.replay:4: a line holds a NUL byte"},
        // What only a level's run holds is refused in a whole one, and the other way round.
        {start + "key down 32 finger-1\nend 0\n",
         R"(run.replay:4: "finger-1" is not a source (keyboard, gamepad, script, direct))"},
        {start + "operation \"PowerHub\" \"ONOFFTruckCrane\" \"StartTruck\" 0\nend 0\n",
         R"(run.replay:4: unknown line "operation")"},
        {start + "timescale 0\nend 0\n", R"(run.replay:4: unknown line "timescale")"},
        {"outrigger-replay 1 build 1234abcd\nscene \"MyGame\"\nwon 1 2\nend 0\n",
         R"(run.replay:3: "won" before "level-run")"},
        {std::string(kLevelRun) + "end 0\n", "run.replay:4: the level's run says no \"won\""},
        {std::string(kLevelRun) + "won 1 2\nframe 0.5\nstored \"Coincount\" 1\nend 1\n",
         R"(run.replay:6: "stored" after the first event)"},
        {std::string(kLevelRun) + "won 1 2\nstored \"Coincount\" 1\nstored \"Coincount\" 2\nend 0\n",
         R"(run.replay:6: the stored key "Coincount" is given twice)"},
        {std::string(kLevelRun) + "won 1 2\nstep-remainder -1\nend 0\n",
         R"(run.replay:5: the step remainder "-1" is not a number from 0 to 1)"},
        {std::string(kLevelRun) + "won 1 2\nmouse wheel 1\nend 0\n",
         R"(run.replay:5: a level's run holds keys, axes, operations, time scales and frames only, not "mouse")"},
        {std::string(kLevelRun) + "won 1 2\nkey down 32 finger-5000\nend 0\n",
         R"(run.replay:5: "finger-5000" is not a finger (finger-0 to finger-1023))"},
        {std::string(kLevelRun) + "won 1 2\ntimescale -1\nend 0\n", "run.replay:5: the time scale -1 is below 0"},
        {std::string(kLevelRun) + "level-run 2 1\nend 0\n", R"(run.replay:4: a second "level-run")"},
    };
    for (const auto& c : cases) {
        // The trace prints the file's text, which identifies the case when a check fails.
        SCOPED_TRACE(c.text);
        const Result<Replay> read = parseReplay(c.text, "run.replay");
        // A file that is wrongly accepted has no error to compare, so the test ends here.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
    }
}

}  // namespace
}  // namespace outrigger::testing
