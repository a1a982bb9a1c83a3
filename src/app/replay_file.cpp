/*
 * Turns a recording of play into lines of text and back again. The format functions write one line
 * for each fact or event, and parseReplay takes a whole text apart line by line, using the same
 * words: a header first, then the facts, then the events, then an "end" line that counts the
 * frames. ParseState carries what earlier lines settled, the screen's size and whether this is a
 * level's run, into the checks of later ones. The first line that breaks a rule ends the reading
 * with a failure that names the file and the place in it. A word changed on the writing side must
 * change on the reading side too, or recordings no longer read back.
 */
#include "app/replay_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "app/scenario_script.hpp"
#include "app/script_motion.hpp"
#include "engine/core/bounded_file.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {
namespace {

// Shortest text that reads back as the same float.
std::string number(float value) {
    // A float needs at most 9 digits plus sign, point and exponent, some 15 characters, so 32 are
    // enough and the error can be ignored.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

// The same for a double, at most 17 digits and about 24 characters. The step remainder goes
// through here: sent through the float overload it would lose bits and read back as another value.
std::string number(double value) {
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

// Succeeds only if the whole text is the number: "12x" stops at the x and fails, as do an empty
// text, a leading space or plus sign, and a value too large for the type. For floating types it
// does accept "inf" and "nan", so callers test for a finite value themselves. It does not depend
// on the locale.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// Shared by sourceName, which puts the finger's number after it, and parseSource, which cuts it
// off again.
constexpr const char* kFingerWord = "finger-";

// The reverse of parseSource. The finger matters only for RecordedSource::Finger: finger 3 becomes
// "finger-3".
std::string sourceName(RecordedSource source, std::int64_t finger = 0) {
    switch (source) {
        case RecordedSource::Keyboard: return "keyboard";
        case RecordedSource::Gamepad: return "gamepad";
        case RecordedSource::Script: return "script";
        case RecordedSource::Direct: return "direct";
        case RecordedSource::Mouse: return "mouse";
        case RecordedSource::TouchAxes: return "touch-axes";
        case RecordedSource::Finger: return kFingerWord + std::to_string(finger);
    }
    return "direct";
}

// A source word; those made by pointers only in a level's run, which replays no pointers.
Status parseSource(const std::string& word, bool levelRun, RecordedSource& source, std::int64_t& finger) {
    // These four are compared with the very words sourceName writes, so the two cannot drift
    // apart. The finger is left untouched, as it is for the mouse and the touch axes below.
    for (RecordedSource known :
         {RecordedSource::Keyboard, RecordedSource::Gamepad, RecordedSource::Script, RecordedSource::Direct})
        if (word == sourceName(known)) {
            source = known;
            return Status::success();
        }
    if (levelRun) {
        if (word == "mouse" || word == "touch-axes") {
            source = word == "mouse" ? RecordedSource::Mouse : RecordedSource::TouchAxes;
            return Status::success();
        }
        // A test for the beginning of the word: searching backwards from position 0 can match
        // nowhere else.
        if (word.rfind(kFingerWord, 0) == 0) {
            long long id = 0;
            // "finger-12" leaves "12" and gives 12. "finger-" leaves an empty text, "finger--1" a
            // negative number and "finger-1024" one past the last finger, so all three are
            // refused.
            if (!parseNumber(word.substr(std::string_view(kFingerWord).size()), id) || id < 0 || id >= 1024)
                return fail("\"" + word + "\" is not a finger (finger-0 to finger-1023)");
            source = RecordedSource::Finger;
            finger = id;
            return Status::success();
        }
        return fail("\"" + word +
                    "\" is not a source (keyboard, gamepad, script, direct, mouse, touch-axes, finger-N)");
    }
    return fail("\"" + word + "\" is not a source (keyboard, gamepad, script, direct)");
}

// These words must stay the ones parseEvent compares for "mouse down" and "mouse up".
const char* buttonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
    }
    return "left";
}

// Moved is written as "move", not "moved", which is also what parseEvent looks for.
const char* fingerName(PointerObserver::FingerEvent event) {
    switch (event) {
        case PointerObserver::FingerEvent::Down: return "down";
        case PointerObserver::FingerEvent::Moved: return "move";
        case PointerObserver::FingerEvent::Up: return "up";
    }
    return "down";
}

// Paired with the "reachability" branch of parseEvent, which maps the same three words back.
const char* reachabilityWord(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "none";
        case Reachability::ViaCarrierDataNetwork: return "carrier";
        case Reachability::ViaLocalAreaNetwork: return "lan";
    }
    return "lan";
}

// Adds no escapes, so the text must already be without quotes and line breaks of its own, which is
// what quotable tests.
std::string quoted(const std::string& text) { return '"' + text + '"'; }

// A text fit to be written between quotes on one line.
bool quotable(const std::string& text) { return !text.empty() && text.find_first_of("\"\n\r") == std::string::npos; }

// Parses the words of one line after its first; every failure says what is wrong.
class LineReader {
public:
    explicit LineReader(const std::vector<std::string>& words) : words_(words) {}

    // The expected number includes the line's first word, so "battery LEVEL" asks for 2. Call this
    // before the readers below: they index the words unchecked, and a line that is too short would
    // be read past its end.
    Status count(std::size_t expected, const char* usage) const {
        if (words_.size() != expected) return fail(std::string("expected \"") + usage + "\"");
        return Status::success();
    }
    // The limit holds for the size of the number whatever its sign, and the limit itself still
    // passes. A caller that wants no negative value must test for that afterwards, as the frame
    // length and the dpi do.
    Result<float> finite(std::size_t i, const char* what, float limit) const {
        float value = 0.0f;
        if (!parseNumber(words_[i], value) || !std::isfinite(value))
            return fail(std::string(what) + " \"" + words_[i] + "\" is not a finite number");
        if (std::fabs(value) > limit)
            return fail(std::string(what) + " " + words_[i] + " is out of range (at most " + number(limit) + ")");
        return value;
    }
    // Both ends of the range are allowed. The number is read as a long long first, so 2147483648
    // is seen as out of a 32-bit range here instead of being changed by the caller's cast.
    Result<long long> whole(std::size_t i, const char* what, long long low, long long high) const {
        long long value = 0;
        if (!parseNumber(words_[i], value))
            return fail(std::string(what) + " \"" + words_[i] + "\" is not a whole number");
        if (value < low || value > high)
            return fail(std::string(what) + " " + words_[i] + " is out of range (" + std::to_string(low) + " to " +
                        std::to_string(high) + ")");
        return value;
    }
    // One of two words: true for the first.
    Result<bool> either(std::size_t i, const char* yes, const char* no) const {
        if (words_[i] == yes) return true;
        if (words_[i] == no) return false;
        // A third word is a failure and not simply false, so a misspelt "dwon" cannot pass for
        // "up".
        return fail("\"" + words_[i] + "\" is neither " + yes + " nor " + no);
    }
    Result<bool> upDown(std::size_t i) const { return either(i, "down", "up"); }
    const std::string& word(std::size_t i) const { return words_[i]; }

private:
    // A reference, not a copy: the list of words must outlive the reader.
    const std::vector<std::string>& words_;
};

// One of these lives as long as a call of parseReplay, and parseEvent both reads it and updates
// it.
struct ParseState {
    // A flag of its own because a width and height of 0 are allowed, so the sizes alone could not
    // tell an empty screen from none yet.
    bool screen = false;
    int width = 0, height = 0;
    // Set by parseReplay at "level-run". It lets parseEvent take pointer sources, operations and
    // time scales, and makes it refuse the events a level's run does not hold.
    bool levelRun = false;
};

// A place on the recorded screen, or at most a screen's width or height beyond an edge.
Status checkPlace(const ParseState& state, float x, float y) {
    if (!state.screen) return fail("a pointer event before the screen's size is known");
    const float w = static_cast<float>(state.width), h = static_cast<float>(state.height);
    // On an 800x600 screen x may run from -800 to 1600 and y from -600 to 1200, ends included. NaN
    // would slip through these comparisons, so both numbers must have come through
    // LineReader::finite.
    if (x < -w || x > 2 * w || y < -h || y > 2 * h)
        return fail("the place (" + number(x) + ", " + number(y) + ") is far off the " + std::to_string(state.width) +
                    "x" + std::to_string(state.height) + " screen");
    return Status::success();
}

// Leaves the calling function with the failure. The argument is evaluated a second time when it
// fails, so it must be something that can be repeated with the same outcome, as count and
// parseSource can. It is a bare if, so an else written right after it would attach to it.
#define REPLAY_TRY(result) \
    if (!(result)) return (result).failure()

// The reverse of formatReplayEvent. The words must not be empty; parseReplay refuses an empty line
// before it calls this. Several kinds share a field: value holds seconds, an axis value, wheel
// steps, a battery level or a time scale, and down also stands for focused, switched on and
// reporting. The kind decides how to read them.
Result<ReplayEvent> parseEvent(const std::vector<std::string>& words, ParseState& state) {
    const std::string& kind = words[0];
    const LineReader read(words);
    ReplayEvent event;
    if (kind == "frame") {
        REPLAY_TRY(read.count(2, "frame SECONDS"));
        const Result<float> seconds = read.finite(1, "the frame length", kMaximumFrameSeconds);
        REPLAY_TRY(seconds);
        // finite lets zero and negative numbers through, but a frame must take some time.
        if (!(*seconds > 0.0f)) return fail("the frame length " + words[1] + " is not above 0");
        event.kind = ReplayEventKind::Frame;
        event.value = *seconds;
    } else if (kind == "screen") {
        REPLAY_TRY(read.count(4, "screen WIDTH HEIGHT DPI"));
        const auto width = read.whole(1, "the width", 0, kMaximumReplayScreen);
        REPLAY_TRY(width);
        const auto height = read.whole(2, "the height", 0, kMaximumReplayScreen);
        REPLAY_TRY(height);
        const Result<float> dpi = read.finite(3, "the dpi", kMaximumReplayDpi);
        REPLAY_TRY(dpi);
        if (*dpi < 0.0f) return fail("the dpi " + words[3] + " is below 0");
        event.kind = ReplayEventKind::Screen;
        event.width = static_cast<int>(*width);
        event.height = static_cast<int>(*height);
        event.dpi = *dpi;
        // Pointer events from here on are measured against this size, until another "screen" line
        // replaces it.
        state.screen = true;
        state.width = event.width;
        state.height = event.height;
    } else if (kind == "key") {
        REPLAY_TRY(read.count(4, "key down|up CODE SOURCE"));
        const Result<bool> down = read.upDown(1);
        REPLAY_TRY(down);
        // Code 0 is refused, and the highest code is one below the limit.
        const auto code = read.whole(2, "the key code", 1, kKeyCodeLimit - 1);
        REPLAY_TRY(code);
        event.kind = ReplayEventKind::Key;
        event.down = *down;
        event.code = static_cast<KeyCode>(*code);
        // In a level's run a source such as "finger-3" puts 3 into event.id, the field where a
        // "finger" event keeps its own id.
        REPLAY_TRY(parseSource(words[3], state.levelRun, event.source, event.id));
    } else if (kind == "axis") {
        REPLAY_TRY(read.count(4, "axis SOURCE \"NAME\" VALUE"));
        REPLAY_TRY(parseSource(words[1], state.levelRun, event.source, event.id));
        if (words[2].empty() || words[2].size() > 64) return fail("an axis name is 1 to 64 characters");
        const Result<float> value = read.finite(3, "the axis value", kMaximumAxisValue);
        REPLAY_TRY(value);
        event.kind = ReplayEventKind::Axis;
        event.name = words[2];
        event.value = *value;
    } else if (kind == "mouse") {
        // The forms of this line differ in length, so the second word must be known to exist
        // before it is looked at. Each form then checks its own count.
        if (words.size() < 2) return fail("expected \"mouse down|up|move|wheel ...\"");
        if (words[1] == "down" || words[1] == "up") {
            REPLAY_TRY(read.count(5, "mouse down|up BUTTON X Y"));
            event.kind = ReplayEventKind::MouseButton;
            event.down = words[1] == "down";
            if (words[2] == "left")
                event.button = MouseButton::Left;
            else if (words[2] == "right")
                event.button = MouseButton::Right;
            else if (words[2] == "middle")
                event.button = MouseButton::Middle;
            else
                return fail("\"" + words[2] + "\" is not a mouse button (left, right, middle)");
            // The limit of 1e30 is only a coarse one; checkPlace sets the real bound from the size
            // of the screen.
            const Result<float> x = read.finite(3, "x", 1e30f), y = read.finite(4, "y", 1e30f);
            REPLAY_TRY(x);
            REPLAY_TRY(y);
            REPLAY_TRY(checkPlace(state, *x, *y));
            event.x = *x;
            event.y = *y;
        } else if (words[1] == "move") {
            REPLAY_TRY(read.count(6, "mouse move X Y TRAVELX TRAVELY"));
            const Result<float> x = read.finite(2, "x", 1e30f), y = read.finite(3, "y", 1e30f);
            REPLAY_TRY(x);
            REPLAY_TRY(y);
            REPLAY_TRY(checkPlace(state, *x, *y));
            // The travel has a limit of its own and is not tied to the screen. It may be negative,
            // for a move the other way.
            const Result<float> tx = read.finite(4, "the travel", kMaximumMouseTravel);
            REPLAY_TRY(tx);
            const Result<float> ty = read.finite(5, "the travel", kMaximumMouseTravel);
            REPLAY_TRY(ty);
            event.kind = ReplayEventKind::MouseMove;
            event.x = *x;
            event.y = *y;
            event.travelX = *tx;
            event.travelY = *ty;
        } else if (words[1] == "wheel") {
            // A wheel event has no place, so it needs no "screen" line before it.
            REPLAY_TRY(read.count(3, "mouse wheel STEPS"));
            const Result<float> steps = read.finite(2, "the wheel steps", kMaximumWheelSteps);
            REPLAY_TRY(steps);
            event.kind = ReplayEventKind::Wheel;
            event.value = *steps;
        } else {
            return fail("\"" + words[1] + "\" is not a mouse event (down, up, move, wheel)");
        }
    } else if (kind == "finger") {
        REPLAY_TRY(read.count(5, "finger down|move|up ID X Y"));
        event.kind = ReplayEventKind::Finger;
        if (words[1] == "down")
            event.finger = PointerObserver::FingerEvent::Down;
        else if (words[1] == "move")
            event.finger = PointerObserver::FingerEvent::Moved;
        else if (words[1] == "up")
            event.finger = PointerObserver::FingerEvent::Up;
        else
            return fail("\"" + words[1] + "\" is not a finger event (down, move, up)");
        // Unlike the finger in a source word, which stays within 0 to 1023, this id may be any
        // number that fits, a negative one too.
        long long id = 0;
        if (!parseNumber(words[2], id)) return fail("the finger id \"" + words[2] + "\" is not a whole number");
        const Result<float> x = read.finite(3, "x", 1e30f), y = read.finite(4, "y", 1e30f);
        REPLAY_TRY(x);
        REPLAY_TRY(y);
        REPLAY_TRY(checkPlace(state, *x, *y));
        event.id = id;
        event.x = *x;
        event.y = *y;
    } else if (kind == "release-pointers" || kind == "lowmemory" || kind == "quit" || kind == "back" ||
               kind == "confirm") {
        // These words stand alone on their line, so the word itself serves as the expected form in
        // the message.
        REPLAY_TRY(read.count(1, kind.c_str()));
        // The last choice needs no test, as the condition above lets in no other word than these
        // five.
        event.kind = kind == "release-pointers" ? ReplayEventKind::ReleasePointers
                     : kind == "lowmemory"      ? ReplayEventKind::LowMemory
                     : kind == "quit"           ? ReplayEventKind::Quit
                     : kind == "back"           ? ReplayEventKind::Back
                                                : ReplayEventKind::Confirm;
    } else if (kind == "focus") {
        REPLAY_TRY(read.count(2, "focus true|false"));
        const Result<bool> focused = read.either(1, "true", "false");
        REPLAY_TRY(focused);
        event.kind = ReplayEventKind::Focus;
        event.down = *focused;
    } else if (kind == "reachability") {
        REPLAY_TRY(read.count(2, "reachability none|carrier|lan"));
        event.kind = ReplayEventKind::Reachability;
        if (words[1] == "none")
            event.reachability = Reachability::NotReachable;
        else if (words[1] == "carrier")
            event.reachability = Reachability::ViaCarrierDataNetwork;
        else if (words[1] == "lan")
            event.reachability = Reachability::ViaLocalAreaNetwork;
        else
            return fail("\"" + words[1] + "\" is not a reachability (none, carrier, lan)");
    } else if (kind == "battery") {
        REPLAY_TRY(read.count(2, "battery LEVEL"));
        // The limit bounds the size of the number, so levels from -1 to 1 pass.
        const Result<float> level = read.finite(1, "the battery level", 1.0f);
        REPLAY_TRY(level);
        event.kind = ReplayEventKind::Battery;
        event.value = *level;
    } else if (kind == "accelerometer") {
        REPLAY_TRY(read.count(2, "accelerometer on|off"));
        const Result<bool> on = read.either(1, "on", "off");
        REPLAY_TRY(on);
        event.kind = ReplayEventKind::Accelerometer;
        event.down = *on;
    } else if (kind == "tilt") {
        event.kind = ReplayEventKind::Acceleration;
        // Only exactly "tilt none" skips the numbers. "tilt 5" also has two words, but comes in
        // here and fails the count.
        if (words.size() != 2 || words[1] != "none") {
            REPLAY_TRY(read.count(4, "tilt X Y Z|none"));
            // Word i + 1 goes to axis i, so the third pass reads word 3 into z.
            float* axes[] = {&event.x, &event.y, &event.z};
            for (std::size_t i = 0; i < 3; ++i) {
                const Result<float> value = read.finite(i + 1, "the acceleration", kMaximumAcceleration);
                REPLAY_TRY(value);
                *axes[i] = *value;
            }
            event.down = true;  // reporting
        }
    } else if (kind == "orientation") {
        REPLAY_TRY(read.count(2, "orientation NAME"));
        const std::optional<ScreenOrientation> orientation = orientationNamed(words[1]);
        if (!orientation)
            return fail("\"" + words[1] +
                        "\" is not an orientation (landscape, flipped, portrait, upsidedown, unknown)");
        event.kind = ReplayEventKind::Orientation;
        event.orientation = *orientation;
    } else if (kind == "memory") {
        REPLAY_TRY(read.count(2, "memory MEGABYTES"));
        // The upper bound is below the largest 32-bit int, so the cast further down keeps the
        // value.
        const auto megabytes = read.whole(1, "the memory", 0, 1'000'000'000);
        REPLAY_TRY(megabytes);
        event.kind = ReplayEventKind::Memory;
        event.memory = static_cast<int>(*megabytes);
    } else if (kind == "operation" && state.levelRun) {
        // Outside a level's run this word does not reach the branch and ends as an unknown line,
        // and so does "timescale".
        REPLAY_TRY(read.count(5, "operation \"OBJECT\" \"CLASS\" \"OPERATION\" ARGUMENT"));
        for (std::size_t i = 1; i <= 3; ++i)
            if (words[i].empty() || words[i].size() > 1024)
                return fail("an object, class or operation name is 1 to 1024 characters");
        const auto argument = read.whole(4, "the argument", INT32_MIN, INT32_MAX);
        REPLAY_TRY(argument);
        event.kind = ReplayEventKind::Operation;
        event.name = words[1];
        event.className = words[2];
        event.operation = words[3];
        event.argument = static_cast<std::int32_t>(*argument);
    } else if (kind == "timescale" && state.levelRun) {
        REPLAY_TRY(read.count(2, "timescale VALUE"));
        const Result<float> scale = read.finite(1, "the time scale", kMaximumAxisValue);
        REPLAY_TRY(scale);
        // Zero is allowed, only a negative scale is refused.
        if (*scale < 0.0f) return fail("the time scale " + words[1] + " is below 0");
        event.kind = ReplayEventKind::TimeScale;
        event.value = *scale;
    } else {
        return fail("unknown line \"" + kind + "\"");
    }
    // A list of what is allowed, checked once the line has been parsed: in a level's run a
    // well-formed "screen" line gets this far and is then refused. A new kind of event is refused
    // there as well until it is added here.
    if (state.levelRun && event.kind != ReplayEventKind::Key && event.kind != ReplayEventKind::Axis &&
        event.kind != ReplayEventKind::Frame && event.kind != ReplayEventKind::Operation &&
        event.kind != ReplayEventKind::TimeScale)
        return fail("a level's run holds keys, axes, operations, time scales and frames only, not \"" + kind + "\"");
    return event;
}

// The facts of a level's run, before its first event.
Status parseLevelRunFact(const std::vector<std::string>& words, LevelRunFacts& run, bool& won) {
    const LineReader read(words);
    const std::string& kind = words[0];
    if (kind == "won") {
        REPLAY_TRY(read.count(3, "won SECONDS_TAKEN SECONDS_LEFT"));
        const Result<float> taken = read.finite(1, "the time taken", 1.0e7f);
        REPLAY_TRY(taken);
        const Result<float> left = read.finite(2, "the time left", 1.0e7f);
        REPLAY_TRY(left);
        // Only the time taken must not be negative; the time left may be.
        if (*taken < 0.0f) return fail("the time taken " + words[1] + " is below 0");
        run.secondsTaken = *taken;
        run.secondsLeft = *left;
        // Tells parseReplay that the result was given; at the end it refuses a level's run without
        // one.
        won = true;
    } else if (kind == "step-remainder") {
        REPLAY_TRY(read.count(2, "step-remainder SECONDS"));
        double remainder = 0.0;
        // The test for a finite number is needed despite the bounds: NaN compares false with both
        // 0 and 1 and would otherwise be accepted.
        if (!parseNumber(words[1], remainder) || !std::isfinite(remainder) || remainder < 0.0 || remainder > 1.0)
            return fail("the step remainder \"" + words[1] + "\" is not a number from 0 to 1");
        run.fixedStepRemainder = remainder;
    } else if (kind == "stored") {
        REPLAY_TRY(read.count(3, "stored \"KEY\" VALUE"));
        if (words[1].empty() || words[1].size() > 256) return fail("a stored key is 1 to 256 characters");
        const auto value = read.whole(2, "the stored value", INT32_MIN, INT32_MAX);
        REPLAY_TRY(value);
        // Each key may have one value only, so a repeated one is refused instead of the later
        // value quietly winning.
        for (const auto& [key, ignored] : run.stored)
            if (key == words[1]) return fail("the stored key \"" + key + "\" is given twice");
        run.stored.emplace_back(words[1], static_cast<std::int32_t>(*value));
    } else if (kind == "held") {
        REPLAY_TRY(read.count(3, "held CODE SOURCE"));
        const auto code = read.whole(1, "the key code", 1, kKeyCodeLimit - 1);
        REPLAY_TRY(code);
        HeldAtStart held;
        held.code = static_cast<KeyCode>(*code);
        // Always read as in a level's run, since these facts exist nowhere else; the pointer
        // sources are therefore allowed.
        REPLAY_TRY(parseSource(words[2], true, held.source, held.finger));
        run.held.push_back(held);
    } else {  // said
        // This branch does not test its word. It relies on parseReplay to send nothing but the
        // five facts handled here, so another fact needs a branch of its own before this one.
        REPLAY_TRY(read.count(4, "said SOURCE \"NAME\" VALUE"));
        SaidAtStart said;
        REPLAY_TRY(parseSource(words[1], true, said.source, said.finger));
        if (words[2].empty() || words[2].size() > 64) return fail("an axis name is 1 to 64 characters");
        const Result<float> value = read.finite(3, "the axis value", kMaximumAxisValue);
        REPLAY_TRY(value);
        said.name = words[2];
        said.value = *value;
        run.said.push_back(said);
    }
    return Status::success();
}

// "outrigger-replay VERSION build ID"
Status parseHeader(const std::vector<std::string>& words, ReplayFacts& facts) {
    // The whole first word must match. One that merely begins with the magic word passes the
    // earlier test in parseReplay and is refused here.
    if (words.empty() || words[0] != kReplayMagic)
        return fail(std::string("not a recording of play (it does not start with \"") + kReplayMagic + "\")");
    int version = 0;
    if (words.size() < 2 || !parseNumber(words[1], version)) return fail("the header has no format version");
    // Tested before the rest of the header, so that a recording in another format is told about
    // its version and not about a header that may be laid out differently.
    if (version != kReplayFormatVersion)
        return fail("format version " + words[1] + "; this build reads version " +
                    std::to_string(kReplayFormatVersion) + " only");
    if (words.size() != 4 || words[2] != "build" || words[3].empty())
        return fail(std::string("expected \"") + kReplayMagic + " VERSION build ID\"");
    // The id is only kept here, not compared with that of the running build.
    facts.buildId = words[3];
    return Status::success();
}

}  // namespace

// A fingerprint of the names of classes, fields and operations, in the order the registry lists
// them, followed by the text of the scene list. Adding, renaming or reordering any of these
// changes the id; a change to a field's type alone does not.
std::string replayBuildId(const ClassRegistry& classes, const std::string& sceneListText) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto add = [&](std::string_view text) {
        // The bytes are taken as unsigned: with a signed char, one above 127 would be
        // sign-extended and flip the upper bits of the hash too, giving another id on such
        // platforms.
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        hash ^= 0xff;  // a separator, so that "ab"+"c" differs from "a"+"bc"
        hash *= 1099511628211ull;
    };
    for (const auto& info : classes.classes()) {
        add(info->name());
        for (const FieldInfo& field : info->fields()) add(field.name);
        for (const OperationInfo& operation : info->operations()) add(operation.name);
    }
    add(sceneListText);
    // Always sixteen digits, leading zeros kept: ids are compared and shown as written.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id(16, '0');
    // Fills the digits from the right, four bits at a time: a hash of 0x2a puts "a" in place 15,
    // "2" in place 14 and leaves zeros before them. The counter is signed because the loop ends
    // when it falls below 0.
    for (int i = 15; i >= 0; --i, hash >>= 4) id[static_cast<std::size_t>(i)] = kDigits[hash & 0xf];
    return id;
}

// The build id must be a single word that is not empty, as the sixteen digits of replayBuildId
// are, because parseHeader wants exactly four words.
std::string formatReplayHeader(const ReplayFacts& facts) {
    return std::string(kReplayMagic) + " " + std::to_string(kReplayFormatVersion) + " build " + facts.buildId;
}

// The lines belong between the header and the first event; parseReplay refuses a fact that comes
// later. They carry no line ends.
std::vector<std::string> formatReplayFacts(const ReplayFacts& facts) {
    std::vector<std::string> lines{"scene " + quoted(facts.scene)};
    // The line's presence is the whole message; without it the reader leaves askQuit as it was.
    if (facts.askQuit) lines.push_back("ask-quit");
    if (!facts.adSettings.empty()) lines.push_back("ad-settings " + quoted(facts.adSettings));
    if (const auto& run = facts.levelRun) {
        // Has to precede the other facts of the run, which parseReplay refuses before it. The
        // "won" line is always written, because a level's run does not read back without one.
        lines.push_back("level-run " + std::to_string(run->level) + " " + std::to_string(run->vehicle));
        lines.push_back("won " + number(run->secondsTaken) + " " + number(run->secondsLeft));
        lines.push_back("step-remainder " + number(run->fixedStepRemainder));
        for (const auto& [key, value] : run->stored)
            lines.push_back("stored " + quoted(key) + " " + std::to_string(value));
        for (const HeldAtStart& held : run->held)
            lines.push_back("held " + std::to_string(static_cast<int>(held.code)) + " " +
                            sourceName(held.source, held.finger));
        for (const SaidAtStart& said : run->said)
            lines.push_back("said " + sourceName(said.source, said.finger) + " " + quoted(said.name) + " " +
                            number(said.value));
    }
    return lines;
}

// The reverse of parseEvent: a key event with down set, code 32 and the keyboard as its source
// becomes "key down 32 keyboard". The line end is left to the caller.
std::string formatReplayEvent(const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEventKind::Screen:
            return "screen " + std::to_string(event.width) + " " + std::to_string(event.height) + " " +
                   number(event.dpi);
        case ReplayEventKind::Key:
            return std::string("key ") + (event.down ? "down " : "up ") + std::to_string(static_cast<int>(event.code)) +
                   " " + sourceName(event.source, event.id);
        case ReplayEventKind::Axis:
            return "axis " + sourceName(event.source, event.id) + " " + quoted(event.name) + " " + number(event.value);
        case ReplayEventKind::Operation:
            return "operation " + quoted(event.name) + " " + quoted(event.className) + " " + quoted(event.operation) +
                   " " + std::to_string(event.argument);
        case ReplayEventKind::TimeScale: return "timescale " + number(event.value);
        case ReplayEventKind::MouseButton:
            return std::string("mouse ") + (event.down ? "down " : "up ") + buttonName(event.button) + " " +
                   number(event.x) + " " + number(event.y);
        case ReplayEventKind::MouseMove:
            return "mouse move " + number(event.x) + " " + number(event.y) + " " + number(event.travelX) + " " +
                   number(event.travelY);
        case ReplayEventKind::Wheel: return "mouse wheel " + number(event.value);
        // Here event.id is the pointer's own id, while key and axis events pass the same field to
        // sourceName as the finger of their source.
        case ReplayEventKind::Finger:
            return std::string("finger ") + fingerName(event.finger) + " " + std::to_string(event.id) + " " +
                   number(event.x) + " " + number(event.y);
        case ReplayEventKind::ReleasePointers: return "release-pointers";
        case ReplayEventKind::Focus: return std::string("focus ") + (event.down ? "true" : "false");
        case ReplayEventKind::LowMemory: return "lowmemory";
        case ReplayEventKind::Quit: return "quit";
        case ReplayEventKind::Back: return "back";
        case ReplayEventKind::Confirm: return "confirm";
        case ReplayEventKind::Reachability: return std::string("reachability ") + reachabilityWord(event.reachability);
        case ReplayEventKind::Battery: return "battery " + number(event.value);
        case ReplayEventKind::Memory: return "memory " + std::to_string(event.memory);
        case ReplayEventKind::Accelerometer: return std::string("accelerometer ") + (event.down ? "on" : "off");
        case ReplayEventKind::Acceleration:
            // When nothing was reporting, x, y and z are not written and do not read back.
            if (!event.down) return "tilt none";
            return "tilt " + number(event.x) + " " + number(event.y) + " " + number(event.z);
        case ReplayEventKind::Orientation: return std::string("orientation ") + orientationWord(event.orientation);
        case ReplayEventKind::Frame: return "frame " + number(event.value);
    }
    // For a kind that no case names; parseReplay refuses the empty line this makes.
    return "";
}

// The count must be that of the "frame" lines written, as parseReplay compares the two. This line
// needs a line end after it like the others, or the recording counts as cut off.
std::string formatReplayEnd(long frames) { return "end " + std::to_string(frames); }

Result<Replay> parseReplay(const std::string& text, const std::string& file) {
    Replay replay;
    replay.file = file;
    ParseState state;
    bool header = false, scene = false, ended = false, won = false;
    int line = 0;
    std::size_t start = 0;
    // Takes the current line by reference, so a message names the line the loop has reached, not
    // the one at which this was made.
    auto problem = [&](const std::string& message) { return fail(file + ":" + std::to_string(line) + ": " + message); };
    // A text that ends in a line end leaves start at its size, so no empty line is seen after the
    // last one.
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        const bool lastLine = stop == std::string::npos;
        if (lastLine) stop = text.size();
        const std::string content = text.substr(start, stop - start);
        start = stop + 1;
        ++line;
        // Without its line end a line may have lost characters and still parse: "frame 0.016"
        // could be the beginning of "frame 0.0166". Before the header is read this is passed over,
        // so that a file of another sort is told it is no recording.
        if (lastLine && !content.empty() && header) return problem("the file is cut off (its last line has no end)");
        // Looked at before the line is split, so a file of another sort gets this message and not
        // one about its bytes or quotes.
        if (!header && content.rfind(kReplayMagic, 0) != 0)
            return problem(std::string("not a recording of play (it does not start with \"") + kReplayMagic + "\")");
        if (content.find('\0') != std::string::npos) return problem("a line holds a NUL byte");
        const Result<std::vector<std::string>> words = splitWords(content);
        if (!words) return problem(words.error());
        if (!header) {
            if (Status read = parseHeader(*words, replay.facts); !read) return problem(read.error());
            header = true;
            continue;
        }
        // From here on the first word exists, which the code below and parseEvent rely on.
        if (words->empty()) return problem("an empty line");
        if (ended) return problem("a line after the end");
        const std::string& kind = (*words)[0];
        if (kind == "level-run" || kind == "won" || kind == "step-remainder" || kind == "stored" || kind == "held" ||
            kind == "said") {
            // These facts must be complete before the first event, because "level-run" changes
            // which events and sources are accepted.
            if (!replay.events.empty()) return problem("\"" + kind + "\" after the first event");
            if (kind == "level-run") {
                if (replay.facts.levelRun) return problem("a second \"level-run\"");
                const LineReader read(*words);
                if (Status counted = read.count(3, "level-run LEVEL VEHICLE"); !counted)
                    return problem(counted.error());
                const auto level = read.whole(1, "the level", 1, 1'000'000);
                if (!level) return problem(level.error());
                const auto vehicle = read.whole(2, "the vehicle", INT32_MIN, INT32_MAX);
                if (!vehicle) return problem(vehicle.error());
                // Makes the object that the other facts of the run fill in, which is why they may
                // not come before it.
                replay.facts.levelRun.emplace();
                replay.facts.levelRun->level = static_cast<std::int32_t>(*level);
                replay.facts.levelRun->vehicle = static_cast<std::int32_t>(*vehicle);
                state.levelRun = true;
                continue;
            }
            // Without this the dereference in the call below would have nothing to point at.
            if (!replay.facts.levelRun) return problem("\"" + kind + "\" before \"level-run\"");
            if (Status read = parseLevelRunFact(*words, *replay.facts.levelRun, won); !read)
                return problem(read.error());
            continue;
        }
        // These may come in any order among themselves and between the facts of a level's run, as
        // long as no event has been read.
        if (kind == "scene" || kind == "ask-quit" || kind == "ad-settings") {
            if (!replay.events.empty()) return problem("\"" + kind + "\" after the first event");
            if (kind == "scene") {
                if (scene) return problem("a second scene");
                if (words->size() != 2 || !quotable((*words)[1])) return problem("expected scene \"NAME\"");
                replay.facts.scene = (*words)[1];
                scene = true;
            } else if (kind == "ask-quit") {
                if (words->size() != 1) return problem("expected \"ask-quit\"");
                replay.facts.askQuit = true;
            } else {
                if (words->size() != 2 || !quotable((*words)[1])) return problem("expected ad-settings \"FILE\"");
                replay.facts.adSettings = (*words)[1];
            }
            continue;
        }
        if (kind == "end") {
            // Checked here too, since a recording without any events would otherwise never be
            // asked for its scene.
            if (!scene) return problem("the recording names no scene");
            long frames = 0;
            if (words->size() != 2 || !parseNumber((*words)[1], frames)) return problem("expected \"end FRAMES\"");
            // Finds whole "frame" lines that were lost or added: with three of them "end 3" passes
            // and "end 4" is refused.
            if (frames != replay.frames)
                return problem("the end counts " + (*words)[1] + " frames, the file holds " +
                               std::to_string(replay.frames));
            ended = true;
            continue;
        }
        if (!scene) return problem("an event before the scene");
        Result<ReplayEvent> event = parseEvent(*words, state);
        if (!event) return problem(event.error());
        event->line = line;
        if (event->kind == ReplayEventKind::Frame) ++replay.frames;
        // Moves the event out of the result, so its line and kind are dealt with before this.
        replay.events.push_back(std::move(event).value());
    }
    if (!header) return fail(file + ":1: an empty file, not a recording of play");
    // A file cut exactly between two lines has nothing wrong in any of them; only the absent "end"
    // gives it away.
    if (!ended) return fail(file + ":" + std::to_string(line) + ": the file is cut off (it has no \"end\" line)");
    if (replay.facts.levelRun && !won)
        return fail(file + ":" + std::to_string(line) + ": the level's run says no \"won\"");
    return replay;
}

// A failure to read, such as a file above the size limit, is handed on as it is; the path becomes
// the name that parseReplay puts before its own messages.
Result<Replay> readReplay(const std::filesystem::path& file) {
    const Result<std::string> text = readBoundedFile(file, "recording", kMaximumReplayBytes);
    if (!text) return text.failure();
    return parseReplay(*text, file.string());
}

}  // namespace outrigger
