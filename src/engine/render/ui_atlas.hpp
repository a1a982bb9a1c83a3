#pragma once
// The interface's images packed into one RGBA texture, so that the whole
// interface is one draw. Each image sits in its own rectangle with a texel of
// border that repeats its edge, so that filtering at its edges reads what
// clamping at the edge of a texture of its own would.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/ui_draw_list.hpp"

namespace outrigger {

// An image's place, border included: its first texel is at (x + 1, y + 1).
struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Shelves of falling height across a texture atlasWidth wide; the height it
// takes, or nothing when the images do not fit below maxHeight.
struct AtlasLayout {
    std::vector<AtlasRect> rects;  // in the order of the sizes given
    int width = 0, height = 0;
};
std::optional<AtlasLayout> packAtlas(const std::vector<std::pair<int, int>>& sizes, int atlasWidth, int maxHeight);
// The same at the width, up to maxWidth, whose layout takes the fewest texels (the narrowest of equals):
// shelves of the full width can leave a third of the texture empty.
std::optional<AtlasLayout> packAtlasTightly(const std::vector<std::pair<int, int>>& sizes, int maxWidth, int maxHeight);

// Copies image into its rectangle of an RGBA atlas (rows top to bottom),
// repeating its edge into the border; an alpha-only image becomes white with
// that alpha, as the interface's shader reads it.
void copyIntoAtlas(const UiTexture& image, const AtlasRect& rect, std::vector<std::uint8_t>& atlas, int atlasWidth);

// Colours times their alpha, rounded, over a rectangle of an RGBA atlas (border included): the
// interface blends images premultiplied, which also keeps the colour of transparent texels out
// of what filtering reads at an image's edge.
void premultiplyAlpha(std::vector<std::uint8_t>& atlas, int atlasWidth, const AtlasRect& rect);
std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha);

// The part of an image that is not fully transparent, grown by a texel so that
// filtering reads nothing else outside it, in the image's texture coordinates
// (0 to 1); empty (u0 >= u1) for an image with nothing to show.
struct OpaqueBounds {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
OpaqueBounds opaqueBounds(const UiTexture& image);

// Texture coordinates of the image at rect turned into the atlas's.
inline float atlasU(const AtlasRect& rect, float u, int atlasWidth) {
    return (static_cast<float>(rect.x + 1) + u * static_cast<float>(rect.width - 2)) / static_cast<float>(atlasWidth);
}
inline float atlasV(const AtlasRect& rect, float v, int atlasHeight) {
    return (static_cast<float>(rect.y + 1) + v * static_cast<float>(rect.height - 2)) / static_cast<float>(atlasHeight);
}

}  // namespace outrigger
