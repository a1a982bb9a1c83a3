#pragma once
// Draws the world as its enabled camera sees it, then the user interface on
// top. One implementation runs on OpenGL ES 3.0 (GL 3.3 core on a desktop
// without ES); with no window there is nothing to draw and no renderer.
#include <cstdint>
#include <vector>

#include "engine/ui/ui_draw_list.hpp"

namespace outrigger {

class World;

struct RenderOptions {
    bool colliderWireframe = false;  // debug: the physics shapes over the scene
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Into the current drawable of the given size in pixels.
    virtual void render(World& world, const UiDrawList& ui, int width, int height, const RenderOptions& options) = 0;
    // The last frame's pixels, RGBA, rows top to bottom.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace outrigger
