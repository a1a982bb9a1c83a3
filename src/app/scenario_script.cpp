/*
 * Turns a scenario's text into a list of actions in running order, or stops at a problem and names
 * its file and line. parseScript takes one line at a time: splitWords cuts it into words, the
 * first two words become a frame number, a row of kActions gives the allowed word count, and
 * checkWords with its helpers checks the values. The list is then sorted by frame, and only after
 * that can checkPointerOrder follow fingers and buttons, since a line may name an earlier frame
 * than the line above it. Object, control and field names are not looked up here, so they can
 * still fail when the action runs.
 */
#include "app/scenario_script.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/script_motion.hpp"

namespace outrigger {
namespace {

// One row of the action table. The two counts cover only the words after the action's name, so "at
// 5 axis Steer 0.5" counts as two words.
struct ActionForm {
    const char* name;
    ActionKind kind;
    int minWords;
    int maxWords;  // -1: any number
    const char* usage;
};

// An action can be written in a script only if it has a row here. The row settles how many words
// it takes, and checkWords or its helpers settle what they may hold. "set" has no upper limit
// because its value may contain blanks, which splitWords would count as several words.
constexpr ActionForm kActions[] = {
    {"hold", ActionKind::Hold, 1, 1, "hold KEY|BINDING"},
    {"release", ActionKind::Release, 1, 1, "release KEY|BINDING"},
    {"press", ActionKind::Press, 1, 1, "press KEY|BINDING"},
    {"axis", ActionKind::Axis, 2, 2, "axis NAME VALUE"},
    {"call", ActionKind::Call, 2, 3, "call OBJECT:CLASS OPERATION [NUMBER]"},
    {"set", ActionKind::Set, 2, -1, "set OBJECT:CLASS.FIELD VALUE"},
    {"print", ActionKind::Print, 1, 1, "print OBJECT:CLASS.FIELD | OBJECT.PROPERTY | $NAME"},
    {"load", ActionKind::Load, 1, 1, "load SCENE|INDEX"},
    {"activate", ActionKind::Activate, 2, 2, "activate OBJECT true|false"},
    {"enable", ActionKind::Enable, 2, 2, "enable OBJECT:CLASS true|false"},
    {"timescale", ActionKind::TimeScale, 1, 1, "timescale VALUE"},
    {"volume", ActionKind::Volume, 1, 1, "volume VALUE"},
    {"reachability", ActionKind::Reachability, 1, 1, "reachability none|carrier|lan"},
    {"battery", ActionKind::Battery, 1, 1, "battery LEVEL"},
    {"memory", ActionKind::Memory, 1, 1, "memory MEGABYTES"},
    {"safearea", ActionKind::SafeArea, 4, 4, "safearea LEFT TOP RIGHT BOTTOM"},
    {"accelerometer", ActionKind::Accelerometer, 1, 1, "accelerometer on|off"},
    {"tilt", ActionKind::Tilt, 1, 3, "tilt X Y Z | tilt none"},
    {"orientation", ActionKind::Orientation, 1, 1, "orientation landscape|flipped|portrait|upsidedown|unknown"},
    {"focus", ActionKind::Focus, 1, 1, "focus true|false"},
    {"lowmemory", ActionKind::LowMemory, 0, 0, "lowmemory"},
    {"quit", ActionKind::Quit, 0, 0, "quit"},
    {"back", ActionKind::Back, 0, 0, "back"},
    {"ads", ActionKind::Ads, 1, 4, "ads set FORMAT KEY VALUE | ads close | ads banner POSITION SIZE | ads show FORMAT"},
    {"store", ActionKind::Store, 2, 2, "store KEY VALUE"},
    {"trigger", ActionKind::Trigger, 3, 3, "trigger enter|exit OBJECT OTHER"},
    // Each kind of pointer action checks its own words (checkPointer).
    {"touch", ActionKind::Touch, 1, 4, "touch down|move|up FINGER ..."},
    {"mouse", ActionKind::Mouse, 1, 4, "mouse down|up|move|wheel ..."},
};

// The finite number the whole word holds, read as the runner reads it (std::stof would
// throw on numbers too small for a normal float).
std::optional<float> numberIn(const std::string& text) {
    // from_chars skips no leading blanks and stops at the first character that does not fit, so
    // comparing end with the end of the text refuses "12px". It does read "inf" and "nan", which
    // is why the value must also be finite.
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isNumber(const std::string& text) { return numberIn(text).has_value(); }

// A number too large for a long comes back as an error, so after a true result std::stol on the
// same text cannot throw. The range checks below rely on this and call isInteger first.
bool isInteger(const std::string& text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool isBool(const std::string& text) { return text == "true" || text == "false"; }

// The carriage return counts as a blank because std::getline leaves it at the end of a line that
// closes with CR LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Where the text after its first count words begins, splitting as splitWords does.
std::size_t afterWords(const std::string& text, std::size_t count) {
    // The result is the index just behind the last counted word, with the blanks that follow still
    // ahead. For "at 5 set A:B.c 7" and a count of 4 it points at the blank before the 7. If the
    // text has fewer words, it is the text's length.
    std::size_t i = 0;
    for (std::size_t word = 0; word < count; ++word) {
        while (i < text.size() && isBlank(text[i])) ++i;
        while (i < text.size() && !isBlank(text[i])) {
            // A quoted part is jumped over whole, so blanks inside it do not end the word; for a
            // plain character close is i itself and the step is one. A quote that never closes
            // runs to the end of the text, though parseScript has by then refused such a line.
            const std::size_t close = text[i] == '"' ? text.find('"', i + 1) : i;
            i = close == std::string::npos ? text.size() : close + 1;
        }
    }
    return i;
}

// A place on the screen: "X Y" in pixels, or "on CONTROL".
Status checkPlace(const std::vector<std::string>& words, std::size_t first, const std::string& usage) {
    // Both forms are exactly two words long and must end the action, so one count check serves
    // both and also catches extra words.
    if (words.size() != first + 2) return fail("expected " + usage);
    if (words[first] == "on") return Status::success();
    for (std::size_t i = first; i < first + 2; ++i)
        if (!isNumber(words[i])) return fail("\"" + words[i] + "\" is not a coordinate (a finite number of pixels)");
    return Status::success();
}

bool isFinger(const std::string& text) {
    // The order matters: std::stol would throw on a word that isInteger refuses. Fingers 0 to 9
    // pass, 10 does not.
    return isInteger(text) && std::stol(text) >= 0 && std::stol(text) < kScriptFingers;
}

bool isMouseButton(const std::string& text) { return text == "left" || text == "right" || text == "middle"; }

// touch down|move FINGER X Y, touch down|move FINGER on CONTROL, touch up FINGER;
// mouse down BUTTON [X Y | on CONTROL], mouse move X Y | on CONTROL, mouse up BUTTON, mouse wheel STEPS.
Status checkPointer(ActionKind kind, const std::vector<std::string>& words) {
    // The table asks for at least one word, so words[0] exists. Nothing more is promised, which is
    // why the branches below check the size before they read words[1].
    const std::string& verb = words[0];
    if (kind == ActionKind::Touch) {
        if (verb != "down" && verb != "move" && verb != "up")
            return fail("touch takes down, move or up, not \"" + verb + "\"");
        const std::string usage = verb == "up"
                                      ? "\"touch up FINGER\""
                                      : "\"touch " + verb + " FINGER X Y\" or \"touch " + verb + " FINGER on CONTROL\"";
        if (words.size() < 2) return fail("expected " + usage);
        if (!isFinger(words[1]))
            return fail("\"" + words[1] + "\" is not a finger number (0 to " + std::to_string(kScriptFingers - 1) +
                        ")");
        if (verb == "up") return words.size() == 2 ? Status::success() : Status(fail("expected " + usage));
        return checkPlace(words, 2, usage);
    }
    // A mouse move names no button, so its place starts one word earlier than that of a touch or a
    // "mouse down".
    if (verb == "move") return checkPlace(words, 1, "\"mouse move X Y\" or \"mouse move on CONTROL\"");
    if (verb == "wheel") {
        if (words.size() != 2) return fail("expected \"mouse wheel STEPS\"");
        return isNumber(words[1]) ? Status::success()
                                  : Status(fail("wheel steps \"" + words[1] + "\" are not a number"));
    }
    if (verb != "down" && verb != "up") return fail("mouse takes down, up, move or wheel, not \"" + verb + "\"");
    const std::string usage = verb == "up" ? "\"mouse up BUTTON\""
                                           : "\"mouse down BUTTON\", \"mouse down BUTTON X Y\" or "
                                             "\"mouse down BUTTON on CONTROL\"";
    if (words.size() < 2) return fail("expected " + usage);
    if (!isMouseButton(words[1])) return fail("a mouse button is left, right or middle, not \"" + words[1] + "\"");
    // A button alone is enough for both "down" and "up". Only "down" may go on with a place, so an
    // "up" with more words is refused next.
    if (words.size() == 2) return Status::success();
    if (verb == "up") return fail("expected " + usage);
    return checkPlace(words, 2, usage);
}

// In the order they run, a finger or button goes up only after it went down,
// and down only once until then.
Status checkPointerOrder(const std::vector<ScriptAction>& actions, int& badLine) {
    // Holds what is down at this point of the run. Fingers and buttons share the map because their
    // keys differ in wording, and the line kept with each lets a second "down" point back to the
    // first. Anything still in the map after the last action is accepted.
    std::map<std::string, int> downSince;  // "finger 1", "the left button" -> line
    for (const ScriptAction& action : actions) {
        if (action.kind != ActionKind::Touch && action.kind != ActionKind::Mouse) continue;
        const std::string& verb = action.words[0];
        // Moving or wheeling the mouse needs no button held, so those are passed over. A touch
        // move stays in, because a finger can only move while it is down.
        if (verb != "down" && verb != "up" && !(verb == "move" && action.kind == ActionKind::Touch)) continue;
        const std::string what =
            action.kind == ActionKind::Touch ? "finger " + action.words[1] : "the " + action.words[1] + " button";
        // Set before the tests so that a failure names this action's line. It also changes when
        // all goes well, so the caller may read it only after a failure.
        badLine = action.line;
        auto found = downSince.find(what);
        if (verb == "down") {
            if (found != downSince.end())
                return fail(what + " is already down (since line " + std::to_string(found->second) + ")");
            downSince[what] = action.line;
        } else if (found == downSince.end()) {
            // Reached by an "up" as well as a touch "move" without an earlier "down". With "at 9
            // touch down 0 5 5" and "at 4 touch up 0", the "up" runs first and is refused,
            // whichever line comes first.
            return fail(what + " is not down");
        } else if (verb == "up") {
            // Forgetting the finger or button lets it go down again later. A move leaves the entry
            // in place.
            downSince.erase(found);
        }
    }
    return Status::success();
}

// The simulated ad networks: settings, the close button, and the test path to
// put a banner or a full-screen creative on the screen.
Status checkAdsAction(const std::vector<std::string>& words) {
    // The table can only say one to four words for "ads", as each verb takes a different number,
    // so the exact counts are checked here.
    const std::string& verb = words[0];
    const std::size_t count = words.size();
    // Only the count is checked; an unknown format, key or value is reported by performAdsAction
    // when the action runs.
    if (verb == "set") return count == 4 ? Status::success() : Status(fail("expected \"ads set FORMAT KEY VALUE\""));
    if (verb == "close") return count == 1 ? Status::success() : Status(fail("expected \"ads close\""));
    if (verb == "banner") {
        if (count != 3) return fail("expected \"ads banner POSITION SIZE\"");
        // The spelling, capitals included, has to match what adPositionName gives, because
        // positionNamed falls back to Top when nothing matches.
        static const std::set<std::string> positions{"Top",      "Bottom",     "TopLeft",
                                                     "TopRight", "BottomLeft", "BottomRight"};
        // showBanner makes a plain banner for any size it does not know, so a size added here
        // needs a branch there too.
        static const std::set<std::string> sizes{"banner", "mediumRectangle", "smartBanner", "adaptive"};
        if (!positions.contains(words[1]))
            return fail("a banner position is Top, Bottom, TopLeft, TopRight, BottomLeft or BottomRight, not \"" +
                        words[1] + "\"");
        if (!sizes.contains(words[2]))
            return fail("a banner size is banner, mediumRectangle, smartBanner or adaptive, not \"" + words[2] + "\"");
        return Status::success();
    }
    if (verb == "show") {
        if (count != 2) return fail("expected \"ads show interstitial|rewarded|video\"");
        if (words[1] != "interstitial" && words[1] != "rewarded" && words[1] != "video")
            return fail("ads show takes interstitial, rewarded or video, not \"" + words[1] + "\"");
        return Status::success();
    }
    return fail("ads takes set, close, banner or show, not \"" + verb + "\"");
}

// Checks the words of one action beyond their count.
Status checkWords(const ActionForm& form, const std::vector<std::string>& words) {
    // The message is built before ok is looked at, even when the check passes, so it may only read
    // words that exist. This is why the "call" case tests the size a second time inside its
    // message.
    auto need = [&](bool ok, const std::string& what) { return ok ? Status::success() : Status(fail(what)); };
    switch (form.kind) {
        case ActionKind::Axis: return need(isNumber(words[1]), "axis value \"" + words[1] + "\" is not a number");
        case ActionKind::TimeScale:
        case ActionKind::Volume:
        case ActionKind::Battery:
            // A word that is no number turns into -1 and so fails the same test as a negative one;
            // "abc" and "-0.5" get the same message.
            return need(numberIn(words[0]).value_or(-1.0f) >= 0.0f,
                        "\"" + words[0] + "\" is not a number of 0 or more");
        case ActionKind::SafeArea:
            for (const std::string& word : words)
                if (!(numberIn(word).value_or(-1.0f) >= 0.0f && numberIn(word).value_or(-1.0f) <= 10000.0f))
                    return fail("\"" + word + "\" is not pixels from 0 to 10000");
            return Status::success();
        case ActionKind::Memory:
            // isInteger comes first so that std::stol cannot throw. The limit keeps the amount
            // within a signed 32-bit integer.
            return need(isInteger(words[0]) && std::stol(words[0]) >= 0 && std::stol(words[0]) <= INT32_MAX,
                        "\"" + words[0] + "\" is not megabytes");
        case ActionKind::Store:
            // The range is tested in a wider type, so 2147483648 is refused here instead of being
            // cut down to 32 bits.
            return need(isInteger(words[1]) && std::stoll(words[1]) >= INT32_MIN && std::stoll(words[1]) <= INT32_MAX,
                        "\"" + words[1] + "\" is not a 32-bit integer");
        case ActionKind::Activate: return need(isBool(words[1]), "expected true or false, got \"" + words[1] + "\"");
        case ActionKind::Enable:
            // Only the colon is looked for. Whether such an object and class exist depends on the
            // scene that is loaded when the action runs.
            if (words[0].find(':') == std::string::npos) return fail("\"" + words[0] + "\" must be OBJECT:CLASS");
            return need(isBool(words[1]), "expected true or false, got \"" + words[1] + "\"");
        case ActionKind::Focus: return need(isBool(words[0]), "expected true or false, got \"" + words[0] + "\"");
        case ActionKind::Reachability:
            return need(words[0] == "none" || words[0] == "carrier" || words[0] == "lan",
                        "reachability is none, carrier or lan, not \"" + words[0] + "\"");
        case ActionKind::Trigger:
            return need(words[0] == "enter" || words[0] == "exit",
                        "trigger takes enter or exit, not \"" + words[0] + "\"");
        case ActionKind::Call:
            if (words[0].find(':') == std::string::npos) return fail("\"" + words[0] + "\" must be OBJECT:CLASS");
            // The number is optional, and the size test in front keeps words[2] from being read
            // when it was left out.
            return need(words.size() < 3 || (isInteger(words[2]) && std::stoll(words[2]) >= INT32_MIN &&
                                             std::stoll(words[2]) <= INT32_MAX),
                        "\"" + (words.size() < 3 ? std::string() : words[2]) + "\" is not a 32-bit integer");
        case ActionKind::Touch:
        case ActionKind::Mouse: return checkPointer(form.kind, words);
        case ActionKind::Ads: return checkAdsAction(words);
        case ActionKind::Accelerometer:
        case ActionKind::Tilt:
        case ActionKind::Orientation: return checkMotionWords(form.kind, words);
        // These kinds pass on their word count alone, among them hold, print, load and set. A new
        // kind whose words need checking must get a case above, or wrong words pass unnoticed
        // until the run.
        default: return Status::success();
    }
}

}  // namespace

// Quotes are dropped and may open in the middle of a word: "Main Crane":Hoist becomes the one word
// Main Crane:Hoist. An empty pair of quotes gives an empty word, and text of blanks alone gives no
// words.
Result<std::vector<std::string>> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        // These are the blanks of isBlank. Both must stay the same, since afterWords finds the
        // value of a "set" by counting the words as they are split here.
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
            if (text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos) return fail("a quote is not closed");
                word += text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                word += text[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

// "at end" actions hold -1 and never raise the result, so a script with nothing else, or with no
// actions, gives 0.
long Script::lastFrame() const {
    long last = 0;
    for (const auto& action : actions) last = std::max(last, action.frame);
    return last;
}

Result<Script> parseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream lines(text);
    std::string line;
    // The frame that "after" counts from: that of the latest line above with a frame number. An
    // "at end" line leaves it unchanged.
    long previousFrame = 0;
    // Counts blank and comment lines too, so that the number in a message matches the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        auto failAt = [&](const std::string& problem) {
            return fail(file + ":" + std::to_string(number) + ": " + problem);
        };
        // A # starts a comment only as the first character that is not blank; further along it is
        // part of a word.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;

        Result<std::vector<std::string>> split = splitWords(line);
        if (!split) return failAt(split.error());
        const std::vector<std::string>& words = *split;
        if (words.size() < 2 || (words[0] != "at" && words[0] != "after"))
            return failAt("expected \"at FRAME ACTION ...\" or \"after FRAMES ACTION ...\"");

        ScriptAction action;
        action.line = number;
        // Only "at" goes with "end"; "after end" falls through to the number check and is refused
        // there.
        if (words[0] == "at" && words[1] == "end") {
            action.frame = ScriptAction::kAtEnd;
        } else {
            long frame = 0;
            // The assignment inside the condition runs only once isInteger has passed. "at" starts
            // from 1, while "after" may be 0 for the same frame again: "at 10", "after 5" and
            // "after 0" give frames 10, 15 and 15.
            if (!isInteger(words[1]) || (frame = std::stol(words[1])) < (words[0] == "at" ? 1 : 0))
                return failAt("\"" + words[1] + "\" is not a frame number (frames count from 1)");
            // Both counts are at most the limit, so their sum cannot overflow.
            if (frame > ScriptAction::kLastFrame ||
                (words[0] == "after" && previousFrame + frame > ScriptAction::kLastFrame))
                return failAt(
                    "frame " + words[1] + (words[0] == "after" ? " after frame " + std::to_string(previousFrame) : "") +
                    " is past the last frame a script may name (" + std::to_string(ScriptAction::kLastFrame) + ")");
            action.frame = words[0] == "at" ? frame : previousFrame + frame;
            previousFrame = action.frame;
        }
        if (words.size() < 3) return failAt("an action is missing after the frame");

        const ActionForm* form = nullptr;
        for (const auto& candidate : kActions)
            if (words[2] == candidate.name) form = &candidate;
        if (!form) return failAt("unknown action \"" + words[2] + "\"");
        action.kind = form->kind;
        // Drops the frame words and the action's name, so words[0] is the first argument in all
        // the checks and when the action runs.
        action.words.assign(words.begin() + 3, words.end());
        const int count = static_cast<int>(action.words.size());
        // Has to come before checkWords, which reads words by index and relies on the row's
        // minimum.
        if (count < form->minWords || (form->maxWords >= 0 && count > form->maxWords))
            return failAt("expected \"" + std::string(form->usage) + "\"");
        if (Status checked = checkWords(*form, action.words); !checked) return failAt(checked.error());

        // The split words have lost their quotes, which JSON needs: for the value "a b" in quotes,
        // words holds a b, while rest keeps the quotes.
        if (action.kind == ActionKind::Set) {
            // The value is everything after the target (at, frame, set, target), as written (JSON).
            action.rest = line.substr(afterWords(line, 4));
            action.rest.erase(0, action.rest.find_first_not_of(" \t"));
            while (!action.rest.empty() && (action.rest.back() == '\r' || action.rest.back() == ' '))
                action.rest.pop_back();
        }
        script.actions.push_back(std::move(action));
    }
    // Must be stable, so that actions of one frame keep the order of their lines. kAtEnd is -1 and
    // would sort to the front, so it is compared as LONG_MAX, which lies above any frame a script
    // may name.
    std::stable_sort(script.actions.begin(), script.actions.end(), [](const ScriptAction& a, const ScriptAction& b) {
        auto key = [](long frame) { return frame == ScriptAction::kAtEnd ? LONG_MAX : frame; };
        return key(a.frame) < key(b.frame);
    });
    // failAt belongs to the loop over the lines and is gone by now, so the message is put together
    // here with the line that checkPointerOrder reports.
    int badLine = 0;
    if (Status ordered = checkPointerOrder(script.actions, badLine); !ordered)
        return fail(file + ":" + std::to_string(badLine) + ": " + ordered.error());
    return script;
}

}  // namespace outrigger
