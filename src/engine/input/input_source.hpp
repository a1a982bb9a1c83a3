#pragma once
// Where a control event comes from. Each source holds keys and speaks for the
// axes on its own: a key stays held until every source holding it lets go, and
// an axis reads the source that pushes hardest.
#include <algorithm>
#include <cstdint>

namespace outrigger {

enum class InputSource : std::uint16_t {
    Direct,     // code that sets the input itself: tests, benches
    Keyboard,   // keys, and the arrow keys' say on the axes
    Mouse,      // motion and wheel; its clicks reach the on-screen controls as finger 0
    Gamepad,    // buttons and sticks
    Script,     // the actions of a scenario script
    TouchAxes,  // the on-screen controls' say on the axes
    // Finger f of the on-screen controls is FirstFinger + f: each finger holds keys on its own.
    FirstFinger = 16,
};

// Fingers are numbered from 0 (the mouse) up, the lowest free number first,
// so only a handful of slots are ever in use; a finger past the last shares it.
inline constexpr int kTouchFingerSlots = 1024;

constexpr InputSource touchFinger(int finger) {
    const int slot = std::clamp(finger, 0, kTouchFingerSlots - 1);
    return static_cast<InputSource>(static_cast<int>(InputSource::FirstFinger) + slot);
}

}  // namespace outrigger
