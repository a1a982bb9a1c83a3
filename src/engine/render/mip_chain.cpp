/*
 * Builds a texture's mip levels by halving the last one until both sides are 1. halve decodes
 * colour through one table, averages it and encodes it through another. Each table is built at
 * first use, and C++ makes other threads wait for that, which matters because
 * paintProceduralTextures runs chains in parallel.
 */
#include "engine/render/mip_chain.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace outrigger {

namespace {

const std::array<float, 256>& srgbToLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const float c = static_cast<float>(i) / 255.0f;
            // The sRGB curve is a straight line near black and a power above it: codes up to 10
            // take the line, 11 (0.0431) the power.
            values[static_cast<std::size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return values;
    }();
    return table;
}

// By a table of 65536 steps of linear light: fine enough that every sRGB code has many steps.
std::uint8_t linearToSrgb(float linear) {
    // The curve is steepest near black, where one code still spans 1 / 255 / 12.92 of linear
    // light, about 20 steps of this table.
    static const std::vector<std::uint8_t> table = [] {
        std::vector<std::uint8_t> codes(65536);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const float c = static_cast<float>(i) / 65535.0f;
            const float encoded = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
            codes[i] = static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0f, 1.0f) * 255.0f));
        }
        return codes;
    }();
    return table[static_cast<std::size_t>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 65535.0f))];
}

TextureImage halve(const TextureImage& above) {
    const std::array<float, 256>& linear = srgbToLinear();
    TextureImage level;
    level.width = std::max(1, above.width / 2);
    level.height = std::max(1, above.height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
    // A side already at 1 is not stepped over, which keeps the reads inside the image: 4x1
    // averages pairs, with a share of 0.5.
    const int stepX = above.width > 1 ? 2 : 1, stepY = above.height > 1 ? 2 : 1;
    const float share = 1.0f / static_cast<float>(stepX * stepY);
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < stepY; ++dy)
                for (int dx = 0; dx < stepX; ++dx) {
                    const std::size_t at =
                        (static_cast<std::size_t>(y * stepY + dy) * static_cast<std::size_t>(above.width) +
                         static_cast<std::size_t>(x * stepX + dx)) *
                        4;
                    // Black and white in equal parts average to 0.5 in linear light, which encodes
                    // to 188; averaging the codes would give a darker 128.
                    for (int c = 0; c < 3; ++c) sum[c] += linear[above.rgba[at + static_cast<std::size_t>(c)]];
                    sum[3] += static_cast<float>(above.rgba[at + 3]);
                }
            std::uint8_t* out = &level.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            for (int c = 0; c < 3; ++c) out[c] = linearToSrgb(sum[c] * share);
            out[3] = static_cast<std::uint8_t>(std::lround(sum[3] * share));
        }
    return level;
}

}  // namespace

// halve returns a finished image before push_back can move the vector's storage, so reading from
// levels.back() holds. A 256x256 image gives nine levels.
std::vector<TextureImage> srgbMipChain(TextureImage image) {
    std::vector<TextureImage> levels;
    levels.push_back(std::move(image));
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(halve(levels.back()));
    return levels;
}

}  // namespace outrigger
