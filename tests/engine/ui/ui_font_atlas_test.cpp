// The font atlas at each size is the one stb_truetype's one-call packer draws
// at the smallest square side that holds every glyph: packing the boxes before
// drawing them changes nothing in the picture.
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ui/ui_font.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

struct Reference {
    int side = 0;
    std::vector<std::uint8_t> pixels;
};

// Printable ASCII and Latin-1, two times oversampled across below 24 pixels: the font's own choices.
Reference packedTheStraightWay(const std::vector<unsigned char>& font, int pixelSize) {
    std::vector<stbtt_packedchar> ascii(95), latin(96);
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {STBTT_POINT_SIZE(static_cast<float>(pixelSize)), 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {STBTT_POINT_SIZE(static_cast<float>(pixelSize)), 160, nullptr, 96, latin.data(), 0, 0};
    for (int side = 128; side <= 4096; side *= 2) {
        Reference made{side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side)};
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, made.pixels.data(), side, side, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&context, pixelSize < 24 ? 2 : 1, 1);
        const bool fits = stbtt_PackFontRanges(&context, font.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&context);
        if (fits) return made;
    }
    return {};
}

TEST(UiFontAtlas, IsTheSmallestThatHoldsEveryGlyphDrawnAsBefore) {
    std::ifstream in(uiFontFile(), std::ios::binary);
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(data.empty()) << uiFontFile();
    UiFont font;
    ASSERT_TRUE(font.load(uiFontFile()));
    for (int size : {4, 11, 23, 24, 40, 64, 120, 256}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const UiBakedFont* baked = font.atSize(size);
        ASSERT_NE(baked, nullptr);
        const Reference expected = packedTheStraightWay(data, size);
        ASSERT_GT(expected.side, 0);
        EXPECT_EQ(baked->atlas.width, expected.side);
        EXPECT_EQ(baked->atlas.height, expected.side);
        EXPECT_TRUE(baked->atlas.pixels == expected.pixels) << "the glyphs are drawn otherwise";
    }
}

}  // namespace
}  // namespace outrigger::testing
