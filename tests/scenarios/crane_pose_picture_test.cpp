// The crane at work on the play scene, rendered offscreen at three screen
// shapes (a 16:9 desktop, a 19.5:9 phone, a 4:3 tablet): outriggers out, the
// boom raised and extended, the crate hanging on its slings, the crane's
// panels on screen. The pictures are kept in the temporary folder to be
// looked at; the test checks that the hanging crate and the instrument panel
// show in each.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "crane/crane_controller.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

class CranePosePicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game.load("MyGame").error(), "");
        keys = game.world().findPath("KeyController")->getComponent<KeyController>();
        crane = game.world().findPath("Crane")->getComponent<CraneController>();
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(crane, nullptr);
        pose();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ui.beginFrame();
            game.world().runFrame(kFrame);
        }
    }
    // Holds the keys for the frames, then lets them go.
    void holdFor(std::vector<KeyCode> held, int count) {
        for (KeyCode code : held) game.world().inputSystem().keyDown(code);
        frames(count);
        for (KeyCode code : held) game.world().inputSystem().keyUp(code);
    }

    // As the crane work scenario: on, outriggers out, hook released, slewed right, raised and extended,
    // down to just above the crate, hooked on, lifted 2 m and slewed half-way back.
    void pose() {
        const KeyController& k = *keys;
        frames(20);
        crane->onOffCrane_Bool = true;
        holdFor({k.supportsFL_AB, k.supportsFL_B, k.supportsFR_B, k.supportsBL_B, k.supportsBR_B}, 300);
        holdFor({k.supportsLiftFL_AB, k.supportsLiftFL_A, k.supportsLiftFR_A, k.supportsLiftBL_A, k.supportsLiftBR_A},
                260);
        holdFor({k.onOffHook}, 1);
        holdFor({k.rotationCraneLeft, k.arrowDown, k.arrow_AB, k.arrowBack_B}, 675);
        holdFor({k.arrowDown, k.arrow_AB, k.arrowBack_B}, 62);
        holdFor({k.arrow_AB, k.arrowBack_B}, 14);
        frames(120);
        holdFor({k.hook_AB, k.hookUp_A}, 365);
        frames(60);
        holdFor({k.cargoCapture}, 1);
        holdFor({k.hook_AB, k.hookDown_B}, 120);
        holdFor({k.rotationCraneRight}, 337);
        frames(240);
    }

    Picture render(int width, int height, bool withCrate) {
        Picture picture;
        GlWindow window;
        const Status opened = window.create("crane picture", width, height, false, true);
        if (!opened) return picture;
        auto created = GlRenderer::create(window.gl());
        EXPECT_TRUE(created) << created.error();
        if (!created) return picture;
        std::unique_ptr<GlRenderer> renderer = std::move(created).value();
        SceneObject* crate = game.world().findPath("CargoCrate");
        crate->setActive(withCrate);
        ui.setScreen(width, height, 160.0f);
        renderer->render(game.world(), ui.buildDrawList(), width, height, {});
        EXPECT_TRUE(renderer->readPixels(picture.rgba, picture.width, picture.height));
        crate->setActive(true);
        return picture;
    }

    HeadlessGame game;
    UiSystem ui{game.world(), uiFontFile()};
    KeyController* keys = nullptr;
    CraneController* crane = nullptr;
};

TEST_F(CranePosePicture, ShowsTheHangingCrateAndThePanelsAtEveryScreenShape) {
    // Hanging 2 m up on the hook, 45 degrees round from where it stood.
    const Vec3 crate = game.world().findPath("CargoCrate")->transform().position();
    EXPECT_NEAR(crate.y, 2.7f, 0.1f);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1280, 720}, {2340, 1080}, {1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Picture shown = render(width, height, true);
        if (shown.rgba.empty()) GTEST_SKIP() << "no GL context can be made here";
        ASSERT_EQ(shown.width, width);
        const auto path = std::filesystem::temp_directory_path() /
                          ("outrigger_crane_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        const Status written = writePng(path, shown.rgba, shown.width, shown.height);
        EXPECT_TRUE(written) << written.error();
        std::cout << "crane picture: " << path.string() << "\n";

        // The crate (and its shadow) are in view.
        const Picture without = render(width, height, false);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shown.rgba.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(shown.rgba[i + c] - without.rgba[i + c]);
            if (d > 24) ++differing;
        }
        EXPECT_GT(differing, static_cast<std::size_t>(width * height / 500)) << "the crate should show";

        // The instrument panel, dark, at the top centre: a blank spot between its telescope label and number.
        const float scale = static_cast<float>(height) / 720.0f;
        const std::uint8_t* spot =
            shown.at(static_cast<int>(width / 2.0f + 25.0f * scale), static_cast<int>(112.0f * scale));
        EXPECT_LT(spot[0] + spot[1] + spot[2], 250) << "the panel's background";
    }
}

}  // namespace
}  // namespace outrigger::testing
