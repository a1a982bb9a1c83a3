#pragma once
// The input contract as game code sees it: one snapshot per frame, so every
// read within a frame (update, late update or physics step) gets one answer.
#include <bitset>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/input/key_code.hpp"

namespace outrigger {

enum class CursorLock { None, Locked };

class Input {
public:
    bool held(KeyCode code) const { return test(held_, code); }
    bool pressed(KeyCode code) const { return test(pressed_, code); }
    bool released(KeyCode code) const { return test(released_, code); }
    // Named axes ("Horizontal", "Vertical", "Mouse X", ...); unknown names read 0.
    float axis(std::string_view name) const {
        for (const auto& [axisName, value] : axes_)
            if (axisName == name) return value;
        return 0.0f;
    }

    CursorLock cursorLock() const { return cursorLock_; }
    void setCursorLock(CursorLock lock) { cursorLock_ = lock; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

private:
    friend class InputSystem;
    using KeyBits = std::bitset<kKeyCodeLimit>;

    static bool test(const KeyBits& bits, KeyCode code) {
        auto index = static_cast<std::int32_t>(code);
        // Code 0 is "no key": it never reads as held, pressed or released.
        return index > 0 && index < kKeyCodeLimit && bits.test(static_cast<std::size_t>(index));
    }

    KeyBits held_, pressed_, released_;
    std::vector<std::pair<std::string, float>> axes_;
    CursorLock cursorLock_ = CursorLock::None;
    bool cursorVisible_ = true;
};

}  // namespace outrigger
