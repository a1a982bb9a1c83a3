#pragma once
// The sprites the UI draws itself, as white shapes (tinted by the image's
// colour) with soft edges, so that they look the same at any size.
#include <memory>
#include <string_view>

#include "engine/ui/ui_draw_list.hpp"

namespace outrigger {

struct UiSprite {
    UiTexture texture;
    // Texels at each edge drawn at a fixed size while the middle stretches
    // (rounded corners); 0: the whole sprite stretches.
    float border = 0.0f;
};

// nullptr for a name the UI does not know.
std::unique_ptr<UiSprite> makeSprite(std::string_view name);

}  // namespace outrigger
