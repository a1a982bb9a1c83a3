/*
 * Subtracts each frame's game time from the seconds left, writes the rounded value to the text and
 * reports the fail through GameHandler::instance. Starting re-arms that report.
 */
#include "flow/timerr.hpp"

#include <cmath>
#include <cstdio>

#include "flow/game_handler.hpp"

namespace outrigger {

void Timerr::describe(ClassBuilder<Timerr>& c) {
    c.field("currentTime", &Timerr::currentTime).field("TimerText", &Timerr::TimerText);
    c.readout("_execOnce", &Timerr::failReported);
}

std::string Timerr::wholeSeconds(float seconds) {
    // std::round rounds halves away from zero; adding 0 turns a rounded -0 into 0.
    const double rounded = std::round(static_cast<double>(seconds)) + 0.0;
    // NaN and infinities show as "0".
    if (!std::isfinite(rounded)) return "0";
    // Holds the longest finite float: 39 digits, a sign and the terminator.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    return digits;
}

void Timerr::onStarted() {
    _execOnce = false;
    counting = this;
}

void Timerr::update() {
    currentTime -= time().deltaTime();
    TimerText->text = wholeSeconds(currentTime);
    // The text already reads "0" at 0.4 s, but the fail waits for the unrounded time to run out.
    if (currentTime <= 0.0f && !_execOnce) {
        currentTime = 0.0f;
        _execOnce = true;
        GameHandler::instance->Levelfailed();
    }
}

}  // namespace outrigger
