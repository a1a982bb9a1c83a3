/*
 * Events and frames are kept apart here: a load's event only stores the ad and raises a flag, and
 * the next update copies the ad's parts into the panel. Enabling and starting both lead to
 * InitializeNative, which tests permission and then either requests an ad or waits to try again.
 * Each request has its own loader, kept in loads_ with a mark that says whether it may be dropped.
 */
#include "ads/native_ad_panel.hpp"

#include <algorithm>
#include <utility>

#include "ads/zelo_ads_plugin.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

void ZELOIncAdmobNativeAd::describe(ClassBuilder<ZELOIncAdmobNativeAd>& c) {
    c.field("testAds", &ZELOIncAdmobNativeAd::testAds)
        .field("idNative", &ZELOIncAdmobNativeAd::idNative)
        .field("adNativePanel", &ZELOIncAdmobNativeAd::adNativePanel)
        .field("adIcon", &ZELOIncAdmobNativeAd::adIcon)
        .field("adChoices", &ZELOIncAdmobNativeAd::adChoices)
        .field("adHeadline", &ZELOIncAdmobNativeAd::adHeadline)
        .field("adCallToAction", &ZELOIncAdmobNativeAd::adCallToAction)
        .field("adAdvertiser", &ZELOIncAdmobNativeAd::adAdvertiser);
    c.readout("condition", &ZELOIncAdmobNativeAd::conditionRead)
        .readout("nativeLoaded", &ZELOIncAdmobNativeAd::nativeLoadedRead);
    c.operation("InitializeNative", &ZELOIncAdmobNativeAd::InitializeNative)
        .operation("ShowNativeAd", &ZELOIncAdmobNativeAd::ShowNativeAd)
        .operation("HideNativeAd", &ZELOIncAdmobNativeAd::HideNativeAd);
    // InitializeNative starts this routine by the same string, so the two must stay alike.
    c.routine("ReInitialize", &ZELOIncAdmobNativeAd::ReInitialize);
}

void ZELOIncAdmobNativeAd::onCreated() { adNativePanel->setActive(false); }

void ZELOIncAdmobNativeAd::onEnabled() {
    // The id swap comes first, because the request reads idNative when it creates its loader.
    useTestUnitIfAsked();
    InitializeNative();
}

void ZELOIncAdmobNativeAd::onStarted() {
    condition = managerAllows();
    useTestUnitIfAsked();
    InitializeNative();
}

// Overwrites the scene's id, so clearing testAds afterwards does not bring the former id back.
void ZELOIncAdmobNativeAd::useTestUnitIfAsked() {
    if (testAds) idNative = kTestNativeId;
}

bool ZELOIncAdmobNativeAd::managerAllows() {
    ZELO_ADS_PLUGIN* manager = ZELO_ADS_PLUGIN::Instance.get();
    return manager && manager->checkCondition();
}

void ZELOIncAdmobNativeAd::InitializeNative() {
    condition = managerAllows();
    if (condition) {
        // The empty callback means that the request below does not wait for the network's answer.
        mobileAds().initialize([](const InitializationStatus&) {});
        RequestNativeAd();
        return;
    }
    log().info("Native. Check internet connection!");
    // An inactive object waits for its next enabling instead.
    if (sceneObject().activeInHierarchy()) startRoutine("ReInitialize");
}

Routine ZELOIncAdmobNativeAd::ReInitialize() {
    co_await WaitSeconds{kRetrySeconds};
    InitializeNative();
}

void ZELOIncAdmobNativeAd::RequestNativeAd() {
    letGoOfFinishedLoaders();
    std::shared_ptr<AdLoader> loader = mobileAds().createNativeAdLoader(idNative);
    // The handlers capture a plain pointer: a shared one, stored in the loader's own events, would
    // keep the loader alive through itself.
    AdLoader* sender = loader.get();
    loader->nativeAdLoaded.subscribe(
        [this, sender](const std::shared_ptr<NativeAd>& ad) { HandleOnUnifiedNativeAdLoaded(*sender, ad); });
    // A failed load is not acted on: its loader is only let go of.
    loader->failedToLoad.subscribe([this, sender](const std::string&) { loadEnded(*sender); });
    // Recorded before loadAd, so that loadEnded finds the entry however early the answer comes.
    loads_.push_back({loader, false});
    loader->loadAd(AdRequestBuild());
}

// If two ads arrive before an update, the second replaces the first and only the second is shown.
void ZELOIncAdmobNativeAd::HandleOnUnifiedNativeAdLoaded(AdLoader& sender, std::shared_ptr<NativeAd> ad) {
    adNative = std::move(ad);
    nativeLoaded = true;
    loadEnded(sender);
}

void ZELOIncAdmobNativeAd::loadEnded(const AdLoader& loader) {
    for (Load& load : loads_)
        if (load.loader.get() == &loader) load.ended = true;
}

void ZELOIncAdmobNativeAd::letGoOfFinishedLoaders() {
    std::erase_if(loads_, [](const Load& load) { return load.ended; });
}

void ZELOIncAdmobNativeAd::update() {
    letGoOfFinishedLoaders();
    if (!nativeLoaded) return;
    // Lowered at once, so that an arrival fills the panel one time and not on every frame.
    nativeLoaded = false;
    const std::string icon = adNative->iconTexture();
    const std::string logo = adNative->adChoicesLogoTexture();
    const std::string headline = adNative->headline();
    const std::string callToAction = adNative->callToAction();
    const std::string advertiser = adNative->advertiser();
    adIcon->texture = icon;
    adChoices->texture = logo;
    adHeadline->text = headline;
    adAdvertiser->text = advertiser;
    adCallToAction->text = callToAction;
    adNative->registerIconImage(adIcon->sceneObject());
    adNative->registerAdChoicesLogo(adChoices->sceneObject());
    adNative->registerHeadline(adHeadline->sceneObject());
    adNative->registerCallToAction(adCallToAction->sceneObject());
    adNative->registerAdvertiser(adAdvertiser->sceneObject());
    // Comes last, so that the panel appears with its elements filled. This also reopens a panel
    // that HideNativeAd had closed.
    adNativePanel->setActive(true);
}

void ZELOIncAdmobNativeAd::ShowNativeAd() { adNativePanel->setActive(true); }

void ZELOIncAdmobNativeAd::HideNativeAd() { adNativePanel->setActive(false); }

}  // namespace outrigger
