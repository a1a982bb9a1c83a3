// What the renderer leaves out and what it merges, on small scenes drawn
// offscreen through GL: meshes outside the view are not drawn, casters
// outside the sun's box are not drawn into its map, meshes of one texture
// share one merged draw with the same picture as one draw each, and every
// quality level shows the same scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "shared/render/camera.hpp"
#include "shared/render/light.hpp"
#include "shared/render/mesh_renderer.hpp"

namespace outrigger::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

class DrawEconomy : public ::testing::Test {
protected:
    void SetUp() override {
        const Status opened = window.create("draw economy test", kWidth, kHeight, false, true);
        if (!opened) GTEST_SKIP() << "no GL context can be made here: " << opened.error();
        auto created = GlRenderer::create(window.gl());
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(created).value();
        SceneObject& eye = game.world().createObject("Eye");
        eye.transform().setPosition({0, 4, -12});
        eye.transform().lookAt({0, 0, 0});
        eye.addComponent<Camera>();
        SceneObject& sun = game.world().createObject("Sun");
        sun.transform().setRotation(fromEuler(50.0f, -30.0f, 0.0f));
        Light& light = sun.addComponent<Light>();
        light.type = Light::Directional;
        light.shadows = true;
    }

    MeshRenderer& mesh(const char* name, Vec3 position, const char* shape = "box") {
        SceneObject& object = game.world().createObject(name);
        object.transform().setPosition(position);
        MeshRenderer& drawn = object.addComponent<MeshRenderer>();
        drawn.shape = shape;
        return drawn;
    }

    std::vector<std::uint8_t> render() {
        int width = 0, height = 0;
        window.drawableSize(width, height);
        renderer->render(game.world(), UiDrawList{}, width, height, {});
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->readPixels(rgba, width, height));
        window.swap();
        return rgba;
    }

    // The mean difference of the colour channels, 0 to 255, and the share of pixels off by more than 24.
    static std::pair<double, double> difference(const std::vector<std::uint8_t>& a,
                                                const std::vector<std::uint8_t>& b) {
        EXPECT_EQ(a.size(), b.size());
        double sum = 0;
        std::size_t off = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
            int pixel = 0;
            for (std::size_t k = 0; k < 3; ++k) pixel += std::abs(a[i + k] - b[i + k]);
            sum += pixel / 3.0;
            if (pixel > 24) ++off;
        }
        const double pixels = static_cast<double>(a.size() / 4);
        return {sum / pixels, static_cast<double>(off) / pixels};
    }

    GlWindow window;
    std::unique_ptr<GlRenderer> renderer;
    HeadlessGame game;
};

TEST_F(DrawEconomy, AMeshOutsideTheViewIsNotDrawn) {
    renderer->setBatching(false);  // one draw a mesh, so that draws count meshes
    mesh("Ahead", {0, 0.5f, 0});
    MeshRenderer& behind = mesh("Behind", {0, 0.5f, -30});  // behind the eye
    render();
    EXPECT_EQ(renderer->lastStats().meshesDrawn, 1u);
    EXPECT_EQ(renderer->lastStats().meshDraws, 1u);

    behind.sceneObject().transform().setPosition({2, 0.5f, 3});
    render();
    EXPECT_EQ(renderer->lastStats().meshesDrawn, 2u) << "in view now";

    behind.sceneObject().transform().setPosition({0, 0.5f, 2000});  // beyond the far plane
    render();
    EXPECT_EQ(renderer->lastStats().meshesDrawn, 1u);
}

TEST_F(DrawEconomy, ACasterOutsideTheSunsBoxIsNotDrawnIntoItsMap) {
    mesh("Ahead", {0, 0.5f, 0});
    MeshRenderer& far = mesh("Far", {0, 0.5f, -400});  // behind the eye and far from what it sees
    render();
    EXPECT_EQ(renderer->lastStats().shadowCasters, 1u);
    far.sceneObject().transform().setPosition({-14, 0.5f, -9});  // beside the view, inside the sun's box
    render();
    EXPECT_EQ(renderer->lastStats().meshesDrawn, 1u);
    EXPECT_EQ(renderer->lastStats().shadowCasters, 2u);

    renderer->setQuality(GraphicsQuality::Low);  // no shadows at all
    render();
    EXPECT_EQ(renderer->lastStats().shadowDraws, 0u);
    EXPECT_EQ(renderer->lastStats().shadowCasters, 0u);
}

TEST_F(DrawEconomy, MeshesOfOneTextureShareADrawAndLookTheSameAsDrawnOneByOne) {
    renderer->setQuality(GraphicsQuality::Medium);  // shadows, no multisampling to blur a difference away
    mesh("Ground", {0, -0.05f, 5}).size = {40, 0.1f, 40};
    for (int i = 0; i < 12; ++i) {
        MeshRenderer& crate = mesh("Crate", {-6.0f + 1.1f * static_cast<float>(i), 0.5f, 4.0f + (i % 3) * 2.0f});
        crate.color = Color32{180, 90, 40, 255};
        crate.texture = "container";
    }
    for (int i = 0; i < 5; ++i)
        mesh("Post", {-4.0f + 2.0f * static_cast<float>(i), 1, 1}, "cylinder").size = {0.3f, 2, 0.3f};
    mesh("Odd one", {3, 0.5f, 2}).color = Color32{40, 160, 60, 255};

    renderer->setBatching(false);
    const std::vector<std::uint8_t> oneByOne = render();
    const RenderStats unbatched = renderer->lastStats();
    renderer->setBatching(true);
    const std::vector<std::uint8_t> batched = render();
    const RenderStats merged = renderer->lastStats();

    EXPECT_EQ(merged.meshesDrawn, unbatched.meshesDrawn);
    EXPECT_EQ(unbatched.meshDraws, unbatched.meshesDrawn);
    EXPECT_EQ(merged.meshDraws, 2u) << "the crates' texture; the ground, the posts and the odd one plain";
    EXPECT_LT(merged.shadowDraws, unbatched.shadowDraws);
    const auto [mean, share] = difference(oneByOne, batched);
    EXPECT_LT(mean, 0.5);
    EXPECT_LT(share, 0.002);
}

TEST_F(DrawEconomy, EveryQualityLevelShowsTheSameScene) {
    mesh("Ground", {0, -0.05f, 5}).size = {40, 0.1f, 40};
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& block = mesh("Block", {-4.5f + 3.0f * static_cast<float>(i), 1, 3});
        block.size = {2, 2, 2};
        block.color = Color32{static_cast<std::uint8_t>(60 * i + 40), 120, 200, 255};
    }
    renderer->setQuality(GraphicsQuality::High);
    const std::vector<std::uint8_t> high = render();
    for (GraphicsQuality level : {GraphicsQuality::Medium, GraphicsQuality::Low}) {
        SCOPED_TRACE(graphicsQualityName(level));
        renderer->setQuality(level);
        const auto [mean, share] = difference(high, render());
        // Shadows, highlights and edges differ; the blocks, the ground and the sky stay where they are.
        EXPECT_LT(mean, 12.0);
        EXPECT_LT(share, 0.25);
        EXPECT_EQ(renderer->lastStats().meshesDrawn, 5u);
    }
}

TEST_F(DrawEconomy, LowPutsEachScenePixelOnTheScreenAsABlockAndMediumBlendsThem) {
    mesh("Ground", {0, -0.05f, 5}).size = {40, 0.1f, 40};
    for (int i = 0; i < 6; ++i) {  // edges across the picture, where blending would show between pixels
        MeshRenderer& block = mesh("Block", {-5.0f + 2.1f * static_cast<float>(i), 1, 2.0f + 0.7f * i});
        block.color = Color32{static_cast<std::uint8_t>(40 * i + 30), 200, 90, 255};
    }
    // The share of 2x2 blocks, at even places, whose four pixels are not all alike.
    auto mixedBlocks = [&](const std::vector<std::uint8_t>& rgba) {
        std::size_t mixed = 0, blocks = 0;
        for (int y = 0; y + 1 < kHeight; y += 2)
            for (int x = 0; x + 1 < kWidth; x += 2, ++blocks) {
                auto at = [&](int px, int py) {
                    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(py) * kWidth + px) * 4;
                    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
                };
                const std::uint32_t first = at(x, y);
                if (at(x + 1, y) != first || at(x, y + 1) != first || at(x + 1, y + 1) != first) ++mixed;
            }
        return static_cast<double>(mixed) / static_cast<double>(blocks);
    };
    renderer->setQuality(GraphicsQuality::Low);
    const std::vector<std::uint8_t> low = render();
    ASSERT_EQ(low.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    EXPECT_EQ(mixedBlocks(low), 0.0);
    renderer->setQuality(GraphicsQuality::Medium);
    EXPECT_GT(mixedBlocks(render()), 0.01) << "blended between the scene's pixels";
}

}  // namespace
}  // namespace outrigger::testing

namespace outrigger::testing {
namespace {

// An image with a transparent margin round a small mark, as a dial's tick is drawn.
UiTexture markImage(int size, int channels, std::uint8_t shade) {
    UiTexture image;
    image.width = image.height = size;
    image.channels = channels;
    image.pixels.assign(static_cast<std::size_t>(size * size * channels), 0);
    for (int y = size / 8; y < size / 3; ++y)
        for (int x = size * 3 / 8; x < size * 5 / 8; ++x) {
            std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>((y * size + x) * channels);
            if (channels == 1) {
                p[0] = static_cast<std::uint8_t>(128 + (x * 5) % 128);
            } else {
                p[0] = shade, p[1] = static_cast<std::uint8_t>(x * 4), p[2] = static_cast<std::uint8_t>(y * 4);
                p[3] = static_cast<std::uint8_t>(160 + (y % 4) * 30);
            }
        }
    return image;
}

TEST_F(DrawEconomy, TheInterfaceInOneAtlasLooksAsDrawnImageByImage) {
    UiTexture tick = markImage(64, 4, 230), glyphs = markImage(32, 1, 0), needle = markImage(48, 4, 40);
    UiDrawList ui;
    ui.textures = {&tick, &glyphs, &needle};
    for (int i = 0; i < 12; ++i) {  // a dial: the same tick turned round its centre
        UiQuad quad{40, 20, 140, 120};
        quad.texture = 0;
        quad.rotationDegrees = 30.0f * static_cast<float>(i);
        ui.quads.push_back(quad);
    }
    UiQuad panel{150, 30, 300, 110};
    panel.color = Color32{20, 30, 40, 180};
    ui.quads.push_back(panel);
    UiQuad text{160, 40, 220, 100, 0.25f, 0.1f, 0.75f, 0.6f};  // a part of the image, as a glyph of a font
    text.texture = 1;
    text.color = Color32{255, 220, 90, 255};
    ui.quads.push_back(text);
    UiQuad flipped{230, 40, 290, 100, 1.0f, 1.0f, 0.0f, 0.0f};  // drawn mirrored both ways
    flipped.texture = 2;
    flipped.rotationDegrees = 17.0f;
    ui.quads.push_back(flipped);

    auto draw = [&](bool atlas) {
        renderer->setUiAtlas(atlas);
        int width = 0, height = 0;
        window.drawableSize(width, height);
        renderer->render(game.world(), ui, width, height, {});
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->readPixels(rgba, width, height));
        window.swap();
        return std::pair{rgba, renderer->lastStats().uiDraws};
    };
    const auto [oneByOne, separateDraws] = draw(false);
    const auto [atlas, atlasDraws] = draw(true);
    EXPECT_EQ(atlasDraws, 1u);
    EXPECT_EQ(separateDraws, 3u) << "the ticks with the panel, the glyph, the needle";
    const auto [mean, share] = difference(oneByOne, atlas);
    EXPECT_LT(mean, 0.05);
    EXPECT_LT(share, 0.0005);
    EXPECT_TRUE(draw(true).first == atlas) << "the same picture frame after frame";

    // Images whose pixels change go up again in their places, their neighbours left as they were.
    for (std::uint8_t& alpha : glyphs.pixels) alpha = static_cast<std::uint8_t>(255 - alpha);
    ++glyphs.version;
    needle.pixels = markImage(48, 4, 200).pixels;
    ++needle.version;
    const auto changedOneByOne = draw(false).first;
    const auto changedAtlas = draw(true).first;
    EXPECT_FALSE(changedAtlas == atlas);
    const auto [changedMean, changedShare] = difference(changedOneByOne, changedAtlas);
    EXPECT_LT(changedMean, 0.05);
    EXPECT_LT(changedShare, 0.0005);
}

}  // namespace
}  // namespace outrigger::testing
