#pragma once
// Both ad networks simulated offline behind their SDK-shaped interfaces
// (shared/ads). Every callback is queued and delivered at the frame's fixed
// point (FrameEventSource), in a later frame than the call that caused it, in
// the order of (due time, queueing order). Time is the frame clock's unscaled
// time, so a run with fixed frames delivers the same events at the same frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_sim_settings.hpp"
#include "engine/core/frame_events.hpp"
#include "shared/ads/mobile_ads.hpp"
#include "shared/ads/video_ads.hpp"

namespace outrigger {

class SimMobileAds;
class SimVideoAds;
class SimBanner;

// The full-screen ad on the screen now.
struct FullScreenAd {
    std::string format;  // "interstitial", "rewarded" or "video"
    std::string name;    // "interstitial#2", "video:rewardedVideo"
    std::string headline;
    bool rewarded = false;
    double startedAt = 0.0;
    double lengthSeconds = 0.0;
    AdWatch watch = AdWatch::End;
    double skipSeconds = 0.0;
    // Called once when it ends: true when it ran to its end.
    std::function<void(bool toTheEnd)> finished;
};

// A full-screen ad about to show, with the behaviour of its format now.
FullScreenAd fullScreenShow(std::string format, std::string name, std::string headline, bool rewarded,
                            const AdFormatBehaviour& behaviour);

// A banner as it stands on the screen, in pixels, y down.
struct BannerOnScreen {
    std::string name;  // "banner#3"
    float left = 0, top = 0, width = 0, height = 0;
};

class AdSimulation final : public FrameEventSource {
public:
    explicit AdSimulation(AdSimSettings settings = {});
    ~AdSimulation();
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    MobileAds& mobileAds();
    VideoAds& videoAds();
    AdSimSettings& settings() { return settings_; }

    void deliverEvents(const GameTime& time) override;
    // The game waits while a full-screen ad is on the screen, as it does on a phone.
    bool holdsGame() const override { return fullScreen_.has_value(); }
    // Runs `event` at the first delivery at least `delay` seconds from now, and
    // never in the current one; dropped if `target` is gone by then.
    void post(std::weak_ptr<const void> target, double delay, std::function<void()> event);
    double now() const { return now_; }

    // What happened, one line each ("1.500 interstitial#1 loaded"), for $ads.log.
    void record(const std::string& line);
    const std::vector<std::string>& history() const { return history_; }

    // The screen the banners are placed on: pixels and density (pixels per dp).
    void setScreen(int width, int height, float density);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float density() const { return density_; }

    // Full-screen ads: one at a time.
    bool fullScreenShowing() const { return fullScreen_.has_value(); }
    const std::optional<FullScreenAd>& fullScreen() const { return fullScreen_; }
    void beginFullScreen(FullScreenAd ad);
    // Seconds until it ends by itself (0 if none shows).
    double secondsLeft() const;
    // The player's close button: ends the shown ad now, before its end. False if none shows.
    bool pressClose();

    // Banners shown and loaded, in the order they were made.
    std::vector<BannerOnScreen> bannersOnScreen() const;
    void addBanner(const std::shared_ptr<SimBanner>& banner);
    // The player taps a banner at a point: it opens (and the player comes back). False if none is there.
    bool tapBanner(float x, float y);
    // Objects a scenario made through the test path, kept for the rest of the run.
    void keep(std::shared_ptr<const void> object) { kept_.push_back(std::move(object)); }
    // A fresh object number for the log.
    int nextNumber() { return ++objects_; }

private:
    struct Queued {
        double due;
        std::uint64_t order;
        std::weak_ptr<const void> target;
        std::function<void()> event;
    };
    void endFullScreen(bool toTheEnd);

    AdSimSettings settings_;
    std::unique_ptr<SimMobileAds> mobileAds_;
    std::unique_ptr<SimVideoAds> videoAds_;
    std::vector<Queued> queue_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0.0;
    std::vector<std::string> history_;
    std::optional<FullScreenAd> fullScreen_;
    std::vector<std::weak_ptr<SimBanner>> banners_;
    int screenWidth_ = 1280, screenHeight_ = 720;
    float density_ = 1.0f;
    int objects_ = 0;
    std::vector<std::shared_ptr<const void>> kept_;
};

// The simulation behind a world's ad services, or null when they are something else.
AdSimulation* adSimulationOf(MobileAds& mobileAds);

// The text of a time for the log: seconds with three decimals.
std::string adTime(double seconds);

}  // namespace outrigger
