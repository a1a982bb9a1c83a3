#pragma once
// A panel that shows one native ad of the first network: its icon, AdChoices
// logo, headline, call to action and advertiser, each element registered
// with the ad as that part. It asks the ad manager's permission first and,
// while refused, asks again every 2 seconds. The panel stays hidden until an
// ad has been filled in. The component must sit outside its panel: hiding
// the panel must not switch the component off.
#include <memory>
#include <string>
#include <vector>

#include "shared/ads/mobile_ads.hpp"
#include "shared/core/reflect.hpp"
#include "shared/ui/ui_image.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class ZELOIncAdmobNativeAd : public Component {
public:
    // The network's public test unit for native ads.
    static constexpr const char* kTestNativeId = "ca-app-pub-3940256099942544/2247696110";
    static constexpr float kRetrySeconds = 2.0f;

    bool testAds = false;
    std::string idNative;

    void InitializeNative();
    void ShowNativeAd();
    void HideNativeAd();

    static void describe(ClassBuilder<ZELOIncAdmobNativeAd>& c);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void update() override;

private:
    Routine ReInitialize();
    void RequestNativeAd();
    AdRequest AdRequestBuild() const { return AdRequest{}; }
    void HandleOnUnifiedNativeAdLoaded(AdLoader& sender, std::shared_ptr<NativeAd> ad);

    // The ad manager's permission test; no manager yet counts as a refusal.
    bool managerAllows();
    void useTestUnitIfAsked();
    void loadEnded(const AdLoader& loader);
    void letGoOfFinishedLoaders();

    bool conditionRead() const { return condition; }
    bool nativeLoadedRead() const { return nativeLoaded; }

    Ref<SceneObject> adNativePanel;
    Ref<UiRawImage> adIcon;
    Ref<UiRawImage> adChoices;
    Ref<UiText> adHeadline;
    Ref<UiText> adCallToAction;
    Ref<UiText> adAdvertiser;
    bool condition = false;
    std::shared_ptr<NativeAd> adNative;
    bool nativeLoaded = false;

    // Loaders are held until their load has ended, since one let go of
    // delivers nothing; those that have ended go in the next frame, never
    // inside their own event.
    struct Load {
        std::shared_ptr<AdLoader> loader;
        bool ended = false;
    };
    std::vector<Load> loads_;
};

}  // namespace outrigger
