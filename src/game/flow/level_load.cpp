/*
 * Reads the stored level number once at start, activates the matching entry and reports that level
 * with the stored vehicle to bestRuns. A number outside the array falls back to level 1 without
 * rewriting the stored value, and an empty array starts no run. In all three cases the time scale
 * ends at 1.
 */
#include "flow/level_load.hpp"

#include <cstdint>
#include <string>

#include "flow/stored_keys.hpp"

namespace outrigger {

void LevelLoad::describe(ClassBuilder<LevelLoad>& c) {
    c.field("LevelsArray", &LevelLoad::LevelsArray);
    c.operation("onClick", &LevelLoad::onClick);
}

void LevelLoad::onStarted() {
    const std::int32_t selected = settings().getInt(stored_keys::kSelectedLevel);
    const auto levels = static_cast<std::int64_t>(LevelsArray.size());
    // Stored levels count from 1 and the array from 0: level 3 switches on entry 2.
    if (selected >= 1 && selected <= levels) {
        LevelsArray[static_cast<std::size_t>(selected - 1)]->setActive(true);
        bestRuns().levelStarted(selected, settings().getInt(stored_keys::kVehicle));
    } else if (levels > 0) {
        // No level chosen yet (a fresh install), or one this scene does not have: play the first.
        log().info("LevelLoad: stored level " + std::to_string(selected) + " is not one of levels 1 to " +
                   std::to_string(levels) + "; showing level 1");
        LevelsArray.front()->setActive(true);
        bestRuns().levelStarted(1, settings().getInt(stored_keys::kVehicle));
    } else {
        log().info("LevelLoad: no level content to show for stored level " + std::to_string(selected));
    }
    log().info("Car On");
    time().setTimeScale(1.0f);
}

void LevelLoad::onClick() { time().setTimeScale(1.0f); }

}  // namespace outrigger
