#pragma once
// What the user interface hands the renderer each frame: screen-space quads,
// drawn in order after the 3D scene, with the textures they sample.
#include <cstdint>
#include <vector>

#include "shared/math.hpp"

namespace outrigger {

// An 8-bit image the UI owns (the font atlas, a sprite); the renderer uploads
// it when its version changes.
struct UiTexture {
    int width = 0;
    int height = 0;
    int channels = 4;                 // 1: alpha only (fonts), 4: RGBA
    std::vector<std::uint8_t> pixels; // rows top to bottom
    std::uint32_t version = 0;
};

struct UiQuad {
    // Pixels of the drawable, origin at the top left, y down.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Texture coordinates at (x0, y0) and (x1, y1).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color32 color{255, 255, 255, 255};  // multiplies the texture
    int texture = -1;                    // index into UiDrawList::textures; -1: plain colour
    // A turn about the quad's centre, degrees clockwise on screen (a speedometer's needle).
    float rotationDegrees = 0.0f;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    std::vector<const UiTexture*> textures;
    void clear() { quads.clear(); textures.clear(); }
};

}  // namespace outrigger
