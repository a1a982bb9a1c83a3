// Renders the play scene offscreen through the real GL renderer and looks at
// the picture: something is drawn, it is not all sky, and the two vehicles
// take a plausible share of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "shared/render/camera.hpp"

namespace outrigger::testing {
namespace {

// Draws the loaded game world with the GL renderer at 640 by 360, reads the pixels back and judges
// them by counting. The fixture opens the window, makes the renderer, loads the game and steps it.
// Three of the four tests then take two pictures of the same world with one thing changed and
// compare them. No test steps the world between its pictures, so a difference comes from that
// change.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Offset of a pixel's red byte, with row 0 at the top of the picture. In a picture 640 wide,
    // (320, 180) gives (180 * 640 + 320) * 4 = 462080. Neither coordinate is checked against the
    // size.
    std::size_t pixel(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * 4; }
};

class PlaySceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        const Status opened = window.create("render test", kWidth, kHeight, false, true);
        // The skip returns from SetUp at once, and GoogleTest then leaves out the test body, so
        // nothing below runs without a context.
        if (!opened) GTEST_SKIP() << "no GL context can be made here: " << opened.error();
        auto created = GlRenderer::create(window.gl());
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(created).value();
        ASSERT_EQ(game.load("MyGame").error(), "");
        for (int i = 0; i < 10; ++i) game.world().runFrame(0.02f);  // wheels settled on the ground
    }

    Picture render(const RenderOptions& options = {}) {
        int width = 0, height = 0;
        window.drawableSize(width, height);
        renderer->render(game.world(), ui, width, height, options);
        Picture picture;
        // The pixels are read before the swap because the back buffer's content is undefined after
        // it. EXPECT is used since an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(renderer->readPixels(picture.rgba, picture.width, picture.height));
        window.swap();
        return picture;
    }

    void setVehiclesActive(bool active) {
        for (const char* name : {"Truck", "Crane"}) {
            SceneObject* vehicle = game.world().findPath(name);
            ASSERT_NE(vehicle, nullptr) << name;
            vehicle->setActive(active);
        }
    }

    static std::filesystem::path keep(const Picture& picture, const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / name;
        const Status written = writePng(path, picture.rgba, picture.width, picture.height);
        EXPECT_TRUE(written) << written.error();
        return path;
    }

    // Members are destroyed in reverse order, so the renderer goes before the window whose GL
    // functions it was made with.
    GlWindow window;
    std::unique_ptr<GlRenderer> renderer;
    HeadlessGame game;
    UiDrawList ui;
};

TEST_F(PlaySceneRender, DrawsALitSceneWithBothVehiclesInView) {
    const Picture full = render();
    ASSERT_EQ(full.width, kWidth);
    ASSERT_EQ(full.height, kHeight);
    std::cout << "play scene picture: " << keep(full, "outrigger_play_scene.png").string() << "\n";

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < full.rgba.size(); i += 4)
        colours.insert(std::uint32_t(full.rgba[i]) << 16 | std::uint32_t(full.rgba[i + 1]) << 8 | full.rgba[i + 2]);
    EXPECT_GT(colours.size(), 500u) << "a lit, textured scene has many shades";

    // The sky is blue above everything: the lower half of the picture must be the scene, not sky.
    int skyLike = 0, lowerHalf = 0;
    for (int y = kHeight / 2; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, ++lowerHalf) {
            const std::size_t p = full.pixel(x, y);
            // Sky needs blue above green and more than 30 above red: (90, 130, 180) counts, while
            // (100, 110, 125) does not.
            if (full.rgba[p + 2] > full.rgba[p] + 30 && full.rgba[p + 2] > full.rgba[p + 1]) ++skyLike;
        }
    EXPECT_LT(skyLike, lowerHalf / 10);

    setVehiclesActive(false);
    const Picture empty = render();
    setVehiclesActive(true);
    keep(empty, "outrigger_play_scene_without_vehicles.png");
    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.rgba.size(); i += 4) {
        // The bytes are widened to int, so a difference may be negative before abs. A shift of 8
        // in each channel sums to 24 and is ignored; 9 in each gives 27 and counts.
        const int d = std::abs(full.rgba[i] - empty.rgba[i]) + std::abs(full.rgba[i + 1] - empty.rgba[i + 1]) +
                      std::abs(full.rgba[i + 2] - empty.rgba[i + 2]);
        if (d > 24) ++differing;
    }
    const double share = static_cast<double>(differing) / (kWidth * kHeight);
    std::cout << "the vehicles and their shadows cover " << 100.0 * share << "% of the picture\n";
    // Of the 230400 pixels, more than 4608 and fewer than 138240 must have changed.
    EXPECT_GT(share, 0.02) << "the vehicles (and their shadows) should show";
    EXPECT_LT(share, 0.60) << "the vehicles should not fill the view";
}

TEST_F(PlaySceneRender, FromTheCarriersCabTheYardShowsThroughTheWindscreen) {
    SceneObject* pivot = game.world().findPath("Crane/CabPivot");
    SceneObject* eye = game.world().findPath("Main Camera");
    SceneObject* cab = game.world().findPath("Crane/Cab");
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(cab, nullptr);
    eye->transform().setPosition(pivot->transform().position());
    eye->transform().setRotation(pivot->transform().rotation());
    // Geometry nearer than the near plane is clipped, and the cab's parts stand close to an eye
    // placed inside it.
    eye->getComponent<Camera>()->nearClipPlane = 0.05f;
    const Picture inside = render();
    std::cout << "from the cab: " << keep(inside, "outrigger_crane_cab_view.png").string() << "\n";
    cab->setActive(false);
    const Picture open = render();
    cab->setActive(true);

    // Above the dashboard, left of the stowed hook: the yard, seen through the glass or not at all.
    auto look = [&](const Picture& picture, std::set<std::uint32_t>& shades) {
        double light = 0;
        // The region is x 179 to 306 and y 108 to 197, 128 * 90 = 11520 pixels. Multiplying before
        // dividing matters in int arithmetic, since 30 / 100 alone would be 0.
        for (int y = kHeight * 30 / 100; y < kHeight * 55 / 100; ++y)
            for (int x = kWidth * 28 / 100; x < kWidth * 48 / 100; ++x) {
                const std::size_t p = picture.pixel(x, y);
                light += picture.rgba[p] + picture.rgba[p + 1] + picture.rgba[p + 2];
                shades.insert(std::uint32_t(picture.rgba[p]) << 16 | std::uint32_t(picture.rgba[p + 1]) << 8 |
                              picture.rgba[p + 2]);
            }
        return light;
    };
    std::set<std::uint32_t> throughGlass, unobstructed;
    const double glassLight = look(inside, throughGlass), openLight = look(open, unobstructed);
    EXPECT_GT(glassLight, 0.5 * openLight) << "tinted glass, not a wall";
    EXPECT_GT(throughGlass.size(), unobstructed.size() / 3) << "the grass's texture shows through";
}

TEST_F(PlaySceneRender, ColliderWireframeDrawsOverTheScene) {
    const Picture plain = render();
    RenderOptions wireframe;
    wireframe.colliderWireframe = true;
    const Picture outlined = render(wireframe);
    EXPECT_FALSE(renderer->lastPlan().outlines.empty());
    std::size_t greenish = 0;
    // A pixel counts once its red or green differs in either direction; a change in blue alone
    // does not count.
    for (std::size_t i = 0; i < plain.rgba.size(); i += 4)
        if (outlined.rgba[i] != plain.rgba[i] || outlined.rgba[i + 1] != plain.rgba[i + 1]) ++greenish;
    EXPECT_GT(greenish, 500u);
}

TEST_F(PlaySceneRender, TheInterfaceDrawsOnTopWithItsTexturesAndTurns) {
    // A white square turned by 45 degrees over the middle, and an alpha-only image at the corner.
    UiTexture mask;
    mask.width = mask.height = 2;
    mask.channels = 1;
    mask.pixels = {255, 255, 255, 255};
    mask.version = 1;
    // The list holds mask's address, so mask has to live through render(); the clear at the end of
    // the test comes before this local goes away.
    ui.textures = {&mask};
    UiQuad diamond;
    // The box is 100 wide around (320, 180), so once turned its tips lie 50 * sqrt(2), about 70.7,
    // from the middle. (320, 123) is 57 above the middle and covered; for (272, 132) the two
    // distances add up to 48 + 48 = 96, beyond 70.7, so it is not.
    diamond.x0 = 270, diamond.y0 = 130, diamond.x1 = 370, diamond.y1 = 230;
    diamond.color = {255, 255, 255, 255};
    diamond.rotationDegrees = 45;
    UiQuad corner;
    corner.x0 = 0, corner.y0 = 0, corner.x1 = 40, corner.y1 = 20;
    corner.color = {255, 0, 0, 255};
    corner.texture = 0;
    ui.quads = {diamond, corner};
    const Picture picture = render();
    auto at = [&](int x, int y) {
        const std::size_t p = picture.pixel(x, y);
        return std::vector<int>{picture.rgba[p], picture.rgba[p + 1], picture.rgba[p + 2]};
    };
    EXPECT_EQ(at(320, 180), (std::vector<int>{255, 255, 255}));
    // Turned, the square reaches beyond its box's side and leaves the box's corner uncovered.
    EXPECT_EQ(at(320, 123), (std::vector<int>{255, 255, 255}));
    EXPECT_NE(at(272, 132), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(at(10, 5), (std::vector<int>{255, 0, 0}));  // the top left, y down
    ui.clear();
}

}  // namespace
}  // namespace outrigger::testing
