#pragma once
// Queries and requests the game makes of the device it runs on. Events
// (focus, low memory, quit) reach components through their hooks.
#include <optional>
#include <string>
#include <string_view>

#include "shared/math.hpp"

namespace outrigger {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The screen's edges that a notch, rounded corners or the system's bars take, in pixels.
struct SafeArea {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// Which way round the display shows the game, relative to the device held upright in portrait.
// Landscape: the device's right side up (turned a quarter anticlockwise); flipped: its left side up.
enum class ScreenOrientation { Unknown, Landscape, LandscapeFlipped, Portrait, PortraitFlipped };

class Platform {
public:
    virtual ~Platform() = default;
    virtual Reachability internetReachability() const = 0;
    // Battery charge in [0, 1]; a machine without a battery reports 1.
    virtual float batteryLevel() const = 0;
    virtual int systemMemoryMegabytes() const = 0;
    virtual bool focused() const = 0;
    // Opens a web address in the system's browser; never through a shell.
    virtual void openUrl(std::string_view url) = 0;
    // Asks the application to end after the current frame.
    virtual void quit() = 0;
    // A short pulse of the device's vibration (a phone's motor, a game controller's rumble), strength
    // in [0, 1]; nothing where there is none.
    virtual void vibrate(float strength, float seconds) = 0;
    // What of the screen the game's controls must keep clear of; none where the device does not say.
    virtual SafeArea safeArea() const = 0;
    // Whether the device has an accelerometer at all.
    virtual bool hasAccelerometer() const = 0;
    // Its latest reading in m/s^2 in the device's portrait axes (x to the right, y up the screen, z out of
    // it), gravity included: at rest it points away from the earth, about +9.81 in y when held upright in
    // portrait. None when there is no accelerometer or it has stopped reporting.
    virtual std::optional<Vec3> acceleration() const = 0;
    virtual ScreenOrientation screenOrientation() const = 0;
};

std::string_view reachabilityName(Reachability reachability);

}  // namespace outrigger
