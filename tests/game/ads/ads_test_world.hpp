#pragma once
// The ad manager in a world of two small scenes, "Menu" and "Other", each
// with one manager, on the simulated networks; frames of 0.1 s. The networks
// answer quickly (loads 0.3 s, full-screen ads 1 s, a skip after 0.5 s).
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_classes.hpp"
#include "ads/zelo_ads_plugin.hpp"
#include "game/flow/flow_test_world.hpp"

namespace outrigger::testing {

// The scene's fields of a manager, as JSON members; `objects`: more objects after it, as JSON.
inline std::string managerScene(const std::string& fields, const std::string& objects = "") {
    return R"({"objects": [{"name": "Ads", "components": [{"type": "ZELO_ADS_PLUGIN", "fields": {)" + fields +
           "}}]}, {\"name\": \"Stage\"}" + (objects.empty() ? "" : ", " + objects) + "]}";
}

inline constexpr const char* kSceneIds =
    R"("admobBannerId": "scene-banner", "admobInterstitialId": "scene-interstitial",
       "admobRewardedId": "scene-rewarded", "videoAdsId": "game-7", "videoAdsPlacementId": "rewardedVideo")";

struct AdsTestWorld : FlowTestWorld {
    static constexpr float kFrame = 0.1f;

    // extraScenes: more scenes after those two, by name, each the text of a scene file.
    explicit AdsTestWorld(const std::string& fields = std::string(kSceneIds) + R"(, "memoryOk": true)",
                          const std::string& otherFields = R"("memoryOk": true)",
                          std::vector<std::pair<std::string, std::string>> extraScenes = {})
        : FlowTestWorld(withManagerScenes(fields, otherFields, std::move(extraScenes)), [](ClassRegistry& r) {
              // The game's own set may list the manager already.
              if (!r.find("ZELO_ADS_PLUGIN")) registerAdsClasses(r);
          }) {
        ZELO_ADS_PLUGIN::condition = false;  // class-wide: a former test's value
        AdSimSettings& sim = ads().settings();
        for (AdFormatBehaviour* format : {&sim.banner, &sim.interstitial, &sim.rewarded}) {
            format->loadSeconds = 0.3;
            format->showSeconds = 1.0;
            format->skipSeconds = 0.5;
        }
        for (auto& [id, placement] : sim.placements) {
            placement.loadSeconds = 0.3;
            placement.showSeconds = 1.0;
            placement.skipSeconds = 0.5;
        }
    }

    static std::vector<std::pair<std::string, std::string>> withManagerScenes(
        const std::string& fields, const std::string& otherFields,
        std::vector<std::pair<std::string, std::string>> extraScenes) {
        std::vector<std::pair<std::string, std::string>> scenes{{"Menu", managerScene(fields)},
                                                                {"Other", managerScene(otherFields)}};
        for (auto& scene : extraScenes) scenes.push_back(std::move(scene));
        return scenes;
    }

    // Enters the menu scene, or another: the manager starts in the first frame.
    void start(const std::string& scene = "Menu") {
        if (!host->load(scene)) throw std::runtime_error("the scene " + scene + " did not load");
        step();
    }
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) world().runFrame(kFrame);
    }
    void seconds(double s) { step(static_cast<int>(s / kFrame + 0.5)); }

    AdSimulation& ads() { return host->ads(); }
    ZELO_ADS_PLUGIN& manager(const std::string& path = "Ads") { return component<ZELO_ADS_PLUGIN>(path); }
    float timeScale() { return world().time().timeScale(); }

    // The simulation's record lines that contain the text.
    long recorded(const std::string& text) {
        const auto& lines = host->ads().history();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // The record lines that are the text, after their time.
    long recordedLine(const std::string& text) {
        const auto& lines = host->ads().history();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.substr(line.find(' ') + 1) == text; });
    }
    // Every line of the log, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : capture->lines()) out.push_back(line.second);
        return out;
    }
};

}  // namespace outrigger::testing
