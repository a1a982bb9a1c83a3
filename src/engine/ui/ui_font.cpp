/*
 * Reads a font file, bakes its glyphs at a wanted pixel size into an alpha atlas, and turns UTF-8
 * text into quads that sample that atlas. A load has to succeed before a size can be baked; baked
 * sizes are then kept and shared until the next successful load drops them. The layout step works
 * from a baked size alone: it decodes the text to code points, splits them into lines, then walks
 * a pen along each line.
 */
#include "engine/ui/ui_font.hpp"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace outrigger {
namespace {

// Printable ASCII and Latin-1 (degrees, accents).
struct CodeRange {
    int first;
    int count;
};
// Covers 32 to 126 and 160 to 255. '?' lies in the first range, so the fallback glyph is baked
// along with the rest; a tab, outside both, is drawn as '?'.
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}};
constexpr int kSmallestSize = 4;
constexpr int kLargestSize = 256;

// Malformed input never stops the decoding: a bad byte becomes '?' and reading resumes at the byte
// after it.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many bytes follow; -1 marks one that cannot start a
        // character.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            points.push_back('?');  // a stray byte
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits, to which each following byte adds six. 0xC3 0xA9
        // gives 3, then 3 * 64 + 41 = 233, an e with an acute accent.
        std::uint32_t point = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            point = (point << 6) | (next & 0x3Fu);
        }
        points.push_back(valid ? point : '?');
        // After a broken sequence just the lead is skipped, since the next byte may begin a good
        // character.
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return points;
}

}  // namespace

// Defined here so that the header does not need stb_truetype.
struct UiFont::FontInfo {
    stbtt_fontinfo font;
};

// The constructor and destructor are defined here because the unique_ptr to FontInfo needs the
// complete type.
UiFont::UiFont() = default;
UiFont::~UiFont() = default;

const UiGlyph* UiBakedFont::glyph(std::uint32_t codePoint) const {
    if (auto found = glyphs.find(codePoint); found != glyphs.end()) return &found->second;
    if (auto fallback = glyphs.find('?'); fallback != glyphs.end()) return &fallback->second;
    return nullptr;
}

// Members change only after all checks have passed, so a failed load leaves the earlier font
// usable. A successful one destroys the baked sizes, and pointers got from atSize before it must
// not be used again.
bool UiFont::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::vector<unsigned char> data(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return false;
    // stb_truetype is given a pointer without a length, so a file this short is refused before its
    // font count is read.
    if (data.size() < 12 || stbtt_GetNumberOfFonts(data.data()) < 1) return false;
    // stb_truetype reads the data in place for as long as the font is used.
    auto info = std::make_unique<FontInfo>();
    if (!stbtt_InitFont(&info->font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return false;
    data_ = std::move(data);  // the buffer itself stays where it is
    info_ = std::move(info);
    sizes_.clear();
    return true;
}

// Null when no font is loaded or the glyphs fit no atlas; that failure is not remembered, so the
// next call tries again. The size is clamped before the lookup, so 300 and 256 share one entry.
const UiBakedFont* UiFont::atSize(int pixelSize) {
    if (!info_) return nullptr;
    pixelSize = std::clamp(pixelSize, kSmallestSize, kLargestSize);
    if (auto found = sizes_.find(pixelSize); found != sizes_.end()) return found->second.get();

    auto baked = std::make_unique<UiBakedFont>();
    baked->pixelSize = pixelSize;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    baked->ascent = static_cast<float>(ascent) * scale;
    baked->descent = static_cast<float>(descent) * scale;
    baked->lineGap = static_cast<float>(lineGap) * scale;

    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& range : kRanges) packed.emplace_back(static_cast<std::size_t>(range.count));
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes the size mean em height, as in the scale above. A plain number
        // would mean ascent to descent, and the glyphs would disagree with the line metrics.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.first_unicode_codepoint_in_range = kRanges[i].first;
        range.num_chars = kRanges[i].count;
        // Points into packed, which is not resized from here on, so the pointer holds until the
        // quads are read back.
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // The smallest square atlas the glyphs fit in: the boxes are packed at each side until all fit, and
    // the glyphs drawn once, into that one (drawing them at every side tried took most of a start's layout).
    std::size_t glyphCount = 0;
    for (const CodeRange& range : kRanges) glyphCount += static_cast<std::size_t>(range.count);
    std::vector<stbrp_rect> boxes(glyphCount);
    bool fits = false;
    for (int side = 128; side <= 4096 && !fits; side *= 2) {
        baked->atlas.pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, baked->atlas.pixels.data(), side, side, 0, 1, nullptr)) break;
        // Small sizes get twice the horizontal samples. This must precede the gathering, because
        // the box widths depend on it.
        stbtt_PackSetOversampling(&context, pixelSize < 24 ? 2 : 1, 1);
        const int gathered = stbtt_PackFontRangesGatherRects(&context, &info_->font, ranges.data(),
                                                             static_cast<int>(ranges.size()), boxes.data());
        stbtt_PackFontRangesPackRects(&context, boxes.data(), gathered);
        fits =
            std::all_of(boxes.begin(), boxes.begin() + gathered, [](const stbrp_rect& box) { return box.was_packed; });
        if (fits)
            fits = stbtt_PackFontRangesRenderIntoRects(&context, &info_->font, ranges.data(),
                                                       static_cast<int>(ranges.size()), boxes.data()) != 0;
        // Closes the context whether or not the glyphs fitted, before the next side begins
        // another.
        stbtt_PackEnd(&context);
        baked->atlas.width = baked->atlas.height = side;
    }
    if (!fits) return nullptr;
    baked->atlas.channels = 1;
    baked->atlas.version = 1;

    for (std::size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            // With the pen starting at zero for each glyph, the quad comes out relative to the
            // pen, and penX is left holding the advance.
            float penX = 0.0f, penY = 0.0f;
            stbtt_aligned_quad quad;
            stbtt_GetPackedQuad(packed[i].data(), baked->atlas.width, baked->atlas.height, k, &penX, &penY, &quad, 0);
            UiGlyph glyph{quad.x0, quad.y0, quad.x1, quad.y1, quad.s0, quad.t0, quad.s1, quad.t1, penX};
            baked->glyphs.emplace(static_cast<std::uint32_t>(kRanges[i].first + k), glyph);
        }
    return sizes_.emplace(pixelSize, std::move(baked)).first->second.get();
}

TextAnchor textAnchorFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, TextAnchor> kNames[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    for (const auto& [text, anchor] : kNames)
        if (text == name) return anchor;
    return TextAnchor::UpperLeft;
}

// Lines are found first because the vertical anchor needs their count. Empty text still makes one
// line, with a height but no quads.
UiTextLayout layoutText(const UiBakedFont& font, std::string_view utf8, const UiPixelRect& box, TextAnchor anchor,
                        bool wrap, Color32 color, int texture) {
    const std::vector<std::uint32_t> points = decodeUtf8(utf8);
    auto advanceOf = [&](std::uint32_t point) {
        const UiGlyph* glyph = font.glyph(point);
        return glyph ? glyph->advance : 0.0f;
    };
    auto widthOf = [&](std::size_t from, std::size_t to) {
        float width = 0.0f;
        for (std::size_t i = from; i < to; ++i) width += advanceOf(points[i]);
        return width;
    };

    // Lines as ranges of code points: breaks at '\n', and between words past the box's width.
    struct Line {
        std::size_t from, to;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    // Runs one past the last point so that the end of the text closes a line too; a text ending in
    // '\n' therefore gets an empty last line.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        if (i < points.size() && points[i] != '\n') continue;
        std::size_t lineStart = start;
        if (wrap) {
            std::size_t lastBreak = lineStart;  // end of the last word that fits
            for (std::size_t k = lineStart; k < i; ++k) {
                if (points[k] != ' ') continue;
                // With advances of 10 and a box 50 wide, "aaa bbb ccc" measures 70 at its second
                // space, so the line ends at the first, after "aaa". A word wider than the box has
                // no earlier break and runs over the edge whole.
                if (widthOf(lineStart, k) > box.width() && lastBreak > lineStart) {
                    lines.push_back({lineStart, lastBreak});
                    lineStart = lastBreak + 1;
                }
                lastBreak = k;
            }
            // The last word has no space after it to trigger the test above, so the width is
            // checked once more.
            if (widthOf(lineStart, i) > box.width() && lastBreak > lineStart) {
                lines.push_back({lineStart, lastBreak});
                lineStart = lastBreak + 1;
            }
        }
        lines.push_back({lineStart, i});
        start = i + 1;
    }

    UiTextLayout layout;
    layout.lines = static_cast<int>(lines.size());
    // The gap below the last line is not counted: three lines of 20 with a gap of 1 make 59.
    layout.height = static_cast<float>(lines.size()) * font.lineHeight() - font.lineGap;
    // Relies on the order of TextAnchor's values: MiddleRight is 5, giving column 2 and row 1.
    const int column = static_cast<int>(anchor) % 3;  // left, centre, right
    const int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
    float top = box.top;
    if (row == 1) top = box.centreY() - layout.height * 0.5f;
    if (row == 2) top = box.bottom - layout.height;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const float width = widthOf(lines[n].from, lines[n].to);
        layout.width = std::max(layout.width, width);
        float penX = box.left;
        if (column == 1) penX = box.centreX() - width * 0.5f;
        if (column == 2) penX = box.right - width;
        // Whole pixels keep the glyphs crisp.
        penX = std::round(penX);
        const float baseline = std::round(top + font.ascent + static_cast<float>(n) * font.lineHeight());
        for (std::size_t i = lines[n].from; i < lines[n].to; ++i) {
            const UiGlyph* glyph = font.glyph(points[i]);
            if (!glyph) continue;
            // A space has an empty box: it makes no quad but still moves the pen.
            if (glyph->x1 > glyph->x0 && glyph->y1 > glyph->y0) {
                UiQuad quad;
                quad.x0 = penX + glyph->x0;
                quad.y0 = baseline + glyph->y0;
                quad.x1 = penX + glyph->x1;
                quad.y1 = baseline + glyph->y1;
                quad.u0 = glyph->u0;
                quad.v0 = glyph->v0;
                quad.u1 = glyph->u1;
                quad.v1 = glyph->v1;
                quad.color = color;
                quad.texture = texture;
                layout.quads.push_back(quad);
            }
            penX += glyph->advance;
        }
    }
    return layout;
}

}  // namespace outrigger
