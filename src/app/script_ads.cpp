/*
 * Carries out a script's "ads" actions on the simulated ad networks and prints their state. Both
 * performAdsAction and printAdsValue first get the simulation through simulationOf and fail if the
 * world runs other ad networks. Banners and full-screen ads started here go through the same
 * simulation that the prints read, so a script can show an ad and then print the result. The words
 * are read by index with no check of their count, so they must have passed parseScript.
 */
#include "app/script_ads.hpp"

#include "engine/ads/ad_simulation.hpp"
#include "engine/ads/sim_mobile_ads.hpp"
#include "engine/ads/sim_video_ads.hpp"
#include "engine/core/world.hpp"

namespace outrigger {

namespace {

// A null from adSimulationOf becomes an error here, so callers can use the pointer without testing
// it again.
Result<AdSimulation*> simulationOf(World& world) {
    if (AdSimulation* sim = adSimulationOf(world.mobileAds())) return sim;
    return fail("the ad networks of this run are not the simulation");
}

// Compares with the names adPositionName gives, so there is no second list of spellings to keep in
// step. Top is the answer when none matches.
AdPosition positionNamed(const std::string& name) {
    for (AdPosition position : {AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft, AdPosition::TopRight,
                                AdPosition::BottomLeft, AdPosition::BottomRight})
        if (name == adPositionName(position)) return position;
    return AdPosition::Top;
}

// The test path: a banner made, loaded and shown as a game component would.
void showBanner(World& world, AdSimulation& sim, const std::string& position, const std::string& size) {
    MobileAds& ads = world.mobileAds();
    // "banner" has no test of its own: it is what remains at the end, together with any size not
    // named here. The adaptive size is worked out from the full width at the time of the call.
    const AdSize chosen = size == "mediumRectangle" ? AdSize::mediumRectangle()
                          : size == "smartBanner"   ? AdSize::smartBanner()
                          : size == "adaptive" ? ads.currentOrientationAnchoredAdaptiveBannerSize(ads.fullWidthDp())
                                               : AdSize::banner();
    std::shared_ptr<BannerView> banner = ads.createBanner("scenario", chosen, positionNamed(position));
    banner->loadAd(AdRequest{});
    banner->show();
    // The local pointer ends with this function, so the banner is handed to the simulation to
    // keep.
    sim.keep(banner);
}

void showFullScreen(AdSimulation& sim, const std::string& format) {
    const AdSimSettings& settings = sim.settings();
    const auto placement = settings.placements.find(settings.defaultPlacement);
    // Used for "video" when the settings hold no entry for the default placement. It needs a name
    // of its own because behaviour is a reference and must not outlive what it refers to.
    const AdFormatBehaviour fallback;
    const AdFormatBehaviour& behaviour = format == "interstitial"                 ? settings.interstitial
                                         : format == "rewarded"                   ? settings.rewarded
                                         : placement != settings.placements.end() ? placement->second
                                                                                  : fallback;
    sim.beginFullScreen(
        fullScreenShow(format, "scenario:" + format, "Cranes for every yard", format == "rewarded", behaviour));
}

// The test for "none" must come first, as the full-screen ad is dereferenced right after it.
std::string describeShown(const AdSimulation& sim) {
    if (!sim.fullScreen()) return "none";
    const FullScreenAd& ad = *sim.fullScreen();
    return ad.name + " " + adTime(sim.secondsLeft()) + " s left";
}

}  // namespace

Status performAdsAction(World& world, const std::vector<std::string>& words) {
    Result<AdSimulation*> found = simulationOf(world);
    if (!found) return found.failure();
    // The first star takes the value out of the Result, the second follows the pointer.
    AdSimulation& sim = **found;
    const std::string& verb = words[0];
    if (verb == "set") {
        // Points into the simulation's own settings, so the change below takes effect in place.
        // Null means the format's name is unknown, which parsing does not check.
        AdFormatBehaviour* behaviour = sim.settings().format(words[1]);
        if (!behaviour)
            return fail("\"" + words[1] +
                        "\" is no ad format (banner, interstitial, rewarded, native, video:PLACEMENT)");
        // Judges the key and the value; its message is put behind the format's name so that the
        // script's author sees which setting was refused.
        if (Status set = setAdBehaviour(*behaviour, words[2], words[3]); !set)
            return fail("ads set " + words[1] + " " + set.error());
        return Status::success();
    }
    if (verb == "close") {
        // With nothing to close the action fails, which tells a script that its ad was not up at
        // that frame.
        if (!sim.pressClose()) return fail("ads close: no full-screen ad is showing");
        return Status::success();
    }
    if (verb == "banner") {
        showBanner(world, sim, words[1], words[2]);
        return Status::success();
    }
    // Only "show" is left, since parsing admits just four verbs. The test keeps a second
    // full-screen ad from being started over the first.
    if (sim.fullScreenShowing()) return fail("ads show: a full-screen ad is already showing");
    showFullScreen(sim, words[1]);
    return Status::success();
}

// Callers need this test before printAdsValue, which treats a name it does not recognise as
// $ads.banners.
bool isAdsValue(const std::string& target) {
    return target == "$ads.log" || target == "$ads.shown" || target == "$ads.banners" || target == "$ads.listeners";
}

Status printAdsValue(World& world, const std::string& target, std::ostream& out, long frame) {
    Result<AdSimulation*> found = simulationOf(world);
    if (!found) return found.failure();
    AdSimulation& sim = **found;
    if (target == "$ads.shown") {
        out << '[' << frame << "] print " << target << " = " << describeShown(sim) << '\n';
        return Status::success();
    }
    if (target == "$ads.listeners") {
        // The cast gives null when the video ads are not the simulated ones, and the count is then
        // printed as 0 instead of failing.
        auto* video = dynamic_cast<SimVideoAds*>(&world.videoAds());
        out << '[' << frame << "] print " << target << " = " << (video ? video->listenerCount() : 0) << '\n';
        return Status::success();
    }
    std::vector<std::string> lines;
    if (target == "$ads.log") {
        lines = sim.history();
    } else {
        // The casts cut off fractions, so a width of 320.9 prints as 320.
        for (const BannerOnScreen& banner : sim.bannersOnScreen())
            lines.push_back(banner.name + " " + std::to_string(static_cast<int>(banner.width)) + "x" +
                            std::to_string(static_cast<int>(banner.height)) + " px at " +
                            std::to_string(static_cast<int>(banner.left)) + "," +
                            std::to_string(static_cast<int>(banner.top)));
    }
    // The count comes before the entries, so the lines are gathered first. An empty list prints 0
    // and nothing after it.
    out << '[' << frame << "] print " << target << " = " << lines.size() << '\n';
    for (const std::string& line : lines) out << '[' << frame << "] ads " << line << '\n';
    return Status::success();
}

}  // namespace outrigger
