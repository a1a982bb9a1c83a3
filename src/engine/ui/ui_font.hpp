#pragma once
// DejaVu Sans through stb_truetype: the font baked into a one-channel atlas
// per pixel size as texts ask for it, and texts laid out as glyph quads.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/ui_draw_list.hpp"
#include "shared/ui/ui_pointer.hpp"

namespace outrigger {

struct UiGlyph {
    // The glyph's box from the pen on the baseline, pixels, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

struct UiBakedFont {
    int pixelSize = 0;  // em height
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    UiTexture atlas;                             // alpha only
    std::unordered_map<std::uint32_t, UiGlyph> glyphs;

    float lineHeight() const { return ascent - descent + lineGap; }
    // The glyph of a code point, or of '?' for one the atlas lacks.
    const UiGlyph* glyph(std::uint32_t codePoint) const;
};

class UiFont {
public:
    UiFont();
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    // False when the file cannot be read or holds no font.
    bool load(const std::filesystem::path& file);
    bool loaded() const { return info_ != nullptr; }
    // The font at a pixel size (clamped to a sensible range), baked on first use.
    const UiBakedFont* atSize(int pixelSize);

private:
    struct FontInfo;
    std::vector<unsigned char> data_;
    std::unique_ptr<FontInfo> info_;
    std::map<int, std::unique_ptr<UiBakedFont>> sizes_;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
// By its scene name ("MiddleCenter"); an unknown name reads as UpperLeft.
TextAnchor textAnchorFromName(std::string_view name);

struct UiTextLayout {
    std::vector<UiQuad> quads;  // one per visible glyph
    float width = 0;            // of the widest line
    float height = 0;           // of all lines
    int lines = 0;
};

// The glyph quads of a UTF-8 text placed in a box; quads sample the font's
// atlas as texture index `texture` of the draw list.
UiTextLayout layoutText(const UiBakedFont& font, std::string_view utf8, const UiPixelRect& box, TextAnchor anchor,
                        bool wrap, Color32 color, int texture);

}  // namespace outrigger
