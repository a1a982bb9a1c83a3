/*
 * Runs the clock, the event queue and the one full-screen slot that both simulated networks share.
 * The networks post callbacks here, and deliverEvents, called with the frame's time, first ends a
 * full-screen ad whose time is up and then runs the events that are due. now_ moves only there, so
 * everything between two deliveries happens at the same instant. Banners belong to their makers;
 * the list here holds weak pointers in creation order, which is also the drawing order.
 */
#include "engine/ads/ad_simulation.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/ads/sim_mobile_ads.hpp"
#include "engine/ads/sim_video_ads.hpp"
#include "shared/core/game_time.hpp"

namespace outrigger {

std::string adTime(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// Copies the behaviour, so later changes to the settings do not touch an ad already showing.
// startedAt is filled in by beginFullScreen.
FullScreenAd fullScreenShow(std::string format, std::string name, std::string headline, bool rewarded,
                            const AdFormatBehaviour& behaviour) {
    FullScreenAd ad;
    ad.format = std::move(format);
    ad.name = std::move(name);
    ad.headline = std::move(headline);
    ad.rewarded = rewarded;
    ad.lengthSeconds = behaviour.showSeconds;
    ad.watch = behaviour.watch;
    ad.skipSeconds = behaviour.skipSeconds;
    return ad;
}

// The networks get a reference to an object still being built: the queue and history are
// constructed after them, so their constructors must not post or record.
AdSimulation::AdSimulation(AdSimSettings settings)
    : settings_(std::move(settings)),
      mobileAds_(std::make_unique<SimMobileAds>(*this)),
      videoAds_(std::make_unique<SimVideoAds>(*this)) {}

// Defined here because unique_ptr needs the complete network types to delete them.
AdSimulation::~AdSimulation() = default;

MobileAds& AdSimulation::mobileAds() { return *mobileAds_; }
VideoAds& AdSimulation::videoAds() { return *videoAds_; }

void AdSimulation::post(std::weak_ptr<const void> target, double delay, std::function<void()> event) {
    // A negative delay counts as none. The order number settles ties between equal due times.
    queue_.push_back(Queued{now_ + std::max(0.0, delay), nextOrder_++, std::move(target), std::move(event)});
}

void AdSimulation::record(const std::string& line) { history_.push_back(adTime(now_) + " " + line); }

void AdSimulation::deliverEvents(const GameTime& time) {
    now_ = time.unscaledTime();
    if (fullScreen_) {
        const FullScreenAd& ad = *fullScreen_;
        // A skip time at or past the length is ignored. An ad started at 10 with length 5 and skip
        // 2 ends at 12, closed early; with skip 6 it ends at 15, to its end.
        const bool skipped = ad.watch == AdWatch::Skip && ad.skipSeconds < ad.lengthSeconds;
        const double endsAt = ad.startedAt + (skipped ? ad.skipSeconds : ad.lengthSeconds);
        if (now_ >= endsAt) endFullScreen(!skipped);
    }
    // Only what was queued before this point: what the events queue now waits for a later frame.
    const std::uint64_t limit = nextOrder_;
    // Due events leave the queue before any runs, because an event may post more and so reallocate
    // queue_.
    std::vector<Queued> due;
    std::erase_if(queue_, [&](Queued& queued) {
        if (queued.order >= limit || queued.due > now_) return false;
        due.push_back(std::move(queued));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const Queued& a, const Queued& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // Tested just before each call, since an earlier event may have released a later one's target.
    for (Queued& queued : due)
        if (!queued.target.expired()) queued.event();
}

void AdSimulation::setScreen(int width, int height, float density) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
    density_ = density > 0.0f ? density : 1.0f;
}

// Call only when none shows: an ad already there would be replaced without its finished callback.
void AdSimulation::beginFullScreen(FullScreenAd ad) {
    ad.startedAt = now_;
    record(ad.name + " opened on the screen");
    fullScreen_ = std::move(ad);
}

double AdSimulation::secondsLeft() const {
    if (!fullScreen_) return 0.0;
    return std::max(0.0, fullScreen_->startedAt + fullScreen_->lengthSeconds - now_);
}

bool AdSimulation::pressClose() {
    if (!fullScreen_) return false;
    // True before the next delivery only for an ad of zero length; otherwise deliverEvents has
    // already ended it by then.
    const bool toTheEnd = now_ >= fullScreen_->startedAt + fullScreen_->lengthSeconds;
    record(fullScreen_->name + " close button");
    endFullScreen(toTheEnd);
    return true;
}

void AdSimulation::endFullScreen(bool toTheEnd) {
    // Needs a showing ad, which both callers check. The slot is emptied before the callback runs,
    // so finished can begin another ad.
    FullScreenAd ad = std::move(*fullScreen_);
    fullScreen_.reset();
    record(ad.name + (toTheEnd ? " ran to its end" : " closed early"));
    if (ad.finished) ad.finished(toTheEnd);
}

AdSimulation* adSimulationOf(MobileAds& mobileAds) {
    auto* simulated = dynamic_cast<SimMobileAds*>(&mobileAds);
    return simulated ? &simulated->simulation() : nullptr;
}

void AdSimulation::addBanner(const std::shared_ptr<SimBanner>& banner) {
    // Drops banners whose owners are gone, so the list does not keep growing.
    std::erase_if(banners_, [](const std::weak_ptr<SimBanner>& known) { return known.expired(); });
    banners_.push_back(banner);
}

std::vector<BannerOnScreen> AdSimulation::bannersOnScreen() const {
    std::vector<BannerOnScreen> out;
    for (const auto& known : banners_)
        if (auto banner = known.lock(); banner && banner->onScreen()) out.push_back(banner->placement());
    return out;
}

bool AdSimulation::tapBanner(float x, float y) {
    // The last one made is drawn on top.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        // The lock keeps the banner alive through tapped(), even if its owner lets go of it
        // meanwhile.
        auto banner = it->lock();
        if (!banner || !banner->onScreen()) continue;
        const BannerOnScreen at = banner->placement();
        if (x >= at.left && x < at.left + at.width && y >= at.top && y < at.top + at.height) {
            banner->tapped();
            return true;
        }
    }
    return false;
}

}  // namespace outrigger
