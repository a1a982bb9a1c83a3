/*
 * Declares the factory that makes the network's ads and the banner it hands out. SimMobileAds
 * passes one AdSimulation to each ad it makes, so the simulation must outlive them all.
 */
#pragma once
// The first network's objects as the simulation makes them.
#include <memory>
#include <string>

#include "engine/ads/ad_simulation.hpp"

namespace outrigger {

const char* adPositionName(AdPosition position);

// A banner moves between loaded, visible and destroyed independently, and onScreen() combines the
// three. It must be owned by a shared_ptr for its posts to reach it.
class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(AdSimulation& sim, std::string adUnitId, AdSize size, AdPosition position);
    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;
    float heightInPixels() const override;
    float widthInPixels() const override;

    // A loaded banner that is hidden stays loaded, so show() brings it back without another load.
    bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
    BannerOnScreen placement() const;
    void tapped();
    const std::string& name() const { return name_; }

private:
    int widthDp() const;
    int heightDp() const;
    AdSimulation& sim_;
    std::string name_;
    AdSize size_;
    AdPosition position_;
    // Visible from the start, so loading alone puts a banner on the screen.
    bool loaded_ = false, visible_ = true, destroyed_ = false;
    int loads_ = 0;  // a later load makes an earlier one's result void
};

class SimMobileAds final : public MobileAds {
public:
    explicit SimMobileAds(AdSimulation& sim) : sim_(sim) {}
    void initialize(std::function<void(const InitializationStatus&)> completed) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;
    std::shared_ptr<AdLoader> createNativeAdLoader(const std::string& adUnitId) override;
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int widthDp) const override;
    int fullWidthDp() const override;
    AdSimulation& simulation() { return sim_; }

private:
    AdSimulation& sim_;
    // The value is never read: posts hold a weak pointer to it, which expires when this object is
    // destroyed.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace outrigger
