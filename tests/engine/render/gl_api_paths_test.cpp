// The renderer's one set of shaders on both of its APIs: OpenGL ES 3.0 and
// desktop GL 3.3 core draw the play scene to the same picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"

namespace outrigger::testing {
namespace {

struct Drawn {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    bool es = false;
};

// The picture, or why this API is not to be had here.
Status drawPlayScene(GlApiChoice api, Drawn& out) {
    GlWindowOptions options;
    options.width = 320;
    options.height = 180;
    options.offscreen = true;
    options.samples = 0;  // multisampling may differ between the two; the shading must not
    options.api = api;
    GlWindow window;
    if (Status opened = window.create(options); !opened) return opened;
    auto created = GlRenderer::create(window.gl());
    EXPECT_TRUE(created) << created.error();
    if (!created) return Status::success();
    std::unique_ptr<GlRenderer> renderer = std::move(created).value();
    HeadlessGame game;
    EXPECT_EQ(game.load("MyGame").error(), "");
    for (int i = 0; i < 5; ++i) game.world().runFrame(0.02f);
    int width = 0, height = 0;
    window.drawableSize(width, height);
    renderer->render(game.world(), UiDrawList{}, width, height, {});
    EXPECT_TRUE(renderer->readPixels(out.rgba, out.width, out.height));
    out.es = window.isEs();
    return Status::success();
}

TEST(GlApiPaths, EsAndDesktopCoreDrawTheSamePicture) {
    Drawn es, desktop;
    const Status esDrawn = drawPlayScene(GlApiChoice::EsOnly, es);
    const Status desktopDrawn = drawPlayScene(GlApiChoice::DesktopOnly, desktop);
    if (!esDrawn && !desktopDrawn) GTEST_SKIP() << "no GL context here: " << esDrawn.error();
    if (!esDrawn || !desktopDrawn)
        GTEST_SKIP() << "only one of the two APIs here: " << esDrawn.error() << desktopDrawn.error();
    EXPECT_TRUE(es.es);
    EXPECT_FALSE(desktop.es);
    ASSERT_EQ(es.rgba.size(), desktop.rgba.size());
    ASSERT_FALSE(es.rgba.empty());
    double difference = 0;
    for (std::size_t i = 0; i < es.rgba.size(); ++i) difference += std::abs(es.rgba[i] - desktop.rgba[i]);
    EXPECT_LT(difference / static_cast<double>(es.rgba.size()), 2.0) << "mean difference per channel";
}

}  // namespace
}  // namespace outrigger::testing
