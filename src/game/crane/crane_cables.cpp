// The crane's ropes are drawn, not simulated: five straight lines, each between
// two anchors that move with the crane and the hook.
#include "crane/crane_controller.hpp"

namespace outrigger {

namespace {

void drawBetween(LineRenderer& line, const Transform& first, const Transform& second) {
    line.setPositionCount(2);
    line.setPositions({first.position(), second.position()});
}

}  // namespace

void CraneController::ArrowCableLine() { drawBetween(*cableArrow1, *pointCable_1A, *pointCable_2A); }

void CraneController::HookCableLine1() { drawBetween(*cableHook1, *pointHook1A, *pointHook2A); }

void CraneController::HookCableLine2() {
    // This one cable's width is fixed here, whatever the scene gave it.
    cableHook2->widthMultiplier = kHookCableBWidth;
    drawBetween(*cableHook2, *pointHook1B, *pointHook2B);
}

void CraneController::HookCableLine3() { drawBetween(*cableHook3, *pointHook1C, *pointHook2C); }

void CraneController::HookCableLine4() { drawBetween(*cableHook4, *pointHook1D, *pointHook2D); }

}  // namespace outrigger
