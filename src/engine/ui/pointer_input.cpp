/*
 * Each event goes to the observer first, then updates the state kept here, and then reaches the
 * user interface, the input system or both. Touch ids are mapped to small finger numbers that stay
 * the same until the finger lifts. Mouse travel is added up between frames and handed over as axes
 * by beginFrame().
 */
#include "engine/ui/pointer_input.hpp"

#include "engine/input/input_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger {
namespace {

constexpr int kMouseFinger = 0;

// Relies on MouseButton and the KeyCode mouse keys running in the same order: Right is 1, so it
// gives Mouse0 + 1.
KeyCode keyOf(MouseButton button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + static_cast<int>(button));
}

}  // namespace

void PointerInput::mouseButton(MouseButton button, bool down, float x, float y) {
    if (observer_) observer_->mouseButton(button, down, x, y);
    mouseX_ = x;
    mouseY_ = y;
    // The position above is stored even for a repeat; only the key and pointer calls are skipped.
    if (buttons_[index(button)] == down) return;  // a repeat, or an up for a press the window never saw
    buttons_[index(button)] = down;
    if (down)
        input_.keyDown(keyOf(button), InputSource::Mouse);
    else
        input_.keyUp(keyOf(button), InputSource::Mouse);
    if (button != MouseButton::Left) return;
    if (down)
        ui_.pointerDown(kMouseFinger, x, y);
    else
        ui_.pointerUp(kMouseFinger, x, y);
}

void PointerInput::mouseMoved(float x, float y, float travelX, float travelY) {
    if (observer_) observer_->mouseMoved(x, y, travelX, travelY);
    mouseX_ = x;
    mouseY_ = y;
    // Several moves can arrive in one frame, so they add up: 3 and then 4 pixels give 7, which is
    // 0.7 on the axis.
    travelX_ += travelX;
    travelY_ += travelY;
    if (buttons_[index(MouseButton::Left)]) ui_.pointerMove(kMouseFinger, x, y);
}

void PointerInput::wheel(float steps) {
    if (observer_) observer_->wheel(steps);
    ui_.wheel(steps);
}

// With fingers 1 and 3 down this returns 2. It starts above the mouse's number, so a touch can't
// be mistaken for the left button.
int PointerInput::freeFingerNumber() const {
    for (int number = kMouseFinger + 1;; ++number) {
        bool taken = false;
        for (const auto& [id, finger] : fingers_) taken = taken || finger.number == number;
        if (!taken) return number;
    }
}

void PointerInput::fingerDown(std::int64_t id, float x, float y) {
    if (observer_) observer_->finger(PointerObserver::FingerEvent::Down, id, x, y);
    auto found = fingers_.find(id);
    // A second down for an id already held keeps its number and only moves it.
    if (found == fingers_.end()) found = fingers_.emplace(id, Finger{freeFingerNumber(), x, y}).first;
    found->second.x = x;
    found->second.y = y;
    ui_.pointerDown(found->second.number, x, y);
}

void PointerInput::fingerMoved(std::int64_t id, float x, float y) {
    if (observer_) observer_->finger(PointerObserver::FingerEvent::Moved, id, x, y);
    auto found = fingers_.find(id);
    if (found == fingers_.end()) return;  // it went down before the game was listening
    found->second.x = x;
    found->second.y = y;
    ui_.pointerMove(found->second.number, x, y);
}

void PointerInput::fingerUp(std::int64_t id, float x, float y) {
    if (observer_) observer_->finger(PointerObserver::FingerEvent::Up, id, x, y);
    auto found = fingers_.find(id);
    if (found == fingers_.end()) return;
    // Copied first because erasing invalidates the iterator. The entry is gone before the user
    // interface hears of the release, so fingerPlace() no longer finds it by then.
    const int number = found->second.number;
    fingers_.erase(found);
    ui_.pointerUp(number, x, y);
}

std::optional<PointerInput::Place> PointerInput::fingerPlace(std::int64_t id) const {
    auto found = fingers_.find(id);
    if (found == fingers_.end()) return std::nullopt;
    return Place{found->second.x, found->second.y};
}

// Clearing the state here makes a late up harmless: the button already reads as up and the finger
// id is unknown, so neither is passed on.
void PointerInput::releaseAll() {
    if (observer_) observer_->releaseAll();
    ui_.releaseAllPointers();
    input_.releaseAll(InputSource::Mouse);
    for (bool& down : buttons_) down = false;
    fingers_.clear();
}

void PointerInput::beginFrame() {
    input_.setAxis("Mouse X", travelX_ * kMouseAxisPerPixel, InputSource::Mouse);
    input_.setAxis("Mouse Y", -travelY_ * kMouseAxisPerPixel, InputSource::Mouse);  // screen y runs down
    travelX_ = travelY_ = 0.0f;
    ui_.beginFrame();
}

}  // namespace outrigger
