#pragma once
// The platform of the machine the game runs on, through SDL and the
// system's network interfaces. Focus comes from the window's events.
#include <chrono>
#include <optional>

#include "shared/platform/platform.hpp"

namespace outrigger {

class DevicePlatform final : public Platform {
public:
    DevicePlatform();
    ~DevicePlatform() override;
    DevicePlatform(const DevicePlatform&) = delete;
    DevicePlatform& operator=(const DevicePlatform&) = delete;

    Reachability internetReachability() const override;
    float batteryLevel() const override;
    int systemMemoryMegabytes() const override;
    bool focused() const override { return focused_; }
    void openUrl(std::string_view url) override;
    void quit() override { quitRequested_ = true; }
    void vibrate(float strength, float seconds) override;
    // SDL 2 has no query for it: a port that knows the device's insets forces them.
    SafeArea safeArea() const override { return forcedSafeArea.value_or(SafeArea{}); }
    bool hasAccelerometer() const override { return accelerometer_ != nullptr; }
    std::optional<Vec3> acceleration() const override;
    ScreenOrientation screenOrientation() const override;

    void setFocused(bool focused) { focused_ = focused; }
    bool quitRequested() const { return quitRequested_; }
    // Looks at the network interfaces again once the last look is old enough:
    // a quick system call, never a network round trip, so a frame never waits.
    void refresh();
    // A sensor's update (SDL_SENSORUPDATE): kept when it is the accelerometer's.
    void sensorUpdate(int sensorId, const float* values);

    // Forced answers, as a device test or a script wants them; nullopt: the device's own.
    std::optional<Reachability> forcedReachability;
    std::optional<float> forcedBattery;
    std::optional<int> forcedMemory;
    std::optional<SafeArea> forcedSafeArea;

private:
    bool focused_ = true;
    bool quitRequested_ = false;
    Reachability reachability_ = Reachability::NotReachable;
    std::chrono::steady_clock::time_point lastLook_{};
    bool hapticTried_ = false;
    void* haptic_ = nullptr;  // the device's vibration motor, opened at the first pulse
    void* accelerometer_ = nullptr;  // the first accelerometer SDL lists, opened at start
    int accelerometerId_ = -1;
    Vec3 acceleration_{};
    std::chrono::steady_clock::time_point lastReading_{};  // none yet: the epoch
};

// Whether any interface other than loopback is up with an address.
bool anyInterfaceUp();

}  // namespace outrigger
