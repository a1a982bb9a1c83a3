#pragma once
// The window system's events that concern the whole game: focus, low memory
// and quit. They reach the components' hooks at the start of the next frame.
// The accelerometer's readings only update the platform, which is asked.
#include <SDL2/SDL.h>

namespace outrigger {

class DeviceInput;
class DevicePlatform;
class World;

// True if the event was one of these (and so is handled).
bool forwardPlatformEvent(const SDL_Event& event, World& world, DevicePlatform& platform, DeviceInput* input);

}  // namespace outrigger
