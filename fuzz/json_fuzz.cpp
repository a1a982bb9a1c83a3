// Any bytes as an authored JSON file: refused or read, never a crash, a hang
// or a runaway allocation; what is read prints and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/json_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = outrigger::parseJson(text, "fuzz.json");
    if (parsed.ok()) {
        const auto again = outrigger::parseJson(parsed->dump(), "again.json");
        if (!again.ok() || *again != *parsed) __builtin_trap();
    } else if (parsed.error().size() > 1000) {
        __builtin_trap();  // a message carries no whole value
    }
    return 0;
}
