#pragma once
// The smaller levels of a texture, made on the CPU: a software rasteriser's
// glGenerateMipmap compiles and runs a blit per level, which took more of the
// start than everything else the renderer sets up.
#include <vector>

#include "engine/render/procedural_textures.hpp"

namespace outrigger {

// Level 0 (the image itself) down to 1x1, each texel the mean of the 2x2 above
// it (of the 2x1 or 1x2 when one side is already 1). Colour is averaged in
// linear light, as GL does for an sRGB texture; alpha as it stands.
std::vector<TextureImage> srgbMipChain(TextureImage image);

}  // namespace outrigger
