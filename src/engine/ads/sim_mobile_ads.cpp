/*
 * Runs the network's ads against one shared AdSimulation: calls are recorded there, and outcomes
 * come back as posted callbacks that raise the ad's events. A load takes the format's behaviour
 * from the settings, waits its loadSeconds, then reports filled or failed. Interstitial and
 * rewarded ads keep their load state in FullScreenLoad, which also turns down a show that cannot
 * go ahead; otherwise they hand a FullScreenAd to the simulation and learn of its end through
 * finished. Posted lambdas hold a bare this, so each post names a weak pointer that expires with
 * the owner.
 */
#include "engine/ads/sim_mobile_ads.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ads/native_ad_click.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
    }
    // Reached only by a value outside the listed positions; placement() treats such a value as Top
    // too.
    return "Top";
}

namespace {

// Rounds down to whole dp: 1080 pixels at density 2.625 are 411.4, so 411. The density must be
// above zero, as an infinite quotient has no int value.
int screenDp(int pixels, float density) { return static_cast<int>(std::floor(static_cast<float>(pixels) / density)); }

// The full-screen formats share one way of loading and showing.
std::string showRefusal(const AdSimulation& sim, bool loaded, const AdFormatBehaviour& behaviour);

// Load state of one full-screen ad, held as a member of that ad. Callers pass a weak pointer to
// the ad as target, because the posted lambda uses this object through a bare this.
class FullScreenLoad {
public:
    FullScreenLoad(AdSimulation& sim, std::string name) : sim_(sim), name_(std::move(name)) {}

    // Posts the outcome of a load with the format's behaviour now; `done` gets
    // whether it filled and the failure's message, for this load only.
    template <class Done>
    void load(const std::weak_ptr<const void>& target, const AdFormatBehaviour& behaviour, Done done) {
        // Numbers this load so that a later one voids it: after two quick calls the first outcome
        // finds load 1 against loads_ 2 and is dropped without calling done.
        const int load = ++loads_;
        // A reload gives up the ad already held: show() is refused until the new outcome arrives.
        loaded_ = false;
        sim_.record(name_ + " load");
        sim_.post(target, behaviour.loadSeconds, [this, load, behaviour, done] {
            if (load != loads_) return;
            // Set before done runs, so that a handler of the loaded event finds isLoaded() true
            // and can show the ad at once.
            loaded_ = behaviour.fills;
            done(behaviour.fills, behaviour.failMessage);
        });
    }
    bool loaded() const { return loaded_; }
    void used() { loaded_ = false; }
    const std::string& name() const { return name_; }

    // A show that cannot go ahead is recorded and its failure posted to `failed`
    // (a creative that failed to show is spent); false when the show may go on.
    bool refusesShow(const std::weak_ptr<const void>& target, const AdFormatBehaviour& behaviour,
                     AdEvent<std::string>& failed) {
        std::string refused = showRefusal(sim_, loaded_, behaviour);
        if (refused.empty()) return false;
        sim_.record(name_ + " show refused: " + refused);
        if (behaviour.watch == AdWatch::Fail && loaded_) used();
        // The event is captured by reference because it belongs to the ad that target points to;
        // the text is copied, as it is local to this call.
        sim_.post(target, 0.0, [&failed, refused] { failed.raise(refused); });
        return true;
    }

private:
    AdSimulation& sim_;
    std::string name_;
    bool loaded_ = false;
    int loads_ = 0;
};

// Why a full-screen ad cannot show now, or "".
std::string showRefusal(const AdSimulation& sim, bool loaded, const AdFormatBehaviour& behaviour) {
    // The order of the checks picks the message: an ad that has not loaded, shown while another is
    // on screen, reports the other ad.
    if (sim.fullScreenShowing()) return "Another full-screen ad is already showing.";
    if (!loaded) return "The ad has not loaded.";
    if (behaviour.watch == AdWatch::Fail) return "The ad failed to show.";
    return "";
}

// Works only when owned by a shared_ptr, since weak_from_this() is empty otherwise and the end of
// a show would count as expired. After destroy(), loadAd and show return at once.
class SimInterstitial final : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(AdSimulation& sim, const std::string& adUnitId)
        : sim_(sim), state_(sim, "interstitial#" + std::to_string(sim.nextNumber())) {
        sim_.record(state_.name() + " made for " + adUnitId);
    }
    void loadAd(const AdRequest&) override {
        if (destroyed_) return;
        state_.load(weak_from_this(), sim_.settings().interstitial, [this](bool fills, const std::string& message) {
            // destroy() cancels no post, so an outcome still due arrives here and is dropped
            // without a record or an event.
            if (destroyed_) return;
            sim_.record(state_.name() + (fills ? " loaded" : " failed to load"));
            if (fills)
                loaded.raise();
            else
                failedToLoad.raise(message);
        });
    }
    bool isLoaded() const override { return state_.loaded(); }
    void show() override {
        if (destroyed_) return;
        // Copied once so that the refusal check and the show work from the same behaviour.
        const AdFormatBehaviour behaviour = sim_.settings().interstitial;
        std::weak_ptr<const void> self = weak_from_this();
        if (state_.refusesShow(self, behaviour, failedToShow)) return;
        // One load pays for one show: isLoaded() is false from here on, and another show needs
        // another loadAd.
        state_.used();
        FullScreenAd ad = fullScreenShow("interstitial", state_.name(), "Cranes for every yard", false, behaviour);
        // The flag for watching to the end is ignored, as an interstitial earns nothing. The weak
        // pointer keeps this callback from prolonging the ad's life.
        ad.finished = [this, self](bool) {
            // The game may have dropped the ad while it was showing; this must be tested before
            // this is touched.
            if (self.expired()) return;
            sim_.post(self, 0.0, [this] { closed.raise(); });
        };
        sim_.beginFullScreen(std::move(ad));
        // Posted rather than raised here, so that handlers do not run inside the caller's show().
        sim_.post(self, 0.0, [this] { opening.raise(); });
    }
    void destroy() override {
        destroyed_ = true;
        sim_.record(state_.name() + " destroyed");
    }

private:
    AdSimulation& sim_;
    FullScreenLoad state_;
    bool destroyed_ = false;
};

// Follows the interstitial's path but has no destroy() of its own; what differs is the end of a
// show, where watching to the end earns a reward.
class SimRewarded final : public RewardedAd, public std::enable_shared_from_this<SimRewarded> {
public:
    SimRewarded(AdSimulation& sim, const std::string& adUnitId)
        : sim_(sim), state_(sim, "rewarded#" + std::to_string(sim.nextNumber())) {
        sim_.record(state_.name() + " made for " + adUnitId);
    }
    void loadAd(const AdRequest&) override {
        state_.load(weak_from_this(), sim_.settings().rewarded, [this](bool fills, const std::string& message) {
            sim_.record(state_.name() + (fills ? " loaded" : " failed to load"));
            if (fills)
                loaded.raise();
            else
                failedToLoad.raise(message);
        });
    }
    bool isLoaded() const override { return state_.loaded(); }
    void show() override {
        const AdFormatBehaviour behaviour = sim_.settings().rewarded;
        // Taken before the FullScreenAd is built, because its finished callback needs a pointer
        // that does not own the ad.
        std::weak_ptr<const void> self = weak_from_this();
        if (state_.refusesShow(self, behaviour, failedToShow)) return;
        state_.used();
        FullScreenAd ad = fullScreenShow("rewarded", state_.name(), "Watch to earn a reward", true, behaviour);
        ad.finished = [this, self](bool toTheEnd) {
            if (self.expired()) return;
            // A show ended early skips this block and posts closed alone. After a full watch the
            // reward is posted ahead of closed.
            if (toTheEnd) {
                // Read when the ad ends, not when it starts, so a reward changed in the settings
                // during the show is the one paid. The lambda below keeps its own copy.
                const Reward reward{sim_.settings().rewardType, sim_.settings().rewardAmount};
                sim_.record(state_.name() + " earned " + adTime(reward.amount) + " " + reward.type);
                sim_.post(self, 0.0, [this, reward] { earnedReward.raise(reward); });
            }
            sim_.post(self, 0.0, [this] { closed.raise(); });
        };
        sim_.beginFullScreen(std::move(ad));
        sim_.post(self, 0.0, [this] { opening.raise(); });
    }

private:
    AdSimulation& sim_;
    FullScreenLoad state_;
};

// A filled native ad with fixed test content. Registering a scene object for one of its parts
// makes that object clickable.
class SimNativeAd final : public NativeAd {
public:
    SimNativeAd(AdSimulation& sim, std::string name) : sim_(sim), name_(std::move(name)) {}
    std::string iconTexture() const override { return "ads.icon"; }
    std::string adChoicesLogoTexture() const override { return "ads.adchoices"; }
    std::string headline() const override { return "TEST AD: Heavy Haul Cranes"; }
    std::string callToAction() const override { return "Install"; }
    std::string advertiser() const override { return "Outrigger test ads"; }
    bool registerIconImage(SceneObject& object) override { return registered("icon", object); }
    bool registerAdChoicesLogo(SceneObject& object) override { return registered("AdChoices logo", object); }
    bool registerHeadline(SceneObject& object) override { return registered("headline", object); }
    bool registerCallToAction(SceneObject& object) override { return registered("call to action", object); }
    bool registerAdvertiser(SceneObject& object) override { return registered("advertiser", object); }

private:
    // Reuses a click component already on the object, so registering it again, for another part or
    // another ad, replaces the earlier click instead of adding a second one.
    bool registered(const char* part, SceneObject& object) {
        sim_.record(name_ + " " + part + " registered");
        // A host without the simulation's classes gets no click area: the registration still counts.
        auto* click = object.getComponent<NativeAdClick>();
        // The cast relies on the registry tying this name to NativeAdClick, as
        // registerAdSimulationClasses does. A null result stays null and is tested below.
        if (!click) click = static_cast<NativeAdClick*>(object.addComponent("NativeAdClick"));
        // The callback holds the simulation's address and a finished line of text, not this ad, so
        // the scene object may outlive the ad but not be clicked after the simulation is gone.
        if (click)
            click->clicks([sim = &sim_, line = name_ + " clicked on its " + part] { sim->record(line); });
        return true;
    }
    AdSimulation& sim_;
    std::string name_;
};

// Loads are independent here: there is no load number, so two calls of loadAd bring two outcomes
// and, if both fill, two separate ads.
class SimAdLoader final : public AdLoader, public std::enable_shared_from_this<SimAdLoader> {
public:
    SimAdLoader(AdSimulation& sim, const std::string& adUnitId)
        : sim_(sim), name_("adloader#" + std::to_string(sim.nextNumber())) {
        sim_.record(name_ + " made for " + adUnitId);
    }
    void loadAd(const AdRequest&) override {
        const AdFormatBehaviour behaviour = sim_.settings().native;
        sim_.record(name_ + " load");
        sim_.post(weak_from_this(), behaviour.loadSeconds, [this, behaviour] {
            if (!behaviour.fills) {
                sim_.record(name_ + " failed to load");
                failedToLoad.raise(behaviour.failMessage);
                return;
            }
            // The number is drawn only when the load fills, so a failed load uses none up.
            const std::string ad = "native#" + std::to_string(sim_.nextNumber());
            sim_.record(name_ + " loaded " + ad);
            // The loader keeps no reference to the ad; it lives as long as the handlers of this
            // event hold on to it.
            nativeAdLoaded.raise(std::make_shared<SimNativeAd>(sim_, ad));
        });
    }

private:
    AdSimulation& sim_;
    std::string name_;
};

}  // namespace

SimBanner::SimBanner(AdSimulation& sim, std::string adUnitId, AdSize size, AdPosition position)
    : sim_(sim), name_("banner#" + std::to_string(sim.nextNumber())), size_(size), position_(position) {
    // The size is worked out from sim_ and size_, which the initializer list has already set. The
    // ad unit id is recorded here and not kept.
    sim_.record(name_ + " made for " + adUnitId + ", " + std::to_string(widthDp()) + "x" + std::to_string(heightDp()) +
                " dp at " + adPositionName(position));
}

int SimBanner::widthDp() const {
    // A smart banner ignores size_.widthDp and spans the screen; measuring on each call lets it
    // follow a change of screen size.
    if (size_.kind == AdSize::Kind::SmartBanner) return screenDp(sim_.screenWidth(), sim_.density());
    return size_.widthDp;
}

int SimBanner::heightDp() const {
    if (size_.kind != AdSize::Kind::SmartBanner) return size_.heightDp;
    // The smart banner's height follows the screen's height, as on phones and tablets.
    const int screenHeight = screenDp(sim_.screenHeight(), sim_.density());
    // Both limits are inclusive. At density 3, a screen 1080 pixels high is 360 dp and gives 32,
    // and one 1920 high is 640 dp and gives 50; 1024 dp gives 90.
    return screenHeight <= 400 ? 32 : screenHeight <= 720 ? 50 : 90;
}

// Whole dp turned back into pixels can fall short of the screen: 411 dp at density 2.625 are
// 1078.875 pixels of 1080.
float SimBanner::widthInPixels() const { return static_cast<float>(widthDp()) * sim_.density(); }
float SimBanner::heightInPixels() const { return static_cast<float>(heightDp()) * sim_.density(); }

void SimBanner::loadAd(const AdRequest&) {
    if (destroyed_) return;
    const int load = ++loads_;
    const AdFormatBehaviour behaviour = sim_.settings().banner;
    // Takes the banner off the screen until the new load fills, since onScreen() needs loaded_.
    loaded_ = false;
    sim_.record(name_ + " load");
    sim_.post(weak_from_this(), behaviour.loadSeconds, [this, load, behaviour] {
        // Drops the outcome of a load that a newer one has replaced, or of a banner destroyed
        // while it was loading.
        if (load != loads_ || destroyed_) return;
        // Set before the event, so that a handler sees the banner's new state.
        loaded_ = behaviour.fills;
        sim_.record(name_ + (behaviour.fills ? " loaded" : " failed to load"));
        if (behaviour.fills)
            loaded.raise();
        else
            failedToLoad.raise(behaviour.failMessage);
    });
}

// Only lifts an earlier hide(): visible_ starts true, so a banner never hidden appears as soon as
// it loads.
void SimBanner::show() {
    if (destroyed_) return;
    visible_ = true;
    sim_.record(name_ + " show");
}

void SimBanner::hide() {
    if (destroyed_) return;
    visible_ = false;
    sim_.record(name_ + " hide");
}

// Final: later loads, shows and hides return at once, and a second destroy() is not even recorded.
void SimBanner::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    sim_.record(name_ + " destroyed");
}

// Gives the rectangle in pixels from the screen's top left corner, y growing downwards. A 320x50
// dp banner at Bottom, density 3, on a 1080x1920 screen is 960x150 pixels at left 60, top 1770.
BannerOnScreen SimBanner::placement() const {
    const float w = widthInPixels(), h = heightInPixels();
    const float screenW = static_cast<float>(sim_.screenWidth()), screenH = static_cast<float>(sim_.screenHeight());
    // Starts from the Top placement, centred and on a whole pixel; the cases below change just
    // what differs.
    float left = std::round((screenW - w) * 0.5f), top = 0.0f;
    switch (position_) {
        case AdPosition::Top: break;
        case AdPosition::Bottom: top = screenH - h; break;
        case AdPosition::TopLeft: left = 0.0f; break;
        case AdPosition::TopRight: left = screenW - w; break;
        case AdPosition::BottomLeft: left = 0.0f, top = screenH - h; break;
        case AdPosition::BottomRight: left = screenW - w, top = screenH - h; break;
    }
    return BannerOnScreen{name_, left, top, w, h};
}

void SimBanner::tapped() {
    sim_.record(name_ + " tapped");
    // One weak pointer serves the three posts, made in the order a visit to the advertiser runs:
    // opened, left the game, came back.
    const std::weak_ptr<const void> self = weak_from_this();
    sim_.post(self, 0.0, [this] { opening.raise(); });
    sim_.post(self, 0.0, [this] { leavingApplication.raise(); });
    sim_.post(self, 0.0, [this] { closed.raise(); });
}

void SimMobileAds::initialize(std::function<void(const InitializationStatus&)> completed) {
    sim_.record("mobileAds initialize");
    // This object is not held through weak_from_this(), so alive_ stands for its lifetime. Each
    // call posts its own completion, repeated ones included.
    sim_.post(alive_, sim_.settings().initializeSeconds, [this, completed = std::move(completed)] {
        sim_.record("mobileAds initialized");
        // An empty callback is allowed; calling it would throw.
        if (completed) completed(InitializationStatus{true});
    });
}

std::shared_ptr<BannerView> SimMobileAds::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<SimBanner>(sim_, adUnitId, size, position);
    // Unlike the other formats, a banner is also made known to the simulation when it is created.
    sim_.addBanner(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimMobileAds::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<SimInterstitial>(sim_, adUnitId);
}

std::shared_ptr<RewardedAd> SimMobileAds::createRewarded(const std::string& adUnitId) {
    return std::make_shared<SimRewarded>(sim_, adUnitId);
}

std::shared_ptr<AdLoader> SimMobileAds::createNativeAdLoader(const std::string& adUnitId) {
    return std::make_shared<SimAdLoader>(sim_, adUnitId);
}

AdSize SimMobileAds::currentOrientationAnchoredAdaptiveBannerSize(int widthDp) const {
    // Sound only because fullWidthDp() is at least 32: std::clamp is undefined when the low bound
    // exceeds the high one.
    const int width = std::clamp(widthDp, 32, fullWidthDp());
    // About a sixth of the width, kept between 50 and 90 dp and within 15 % of the screen's height.
    const int screenHeight = screenDp(sim_.screenHeight(), sim_.density());
    // Whole-number arithmetic: 411 dp wide on a screen 731 high gives 68 (a sixth), while 800 wide
    // on 360 high gives 54 (the 15 % limit). The outer 32 wins over that limit, so a screen 200
    // high gives 32, not 30.
    const int height = std::max(32, std::min({90, std::max(50, width / 6), screenHeight * 15 / 100}));
    return AdSize{AdSize::Kind::AnchoredAdaptive, width, height};
}

// The floor of 32 keeps the clamp above valid on a tiny screen.
int SimMobileAds::fullWidthDp() const { return std::max(32, screenDp(sim_.screenWidth(), sim_.density())); }

}  // namespace outrigger
