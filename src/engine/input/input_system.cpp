/*
 * Keeps a list of key holders, one entry for a key and a source, and the latest value a source
 * gave for an axis, then folds both into the snapshot when sample() runs. Outside events enter
 * through keyDown, keyUp and setAxis, which tell the observers and then apply the change; feedKey
 * and feedAxis go straight to the same apply step, so they still work while the sources are held
 * back. heldNow_ repeats holders_ as one bit a key and must be refreshed whenever the holders
 * change.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>
#include <cmath>

namespace outrigger {
namespace {
// Code 0, negative codes and those from kKeyCodeLimit up are refused here, before bit() turns a
// code into an index.
bool usable(KeyCode code) {
    auto value = static_cast<int>(code);
    return value > 0 && value < kKeyCodeLimit;
}
std::size_t bit(KeyCode code) { return static_cast<std::size_t>(code); }
}  // namespace

void InputSystem::addObserver(InputObserver& observer) {
    if (std::ranges::find(observers_, &observer) == observers_.end()) observers_.push_back(&observer);
}

void InputSystem::removeObserver(InputObserver& observer) { std::erase(observers_, &observer); }

void InputSystem::keyDown(KeyCode code, InputSource source) {
    if (!usable(code) || heldBack_) return;
    for (InputObserver* observer : observers_) observer->keyEvent(code, true, source);
    applyKey(code, true, source);
}

void InputSystem::keyUp(KeyCode code, InputSource source) {
    if (!usable(code) || heldBack_) return;
    for (InputObserver* observer : observers_) observer->keyEvent(code, false, source);
    applyKey(code, false, source);
}

void InputSystem::feedKey(KeyCode code, bool down, InputSource source) {
    if (usable(code)) applyKey(code, down, source);
}

void InputSystem::feedAxis(std::string_view name, float value, InputSource source) { applyAxis(name, value, source); }

void InputSystem::restore(const State& state) {
    holders_.clear();
    heldNow_.reset();
    for (const Holder& holder : state.holders)
        if (usable(holder.code)) {
            holders_.push_back(holder);
            heldNow_.set(bit(holder.code));
        }
    axisSays_ = state.axisSays;
    wentDown_.reset();
    wentUp_.reset();
}

void InputSystem::applyKey(KeyCode code, bool down, InputSource source) {
    if (!down) {
        // The release edge needs the state before and after the erase. With a key held by Keyboard
        // and Gamepad, the first key up leaves one holder and sets nothing; the second empties the
        // list and sets wentUp_.
        bool wasHeld = heldNow_.test(bit(code));
        std::erase_if(holders_, [&](const Holder& h) { return h.code == code && h.source == source; });
        refreshHeld(code);
        if (wasHeld && !heldNow_.test(bit(code))) wentUp_.set(bit(code));
        return;
    }
    bool alreadyHeld = heldNow_.test(bit(code));
    bool sourceHolds = std::any_of(holders_.begin(), holders_.end(),
                                   [&](const Holder& h) { return h.code == code && h.source == source; });
    // A repeated key down from the same source adds no second holder, so one key up is enough to
    // let go.
    if (!sourceHolds) holders_.push_back({code, source});
    if (!alreadyHeld) wentDown_.set(bit(code));
    refreshHeld(code);
}

void InputSystem::releaseAll(InputSource source) {
    if (heldBack_) return;
    // The codes are copied first because keyUp erases from holders_, which would upset a loop
    // still walking it.
    std::vector<KeyCode> codes;
    for (const auto& holder : holders_)
        if (holder.source == source) codes.push_back(holder.code);
    for (KeyCode code : codes) keyUp(code, source);
}

void InputSystem::refreshHeld(KeyCode code) {
    bool held = std::any_of(holders_.begin(), holders_.end(), [&](const Holder& h) { return h.code == code; });
    heldNow_.set(bit(code), held);
}

void InputSystem::setAxis(std::string_view name, float value, InputSource source) {
    if (heldBack_) return;
    for (InputObserver* observer : observers_) observer->axisEvent(name, value, source);
    applyAxis(name, value, source);
}

void InputSystem::applyAxis(std::string_view name, float value, InputSource source) {
    for (auto& say : axisSays_)
        if (say.name == name && say.source == source) {
            say.value = value;
            return;
        }
    axisSays_.push_back({std::string(name), source, value});
}

void InputSystem::sample() {
    // A tap that went down and up between two frames still reads as pressed
    // and released in the frame that follows.
    snapshot_.held_ = heldNow_;
    snapshot_.pressed_ = wentDown_;
    snapshot_.released_ = wentUp_;
    snapshot_.axes_.clear();
    for (const auto& say : axisSays_) {
        auto found = std::find_if(snapshot_.axes_.begin(), snapshot_.axes_.end(),
                                  [&](const auto& axis) { return axis.first == say.name; });
        if (found == snapshot_.axes_.end())
            snapshot_.axes_.emplace_back(say.name, say.value);
        else if (std::fabs(say.value) > std::fabs(found->second))
            found->second = say.value;
    }
    // Presses and releases last one frame; held keys and axis values carry over.
    wentDown_.reset();
    wentUp_.reset();
}

// The pointer leads into axisSays_, so it holds only until a new say is added or a state restored.
const float* InputSystem::said(std::string_view name, InputSource source) const {
    for (const auto& say : axisSays_)
        if (say.name == name && say.source == source) return &say.value;
    return nullptr;
}

bool InputSystem::rawHeld(KeyCode code) const { return usable(code) && heldNow_.test(bit(code)); }

}  // namespace outrigger
