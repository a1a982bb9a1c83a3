/*
 * Runs the video network's placements against the shared AdSimulation. initialize() posts a
 * completion that loads the placements in the settings; each load makes its placement ready or
 * reports an error, and a show uses the readiness up and loads again when the ad ends. Listeners
 * hear of all this from posted calls, guarded by alive_, so not from inside show().
 */
#include "engine/ads/sim_video_ads.hpp"

#include <algorithm>

namespace outrigger {

template <class Call>
void SimVideoAds::tellListeners(Call call) {
    // Walks a copy, because a listener may add or remove listeners while it is called. One added
    // during the round waits for the next.
    const std::vector<VideoAdsListener*> listeners = listeners_;
    for (VideoAdsListener* listener : listeners)
        // One removed by an earlier listener's call hears nothing more.
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

void SimVideoAds::initialize(const std::string& gameId, bool testMode) {
    sim_.record("videoAds initialize " + gameId + (testMode ? " test" : " live"));
    // A repeated call is recorded but starts nothing, whether the first is still under way or
    // done.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    sim_.post(alive_, sim_.settings().videoInitializeSeconds, [this] {
        // Set before the loads below, since isReady() answers false for any placement until then.
        initialized_ = true;
        sim_.record("videoAds initialized");
        for (const auto& [id, behaviour] : sim_.settings().placements) load(id);
    });
}

void SimVideoAds::load(const std::string& placementId) {
    // Creates the entry on a placement's first load.
    Placement& placement = placements_[placementId];
    placement.ready = false;
    // A later load of the placement makes this one's outcome void.
    const int load = ++placement.loads;
    const AdFormatBehaviour* found = sim_.settings().format("video:" + placementId);
    // A placement that the settings do not describe gets the default behaviour.
    const AdFormatBehaviour behaviour = found ? *found : AdFormatBehaviour{};
    sim_.post(alive_, behaviour.loadSeconds, [this, placementId, load, behaviour] {
        Placement& now = placements_[placementId];
        if (now.loads != load) return;
        if (!behaviour.fills) {
            sim_.record("video:" + placementId + " failed to load");
            tellListeners([&](VideoAdsListener& listener) { listener.onVideoAdsError(behaviour.failMessage); });
            return;
        }
        // Set before the listeners are told, so that one may call show() from onVideoAdsReady.
        now.ready = true;
        sim_.record("video:" + placementId + " ready");
        tellListeners([&](VideoAdsListener& listener) { listener.onVideoAdsReady(placementId); });
    });
}

void SimVideoAds::addListener(VideoAdsListener& listener) {
    // A listener added twice is still told once. The pointer is not owned, so a listener must be
    // removed before it is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void SimVideoAds::removeListener(VideoAdsListener& listener) { std::erase(listeners_, &listener); }

bool SimVideoAds::isReady() const { return isReady(sim_.settings().defaultPlacement); }

bool SimVideoAds::isReady(const std::string& placementId) const {
    // Looks the placement up without creating it: an unknown id is simply not ready.
    const auto found = placements_.find(placementId);
    return initialized_ && found != placements_.end() && found->second.ready;
}

void SimVideoAds::show() { show(sim_.settings().defaultPlacement); }

void SimVideoAds::show(const std::string& placementId) {
    const std::string name = "video:" + placementId;
    const AdFormatBehaviour* found = sim_.settings().format(name);
    const AdFormatBehaviour behaviour = found ? *found : AdFormatBehaviour{};
    std::string refused;
    // The first reason that applies is reported; a show before initialization counts as not ready.
    if (!isReady(placementId))
        refused = "Placement " + placementId + " is not ready.";
    else if (sim_.fullScreenShowing())
        refused = "Another full-screen ad is already showing.";
    else if (behaviour.watch == AdWatch::Fail)
        refused = "Placement " + placementId + " failed to show.";
    if (!refused.empty()) {
        sim_.record(name + " show refused: " + refused);
        // A refused show also ends in onVideoAdsFinish, with Failed, so code waiting for the end
        // is released. All listeners get the error before any gets the finish.
        sim_.post(alive_, 0.0, [this, placementId, refused] {
            tellListeners([&](VideoAdsListener& listener) { listener.onVideoAdsError(refused); });
            tellListeners(
                [&](VideoAdsListener& listener) { listener.onVideoAdsFinish(placementId, ShowResult::Failed); });
        });
        return;
    }
    // Used up at the start of the show; readiness returns only through the load made when the ad
    // ends.
    placements_[placementId].ready = false;
    FullScreenAd ad = fullScreenShow("video", name, "Trucks that lift", placementId == "rewardedVideo", behaviour);
    ad.finished = [this, placementId](bool toTheEnd) {
        const ShowResult result = toTheEnd ? ShowResult::Finished : ShowResult::Skipped;
        sim_.post(alive_, 0.0, [this, placementId, result] {
            tellListeners([&](VideoAdsListener& listener) { listener.onVideoAdsFinish(placementId, result); });
        });
        load(placementId);
    };
    sim_.beginFullScreen(std::move(ad));
    sim_.post(alive_, 0.0, [this, placementId] {
        tellListeners([&](VideoAdsListener& listener) { listener.onVideoAdsStart(placementId); });
    });
}

}  // namespace outrigger
