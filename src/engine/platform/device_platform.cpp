#include "engine/platform/device_platform.hpp"

#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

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
