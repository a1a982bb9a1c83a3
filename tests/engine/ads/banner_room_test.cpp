// Banners never cover a control of the play scene's overlay: the canvases are
// laid out clear of the bands the banners take along the top and bottom edges.
#include <gtest/gtest.h>

#include <tuple>

#include "app/game_host.hpp"
#include "engine/ads/ad_creatives.hpp"
#include "engine/ads/sim_mobile_ads.hpp"
#include "engine/ui/ui_system.hpp"

namespace outrigger::testing {
namespace {

// Loads the play scene without a window and shows one banner, for six positions, four sizes and
// two screens: 48 cases. The UI and the ads are given the same screen first, because the banner's
// size and the layout both depend on it. After a frame with the banner loaded, each control's
// rectangle is compared in pixels with the banner's.
struct Shape {
    int width, height;
    float dpi;
};

// Turns the size part of a test case into an ad size. Names other than the first three, "adaptive"
// among them, get the adaptive size, which is worked out from the full width, so the ads must know
// the screen before this is called.
AdSize sizeNamed(const std::string& name, MobileAds& ads) {
    if (name == "banner") return AdSize::banner();
    if (name == "mediumRectangle") return AdSize::mediumRectangle();
    if (name == "smartBanner") return AdSize::smartBanner();
    return ads.currentOrientationAnchoredAdaptiveBannerSize(ads.fullWidthDp());
}

class BannerRoom : public ::testing::TestWithParam<std::tuple<AdPosition, const char*, Shape>> {};

TEST_P(BannerRoom, NoControlOfThePlaySceneLiesUnderTheBanner) {
    const auto& [position, sizeName, shape] = GetParam();
    HeadlessGame game;
    ASSERT_EQ(game.load("MyGame").error(), "");
    UiSystem ui(game.world(), {});
    ui.setScreen(shape.width, shape.height, shape.dpi);
    game.ads().setScreen(shape.width, shape.height, AdCreatives::densityFor(shape.dpi));
    AdCreatives creatives(game.ads(), shape.dpi);
    ui.setOverlay(&creatives);
    // With no loading delay, the single frame run after loadAd is enough to bring the banner up.
    game.ads().settings().banner.loadSeconds = 0.0;
    game.world().runFrame(1.0f / 60.0f);
    MobileAds& ads = game.world().mobileAds();
    auto banner = ads.createBanner("unit", sizeNamed(sizeName, ads), position);
    banner->loadAd(AdRequest{});
    game.world().runFrame(1.0f / 60.0f);
    const std::vector<BannerOnScreen> shown = game.ads().bannersOnScreen();
    ASSERT_EQ(shown.size(), 1u);
    const BannerOnScreen& b = shown[0];
    int controls = 0;
    // Elements without a target are passed over, and so are those at least nine tenths as wide as
    // the screen: 1152 pixels of 1280, or 2106 of 2340.
    for (const UiElement& element : ui.layout()) {
        // The camera's drag surface lies under everything, the banners too.
        if (!element.target || element.pixels.width() >= 0.9f * static_cast<float>(shape.width)) continue;
        ++controls;
        const UiPixelRect& r = element.pixels;
        // The comparisons are strict, so a control whose bottom edge is exactly at the banner's
        // top edge touches it without overlapping.
        const bool overlaps =
            r.left < b.left + b.width && b.left < r.right && r.top < b.top + b.height && b.top < r.bottom;
        EXPECT_FALSE(overlaps) << element.object->name() << " lies under " << b.name << " (" << r.left << ", " << r.top
                               << ", " << r.right << ", " << r.bottom << ")";
    }
    EXPECT_GT(controls, 10);  // the overlay's controls were there to be checked
}

INSTANTIATE_TEST_SUITE_P(Positions, BannerRoom,
                         ::testing::Combine(::testing::Values(AdPosition::Top, AdPosition::Bottom, AdPosition::TopLeft,
                                                              AdPosition::TopRight, AdPosition::BottomLeft,
                                                              AdPosition::BottomRight),
                                            ::testing::Values("banner", "mediumRectangle", "smartBanner", "adaptive"),
                                            ::testing::Values(Shape{1280, 720, 96.0f}, Shape{2340, 1080, 400.0f})),
                         [](const auto& testCase) {
                             const Shape& shape = std::get<2>(testCase.param);
                             // The density is not part of the name. Two shapes with the same
                             // pixels and different densities would get the same test name, which
                             // GoogleTest refuses.
                             return std::string(adPositionName(std::get<0>(testCase.param))) + "_" +
                                    std::get<1>(testCase.param) + "_" + std::to_string(shape.width) + "x" +
                                    std::to_string(shape.height);
                         });

}  // namespace
}  // namespace outrigger::testing
