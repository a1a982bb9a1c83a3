// Any bytes as the ad simulation's settings file: read, or refused with the
// file's name and the place; what is read stays inside the limits. Never a
// crash or a hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ads/ad_sim_settings.hpp"

namespace {

void within(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > outrigger::kMaximumAdSeconds) std::abort();
}

void check(const outrigger::AdFormatBehaviour& behaviour) {
    within(behaviour.loadSeconds);
    within(behaviour.showSeconds);
    within(behaviour.skipSeconds);
    if (behaviour.failMessage.size() > outrigger::kMaximumAdText) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = outrigger::parseAdSimSettings(text, "ad_simulation.json");
    if (!read) {
        if (read.error().rfind("ad_simulation.json:", 0) != 0) std::abort();  // the file is named first
        return 0;
    }
    const outrigger::AdSimSettings& settings = *read;
    within(settings.initializeSeconds);
    within(settings.videoInitializeSeconds);
    for (const auto* format : {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.native})
        check(*format);
    if (settings.placements.size() > outrigger::kMaximumPlacements) std::abort();
    for (const auto& [name, placement] : settings.placements) check(placement);
    if (!std::isfinite(settings.rewardAmount)) std::abort();
    return 0;
}
