// Packing the interface's images into one texture: every image has a place of
// its own inside the atlas, the border repeats its edge, and alpha-only images
// become white with their alpha.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "engine/render/ui_atlas.hpp"

namespace outrigger::testing {
namespace {

// Each image in a rectangle of its size and border, inside the layout, overlapping no other.
void expectEachInAPlaceOfItsOwn(const std::vector<std::pair<int, int>>& sizes, const AtlasLayout& layout) {
    // Ends the test on a mismatch, since the loops index rects by the sizes' positions: the layout
    // keeps the order of the input.
    ASSERT_EQ(layout.rects.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const AtlasRect& a = layout.rects[i];
        // A border of one texel on each side adds 2 to both dimensions, so 64x64 takes up 66x66.
        EXPECT_EQ(a.width, sizes[i].first + 2) << i;
        EXPECT_EQ(a.height, sizes[i].second + 2) << i;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, layout.width) << i;
        EXPECT_LE(a.y + a.height, layout.height) << i;
        // Starting at i + 1 compares each pair once and no rectangle with itself.
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            const AtlasRect& b = layout.rects[j];
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Touching is allowed: x 0 with width 66 and a neighbour at x 66 share no texel.
            const bool apart =
                a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
}

TEST(UiAtlasPacking, EveryImageGetsItsOwnPlaceInside) {
    // 2046 wide is the limit case: with its border it fills a row of 2048 exactly. At the other
    // end, 1x1 becomes 3x3.
    const std::vector<std::pair<int, int>> sizes = {{512, 512}, {64, 64},   {256, 256}, {128, 128}, {96, 160},
                                                    {256, 128}, {512, 512}, {128, 128}, {1, 1},     {2046, 3}};
    const auto layout = packAtlas(sizes, 2048, 2048);
    ASSERT_TRUE(layout);
    // packAtlas keeps the full width it was given, while the height is what the images need.
    // Choosing a narrower width is left to packAtlasTightly.
    EXPECT_EQ(layout->width, 2048);
    expectEachInAPlaceOfItsOwn(sizes, *layout);
}

TEST(UiAtlasPacking, TheTightWidthTakesFewerTexelsThanTheFullOne) {
    // The main menu's: five font sizes' glyphs and the sprites.
    const std::vector<std::pair<int, int>> menu = {{64, 64},     {256, 256}, {256, 256}, {256, 256}, {512, 512},
                                                   {1024, 1024}, {128, 128}, {512, 512}, {256, 256}};
    const auto full = packAtlas(menu, 2048, 2048);
    const auto tight = packAtlasTightly(menu, 2048, 2048);
    ASSERT_TRUE(full && tight);
    expectEachInAPlaceOfItsOwn(menu, *tight);
    // With borders, 1026 and 514 share the first shelf, as a second 514 would reach 2054. That one
    // starts the next shelf, where four of 258 and the 130 and 66 also fit: 1026 + 514 = 1540.
    EXPECT_EQ(full->height, 1540);
    // The largest font alone, the two next beside each other, four of the smallest on one shelf.
    EXPECT_EQ(tight->width, 1032);
    // The width is 4 * 258 = 1032, which also holds 1026 alone and 2 * 514 = 1028. The heights add
    // up to 1928, so the atlas takes 1,989,696 texels where the full width takes 3,153,920.
    EXPECT_EQ(tight->height, 1026 + 514 + 258 + 130);

    // A single small image, one that needs the full width whatever is tried, and a tall narrow one
    // among flat ones.
    const std::vector<std::vector<std::pair<int, int>>> others = {
        {{10, 10}}, {{2046, 3}, {5, 700}}, {{300, 20}, {300, 20}, {300, 20}, {40, 900}}};
    for (const auto& sizes : others) {
        const auto wide = packAtlas(sizes, 2048, 2048);
        const auto narrow = packAtlasTightly(sizes, 2048, 2048);
        ASSERT_TRUE(wide && narrow);
        expectEachInAPlaceOfItsOwn(sizes, *narrow);
        // Equal is allowed: with an image 2046 wide, no width below 2048 can hold it.
        EXPECT_LE(static_cast<long long>(narrow->width) * narrow->height,
                  static_cast<long long>(wide->width) * wide->height);
    }
    const auto one = packAtlasTightly({{10, 10}}, 2048, 2048);
    EXPECT_EQ(one->width, 12) << "the narrowest of equal layouts";
    EXPECT_EQ(one->height, 12);
    // With borders each is 1026x1502. Side by side they need 2052 across and stacked 3004 down, so
    // no width up to the limit helps.
    EXPECT_FALSE(packAtlasTightly({{1024, 1500}, {1024, 1500}}, 2048, 2048));
    EXPECT_FALSE(packAtlasTightly({{2047, 8}}, 2048, 2048));
}

TEST(UiAtlasPacking, WhatDoesNotFitIsRefused) {
    EXPECT_FALSE(packAtlas({{2047, 8}}, 2048, 2048)) << "too wide with its border";
    EXPECT_FALSE(packAtlas({{1024, 1500}, {1024, 1500}}, 2048, 2048)) << "too tall together";
    EXPECT_FALSE(packAtlas({{0, 16}}, 2048, 2048)) << "no pixels";
    // An empty list is not an error: it gives a layout, unlike an image with no pixels.
    EXPECT_TRUE(packAtlas({}, 2048, 2048));
}

// Both rectangles include the border: the 2x1 image gets 4x3 and starts at (1, 1), and the 1x1
// image gets 3x3 right beside it. The atlas is 8x3, which leaves column 7 belonging to neither.
TEST(UiAtlasCopy, TheBorderRepeatsTheEdgeAndAlphaOnlyTurnsWhite) {
    UiTexture rgba;
    rgba.width = 2;
    rgba.height = 1;
    rgba.channels = 4;
    rgba.pixels = {10, 20, 30, 40, 50, 60, 70, 80};
    UiTexture alpha;
    alpha.width = 1;
    alpha.height = 1;
    alpha.channels = 1;
    alpha.pixels = {99};
    const int width = 8;
    // Starts as zeros so that a texel written outside the rectangles can be told from an untouched
    // one.
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(width) * 3 * 4, 0);
    copyIntoAtlas(rgba, {0, 0, 4, 3}, atlas, width);
    copyIntoAtlas(alpha, {4, 0, 3, 3}, atlas, width);
    auto at = [&](int x, int y) {
        const std::size_t p = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return std::vector<int>{atlas[p], atlas[p + 1], atlas[p + 2], atlas[p + 3]};
    };
    const std::vector<int> first = {10, 20, 30, 40}, second = {50, 60, 70, 80}, white = {255, 255, 255, 99};
    EXPECT_EQ(at(1, 1), first);
    EXPECT_EQ(at(2, 1), second);
    // The image has one row, so the border rows above and below both repeat it. Columns 0 and 3
    // repeat its left and right texels, corners included.
    for (int y : {0, 2}) {
        EXPECT_EQ(at(0, y), first) << "corner";
        EXPECT_EQ(at(1, y), first);
        EXPECT_EQ(at(2, y), second);
        EXPECT_EQ(at(3, y), second);
    }
    for (int x = 4; x < 7; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(at(x, y), white) << x << "," << y;
    EXPECT_EQ(at(7, 1), (std::vector<int>{0, 0, 0, 0})) << "nothing written outside the rectangles";
    // Coordinates 0 and 1 of the image land on the middle of its outer texels' edges.
    EXPECT_FLOAT_EQ(atlasU({0, 0, 4, 3}, 0.0f, width), 1.0f / 8.0f);
    // The coordinates span the image without its border: from (0 + 1) / 8 to (0 + 4 - 1) / 8. Down
    // the other rectangle, 1 lands at (0 + 3 - 1) / 3.
    EXPECT_FLOAT_EQ(atlasU({0, 0, 4, 3}, 1.0f, width), 3.0f / 8.0f);
    EXPECT_FLOAT_EQ(atlasV({4, 0, 3, 3}, 1.0f, 3), 2.0f / 3.0f);
}

TEST(UiAtlasOpaqueBounds, HoldTheVisibleTexelsAndATexelMore) {
    UiTexture image;
    image.width = 8;
    image.height = 4;
    image.channels = 1;
    image.pixels.assign(32, 0);
    // With no visible texel the bounds come back empty, u0 not below u1, which a caller can test
    // for.
    const OpaqueBounds none = opaqueBounds(image);
    EXPECT_GE(none.u0, none.u1) << "nothing to show";
    image.pixels[1 * 8 + 3] = 7;  // x 3, y 1
    image.pixels[2 * 8 + 5] = 200;
    const OpaqueBounds some = opaqueBounds(image);
    // The visible columns are 3 to 5. One texel more on each side gives 2 to 6, and the far bound
    // is the edge after the last texel, so 2/8 and 7/8. Rows 1 and 2 widen to 0 to 3 in the same
    // way, giving 0 and 4/4.
    EXPECT_FLOAT_EQ(some.u0, 2.0f / 8.0f);
    EXPECT_FLOAT_EQ(some.u1, 7.0f / 8.0f);
    EXPECT_FLOAT_EQ(some.v0, 0.0f);
    EXPECT_FLOAT_EQ(some.v1, 4.0f / 4.0f);
    // An alpha of 1 already counts as visible. These are opposite corners, where the extra texel
    // would reach column -1 and column 8 if it were not clamped.
    image.pixels[0] = 1;
    image.pixels[31] = 1;
    const OpaqueBounds all = opaqueBounds(image);
    EXPECT_FLOAT_EQ(all.u0, 0.0f);
    EXPECT_FLOAT_EQ(all.v1, 1.0f);
    EXPECT_FLOAT_EQ(all.u1, 1.0f) << "clamped to the image";
}

TEST(UiAtlasPremultiply, ColoursTimesAlphaRoundedInsideTheRectAlone) {
    constexpr int kWidth = 4;
    // Two rows of four texels; the rectangle is the middle two of the second row.
    std::vector<std::uint8_t> atlas(kWidth * 2 * 4, 200);
    // Each result is colour * alpha / 255, rounded: 255 * 128 / 255 = 128 and 100 * 51 / 255 = 20.
    // Alpha 0 gives 0, and alpha 255 changes nothing.
    const std::uint8_t cases[][5] = {// r, g, b, alpha, then what r becomes
                                     {255, 10, 0, 128, 128},
                                     {200, 200, 200, 0, 0},
                                     {77, 1, 254, 255, 77},
                                     {100, 3, 9, 51, 20}};
    for (int i = 0; i < 2; ++i) {
        std::uint8_t* p = atlas.data() + (kWidth + 1 + i) * 4;
        // Rows 0 and 2 of the table go into the rectangle. The other two are tried through
        // premultiplied() alone, at the end. Copying four values leaves out the fifth, the
        // expected result.
        std::copy_n(cases[i * 2 + 0], 4, p);
    }
    premultiplyAlpha(atlas, kWidth, AtlasRect{1, 1, 2, 1});
    EXPECT_EQ(atlas[(kWidth + 1) * 4 + 0], 128);
    EXPECT_EQ(atlas[(kWidth + 1) * 4 + 1], 5);
    EXPECT_EQ(atlas[(kWidth + 1) * 4 + 3], 128) << "alpha stays";
    EXPECT_EQ(atlas[(kWidth + 2) * 4 + 0], 77);
    EXPECT_EQ(atlas[(kWidth + 2) * 4 + 2], 254) << "opaque texels keep their colour";
    // The whole first row and both ends of the second, so a rectangle off by one in any direction
    // is caught.
    for (int texel : {0, 1, 2, 3, kWidth, kWidth + 3})
        EXPECT_EQ(atlas[static_cast<std::size_t>(texel) * 4], 200) << "outside the rectangle, texel " << texel;
    for (const auto& c : cases) EXPECT_EQ(premultiplied(c[0], c[3]), c[4]);
}

}  // namespace
}  // namespace outrigger::testing
