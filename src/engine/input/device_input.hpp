#pragma once
// The keyboard and gamepads as sources of the input contract. The mouse and
// touches go through PointerInput (engine/ui) to the user interface, whose
// on-screen controls feed the same input system.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/input_system.hpp"
#include "engine/input/key_axis.hpp"

namespace outrigger {

class DeviceInput {
public:
    static constexpr float kStickDeadZone = 0.15f;

    explicit DeviceInput(InputSystem& input) : input_(input) {}
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // One event from SDL's queue; events of other kinds are left alone.
    void handle(const SDL_Event& event);
    // Before the frame: the axes from what is held and what moved since the last frame.
    void beginFrame(float seconds);
    // The window lost focus: nothing stays held.
    void releaseEverything();

private:
    void key(const SDL_KeyboardEvent& event, bool down);
    float stick(SDL_GameControllerAxis axis) const;

    InputSystem& input_;
    KeyAxis horizontal_, vertical_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    std::vector<SDL_GameController*> gamepads_;
};

}  // namespace outrigger
