#pragma once
// The play scene as free play, for runs longer than its countdown: no
// countdown to fail the level and no target zone to win it, so that time
// never stops under a long run.
#include "engine/core/world.hpp"
#include "flow/completion_zones.hpp"
#include "flow/timerr.hpp"

namespace outrigger::testing {

inline void makeFreePlay(World& world) {
    world.findPath("Countdown")->getComponent<Timerr>()->setEnabled(false);
    world.findPath("TargetZone/Zone")->getComponent<Complt_Wth_LOad>()->setEnabled(false);
}

}  // namespace outrigger::testing
