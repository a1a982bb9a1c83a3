#include "engine/input/input_system.hpp"

#include <algorithm>

namespace outrigger {
namespace {
bool usable(KeyCode code) {
    auto value = static_cast<int>(code);
    return value > 0 && value < kKeyCodeLimit;
}
std::size_t bit(KeyCode code) { return static_cast<std::size_t>(code); }
}  // namespace

void InputSystem::keyDown(KeyCode code, int source) {
    if (!usable(code)) return;
    bool alreadyHeld = heldNow_.test(bit(code));
    bool sourceHolds = std::any_of(holders_.begin(), holders_.end(),
                                   [&](const Holder& h) { return h.code == code && h.source == source; });
    if (!sourceHolds) holders_.push_back({code, source});
    if (!alreadyHeld) wentDown_.set(bit(code));
    refreshHeld(code);
}

void InputSystem::keyUp(KeyCode code, int source) {
    if (!usable(code)) return;
    bool wasHeld = heldNow_.test(bit(code));
    std::erase_if(holders_, [&](const Holder& h) { return h.code == code && h.source == source; });
    refreshHeld(code);
    if (wasHeld && !heldNow_.test(bit(code))) wentUp_.set(bit(code));
}

void InputSystem::releaseAll(int source) {
    std::vector<KeyCode> codes;
    for (const auto& holder : holders_)
        if (holder.source == source) codes.push_back(holder.code);
    for (KeyCode code : codes) keyUp(code, source);
}

void InputSystem::refreshHeld(KeyCode code) {
    bool held = std::any_of(holders_.begin(), holders_.end(), [&](const Holder& h) { return h.code == code; });
    heldNow_.set(bit(code), held);
}

void InputSystem::setAxis(std::string_view name, float value) {
    for (auto& [axisName, axisValue] : axes_)
        if (axisName == name) {
            axisValue = value;
            return;
        }
    axes_.emplace_back(std::string(name), value);
}

void InputSystem::sample() {
    // A tap that went down and up between two frames still reads as pressed
    // and released in the frame that follows.
    snapshot_.held_ = heldNow_;
    snapshot_.pressed_ = wentDown_;
    snapshot_.released_ = wentUp_;
    snapshot_.axes_ = axes_;
    wentDown_.reset();
    wentUp_.reset();
}

bool InputSystem::rawHeld(KeyCode code) const { return usable(code) && heldNow_.test(bit(code)); }

}  // namespace outrigger
