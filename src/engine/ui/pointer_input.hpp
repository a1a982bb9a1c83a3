#pragma once
// The mouse and the touch screen, free of any window system: the game client
// turns its events into these calls, the headless runner its script's actions,
// so both reach the user interface and the input system the same way.
//
//   - The left button is finger 0 of the user interface; touches are its
//     fingers from 1 up, the lowest free number first.
//   - Each button also holds its key (Mouse0 left, Mouse1 right, Mouse2 middle).
//   - Mouse travel feeds "Mouse X" and "Mouse Y" for one frame, the wheel
//     "Mouse ScrollWheel" (through the user interface).
//
// Positions are drawable pixels, y down.
#include <cstdint>
#include <map>
#include <optional>

namespace outrigger {

class InputSystem;
class UiSystem;

enum class MouseButton { Left, Right, Middle };

// Sees every call that changes the pointers, before it is applied: what a
// recording of play keeps.
class PointerObserver {
public:
    virtual ~PointerObserver() = default;
    virtual void mouseButton(MouseButton button, bool down, float x, float y) = 0;
    virtual void mouseMoved(float x, float y, float travelX, float travelY) = 0;
    virtual void wheel(float steps) = 0;
    enum class FingerEvent { Down, Moved, Up };
    virtual void finger(FingerEvent event, std::int64_t id, float x, float y) = 0;
    virtual void releaseAll() = 0;
};

class PointerInput {
public:
    // An axis unit per ten pixels of mouse travel.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    PointerInput(UiSystem& ui, InputSystem& input) : ui_(ui), input_(input) {}
    UiSystem& ui() { return ui_; }

    void mouseButton(MouseButton button, bool down, float x, float y);
    // To (x, y); travel is how far it moved (with the cursor locked it moves
    // without changing place).
    void mouseMoved(float x, float y, float travelX, float travelY);
    void wheel(float steps);
    bool buttonDown(MouseButton button) const { return buttons_[index(button)]; }
    float mouseX() const { return mouseX_; }
    float mouseY() const { return mouseY_; }

    // id is the touch screen's name for a finger, kept from down to up.
    void fingerDown(std::int64_t id, float x, float y);
    void fingerMoved(std::int64_t id, float x, float y);
    void fingerUp(std::int64_t id, float x, float y);
    // Where a finger that is down last was.
    struct Place {
        float x, y;
    };
    std::optional<Place> fingerPlace(std::int64_t id) const;

    // Focus lost: every finger and button lets go, without clicking.
    void releaseAll();
    // Before each frame: the mouse's travel since the last one, then the
    // on-screen controls' axes (UiSystem::beginFrame).
    void beginFrame();

    // nullptr: none.
    void setObserver(PointerObserver* observer) { observer_ = observer; }

private:
    struct Finger {
        int number;
        float x, y;
    };
    static int index(MouseButton button) { return static_cast<int>(button); }
    int freeFingerNumber() const;

    UiSystem& ui_;
    InputSystem& input_;
    bool buttons_[3] = {false, false, false};
    float mouseX_ = 0, mouseY_ = 0;
    float travelX_ = 0, travelY_ = 0;
    std::map<std::int64_t, Finger> fingers_;
    PointerObserver* observer_ = nullptr;
};

}  // namespace outrigger
