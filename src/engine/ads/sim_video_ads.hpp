#pragma once
// The second network as the simulation runs it: placements that become ready
// after their load time once the network is initialized (and again after each
// show), and listeners told in a later frame.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_simulation.hpp"

namespace outrigger {

class SimVideoAds final : public VideoAds {
public:
    explicit SimVideoAds(AdSimulation& sim) : sim_(sim) {}
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    void addListener(VideoAdsListener& listener) override;
    void removeListener(VideoAdsListener& listener) override;
    bool isReady() const override;
    bool isReady(const std::string& placementId) const override;
    void show() override;
    void show(const std::string& placementId) override;

    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Placement {
        bool ready = false;
        int loads = 0;
    };
    void load(const std::string& placementId);
    // Calls every listener registered when the call is made, in the order they were added.
    template <class Call>
    void tellListeners(Call call);

    AdSimulation& sim_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    bool initializing_ = false, initialized_ = false;
    std::vector<VideoAdsListener*> listeners_;
    std::map<std::string, Placement> placements_;
};

}  // namespace outrigger
