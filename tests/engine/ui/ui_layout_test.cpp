// Canvas scale, anchors and pivots, and the minimum size of what a finger
// presses, as numbers and through the UI system's layout of a scene.
#include "engine/ui/ui_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_corner_scale.hpp"

namespace outrigger::testing {
namespace {

// The four edges are checked separately, to a thousandth of a pixel, so a failing case shows each
// edge that is off. Failures point at the lines in here, so only the label tells which table row
// went wrong.
void expectRect(const UiPixelRect& actual, const UiPixelRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.left, expected.left, 1e-3f) << what;
    EXPECT_NEAR(actual.top, expected.top, 1e-3f) << what;
    EXPECT_NEAR(actual.right, expected.right, 1e-3f) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3f) << what;
}

// The ratios to 1280x720 are blended in log space: the width ratio to the power 1 - match, times
// the height ratio to the power match. At 2560x360 they are 2 and 0.5, so a match of 0.5 gives
// sqrt(2 * 0.5) = 1, where averaging the ratios themselves would give 1.25.
TEST(UiLayout, CanvasScaleFollowsWidthHeightOrTheirLogBlend) {
    struct Case {
        float width, height, match, expected;
        const char* what;
    };
    const Case cases[] = {
        {1280, 720, 0.0f, 1.0f, "reference size, by width"},
        {1280, 720, 1.0f, 1.0f, "reference size, by height"},
        {2560, 1440, 0.5f, 2.0f, "twice the reference, blended"},
        {2560, 720, 0.0f, 2.0f, "twice as wide, by width"},
        {2560, 720, 1.0f, 1.0f, "twice as wide, by height"},
        {2560, 360, 0.5f, 1.0f, "twice as wide and half as high keeps 1 at 0.5"},
        {2400, 1080, 1.0f, 1.5f, "a 20:9 phone by height"},
        {1920, 1080, 0.25f, 1.5f, "the same ratio both ways: any match"},
        {640, 720, 0.5f, std::sqrt(0.5f), "half as wide, blended: the geometric mean"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(canvasScale(c.width, c.height, {1280, 720, 0}, c.match), c.expected, 1e-5f) << c.what;
}

// Anchors, pivots and offsets count y upwards, pixel rects downwards. In the second row anchor (0,
// 0) is the pixel (100, 250), the offset (10, 20) moves it to (110, 230), and with pivot (0, 0)
// the 100 x 40 rect spans 110 to 210 across and 190 to 230 down.
TEST(UiLayout, AnchorsPivotAndOffsetsPlaceTheRectInItsParent) {
    const UiPixelRect parent{100, 50, 500, 250};  // 400 x 200, y down
    struct Case {
        Vec3 anchorMin, anchorMax, pivot, position, size;
        float scale;
        UiPixelRect expected;
        const char* what;
    };
    // The scale multiplies offset and sizeDelta but not the anchors, which are fractions of the
    // parent. In the last row the anchors span 200 to 400 at any scale, while the height is 20 *
    // 1.5 = 30 about y 150. Where anchors are apart, sizeDelta adds to the span between them: 400
    // - 20 = 380 wide in the inset row.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 1, {250, 130, 350, 170}, "centred"},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 40}, 1, {110, 190, 210, 230}, "bottom-left, offset up and right"},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 40}, 1, {390, 70, 490, 110}, "top-right, offset in"},
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 40}, 2, {300, 170, 500, 250}, "bottom-right at scale 2"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, {100, 50, 500, 250}, "stretched over the parent"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 1, {110, 70, 490, 230}, "stretched, inset by sizeDelta"},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, 1, {100, 215, 500, 245}, "a bar along the bottom edge"},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 40}, 1, {300, 150, 400, 190}, "pivot at its top-left"},
        {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 20}, 1.5f, {200, 135, 400, 165},
         "stretched in x only; sizeDelta scaled"},
    };
    for (const Case& c : cases) {
        UiRect rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        expectRect(placeRect(parent, rect, c.scale), c.expected, c.what);
    }
}

// Width and height grow independently, each up to the minimum of 40. The pivot point holds still,
// its y counted upwards: in the second row pivot (0, 0) keeps the left edge at 0 and the bottom at
// 720.
TEST(UiLayout, GrowsSmallRectsAboutTheirPivotAndKeepsThemOnScreen) {
    const UiPixelRect screen{0, 0, 1280, 720};
    struct Case {
        UiPixelRect placed;
        Vec3 pivot;
        UiPixelRect expected;
        const char* what;
    };
    // The third row shows growing first and moving afterwards: 10 wide about x 1275 becomes 1255
    // to 1295, then shifts left by 15 to end at 1280. Clipping instead would leave it only 25
    // wide.
    const Case cases[] = {
        {{100, 100, 120, 110}, {0.5f, 0.5f}, {90, 85, 130, 125}, "grown about its centre"},
        {{0, 700, 20, 720}, {0, 0}, {0, 680, 40, 720}, "in the bottom-left corner: grows away from it"},
        {{1270, 0, 1280, 10}, {0.5f, 0.5f}, {1240, 0, 1280, 40}, "centre pivot at the corner: pushed back in"},
        {{500, 300, 600, 320}, {0.5f, 0.5f}, {500, 290, 600, 330}, "wide enough already: only taller"},
        {{500, 300, 600, 400}, {0.5f, 0.5f}, {500, 300, 600, 400}, "big enough: left as it is"},
    };
    for (const Case& c : cases) expectRect(growToMinimum(c.placed, c.pivot, 40.0f, screen), c.expected, c.what);
}

// The canvas matches by height, so 1440 / 720 gives scale 2. The panel's top-right corner starts
// at (2560, 0), moves by 40 left and 20 down, and its size becomes 400 x 200: left 2120, bottom
// 220.
TEST(UiLayout, LaysOutNestedRectsAtTheCanvasScaleAndLeavesHiddenOnesOut) {
    UiTestWorld world(2560, 1440);
    const std::string panel = R"({"name": "Panel", "components": [{"type": "UiRect", "fields": {
            "anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0], "pivot": [1, 1, 0], "anchoredPosition": [-20, -10, 0],
            "sizeDelta": [200, 100, 0]}}],
        "children": [{"name": "Fill", "components": [{"type": "UiRect", "fields": {
                         "anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [-20, -20, 0]}}]},
                     {"name": "Group", "children": [{"name": "Inner", "components": [{"type": "UiRect",
                         "fields": {"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0],
                                    "sizeDelta": [10, 10, 0]}}]}]}]})";
    const std::string hidden = R"({"name": "Hidden", "active": false, "components": [{"type": "UiRect"}]})";
    ASSERT_EQ(world.enter(canvasScene(panel + ", " + hidden)), "");

    expectRect(world.rect("Canvas"), {0, 0, 2560, 1440}, "the canvas covers the screen");
    expectRect(world.rect("Canvas/Panel"), {2120, 20, 2520, 220}, "top-right panel at scale 2");
    // A sizeDelta of -20 is the total for both sides: 40 pixels at scale 2, 20 at each edge. Fill
    // names no pivot, so the even split also depends on the default being the centre.
    expectRect(world.rect("Canvas/Panel/Fill"), {2140, 40, 2500, 200}, "inset by 10 units each side");
    // An object without a rect fills its parent; its children place themselves in it.
    expectRect(world.rect("Canvas/Panel/Group"), {2120, 20, 2520, 220}, "a plain group");
    expectRect(world.rect("Canvas/Panel/Group/Inner"), {2120, 200, 2140, 220}, "bottom-left of the group");
    EXPECT_FALSE(world.ui.rectOf(*world.object("Canvas/Hidden")));

    // No frame runs between hiding the panel and asking, so rectOf has to answer from the scene as
    // it now stands. Fill's own active flag is untouched; its parent's must count.
    world.object("Canvas/Panel")->setActive(false);
    EXPECT_FALSE(world.ui.rectOf(*world.object("Canvas/Panel/Fill"))) << "hidden with its parent";
    world.object("Canvas")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(world.ui.rectOf(*world.object("Canvas"))) << "a disabled canvas lays out nothing";
}

// At 1280x720 the canvas scale is 1, so the DPI alone decides the minimum: about 34 pixels at 96
// and 170 at 480. Small grows at all four DPIs; Large gains height only at 480, where 170 exceeds
// its 120 but not its width of 200.
TEST(UiLayout, ControlsForFingersAreAtLeastNineMillimetresAcrossAtAnyDpi) {
    const std::string scene = canvasScene(
        element("Small", 0, 0, 20, 20, touchButton("H")) + ", " +
        element("Large", 600, 300, 200, 120, touchButton("L")) + ", " +
        element("Picture", 300, 300, 20, 20, R"({"type": "UiImage"})"));
    for (float dpi : {96.0f, 160.0f, 326.0f, 480.0f}) {
        UiTestWorld world(1280, 720, dpi);
        ASSERT_EQ(world.enter(scene), "");
        const float minimum = 9.0f / 25.4f * dpi;
        const UiPixelRect small = world.rect("Canvas/Small");
        EXPECT_NEAR(small.width(), minimum, 1e-3f) << dpi << " dpi";
        EXPECT_NEAR(small.height(), minimum, 1e-3f) << dpi << " dpi";
        // It grows away from the corner it is anchored at.
        EXPECT_FLOAT_EQ(small.left, 0.0f);
        EXPECT_FLOAT_EQ(small.bottom, 720.0f);
        const UiPixelRect large = world.rect("Canvas/Large");
        EXPECT_FLOAT_EQ(large.width(), std::max(200.0f, minimum)) << dpi << " dpi";
        EXPECT_FLOAT_EQ(large.height(), std::max(120.0f, minimum)) << dpi << " dpi";
        // A picture that takes no fingers keeps its size.
        EXPECT_FLOAT_EQ(world.rect("Canvas/Picture").width(), 20.0f);
        // The grown rect is where fingers land.
        EXPECT_EQ(world.ui.targetAt(minimum - 1.0f, 720.0f - minimum + 1.0f),
                  world.component<TouchButton>("Canvas/Small"));
    }
    // A DPI of 0 would shrink the minimum to nothing, so the fallback DPI takes its place in the
    // same formula.
    EXPECT_NEAR(minimumTouchPixels(0.0f), 9.0f / 25.4f * kFallbackDpi, 1e-4f) << "an unknown DPI";
}

// An element anchored at one point of its parent, pivoted at its own corner nearest it.
std::string placedAt(const std::string& name, Vec3 anchor, Vec3 position, Vec3 size, const std::string& more = "",
                     const std::string& children = "") {
    auto v = [](Vec3 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0]"; };
    // Anchors between the marks snap to a side: 0.06 gives pivot 0, so BottomLeft below is pivoted
    // on its left edge although its anchor lies a little way in.
    auto nearest = [](float a) { return a < 0.5f ? 0.0f : a > 0.5f ? 1.0f : 0.5f; };
    const Vec3 pivot{nearest(anchor.x), nearest(anchor.y), 0};
    std::string text = R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "fields": {"anchorMin": )" +
                       v(anchor) + R"(, "anchorMax": )" + v(anchor) + R"(, "pivot": )" + v(pivot) +
                       R"(, "anchoredPosition": )" + v(position) + R"(, "sizeDelta": )" + v(size) + "}}";
    if (!more.empty()) text += ", " + more;
    text += "]";
    if (!children.empty()) text += R"(, "children": [)" + children + "]";
    return text + "}";
}

// Without a UiRect the object covers its parent's whole area. Either list may be empty, which
// still leaves valid JSON.
std::string stretched(const std::string& name, const std::string& components, const std::string& children) {
    return R"({"name": ")" + name + R"(", "components": [)" + components + R"(], "children": [)" + children + "]}";
}

// The screen has the reference size, so the corner scale is the only factor. It also multiplies an
// anchor's distance from the corner: for BottomLeft 0.06 * 1280 = 76.8 doubles to 153.6, and the
// offset 10 * 2 puts the left edge at 173.6.
TEST(UiLayout, ACornerScaleGrowsEachGroupAboutItsCornerAndEverythingInItFollows) {
    const std::string corner = R"({"type": "UiCornerScale", "fields": {"scale": 2}})";
    const std::string inside = placedAt("Icon", {0.5f, 0.5f}, {5, 0}, {20, 20}) + ", " +
                               stretched("Label", R"({"type": "UiText", "fields": {"fontSize": 10}})", "");
    const std::string panel =
        stretched("Panel", corner,
                  placedAt("BottomLeft", {0.06f, 0}, {10, 20}, {100, 40}, touchButton("A"), inside) + ", " +
                      placedAt("TopRight", {1, 1}, {-10, -20}, {100, 40}, touchButton("B")) + ", " +
                      placedAt("BottomMiddle", {0.5f, 0}, {0, 10}, {100, 40}, touchButton("C")) + ", " +
                      stretched("Page", "", placedAt("OnPage", {1, 0}, {-10, 10}, {50, 50}, touchButton("D"))));
    const std::string alone = placedAt("Alone", {0, 1}, {10, -10}, {100, 100}, corner + ", " + touchButton("E"));
    const std::string plain = placedAt("Plain", {1, 0.5f}, {-10, 0}, {100, 100}, touchButton("F"));
    UiTestWorld world;
    ASSERT_EQ(world.enter(canvasScene(panel + ", " + alone + ", " + plain)), "");
    struct Case {
        const char* path;
        UiPixelRect expected;
        const char* what;
    };
    // BottomMiddle has anchor x 0.5, so it widens evenly about x 640, to 540 and 740, and only its
    // distance from the bottom doubles, from 10 to 20.
    const Case cases[] = {
        {"Canvas/Panel", {0, 0, 1280, 720}, "a stretched group keeps its place"},
        {"Canvas/Panel/BottomLeft",
         {0.06f * 2560 + 20, 720 - 40 - 80, 0.06f * 2560 + 220, 680},
         "about the bottom-left corner: its anchor's offset from the corner too"},
        {"Canvas/Panel/BottomLeft/Icon",
         {0.06f * 2560 + 20 + 100 - 20 + 10, 640 - 20, 0.06f * 2560 + 20 + 100 + 20 + 10, 640 + 20},
         "what is inside follows"},
        {"Canvas/Panel/BottomLeft/Label", {0.06f * 2560 + 20, 600, 0.06f * 2560 + 220, 680}, "a fill inside follows"},
        {"Canvas/Panel/TopRight", {1060, 40, 1260, 120}, "about the top-right corner"},
        {"Canvas/Panel/BottomMiddle", {540, 620, 740, 700}, "about the bottom edge's middle"},
        {"Canvas/Panel/Page/OnPage", {1160, 600, 1260, 700}, "through a stretched page"},
        {"Canvas/Alone", {20, 20, 220, 220}, "a scale on the element itself"},
        {"Canvas/Plain", {1170, 310, 1270, 410}, "outside every scaled group: as it was"},
    };
    for (const Case& c : cases) expectRect(world.rect(c.path), c.expected, c.what);
    // Starting at 0 makes a label that is absent from the layout fail the check below.
    float labelScale = 0;
    for (const UiElement& placed : world.ui.layout())
        if (placed.object == world.object("Canvas/Panel/BottomLeft/Label")) labelScale = placed.scale;
    EXPECT_FLOAT_EQ(labelScale, 2.0f) << "texts inside are drawn twice as large";
    // Fingers land where it is drawn: inside the scaled rect beyond the unscaled one.
    EXPECT_EQ(world.ui.targetAt(1062, 118), world.component<TouchButton>("Canvas/Panel/TopRight"));
    // This point lies in the unscaled rect, 20 to 60 down, but above the scaled top edge at 40.
    // Panel and Page cover it too, yet carry nothing that catches pointers.
    EXPECT_EQ(world.ui.targetAt(1200, 30), nullptr) << "nor where the unscaled one was, above it";
    // Back to 1: exactly the plain layout.
    world.component<UiCornerScale>("Canvas/Panel")->scale = 1;
    expectRect(world.rect("Canvas/Panel/TopRight"), {1170, 20, 1270, 60}, "at scale 1");
}

}  // namespace
}  // namespace outrigger::testing
