#include "engine/platform/device_platform.hpp"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <string>

namespace outrigger {

namespace {
constexpr auto kLookEvery = std::chrono::seconds(2);
// An accelerometer reports tens of times a second: a reading older than this one has stopped.
constexpr auto kReadingLasts = std::chrono::milliseconds(500);
}

bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        up = (family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_UP) &&
             !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

DevicePlatform::DevicePlatform() {
    refresh();
    // The first accelerometer, if any; its readings come as SDL_SENSORUPDATE events (sensorUpdate).
    // Not also as a joystick (SDL's default on phones), whose axes a gamepad reader might take.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int index = 0; index < SDL_NumSensors() && !accelerometer_; ++index) {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* sensor = SDL_SensorOpen(index)) {
            accelerometer_ = sensor;
            accelerometerId_ = static_cast<int>(SDL_SensorGetInstanceID(sensor));
        }
    }
    if (!accelerometer_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

DevicePlatform::~DevicePlatform() {
    if (haptic_ && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    if (accelerometer_) {
        SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
}

void DevicePlatform::sensorUpdate(int sensorId, const float* values) {
    if (!accelerometer_ || sensorId != accelerometerId_) return;
    acceleration_ = Vec3{values[0], values[1], values[2]};
    lastReading_ = std::chrono::steady_clock::now();
}

std::optional<Vec3> DevicePlatform::acceleration() const {
    if (!accelerometer_ || lastReading_ == std::chrono::steady_clock::time_point{}) return std::nullopt;
    if (std::chrono::steady_clock::now() - lastReading_ > kReadingLasts) return std::nullopt;
    return acceleration_;
}

ScreenOrientation DevicePlatform::screenOrientation() const {
    switch (SDL_GetDisplayOrientation(0)) {
        case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::Landscape;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeFlipped;
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitFlipped;
        default: return ScreenOrientation::Unknown;
    }
}

void DevicePlatform::refresh() {
    const auto now = std::chrono::steady_clock::now();
    if (lastLook_ != std::chrono::steady_clock::time_point{} && now - lastLook_ < kLookEvery) return;
    lastLook_ = now;
    // A desktop on a network is on a local network; a phone build would tell carrier data apart.
    reachability_ = anyInterfaceUp() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

Reachability DevicePlatform::internetReachability() const { return forcedReachability.value_or(reachability_); }

float DevicePlatform::batteryLevel() const {
    if (forcedBattery) return *forcedBattery;
    int percent = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    // No battery (or none that says how full it is): a full one.
    if (state == SDL_POWERSTATE_NO_BATTERY || state == SDL_POWERSTATE_UNKNOWN || percent < 0) return 1.0f;
    return static_cast<float>(percent) / 100.0f;
}

void DevicePlatform::vibrate(float strength, float seconds) {
    const float level = std::clamp(strength, 0.0f, 1.0f);
    const auto milliseconds = static_cast<Uint32>(std::clamp(seconds, 0.0f, 2.0f) * 1000.0f);
    if (level <= 0.0f || milliseconds == 0) return;
    // A phone's motor is SDL's first haptic device; opened once, the first time a pulse is asked for.
    if (!hapticTried_) {
        hapticTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
            SDL_Haptic* haptic = SDL_HapticOpen(0);
            if (haptic && SDL_HapticRumbleInit(haptic) == 0)
                haptic_ = haptic;
            else if (haptic)
                SDL_HapticClose(haptic);
        }
    }
    if (haptic_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), level, milliseconds);
    // And every game controller that has a rumble motor.
    const auto strengthBits = static_cast<Uint16>(level * 65535.0f);
    for (int player = 0; player < 4; ++player)
        if (SDL_GameController* pad = SDL_GameControllerFromPlayerIndex(player))
            SDL_GameControllerRumble(pad, strengthBits, strengthBits, milliseconds);
}

int DevicePlatform::systemMemoryMegabytes() const { return forcedMemory.value_or(SDL_GetSystemRAM()); }

void DevicePlatform::openUrl(std::string_view url) {
    // Straight to the desktop's handler, never through a shell; only web addresses.
    const std::string address(url);
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        SDL_Log("not opening \"%s\": not a web address", address.c_str());
        return;
    }
    SDL_OpenURL(address.c_str());
}

}  // namespace outrigger
