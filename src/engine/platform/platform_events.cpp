/*
 * Turns SDL events into calls on the world, the platform and the optional input, and tells the
 * caller whether the event was consumed. Focus changes come both from the app's life cycle and
 * from the window; both paths compare with the platform's focused flag, so that a change is posted
 * to the world once.
 */
#include "engine/platform/platform_events.hpp"

#include "engine/core/world.hpp"
#include "engine/input/device_input.hpp"
#include "engine/platform/device_platform.hpp"

namespace outrigger {

bool forwardPlatformEvent(const SDL_Event& event, World& world, DevicePlatform& platform, DeviceInput* input) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            world.postQuit();
            return true;
        case SDL_APP_LOWMEMORY:
            world.postLowMemory();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            const bool focused = event.type == SDL_APP_DIDENTERFOREGROUND;
            // Whichever of the app's and the window's events comes second finds the flag already
            // set and posts nothing.
            if (platform.focused() == focused) return true;
            platform.setFocused(focused);
            world.postFocus(focused);
            // A key let go while another application has the focus may send no release here, so
            // held input is dropped now.
            if (!focused && input) input->releaseEverything();
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                if (platform.focused() == focused) return true;  // the window system repeats itself
                platform.setFocused(focused);
                world.postFocus(focused);
                if (!focused && input) input->releaseEverything();
                return true;
            }
            return false;
        case SDL_SENSORUPDATE:
            platform.sensorUpdate(static_cast<int>(event.sensor.which), event.sensor.data);
            return true;
        default:
            return false;
    }
}

}  // namespace outrigger
