#pragma once
// The platform with no device behind it: every condition is a value that
// the scenario runner (or a test) sets. Opened addresses are only recorded.
#include <optional>
#include <string>
#include <vector>

#include "shared/platform/platform.hpp"

namespace outrigger {

class HeadlessPlatform final : public Platform {
public:
    Reachability internetReachability() const override { return reachability_; }
    float batteryLevel() const override { return battery_; }
    int systemMemoryMegabytes() const override { return memoryMegabytes_; }
    bool focused() const override { return focused_; }
    void openUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
    void quit() override { quitRequested_ = true; }
    void vibrate(float strength, float seconds) override { vibrations_.push_back({strength, seconds}); }
    SafeArea safeArea() const override { return safeArea_; }
    bool hasAccelerometer() const override { return accelerometer_; }
    std::optional<Vec3> acceleration() const override { return accelerometer_ ? acceleration_ : std::optional<Vec3>{}; }
    ScreenOrientation screenOrientation() const override { return orientation_; }

    void setReachability(Reachability reachability) { reachability_ = reachability; }
    void setBatteryLevel(float level) { battery_ = level; }
    void setSystemMemoryMegabytes(int megabytes) { memoryMegabytes_ = megabytes; }
    void setFocused(bool focused) { focused_ = focused; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    bool quitRequested() const { return quitRequested_; }
    struct Vibration {
        float strength, seconds;
    };
    const std::vector<Vibration>& vibrations() const { return vibrations_; }
    void setSafeArea(SafeArea area) { safeArea_ = area; }
    // Without one, nothing is read; a reading set stays until the next (none: it stopped reporting).
    void setAccelerometer(bool present) { accelerometer_ = present; }
    void setAcceleration(std::optional<Vec3> reading) { acceleration_ = reading; }
    void setScreenOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

private:
    Reachability reachability_ = Reachability::ViaLocalAreaNetwork;
    float battery_ = 1.0f;
    int memoryMegabytes_ = 4096;
    bool focused_ = true;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    std::vector<Vibration> vibrations_;
    SafeArea safeArea_;
    // A desktop's twin: no accelerometer until a script gives it one, held level in landscape.
    bool accelerometer_ = false;
    std::optional<Vec3> acceleration_;
    ScreenOrientation orientation_ = ScreenOrientation::Landscape;
};

}  // namespace outrigger
