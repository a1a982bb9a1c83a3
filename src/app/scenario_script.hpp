#pragma once
// Scenario scripts: timed actions for the headless runner, one a line
// (format and examples: docs/scenarios.md).
#include <string>
#include <vector>

#include "shared/core/result.hpp"

namespace outrigger {

enum class ActionKind {
    Hold, Release, Press, Axis, Call, Set, Print, Load, Activate, Enable, TimeScale, Volume,
    Reachability, Battery, Memory, Focus, LowMemory, Quit, Store, Trigger, Touch, Mouse, Back, Ads, SafeArea,
    Accelerometer, Tilt, Orientation,
};

// Fingers a script can put on the screen at once, numbered from 0.
inline constexpr int kScriptFingers = 10;

struct ScriptAction {
    static constexpr long kAtEnd = -1;  // "at end": after the last frame
    // Over 200 days of frames at 60 a second: more than any run needs.
    static constexpr long kLastFrame = 1'000'000'000;
    long frame = 0;
    ActionKind kind = ActionKind::Print;
    std::vector<std::string> words;  // the arguments after the action's name
    std::string rest;                // the raw text after the first argument (values of "set")
    int line = 0;
};

struct Script {
    std::string file;
    std::vector<ScriptAction> actions;  // in frame order, then line order
    long lastFrame() const;
};

// The script, or the first problem as "FILE:LINE: problem".
Result<Script> parseScript(const std::string& text, const std::string& file);
// Splits at blanks; "double quotes" keep blanks inside one word.
Result<std::vector<std::string>> splitWords(const std::string& text);

}  // namespace outrigger
