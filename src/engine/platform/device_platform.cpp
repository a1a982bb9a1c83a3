#include "engine/platform/device_platform.hpp"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <string>

namespace outrigger {

namespace {
constexpr auto kLookEvery = std::chrono::seconds(2);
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

DevicePlatform::DevicePlatform() { refresh(); }

DevicePlatform::~DevicePlatform() {
    if (haptic_ && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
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
