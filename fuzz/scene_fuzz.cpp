// Any bytes as a scene file, with every class of the game registered and
// parts resolved in the shipped scenes folder: refused with a message naming
// the file, or staged, entered and run for a few frames; never a crash, a
// hang or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_host.hpp"
#include "engine/core/scene_loader.hpp"

namespace {

outrigger::GameHost& host() {
    static outrigger::GameHost* made = [] {
        outrigger::HostOptions options;  // every game class, settings in memory, no log sinks
        return new outrigger::GameHost(std::move(options));
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    outrigger::World& world = host().world();
    auto staged = outrigger::stageSceneText(world, text, "fuzz.json", "Fuzz", -1,
                                            std::filesystem::path(OUTRIGGER_ASSETS_DIR_FOR_FUZZ) / "scenes");
    if (!staged) {
        if (staged.error().rfind("fuzz.json", 0) != 0) __builtin_trap();  // every refusal names the file
        return 0;
    }
    world.enterScene(std::move(staged).value());
    for (int frame = 0; frame < 3; ++frame) world.runFrame(1.0f / 60.0f);
    return 0;
}
