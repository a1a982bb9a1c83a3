#pragma once
// Carries out a script's touch and mouse actions through PointerInput, the
// way the game client passes on the window's events: script finger N is the
// touch screen's finger N, and a place "on CONTROL" is the centre of that
// on-screen control as the user interface lays it out.
#include "app/scenario_script.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class PointerInput;
class World;

Status performPointerAction(const ScriptAction& action, World& world, PointerInput& pointers);

}  // namespace outrigger
