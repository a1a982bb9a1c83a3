/*
 * Packs images into shelves of one RGBA texture and fills that texture on the CPU.
 * packAtlasTightly runs packAtlas at each width it may use and keeps the smallest result.
 * copyIntoAtlas then writes the pixels and border of each rectangle, and premultiplyAlpha has to
 * follow it, once per rectangle, as a second pass would darken the colours again. Neither resizes
 * the atlas, so the vector must already hold width x height x 4 bytes.
 */
#include "engine/render/ui_atlas.hpp"

#include <algorithm>
#include <numeric>

namespace outrigger {

std::optional<AtlasLayout> packAtlas(const std::vector<std::pair<int, int>>& sizes, int atlasWidth, int maxHeight) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first, then widest: shelves waste least that way. Stable, so a layout is the same every time.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second != sizes[b].second ? sizes[a].second > sizes[b].second : sizes[a].first > sizes[b].first;
    });
    AtlasLayout layout;
    layout.rects.resize(sizes.size());
    int x = 0, shelfY = 0, shelfHeight = 0;
    for (std::size_t index : order) {
        const int width = sizes[index].first + 2, height = sizes[index].second + 2;
        // One empty or too wide image fails the whole layout, so no caller gets rectangles with a
        // gap among them.
        if (width > atlasWidth || sizes[index].first <= 0 || sizes[index].second <= 0) return std::nullopt;
        // Only the current shelf is tried. At width 100, images of 60 x 30 and 50 x 20 need 62 and
        // 52 with their borders, so the second starts a shelf at y = 32 and the height becomes 54.
        if (x + width > atlasWidth) {
            shelfY += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (shelfY + height > maxHeight) return std::nullopt;
        layout.rects[index] = {x, shelfY, width, height};
        x += width;
        shelfHeight = std::max(shelfHeight, height);
    }
    layout.width = atlasWidth;
    layout.height = shelfY + shelfHeight;
    return layout;
}

std::optional<AtlasLayout> packAtlasTightly(const std::vector<std::pair<int, int>>& sizes, int maxWidth,
                                            int maxHeight) {
    int narrowest = 1;
    for (const auto& size : sizes) narrowest = std::max(narrowest, size.first + 2);
    std::optional<AtlasLayout> best;
    // Widened before multiplying, so that large layouts do not overflow an int.
    auto texels = [](const AtlasLayout& layout) { return static_cast<long long>(layout.width) * layout.height; };
    for (int width = narrowest; width <= maxWidth; ++width)
        if (std::optional<AtlasLayout> layout = packAtlas(sizes, width, maxHeight))
            if (!best || texels(*layout) < texels(*best)) best = std::move(layout);
    return best;
}

OpaqueBounds opaqueBounds(const UiTexture& image) {
    const int width = image.width, height = image.height;
    const int stride = image.channels == 1 ? 1 : 4, alpha = image.channels == 1 ? 0 : 3;
    // Starts inside out: right stays at -1 unless some texel has alpha, which is how an empty
    // image is told apart below.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.pixels[(static_cast<std::size_t>(y) * width + x) * stride + alpha] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0, 0, 0};
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The far edges are exclusive, hence + 2: one past the last texel and one of margin. In an
    // image 10 wide with columns 3 to 5 opaque, u runs from 0.2 to 0.7.
    return {static_cast<float>(std::max(left - 1, 0)) / w, static_cast<float>(std::max(top - 1, 0)) / h,
            static_cast<float>(std::min(right + 2, width)) / w, static_cast<float>(std::min(bottom + 2, height)) / h};
}

void copyIntoAtlas(const UiTexture& image, const AtlasRect& rect, std::vector<std::uint8_t>& atlas, int atlasWidth) {
    const int width = rect.width - 2, height = rect.height - 2;
    const bool alphaOnly = image.channels == 1;
    // Runs one texel past the image on each side; clamping the source there is what repeats the
    // edge into the border.
    for (int y = -1; y <= height; ++y) {
        const int sourceY = std::clamp(y, 0, height - 1);
        for (int x = -1; x <= width; ++x) {
            const int sourceX = std::clamp(x, 0, width - 1);
            const std::size_t source =
                static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sourceX);
            std::uint8_t* target =
                atlas.data() +
                (static_cast<std::size_t>(rect.y + 1 + y) * atlasWidth + static_cast<std::size_t>(rect.x + 1 + x)) * 4;
            if (alphaOnly) {
                target[0] = target[1] = target[2] = 255;
                target[3] = image.pixels[source];
            } else {
                std::copy_n(image.pixels.data() + source * 4, 4, target);
            }
        }
    }
}

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
    // Adding 127 rounds to nearest: 200 at alpha 130 is 101.96 and gives 102, where plain division
    // would give 101.
    return static_cast<std::uint8_t>((static_cast<unsigned>(channel) * alpha + 127u) / 255u);
}

void premultiplyAlpha(std::vector<std::uint8_t>& atlas, int atlasWidth, const AtlasRect& rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            std::uint8_t* p =
                atlas.data() + (static_cast<std::size_t>(y) * atlasWidth + static_cast<std::size_t>(x)) * 4;
            for (int k = 0; k < 3; ++k) p[k] = premultiplied(p[k], p[3]);
        }
}

}  // namespace outrigger
