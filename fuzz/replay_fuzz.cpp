// Any bytes as a recording of play: refused with file and line, or read into
// events within their bounds that write out and read back as the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay_file.hpp"

namespace {

bool inBounds(const outrigger::ReplayEvent& event) {
    using namespace outrigger;
    const bool finite = std::isfinite(event.value) && std::isfinite(event.x) && std::isfinite(event.y) &&
                        std::isfinite(event.travelX) && std::isfinite(event.travelY) && std::isfinite(event.dpi);
    if (!finite) return false;
    if (event.kind == ReplayEventKind::Frame) return event.value > 0.0f && event.value <= kMaximumFrameSeconds;
    if (event.kind == ReplayEventKind::Screen)
        return event.width >= 0 && event.width <= kMaximumReplayScreen && event.height >= 0 &&
               event.height <= kMaximumReplayScreen;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace outrigger;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseReplay(text, "fuzz.replay");
    if (!parsed.ok()) {
        if (parsed.error().rfind("fuzz.replay:", 0) != 0) __builtin_trap();  // every refusal names file and line
        return 0;
    }
    long frames = 0;
    std::string written = formatReplayHeader(parsed->facts) + "\n";
    for (const std::string& line : formatReplayFacts(parsed->facts)) written += line + "\n";
    for (const ReplayEvent& event : parsed->events) {
        if (!inBounds(event)) __builtin_trap();
        if (event.kind == ReplayEventKind::Frame) ++frames;
        written += formatReplayEvent(event) + "\n";
    }
    if (frames != parsed->frames) __builtin_trap();
    written += formatReplayEnd(frames) + "\n";
    // What was read writes out as a file that reads back to the same text.
    const auto again = parseReplay(written, "fuzz.replay");
    if (!again.ok()) __builtin_trap();
    std::string rewritten = formatReplayHeader(again->facts) + "\n";
    for (const std::string& line : formatReplayFacts(again->facts)) rewritten += line + "\n";
    for (const ReplayEvent& event : again->events) rewritten += formatReplayEvent(event) + "\n";
    rewritten += formatReplayEnd(again->frames) + "\n";
    if (rewritten != written) __builtin_trap();
    return 0;
}
