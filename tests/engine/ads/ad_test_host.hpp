#pragma once
// A host with no game classes whose frames are 0.1 s long, and a record of
// the ad events it hears, each with the frame it came in.
#include <string>
#include <vector>

#include "app/game_host.hpp"

namespace outrigger::testing {

class AdTestHost {
public:
    static constexpr float kFrame = 0.1f;

    AdTestHost() : host_(options()) {}
    static HostOptions options() {
        HostOptions options;
        options.gameClasses = false;
        return options;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) host_.world().runFrame(kFrame);
    }
    long frame() { return static_cast<long>(host_.world().time().frameCount()); }
    // What was heard, "frame: event".
    void heard(const std::string& event) { events.push_back(std::to_string(frame()) + ": " + event); }

    MobileAds& mobileAds() { return host_.world().mobileAds(); }
    VideoAds& videoAds() { return host_.world().videoAds(); }
    AdSimulation& sim() { return host_.ads(); }
    AdSimSettings& settings() { return host_.ads().settings(); }
    GameHost& host() { return host_; }

    std::vector<std::string> events;

private:
    GameHost host_;
};

}  // namespace outrigger::testing
