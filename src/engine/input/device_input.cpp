/*
 * Turns SDL keyboard and controller events into key presses and axis values on the input object.
 * Keys and buttons are passed on as their events arrive, while the steering keys are also
 * remembered in four flags. Once a frame those flags and the current stick positions become axes,
 * so a frame's events should be handled before beginFrame. Keyboard and gamepad report as separate
 * sources, which lets one be released without the other.
 */
#include "engine/input/device_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/sdl_key_map.hpp"

namespace outrigger {

// The pads opened in handle are owned here, so this must run before SDL is shut down.
DeviceInput::~DeviceInput() {
    for (SDL_GameController* pad : gamepads_) SDL_GameControllerClose(pad);
}

void DeviceInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: key(event.key, true); break;
        case SDL_KEYUP: key(event.key, false); break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here SDL's "which" is a device index; in the removal event it is an instance id,
            // hence the different lookup there. A pad that fails to open is not listed.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) gamepads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(gamepads_, [&](SDL_GameController* pad) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != event.cdevice.which) return false;
                SDL_GameControllerClose(pad);
                return true;
            });
            // All pads share one source, so buttons held on a remaining pad are released too.
            input_.releaseAll(InputSource::Gamepad);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // Keeps the sum below within sixteen codes: button 3 becomes JoystickButton0 + 3.
            if (event.cbutton.button >= 16) break;
            const auto code = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + event.cbutton.button);
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                input_.keyDown(code, InputSource::Gamepad);
            else
                input_.keyUp(code, InputSource::Gamepad);
            break;
        }
        default: break;
    }
}

void DeviceInput::key(const SDL_KeyboardEvent& event, bool down) {
    // SDL repeats key-down events while a key is held; only the first counts as a press.
    if (event.repeat) return;
    const std::optional<KeyCode> code = keyCodeFromSdl(event.keysym.sym);
    if (!code) return;
    // The arrows and W A S D steer and drive; they are keys as well, for whoever binds them.
    switch (*code) {
        case KeyCode::LeftArrow: case KeyCode::A: left_ = down; break;
        case KeyCode::RightArrow: case KeyCode::D: right_ = down; break;
        case KeyCode::UpArrow: case KeyCode::W: up_ = down; break;
        case KeyCode::DownArrow: case KeyCode::S: down_ = down; break;
        default: break;
    }
    if (down)
        input_.keyDown(*code, InputSource::Keyboard);
    else
        input_.keyUp(*code, InputSource::Keyboard);
}

// The pad pushed furthest wins, sign kept: 0.3 and -0.6 give -0.6. The clamp is for SDL's lowest
// value, -32768, which divides to just under -1.
float DeviceInput::stick(SDL_GameControllerAxis axis) const {
    float strongest = 0.0f;
    for (SDL_GameController* pad : gamepads_) {
        const float value = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
        if (std::fabs(value) > std::fabs(strongest)) strongest = value;
    }
    if (std::fabs(strongest) < kStickDeadZone) return 0.0f;
    return std::clamp(strongest, -1.0f, 1.0f);
}

void DeviceInput::beginFrame(float seconds) {
    input_.setAxis("Horizontal", horizontal_.update(right_, left_, seconds), InputSource::Keyboard);
    input_.setAxis("Vertical", vertical_.update(up_, down_, seconds), InputSource::Keyboard);
    if (!gamepads_.empty()) {
        // Left stick steers; the right trigger drives, the left one reverses; the right stick looks.
        input_.setAxis("Horizontal", stick(SDL_CONTROLLER_AXIS_LEFTX), InputSource::Gamepad);
        // Right at 1.0 and left at 0.25 drive at 0.75. When they cancel out or rest, the left
        // stick decides, negated because SDL's Y axis grows downwards.
        const float drive = stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        input_.setAxis("Vertical", drive != 0.0f ? drive : -stick(SDL_CONTROLLER_AXIS_LEFTY), InputSource::Gamepad);
        input_.setAxis("Mouse X", stick(SDL_CONTROLLER_AXIS_RIGHTX), InputSource::Gamepad);
        input_.setAxis("Mouse Y", -stick(SDL_CONTROLLER_AXIS_RIGHTY), InputSource::Gamepad);
    }
}

void DeviceInput::releaseEverything() {
    input_.releaseAll(InputSource::Keyboard);
    input_.releaseAll(InputSource::Gamepad);
    // Otherwise the next beginFrame would keep steering by keys still marked as held.
    left_ = right_ = up_ = down_ = false;
}

}  // namespace outrigger
