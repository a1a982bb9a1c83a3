// The renderer's one set of shaders on both of its APIs: OpenGL ES 3.0 and
// desktop GL 3.3 core draw the play scene to the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"

namespace outrigger {
namespace {

struct Drawn {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    bool es = false;
};

// "" and the picture, or why this API is not to be had here.
std::string drawPlayScene(GlApiChoice api, Drawn& out) {
    GlWindowOptions options;
    options.width = 320;
    options.height = 180;
    options.offscreen = true;
    options.samples = 0;  // multisampling may differ between the two; the shading must not
    options.api = api;
    GlWindow window;
    if (std::string problem = window.create(options); !problem.empty()) return problem;
    std::string error;
    auto renderer = GlRenderer::create(window.gl(), error);
    EXPECT_NE(renderer, nullptr) << error;
    if (!renderer) return {};
    HeadlessGame game;
    EXPECT_EQ(game.load("MyGame"), "");
    for (int i = 0; i < 5; ++i) game.world().runFrame(0.02f);
    int width = 0, height = 0;
    window.drawableSize(width, height);
    renderer->render(game.world(), UiDrawList{}, width, height, {});
    EXPECT_TRUE(renderer->readPixels(out.rgba, out.width, out.height));
    out.es = window.isEs();
    return {};
}

TEST(GlApiPaths, EsAndDesktopCoreDrawTheSamePicture) {
    Drawn es, desktop;
    const std::string esProblem = drawPlayScene(GlApiChoice::EsOnly, es);
    const std::string desktopProblem = drawPlayScene(GlApiChoice::DesktopOnly, desktop);
    if (!esProblem.empty() && !desktopProblem.empty()) GTEST_SKIP() << "no GL context here: " << esProblem;
    if (!esProblem.empty() || !desktopProblem.empty())
        GTEST_SKIP() << "only one of the two APIs here: " << esProblem << desktopProblem;
    EXPECT_TRUE(es.es);
    EXPECT_FALSE(desktop.es);
    ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
    ASSERT_FALSE(es.rgba.empty());
    double difference = 0;
    for (std::size_t i = 0; i < es.rgba.size(); ++i) difference += std::abs(es.rgba[i] - desktop.rgba[i]);
    EXPECT_LT(difference / static_cast<double>(es.rgba.size()), 2.0) << "mean difference per channel";
}

}  // namespace
}  // namespace outrigger
