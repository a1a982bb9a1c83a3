// Texts as glyph quads from the DejaVu Sans atlas: one quad per visible
// glyph, lines that grow with the text, alignment, wrapping, and the atlas
// the draw list hands the renderer.
#include "engine/ui/ui_font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// Runs layoutText on the DejaVu font and checks the quads it returns, first by themselves and then
// through the UI system's draw list. The fixture bakes the font at size 20, and lay() wraps
// layoutText with a fixed box, white and texture number 3, so the tests state just the text and
// what differs. leftmost() and rightmost() reduce a layout to the horizontal edges of its quads.
// The two UiTextDrawing tests leave the fixture aside and build a whole UI, with the font and
// without it.
class UiTextLayout : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can read baked_
    // without checking it for null.
    void SetUp() override {
        ASSERT_TRUE(font_.load(uiFontFile())) << uiFontFile();
        baked_ = font_.atSize(20);
        ASSERT_NE(baked_, nullptr);
    }
    // The box is left, top, right, bottom, so the default is 600 wide and 100 high. The closing 3
    // is the texture number that must come back in each quad.
    outrigger::UiTextLayout lay(const std::string& text, TextAnchor anchor = TextAnchor::UpperLeft, bool wrap = false,
                                UiPixelRect box = {100, 50, 700, 150}) {
        return layoutText(*baked_, text, box, anchor, wrap, Color32::white(), 3);
    }
    // With no quads this returns 1e9, far from the edge of a box, so an empty layout fails the
    // comparisons instead of passing unnoticed.
    static float leftmost(const outrigger::UiTextLayout& l) {
        float x = 1e9f;
        for (const auto& q : l.quads) x = std::min(x, q.x0);
        return x;
    }
    static float rightmost(const outrigger::UiTextLayout& l) {
        float x = -1e9f;
        for (const auto& q : l.quads) x = std::max(x, q.x1);
        return x;
    }

    UiFont font_;
    const UiBakedFont* baked_ = nullptr;
};

TEST_F(UiTextLayout, OneQuadPerVisibleGlyphFromTheAtlasAndWiderWithEveryLetter) {
    const auto hello = lay("Hello World");
    EXPECT_EQ(hello.quads.size(), 10u) << "the space has no quad";
    EXPECT_EQ(hello.lines, 1);
    for (const UiQuad& q : hello.quads) {
        EXPECT_EQ(q.texture, 3);
        EXPECT_EQ(q.color, Color32::white());
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.u1, 1.0f);
        EXPECT_GE(q.v0, 0.0f);
        EXPECT_LE(q.v1, 1.0f);
    }
    // Left to right, on one baseline.
    for (std::size_t i = 1; i < hello.quads.size(); ++i) EXPECT_GT(hello.quads[i].x0, hello.quads[i - 1].x0);

    float previous = 0.0f;
    // Each text extends the one before it, and the width must rise strictly, for a narrow "i" and
    // for the space before "88" alike.
    for (const std::string text : {"W", "Wi", "Wid", "Wide", "Wider", "Wider!", "Wider! 88"}) {
        const auto l = lay(text);
        EXPECT_GT(l.width, previous) << text;
        previous = l.width;
    }
    // Holds because the width adds up whole advances: a second "m" counts exactly as much as the
    // first.
    EXPECT_NEAR(lay("mm").width, 2.0f * lay("m").width, 1e-3f);
    EXPECT_GT(font_.atSize(40)->glyph('m')->advance, 1.9f * baked_->glyph('m')->advance) << "twice the size";
}

// "km/h" is laid out three times in one box, whose centre is at x 400 and y 100. The 3 pixels of
// tolerance are there because a glyph's ink need not begin or end exactly where its advance does.
TEST_F(UiTextLayout, AlignmentPlacesTheLinesInTheBox) {
    // Must equal the default box of lay(), since the calls below leave the box out.
    const UiPixelRect box{100, 50, 700, 150};
    const auto left = lay("km/h", TextAnchor::UpperLeft);
    const auto centre = lay("km/h", TextAnchor::MiddleCenter);
    const auto right = lay("km/h", TextAnchor::LowerRight);
    EXPECT_NEAR(leftmost(left), box.left, 3.0f);
    EXPECT_NEAR((leftmost(centre) + rightmost(centre)) * 0.5f, box.centreX(), 3.0f);
    EXPECT_NEAR(rightmost(right), box.right, 3.0f);
    // y grows downwards, so the smallest y0 is the top and, below, the largest y1 is the bottom.
    auto top = [](const outrigger::UiTextLayout& l) {
        float y = 1e9f;
        for (const auto& q : l.quads) y = std::min(y, q.y0);
        return y;
    };
    auto bottom = [](const outrigger::UiTextLayout& l) {
        float y = -1e9f;
        for (const auto& q : l.quads) y = std::max(y, q.y1);
        return y;
    };
    // The ink starts inside the first line: at 50 or lower down, but less than one line height
    // further.
    EXPECT_GE(top(left), box.top);
    EXPECT_LT(top(left), box.top + baked_->lineHeight());
    EXPECT_NEAR((top(centre) + bottom(centre)) * 0.5f, box.centreY(), baked_->lineHeight() * 0.5f);
    EXPECT_LE(bottom(right), box.bottom + 1.0f);
    EXPECT_GT(bottom(right), box.bottom - baked_->lineHeight());
}

TEST_F(UiTextLayout, LinesBreakAtNewlinesAndWrapBetweenWords) {
    const auto two = lay("CRANE\nON");
    EXPECT_EQ(two.lines, 2);
    // Five letters and two; the newline makes no quad. Quads keep the order of the text, so index
    // 5 below is the "O" that opens the second line.
    EXPECT_EQ(two.quads.size(), 7u);
    EXPECT_GT(two.quads[5].y0, two.quads[0].y0 + baked_->lineHeight() * 0.5f) << "the second line lies below";
    // The line height includes the gap, but the gap counts between lines and not after the last,
    // so one gap is taken off.
    EXPECT_NEAR(two.height, 2 * baked_->lineHeight() - baked_->lineGap, 1e-3f);

    const std::string sentence = "the hook goes down slowly";
    // Measured without wrapping. A box of 60 percent of this width cannot hold the sentence on one
    // line.
    const float full = lay(sentence).width;
    const UiPixelRect narrow{0, 0, full * 0.6f, 400};
    const auto wrapped = lay(sentence, TextAnchor::UpperLeft, true, narrow);
    EXPECT_GE(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, narrow.width());
    // 3 + 4 + 4 + 4 + 6 letters; the four spaces have no quads.
    EXPECT_EQ(wrapped.quads.size(), 21u) << "every letter is still there";
    EXPECT_EQ(lay(sentence, TextAnchor::UpperLeft, false, narrow).lines, 1) << "without wrap it runs over";
    // A word longer than the box stands on its own line.
    EXPECT_EQ(lay("a extraordinarily b", TextAnchor::UpperLeft, true, {0, 0, 30, 400}).lines, 3);
}

TEST_F(UiTextLayout, LettersTheAtlasLacksShowAsAQuestionMark) {
    const auto euro = lay("5 \xE2\x82\xAC");  // U+20AC
    ASSERT_EQ(euro.quads.size(), 2u);
    const auto question = lay("5 ?");
    // The same u0 means the same place in the atlas, so the glyph really is the question mark.
    EXPECT_FLOAT_EQ(euro.quads[1].u0, question.quads[1].u0);
    EXPECT_EQ(lay("90\xC2\xB0").quads.size(), 3u) << "the degree sign is in Latin-1";
    // Neither byte can occur in UTF-8, and each one gets a quad of its own instead of being
    // dropped.
    EXPECT_EQ(lay("\xFF\xFE").quads.size(), 2u) << "stray bytes too";
}

TEST(UiTextDrawing, TextsDrawFromAOneChannelAtlasAtTheCanvasScale) {
    const std::string text = R"({"name": "Speed", "components": [{"type": "UiText", "fields": {
        "text": "88 km/h", "fontSize": 24, "color": [255, 200, 0, 255], "alignment": "MiddleCenter"}}]})";
    // Builds a fresh world of the given screen size, checks its quads and returns the height of
    // the tallest one. The draw list is read by reference, so it is used up before the world goes.
    auto glyphHeight = [&](int width, int height) {
        UiTestWorld world(width, height);
        EXPECT_TRUE(world.ui.fontLoaded());
        EXPECT_EQ(world.enter(canvasScene(text)), "");
        const UiDrawList& list = world.ui.buildDrawList();
        EXPECT_EQ(list.quads.size(), 6u);
        float tallest = 0.0f;
        for (const UiQuad& quad : list.quads) {
            EXPECT_EQ(quad.color, (Color32{255, 200, 0, 255}));
            // at() throws on a texture number outside the list, where plain indexing would read
            // past its end.
            const UiTexture* atlas = list.textures.at(static_cast<std::size_t>(quad.texture));
            EXPECT_EQ(atlas->channels, 1);
            EXPECT_EQ(atlas->pixels.size(), static_cast<std::size_t>(atlas->width * atlas->height));
            // A blank atlas would pass the size checks too, so at least one pixel must be set.
            EXPECT_TRUE(std::any_of(atlas->pixels.begin(), atlas->pixels.end(), [](auto p) { return p > 0; }));
            tallest = std::max(tallest, quad.y1 - quad.y0);
        }
        return tallest;
    };
    const float atReference = glyphHeight(1280, 720);
    // Both sides of the screen double, so the glyphs must as well; the 2 pixels allow for rounding
    // to whole pixels.
    EXPECT_NEAR(glyphHeight(2560, 1440), 2.0f * atReference, 2.0f) << "baked at twice the pixel size";
}

TEST(UiTextDrawing, WithoutTheFontFileTextsAreLeftOutAndTheLogSaysWhy) {
    ControlTestWorld game;
    // A second UI on the same game world, pointed at a path that does not exist. Construction goes
    // on without a font and leaves a warning.
    UiSystem ui(game.world, "/nonexistent/DejaVuSans.ttf");
    EXPECT_FALSE(ui.fontLoaded());
    const auto& lines = game.capture->lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.first == LogLevel::Warning &&
               line.second == "UI: no font at \"/nonexistent/DejaVuSans.ttf\"; texts are not drawn";
    }));
    ASSERT_EQ(game.enterText(canvasScene(R"({"name": "T", "components": [{"type": "UiText", "fields": {"text": "x"}},
                                                                         {"type": "UiImage"}]})")), "");
    EXPECT_EQ(ui.buildDrawList().quads.size(), 1u) << "the picture still draws";
    UiFont notAFont;
    // This file exists but holds plain text, so load() must also refuse content that is not a
    // font.
    EXPECT_FALSE(notAFont.load(builtAssetsFolder() / "fonts" / "DejaVuSans-LICENSE.txt"));
}

}  // namespace
}  // namespace outrigger::testing
