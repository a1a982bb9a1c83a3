#pragma once
// The first ad network, shaped like its mobile SDK: initialization, banner
// views, interstitials, rewarded ads and native ads through an ad loader.
// Objects are made by the service and shared with the caller; an object the
// caller lets go of (its last shared_ptr) raises no more events. Every event
// arrives on the main thread in a later frame, never inside the call that
// caused it.
#include <memory>
#include <string>

#include "shared/ads/ad_event.hpp"

namespace outrigger {

class SceneObject;

// A request built with no settings: no keywords, no targeting, no extras.
struct AdRequest {};

// Sizes in density-independent pixels (dp); pixels are dp times the screen's density.
struct AdSize {
    enum class Kind { Banner, MediumRectangle, SmartBanner, AnchoredAdaptive };
    Kind kind = Kind::Banner;
    int widthDp = 320;  // smart banner: the screen's full width, set when it is placed
    int heightDp = 50;  // smart and adaptive: chosen by the network for the width

    static AdSize banner() { return {Kind::Banner, 320, 50}; }
    static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    static AdSize smartBanner() { return {Kind::SmartBanner, 0, 0}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Takes it off the screen for good; it raises no more events.
    virtual void destroy() = 0;
    // Its size on this screen, in pixels.
    virtual float heightInPixels() const = 0;
    virtual float widthInPixels() const = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failedToLoad;  // the network's message
    AdEvent<> opening;                  // the player tapped it
    AdEvent<> closed;                   // back from what the tap opened
    AdEvent<> leavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failedToLoad;
    AdEvent<> opening;
    AdEvent<> closed;
    AdEvent<std::string> failedToShow;
    AdEvent<> leavingApplication;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent<> loaded;
    AdEvent<std::string> failedToLoad;
    AdEvent<> opening;
    AdEvent<std::string> failedToShow;
    AdEvent<Reward> earnedReward;  // before closed, when watched to the end
    AdEvent<> closed;
};

// One native ad: its parts, and the scene objects that show them registered
// as those parts (so that taps on them count as taps on the ad).
class NativeAd {
public:
    virtual ~NativeAd() = default;
    // Texture names for UiRawImage.
    virtual std::string iconTexture() const = 0;
    virtual std::string adChoicesLogoTexture() const = 0;
    virtual std::string headline() const = 0;
    virtual std::string callToAction() const = 0;
    virtual std::string advertiser() const = 0;

    virtual bool registerIconImage(SceneObject& object) = 0;
    virtual bool registerAdChoicesLogo(SceneObject& object) = 0;
    virtual bool registerHeadline(SceneObject& object) = 0;
    virtual bool registerCallToAction(SceneObject& object) = 0;
    virtual bool registerAdvertiser(SceneObject& object) = 0;
};

// Loads native ads of the unified kind for one ad unit.
class AdLoader {
public:
    virtual ~AdLoader() = default;
    virtual void loadAd(const AdRequest& request) = 0;

    AdEvent<std::shared_ptr<NativeAd>> nativeAdLoaded;
    AdEvent<std::string> failedToLoad;
};

struct InitializationStatus {
    bool ready = true;
};

class MobileAds {
public:
    virtual ~MobileAds() = default;
    // The callback comes in a later frame, whoever asked is still there or
    // not: it must hold nothing that may end first.
    virtual void initialize(std::function<void(const InitializationStatus&)> completed) = 0;

    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdLoader> createNativeAdLoader(const std::string& adUnitId) = 0;

    // The anchored adaptive size for a width in dp, in the current orientation.
    virtual AdSize currentOrientationAnchoredAdaptiveBannerSize(int widthDp) const = 0;
    // The screen's full width in dp (for an adaptive banner across it).
    virtual int fullWidthDp() const = 0;
};

}  // namespace outrigger
