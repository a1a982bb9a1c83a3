// What the creatives paint: the mark on every one, a banner at its place, the
// full-screen panel with its parts, and the close button that ends the ad.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ads/ad_creatives.hpp"
#include "engine/ads/ad_test_host.hpp"
#include "engine/ui/ui_layout.hpp"

namespace outrigger::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Writes down what it is asked to paint.
class RecordingPainter final : public UiPainter {
public:
    // One recorded text() call: the box it was asked for and a copy of the words.
    struct Text {
        UiPixelRect box;
        std::string text;
    };
    // The colour is dropped here and in the other overrides, so these tests check geometry, names
    // and words but no colours. Calls are kept in paint order, which lets a test take
    // fills.front() as the outermost shape.
    void fill(const UiPixelRect& rect, Color32) override { fills.push_back(rect); }
    void picture(const UiPixelRect& rect, const std::string& name, Color32) override {
        pictures.emplace_back(name, rect);
    }
    // The view is copied into a string, because it need not outlive this call while the record is
    // read after painting.
    void text(const UiPixelRect& box, std::string_view text, int, Color32, TextAnchor) override {
        texts.push_back(Text{box, std::string(text)});
    }
    // A text counts only if its whole box lies within the area; sharing an edge is still inside.
    std::vector<std::string> textsInside(const UiPixelRect& area) const {
        std::vector<std::string> found;
        for (const Text& t : texts)
            if (t.box.left >= area.left && t.box.right <= area.right && t.box.top >= area.top &&
                t.box.bottom <= area.bottom)
                found.push_back(t.text);
        return found;
    }
    std::vector<UiPixelRect> fills;
    std::vector<std::pair<std::string, UiPixelRect>> pictures;
    std::vector<Text> texts;
};

// At 320 dots per inch the density is 320 / 160 = 2, so the 320 x 50 dp banner becomes 640 x 100
// pixels. In the bottom right corner of 1280 x 720 that puts its left at 1280 - 640 = 640 and its
// top at 720 - 100 = 620.
TEST(AdCreatives, ABannerIsPaintedAtItsPlaceMarkedAsATestAd) {
    AdTestHost t;
    t.settings().banner.loadSeconds = 0.0;
    AdCreatives creatives(t.sim());
    RecordingPainter before;
    creatives.paint(before, 1280, 720, 320.0f);  // density 2
    auto banner = t.mobileAds().createBanner("unit", AdSize::banner(), AdPosition::BottomRight);
    banner->loadAd(AdRequest{});
    t.frames(1);
    RecordingPainter painter;
    creatives.paint(painter, 1280, 720, 320.0f);
    EXPECT_TRUE(before.fills.empty());
    ASSERT_FALSE(painter.fills.empty());
    const UiPixelRect& outline = painter.fills.front();
    EXPECT_FLOAT_EQ(outline.left, 640.0f);
    EXPECT_FLOAT_EQ(outline.top, 620.0f);
    EXPECT_FLOAT_EQ(outline.width(), 640.0f);
    EXPECT_FLOAT_EQ(outline.height(), 100.0f);
    EXPECT_THAT(painter.textsInside(outline), Contains(kTestAdMark));
    // A banner at the bottom reserves its full height on that edge and nothing on the top one.
    const UiEdges edges = creatives.reservedEdges();
    EXPECT_FLOAT_EQ(edges.top, 0.0f);
    EXPECT_FLOAT_EQ(edges.bottom, 100.0f);
}

TEST(AdCreatives, AFullScreenAdCoversTheScreenWithItsPartsAndItsCloseButtonEndsIt) {
    AdTestHost t;
    t.settings().interstitial.loadSeconds = 0.0;
    t.settings().interstitial.showSeconds = 5.0;
    t.frames(1);
    auto ad = t.mobileAds().createInterstitial("unit");
    int closed = 0;
    ad->closed.subscribe([&] { ++closed; });
    ad->loadAd(AdRequest{});
    t.frames(1);
    ad->show();
    // The steps are 0.1 s, so 5.0 - 1.2 = 3.8 s are left, which the countdown shows as "4 s".
    t.frames(12);  // 1.2 s into it
    AdCreatives creatives(t.sim());
    RecordingPainter painter;
    creatives.paint(painter, 1280, 720, 0.0f);
    // The layout needs the same size and dots per inch as the paint call above, or its boxes would
    // not match the painted ones.
    const FullScreenLayout at = AdCreatives::fullScreenLayout(1280, 720, 0.0f);
    ASSERT_FALSE(painter.fills.empty());
    EXPECT_FLOAT_EQ(painter.fills.front().width(), 1280.0f);
    EXPECT_FLOAT_EQ(painter.fills.front().height(), 720.0f);
    EXPECT_THAT(painter.textsInside(at.mark), Contains(kTestAdMark));
    EXPECT_THAT(painter.textsInside(at.countdown), Contains("4 s"));
    EXPECT_THAT(painter.textsInside(at.close), Contains("X"));
    EXPECT_THAT(painter.textsInside(at.headline), Contains(HasSubstr("Cranes")));
    bool icon = false;
    for (const auto& [name, rect] : painter.pictures)
        icon = icon || (name == "ads.icon" && rect.left == at.icon.left && rect.top == at.icon.top);
    EXPECT_TRUE(icon);
    EXPECT_GE(at.close.width(), minimumTouchPixels(0.0f));

    // Every finger is the ad's; only one that comes up on the close button closes it.
    EXPECT_TRUE(creatives.pointerDown(1, 640.0f, 360.0f));
    // The press was taken by the ad, but its release in the middle of the screen leaves the ad
    // open.
    creatives.pointerUp(1, 640.0f, 360.0f);
    EXPECT_TRUE(t.sim().fullScreenShowing());
    EXPECT_TRUE(creatives.pointerDown(0, at.close.centreX(), at.close.centreY()));
    EXPECT_TRUE(creatives.ownsFinger(0));
    creatives.pointerUp(0, at.close.centreX(), at.close.centreY());
    EXPECT_FALSE(t.sim().fullScreenShowing());
    EXPECT_EQ(closed, 0);  // in the next frame
    t.frames(1);
    EXPECT_EQ(closed, 1);
    // With the ad gone the press is refused, so it is free for the game again.
    EXPECT_FALSE(creatives.pointerDown(2, 640.0f, 360.0f));  // nothing left to take it
}

}  // namespace
}  // namespace outrigger::testing
