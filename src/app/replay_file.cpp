#include "app/replay_file.hpp"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "app/scenario_script.hpp"
#include "engine/core/bounded_file.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {
namespace {

// Shortest text that reads back as the same float.
std::string number(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return std::string(buffer, end);
}

template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

const char* sourceName(RecordedSource source) {
    switch (source) {
        case RecordedSource::Keyboard: return "keyboard";
        case RecordedSource::Gamepad: return "gamepad";
        case RecordedSource::Script: return "script";
        case RecordedSource::Direct: return "direct";
    }
    return "direct";
}

const char* buttonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
    }
    return "left";
}

const char* fingerName(PointerObserver::FingerEvent event) {
    switch (event) {
        case PointerObserver::FingerEvent::Down: return "down";
        case PointerObserver::FingerEvent::Moved: return "move";
        case PointerObserver::FingerEvent::Up: return "up";
    }
    return "down";
}

const char* reachabilityWord(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "none";
        case Reachability::ViaCarrierDataNetwork: return "carrier";
        case Reachability::ViaLocalAreaNetwork: return "lan";
    }
    return "lan";
}

std::string quoted(const std::string& text) { return '"' + text + '"'; }

// A text fit to be written between quotes on one line.
bool quotable(const std::string& text) { return !text.empty() && text.find_first_of("\"\n\r") == std::string::npos; }

// Parses the words of one line after its first; every failure says what is wrong.
class LineReader {
public:
    explicit LineReader(const std::vector<std::string>& words) : words_(words) {}

    Status count(std::size_t expected, const char* usage) const {
        if (words_.size() != expected) return fail(std::string("expected \"") + usage + "\"");
        return Status::success();
    }
    Result<float> finite(std::size_t i, const char* what, float limit) const {
        float value = 0.0f;
        if (!parseNumber(words_[i], value) || !std::isfinite(value))
            return fail(std::string(what) + " \"" + words_[i] + "\" is not a finite number");
        if (std::fabs(value) > limit)
            return fail(std::string(what) + " " + words_[i] + " is out of range (at most " + number(limit) + ")");
        return value;
    }
    Result<long long> whole(std::size_t i, const char* what, long long low, long long high) const {
        long long value = 0;
        if (!parseNumber(words_[i], value))
            return fail(std::string(what) + " \"" + words_[i] + "\" is not a whole number");
        if (value < low || value > high)
            return fail(std::string(what) + " " + words_[i] + " is out of range (" + std::to_string(low) + " to " +
                        std::to_string(high) + ")");
        return value;
    }
    Result<bool> upDown(std::size_t i) const {
        if (words_[i] == "down") return true;
        if (words_[i] == "up") return false;
        return fail("\"" + words_[i] + "\" is neither down nor up");
    }
    const std::string& word(std::size_t i) const { return words_[i]; }

private:
    const std::vector<std::string>& words_;
};

struct ParseState {
    bool screen = false;
    int width = 0, height = 0;
};

// A place on the recorded screen, or at most a screen's width or height beyond an edge.
Status checkPlace(const ParseState& state, float x, float y) {
    if (!state.screen) return fail("a pointer event before the screen's size is known");
    const float w = static_cast<float>(state.width), h = static_cast<float>(state.height);
    if (x < -w || x > 2 * w || y < -h || y > 2 * h)
        return fail("the place (" + number(x) + ", " + number(y) + ") is far off the " + std::to_string(state.width) +
                    "x" + std::to_string(state.height) + " screen");
    return Status::success();
}

#define REPLAY_TRY(result) \
    if (!(result)) return (result).failure()

Result<ReplayEvent> parseEvent(const std::vector<std::string>& words, ParseState& state) {
    const std::string& kind = words[0];
    const LineReader read(words);
    ReplayEvent event;
    if (kind == "frame") {
        REPLAY_TRY(read.count(2, "frame SECONDS"));
        const Result<float> seconds = read.finite(1, "the frame length", kMaximumFrameSeconds);
        REPLAY_TRY(seconds);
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
        state.screen = true;
        state.width = event.width;
        state.height = event.height;
    } else if (kind == "key") {
        REPLAY_TRY(read.count(4, "key down|up CODE SOURCE"));
        const Result<bool> down = read.upDown(1);
        REPLAY_TRY(down);
        const auto code = read.whole(2, "the key code", 1, kKeyCodeLimit - 1);
        REPLAY_TRY(code);
        event.kind = ReplayEventKind::Key;
        event.down = *down;
        event.code = static_cast<KeyCode>(*code);
        bool known = false;
        for (RecordedSource source :
             {RecordedSource::Keyboard, RecordedSource::Gamepad, RecordedSource::Script, RecordedSource::Direct})
            if (words[3] == sourceName(source)) {
                event.source = source;
                known = true;
            }
        if (!known) return fail("\"" + words[3] + "\" is not a source (keyboard, gamepad, script, direct)");
    } else if (kind == "axis") {
        REPLAY_TRY(read.count(4, "axis SOURCE \"NAME\" VALUE"));
        bool known = false;
        for (RecordedSource source :
             {RecordedSource::Keyboard, RecordedSource::Gamepad, RecordedSource::Script, RecordedSource::Direct})
            if (words[1] == sourceName(source)) {
                event.source = source;
                known = true;
            }
        if (!known) return fail("\"" + words[1] + "\" is not a source (keyboard, gamepad, script, direct)");
        if (words[2].empty() || words[2].size() > 64) return fail("an axis name is 1 to 64 characters");
        const Result<float> value = read.finite(3, "the axis value", kMaximumAxisValue);
        REPLAY_TRY(value);
        event.kind = ReplayEventKind::Axis;
        event.name = words[2];
        event.value = *value;
    } else if (kind == "mouse") {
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
        REPLAY_TRY(read.count(1, kind.c_str()));
        event.kind = kind == "release-pointers" ? ReplayEventKind::ReleasePointers
                     : kind == "lowmemory"      ? ReplayEventKind::LowMemory
                     : kind == "quit"           ? ReplayEventKind::Quit
                     : kind == "back"           ? ReplayEventKind::Back
                                                : ReplayEventKind::Confirm;
    } else if (kind == "focus") {
        REPLAY_TRY(read.count(2, "focus true|false"));
        if (words[1] != "true" && words[1] != "false") return fail("\"" + words[1] + "\" is neither true nor false");
        event.kind = ReplayEventKind::Focus;
        event.down = words[1] == "true";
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
        const Result<float> level = read.finite(1, "the battery level", 1.0f);
        REPLAY_TRY(level);
        event.kind = ReplayEventKind::Battery;
        event.value = *level;
    } else if (kind == "memory") {
        REPLAY_TRY(read.count(2, "memory MEGABYTES"));
        const auto megabytes = read.whole(1, "the memory", 0, 1'000'000'000);
        REPLAY_TRY(megabytes);
        event.kind = ReplayEventKind::Memory;
        event.memory = static_cast<int>(*megabytes);
    } else {
        return fail("unknown line \"" + kind + "\"");
    }
    return event;
}

// "outrigger-replay VERSION build ID"
Status parseHeader(const std::vector<std::string>& words, ReplayFacts& facts) {
    if (words.empty() || words[0] != kReplayMagic)
        return fail(std::string("not a recording of play (it does not start with \"") + kReplayMagic + "\")");
    int version = 0;
    if (words.size() < 2 || !parseNumber(words[1], version)) return fail("the header has no format version");
    if (version != kReplayFormatVersion)
        return fail("format version " + words[1] + "; this build reads version " +
                    std::to_string(kReplayFormatVersion) + " only");
    if (words.size() != 4 || words[2] != "build" || words[3].empty())
        return fail(std::string("expected \"") + kReplayMagic + " VERSION build ID\"");
    facts.buildId = words[3];
    return Status::success();
}

}  // namespace

std::string replayBuildId(const ClassRegistry& classes, const std::string& sceneListText) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto add = [&](std::string_view text) {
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
    char buffer[17];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, hash, 16);
    (void)error;
    return std::string(buffer, end);
}

std::string formatReplayHeader(const ReplayFacts& facts) {
    return std::string(kReplayMagic) + " " + std::to_string(kReplayFormatVersion) + " build " + facts.buildId;
}

std::vector<std::string> formatReplayFacts(const ReplayFacts& facts) {
    std::vector<std::string> lines{"scene " + quoted(facts.scene)};
    if (facts.askQuit) lines.push_back("ask-quit");
    if (!facts.adSettings.empty()) lines.push_back("ad-settings " + quoted(facts.adSettings));
    return lines;
}

std::string formatReplayEvent(const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEventKind::Screen:
            return "screen " + std::to_string(event.width) + " " + std::to_string(event.height) + " " +
                   number(event.dpi);
        case ReplayEventKind::Key:
            return std::string("key ") + (event.down ? "down " : "up ") + std::to_string(static_cast<int>(event.code)) +
                   " " + sourceName(event.source);
        case ReplayEventKind::Axis:
            return std::string("axis ") + sourceName(event.source) + " " + quoted(event.name) + " " +
                   number(event.value);
        case ReplayEventKind::MouseButton:
            return std::string("mouse ") + (event.down ? "down " : "up ") + buttonName(event.button) + " " +
                   number(event.x) + " " + number(event.y);
        case ReplayEventKind::MouseMove:
            return "mouse move " + number(event.x) + " " + number(event.y) + " " + number(event.travelX) + " " +
                   number(event.travelY);
        case ReplayEventKind::Wheel: return "mouse wheel " + number(event.value);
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
        case ReplayEventKind::Frame: return "frame " + number(event.value);
    }
    return "";
}

std::string formatReplayEnd(long frames) { return "end " + std::to_string(frames); }

Result<Replay> parseReplay(const std::string& text, const std::string& file) {
    Replay replay;
    replay.file = file;
    ParseState state;
    bool header = false, scene = false, ended = false;
    int line = 0;
    std::size_t start = 0;
    auto problem = [&](const std::string& message) { return fail(file + ":" + std::to_string(line) + ": " + message); };
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        const bool lastLine = stop == std::string::npos;
        if (lastLine) stop = text.size();
        const std::string content = text.substr(start, stop - start);
        start = stop + 1;
        ++line;
        if (lastLine && !content.empty() && header) return problem("the file is cut off (its last line has no end)");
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
        if (words->empty()) return problem("an empty line");
        if (ended) return problem("a line after the end");
        const std::string& kind = (*words)[0];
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
            if (!scene) return problem("the recording names no scene");
            long frames = 0;
            if (words->size() != 2 || !parseNumber((*words)[1], frames)) return problem("expected \"end FRAMES\"");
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
        replay.events.push_back(std::move(event).value());
    }
    if (!header) return fail(file + ":1: an empty file, not a recording of play");
    if (!ended) return fail(file + ":" + std::to_string(line) + ": the file is cut off (it has no \"end\" line)");
    return replay;
}

Result<Replay> readReplay(const std::filesystem::path& file) {
    const Result<std::string> text = readBoundedFile(file, "recording", kMaximumReplayBytes);
    if (!text) return text.failure();
    return parseReplay(*text, file.string());
}

}  // namespace outrigger
