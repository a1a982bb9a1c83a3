// The painted textures: each listed name paints a tile, and the patterns'
// lines stand where the play scene's meshes expect them (a road box centred on
// its road has its middle at the tile's edge; a container stack centred on
// its height has its containers' edges at the tile's middle row).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/procedural_textures.hpp"

namespace outrigger::testing {
namespace {

// Mean brightness (0..255) of a column range over a row range.
double brightness(const TextureImage& image, int x0, int x1, int y0, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count) {
            const std::size_t p = (static_cast<std::size_t>(y) * image.width + x) * 4;
            sum += (image.rgba[p] + image.rgba[p + 1] + image.rgba[p + 2]) / 3.0;
        }
    return sum / count;
}

TEST(ProceduralTextures, EveryNamePaintsATileAndOnlyListedOnesArePatterns) {
    for (const std::string& name : proceduralTextureNames()) {
        const auto image = paintProceduralTexture(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->width, 256) << name;
        EXPECT_EQ(image->rgba.size(), 256u * 256u * 4u) << name;
    }
    EXPECT_FALSE(paintProceduralTexture("marble"));
    const auto& names = proceduralTextureNames();
    for (const char* pattern : {"container", "road", "hazard", "windows"}) {
        EXPECT_TRUE(proceduralTextureIsPattern(pattern)) << pattern;
        EXPECT_NE(std::find(names.begin(), names.end(), pattern), names.end()) << pattern;
    }
    for (const char* plain : {"grass", "asphalt", "concrete", "metal", "water", "cladding"})
        EXPECT_FALSE(proceduralTextureIsPattern(plain)) << plain;
}

TEST(ProceduralTextures, TheRoadsLinesAreAtItsMiddleAndNearItsEdges) {
    const TextureImage road = *paintProceduralTexture("road");
    const double lane = brightness(road, 56, 72, 0, 256);
    // The dashed middle line at the tile's edge: painted in the first part of the tile, not after it.
    EXPECT_GT(brightness(road, 0, 2, 20, 110), lane + 35);
    EXPECT_LT(brightness(road, 0, 2, 130, 240), lane + 15);
    // Solid lines a little inside both edges of the road (the middle of the tile), all along.
    EXPECT_GT(brightness(road, 118, 121, 0, 256), lane + 35);
    EXPECT_GT(brightness(road, 135, 138, 0, 256), lane + 35);
    EXPECT_LT(brightness(road, 126, 130, 0, 256), lane + 15);
}

TEST(ProceduralTextures, AContainersSeamIsTheTilesMiddleRow) {
    const TextureImage box = *paintProceduralTexture("container");
    const double side = brightness(box, 0, 256, 40, 90);
    EXPECT_LT(brightness(box, 0, 256, 126, 130), side * 0.6);
    EXPECT_GT(brightness(box, 0, 256, 0, 20), side * 0.8);
}

}  // namespace
}  // namespace outrigger::testing
