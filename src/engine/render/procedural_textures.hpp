#pragma once
// The textures that materials name, painted at start-up: tiling images in
// sRGB, light around white, so that they multiply a material's colour into
// detail without changing its hue much.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outrigger {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

// "grass", "asphalt", "checker", "concrete", "metal", "tread", "container" (box container sides, one
// container high a tile), "cladding" (ribbed sheet), "road" (a road a tile across, its markings), "hazard"
// (stripes), "windows" (a facade, a storey and a bay a tile), "water".
const std::vector<std::string>& proceduralTextureNames();
// A pattern (markings, seams, windows) is drawn at its own repeat alone: the larger repeat that breaks up the
// tiling of the others would print a blown-up copy of its lines.
bool proceduralTextureIsPattern(std::string_view name);
// The painted image; nothing for a name that is not in the list.
std::optional<TextureImage> paintProceduralTexture(std::string_view name);
// Every image of proceduralTextureNames(), in its order, with its smaller levels down to 1x1
// (srgbMipChain), each painted on a thread of its own: the same pixels as one by one, in a fraction
// of the start-up time.
std::vector<std::vector<TextureImage>> paintProceduralTextures();

}  // namespace outrigger
