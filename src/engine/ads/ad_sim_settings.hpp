#pragma once
// How the simulated ad networks behave: per format, how long a load takes,
// whether it fills, and what a shown ad does. Read from a JSON file
// (docs/ads.md) and changed by the scenario runner's "ads" actions.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "shared/core/result.hpp"

namespace outrigger {

// What the simulated player does with a full-screen ad.
enum class AdWatch {
    End,   // watches it to the end: it closes by itself (a rewarded one pays)
    Skip,  // closes it after skipSeconds, before the end: no reward
    Fail,  // it fails to show
};

struct AdFormatBehaviour {
    double loadSeconds = 1.0;
    bool fills = true;
    std::string failMessage = "No fill";
    double showSeconds = 5.0;  // full-screen formats: the creative's length
    AdWatch watch = AdWatch::End;
    double skipSeconds = 2.0;
};

struct AdSimSettings {
    double initializeSeconds = 0.5;
    double videoInitializeSeconds = 0.5;
    AdFormatBehaviour banner, interstitial, rewarded, native;
    std::string rewardType = "coins";
    double rewardAmount = 10.0;
    // The second network: its placements by id; the default placement is one of them.
    std::string defaultPlacement = "video";
    std::map<std::string, AdFormatBehaviour> placements{{"video", {}}, {"rewardedVideo", {}}};

    // The behaviour of a format by name: "banner", "interstitial", "rewarded",
    // "native" or "video:PLACEMENT" (an unknown placement is added). Null for another name.
    AdFormatBehaviour* format(std::string_view name);
};

// Limits of what a file or a script may set; outside them a value is refused.
inline constexpr double kMaximumAdSeconds = 3600.0;
inline constexpr std::size_t kMaximumAdText = 200;
inline constexpr std::size_t kMaximumPlacements = 32;

// The settings in a JSON text, or "<label>: <where>: problem".
Result<AdSimSettings> parseAdSimSettings(std::string_view text, const std::string& label);
Result<AdSimSettings> readAdSimSettings(const std::filesystem::path& file);

// One value of a format's behaviour from its text (as the runner's actions give
// it): "loadSeconds", "fill" ("loaded" or "failed"), "failMessage",
// "showSeconds", "watch" ("end", "skip" or "fail"), "skipSeconds".
Status setAdBehaviour(AdFormatBehaviour& behaviour, std::string_view key, const std::string& value);

const char* adWatchName(AdWatch watch);

}  // namespace outrigger
