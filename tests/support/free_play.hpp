#pragma once
// The play scene as free play, for runs longer than its countdown: no
// level's countdown to fail it and no level's target zone to win it, so that
// time never stops under a long run.
#include "engine/core/world.hpp"
#include "flow/completion_zones.hpp"
#include "flow/level_load.hpp"
#include "flow/timerr.hpp"

namespace outrigger::testing {

inline void makeFreePlay(World& world) {
    for (const auto& level : world.findPath("Levels")->getComponent<LevelLoad>()->LevelsArray) {
        world.findPath(level->path() + "/Countdown")->getComponent<Timerr>()->setEnabled(false);
        world.findPath(level->path() + "/TargetZone/Zone")->getComponent<CompletionZone>()->setEnabled(false);
    }
}

}  // namespace outrigger::testing
