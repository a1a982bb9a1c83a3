// The play scene's touch controls as a player sees them, rendered offscreen
// at three screen shapes (a 16:9 phone, a 19.5:9 phone, a 4:3 tablet) in each
// of their screens: driving (also with every icon lit that the game lights
// now and then), and crane operation's outrigger and boom pages (its hook
// icon lit). The pictures
// are kept in the temporary folder to be looked at; the test checks that every
// control of the screen is drawn where it takes fingers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "crane/crane_ui_handler.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/ui_test_world.hpp"
#include "shared/ui/ui_pages.hpp"

namespace outrigger::testing {
namespace {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    int difference(const Picture& other, float x, float y) const {
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) d += std::abs(rgba[at + c] - other.rgba[at + c]);
        return d;
    }
};

class OverlayPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game.load("MyGame").error(), "");
        frames(10);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ui.beginFrame();
            game.world().runFrame(1.0f / 60.0f);
        }
    }
    // The screens: 0 driving, 1 crane operation's first page (the outriggers), 2 its second (the boom),
    // 3 driving with every icon lit that the game lights now and then (on the boom page, the hook's).
    void show(int screen) {
        if (screen == 0 || screen == 3) {
            Crane_UI_Handler::_instance->CraneTunningOFF();
            for (const char* icon :
                 {"Controls/DrivePanel/TrailerHint", "Controls/Trailer2Picture", "Controls/Trailer2Picture/Frame"})
                game.world().findPath(icon)->getComponent<UiImage>()->setEnabled(screen == 3);
            for (const char* icon : {"Controls/DrivePanel/Lights", "Controls/DrivePanel/Indicators"})
                game.world().findPath(icon)->getComponent<UiImage>()->color =
                    screen == 3 ? Color32{255, 255, 255, 255} : Color32{255, 255, 255, 50};
        } else {
            Crane_UI_Handler::_instance->CraneTunningON();
            game.world().findPath("Controls/CranePanel/HookIcon")->getComponent<UiImage>()->setEnabled(screen == 2);
            auto* pages = game.world().findPath("Controls/CranePanel")->getComponent<UiPages>();
            ASSERT_NE(pages, nullptr);
            if (pages->pages[screen - 1]->activeSelf() == false) pages->ShowNext();
        }
        frames(2);
    }
    Picture render(GlRenderer& renderer, int width, int height, bool withControls) {
        Picture picture;
        SceneObject* controls = game.world().findPath("Controls");
        controls->setActive(withControls);
        renderer.render(game.world(), ui.buildDrawList(), width, height, {});
        EXPECT_TRUE(renderer.readPixels(picture.rgba, picture.width, picture.height));
        controls->setActive(true);
        return picture;
    }

    HeadlessGame game;
    UiSystem ui{game.world(), uiFontFile()};
};

TEST_F(OverlayPicture, EveryScreenDrawsItsControlsAtEveryScreenShape) {
    const char* names[] = {"drive", "outriggers", "boom", "drive_lit"};
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1280, 720}, {2340, 1080}, {1024, 768}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        GlWindow window;
        if (!window.create("overlay picture", width, height, false, true)) GTEST_SKIP() << "no GL context here";
        auto created = GlRenderer::create(window.gl());
        ASSERT_TRUE(created) << created.error();
        std::unique_ptr<GlRenderer> renderer = std::move(created).value();
        // A phone's density: its screen is 2.7 inches tall.
        ui.setScreen(width, height, static_cast<float>(height) / 2.7f);
        for (int screen = 0; screen < 4; ++screen) {
            SCOPED_TRACE(names[screen]);
            show(screen);
            const Picture shown = render(*renderer, width, height, true);
            const Picture bare = render(*renderer, width, height, false);
            ASSERT_EQ(shown.width, width);
            const auto path = std::filesystem::temp_directory_path() /
                              ("outrigger_overlay_" + std::string(names[screen]) + "_" + size + ".png");
            const Status written = writePng(path, shown.rgba, shown.width, shown.height);
            EXPECT_TRUE(written) << written.error();
            std::cout << "overlay picture: " << path.string() << "\n";
            int controlsSeen = 0;
            for (const UiElement& element : ui.layout()) {
                if (!element.target || dynamic_cast<TouchDragArea*>(element.target)) continue;
                // The level's own canvas draws in both pictures.
                if (element.object->path().rfind("Controls/", 0) != 0) continue;
                ++controlsSeen;
                const UiPixelRect& r = element.pixels;
                // A little in from the left edge, where neither an icon nor a label lies; the most any of
                // three such points changed (one may fall where the scene behind has the button's colour).
                int changed = 0;
                for (float down : {0.3f, 0.5f, 0.7f})
                    changed = std::max(changed,
                                       shown.difference(bare, r.left + r.width() * 0.12f, r.top + r.height() * down));
                EXPECT_GT(changed, 24) << element.object->path() << " is not drawn";
            }
            EXPECT_GE(controlsSeen, 12);
        }
    }
}

}  // namespace
}  // namespace outrigger::testing
