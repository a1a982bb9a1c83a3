// Any bytes as a scenario script: refused with file and line, or parsed into
// actions in frame order; never a crash, a hang or an overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = outrigger::parseScript(text, "fuzz.script");
    if (parsed.ok()) {
        long previous = 0;
        for (const auto& action : parsed->actions) {
            if (action.frame == outrigger::ScriptAction::kAtEnd) {
                previous = outrigger::ScriptAction::kLastFrame + 1;
                continue;
            }
            // Frames are in range and in order, "at end" last.
            if (action.frame < 0 || action.frame > outrigger::ScriptAction::kLastFrame || action.frame < previous)
                __builtin_trap();
            previous = action.frame;
        }
    } else if (parsed.error().rfind("fuzz.script:", 0) != 0) {
        __builtin_trap();  // every refusal names the file and line
    }
    return 0;
}
