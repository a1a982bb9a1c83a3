// What the canvases hand the renderer: quads in drawing order with their
// textures, sprites with fixed corners, raw images by name, turned pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// Builds small scenes and checks the quads that buildDrawList returns for them: order, position,
// texture, colour and rotation. A quad refers to its texture by an index into the list's own
// textures, with -1 for a plain rectangle. Scenes place elements from the bottom left, while quads
// use pixels with y growing downward, so expected heights are subtracted from the screen height.
// The tests change the scene or a texture and build the list again to see the effect. Problems
// such as an unknown sprite name are checked by counting captured warnings.
long warningsWith(const UiTestWorld& world, const std::string& part) {
    const auto& lines = world.game.capture->lines();
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.first == LogLevel::Warning && line.second.find(part) != std::string::npos;
    });
}

TEST(UiDrawList, PicturesDrawInSceneOrderWithTheirSpritesAndColours) {
    UiTestWorld world;
    const std::string children =
        element("Plain", 0, 0, 100, 50, R"({"type": "UiImage", "fields": {"color": "#ff000080"}})") + ", " +
        element("Disc", 200, 0, 80, 80, R"({"type": "UiImage", "fields": {"sprite": "round"}})",
                element("Over", 10, 10, 20, 20, R"({"type": "UiImage", "fields": {"sprite": "round"}})")) + ", " +
        element("Odd", 400, 0, 10, 10, R"({"type": "UiImage", "fields": {"sprite": "no such sprite"}})") + ", " +
        element("Off", 500, 0, 10, 10, R"({"type": "UiImage", "enabled": false})");
    ASSERT_EQ(world.enter(canvasScene(children)), "");
    const UiDrawList& list = world.ui.buildDrawList();
    // Five pictures are in the scene, and four of them are enabled.
    ASSERT_EQ(list.quads.size(), 4u) << "the disabled picture draws nothing";
    const UiQuad& plain = list.quads[0];
    EXPECT_EQ(plain.texture, -1);
    // The colour text ends in its alpha: hex 80 is 128.
    EXPECT_EQ(plain.color, (Color32{255, 0, 0, 128}));
    EXPECT_FLOAT_EQ(plain.x0, 0.0f);
    // The element stands on the bottom edge and is 50 high, so its top lies at 720 - 50 = 670.
    EXPECT_FLOAT_EQ(plain.y0, 670.0f);
    EXPECT_FLOAT_EQ(plain.x1, 100.0f);
    EXPECT_FLOAT_EQ(plain.y1, 720.0f);
    // Both discs share one texture; the child draws after (over) its parent.
    EXPECT_EQ(list.quads[1].texture, list.quads[2].texture);
    // A child's position adds to its parent's: 200 + 10.
    EXPECT_FLOAT_EQ(list.quads[2].x0, 210.0f);
    const UiTexture* disc = list.textures.at(static_cast<std::size_t>(list.quads[1].texture));
    EXPECT_EQ(disc->channels, 4);
    EXPECT_EQ(disc->pixels.size(), static_cast<std::size_t>(disc->width * disc->height * 4));
    // Pixels lie row by row with four bytes each, and alpha is the fourth, hence the + 3.
    auto alphaAt = [&](int x, int y) { return disc->pixels[(static_cast<std::size_t>(y * disc->width + x)) * 4 + 3]; };
    EXPECT_EQ(alphaAt(disc->width / 2, disc->height / 2), 255) << "solid in the middle";
    EXPECT_EQ(alphaAt(1, 1), 0) << "clear in the corner";
    // A sprite name the UI does not know draws a plain rectangle, and says so once.
    EXPECT_EQ(list.quads[3].texture, -1);
    world.ui.buildDrawList();
    // Two lists were built by now. A warning for each build would count 2 here, and in a running
    // game would fill the log.
    EXPECT_EQ(warningsWith(world, "no sprite \"no such sprite\""), 1);
}

TEST(UiDrawList, RoundedRectanglesKeepTheirCornersWhenStretched) {
    UiTestWorld world(2560, 1440);  // canvas scale 2
    ASSERT_EQ(world.enter(canvasScene(element("Bar", 0, 0, 300, 60, R"({"type": "UiImage", "fields":
                                                   {"sprite": "rounded"}})"))), "");
    const UiDrawList& list = world.ui.buildDrawList();
    // A stretched rounded sprite is cut into a grid of three by three: quad 0 is a corner, 4 the
    // middle and 8 the bottom right corner.
    ASSERT_EQ(list.quads.size(), 9u);
    const UiQuad& corner = list.quads[0];
    const float cornerSize = corner.x1 - corner.x0;
    EXPECT_FLOAT_EQ(corner.y1 - corner.y0, cornerSize) << "square corners";
    EXPECT_GT(cornerSize, 0.0f);
    // At scale 2 the bar is 600 by 120 pixels, so a corner may take up to 60 before it would
    // overlap the one across from it.
    EXPECT_LE(cornerSize, 60.0f) << "at most half the height";
    const UiQuad& middle = list.quads[4];
    // The middle takes up the stretch: the full 600 pixels less a corner on either side.
    EXPECT_FLOAT_EQ(middle.x1 - middle.x0, 600.0f - 2.0f * cornerSize);
    EXPECT_FLOAT_EQ(list.quads[8].x1, 600.0f);
    EXPECT_FLOAT_EQ(list.quads[8].y1, 1440.0f);
    EXPECT_FLOAT_EQ(corner.u0, 0.0f);
    EXPECT_GT(corner.u1, 0.0f);
    // A corner samples less than half of the texture's width, leaving a strip between the corners
    // to be stretched.
    EXPECT_LT(corner.u1, 0.5f);
}

TEST(UiDrawList, RawImagesSampleTheTextureOfTheirName) {
    UiTestWorld world;
    ASSERT_EQ(world.enter(canvasScene(element("Ad", 0, 0, 64, 32, R"({"type": "UiRawImage",
                                                  "fields": {"texture": "native ad"}})"))), "");
    // The name is looked up without a picture behind it, and the image still draws, as a plain
    // rectangle. The picture may thus arrive after the scene.
    EXPECT_EQ(world.ui.buildDrawList().quads.at(0).texture, -1) << "nothing by that name yet";

    UiTexture picture;
    picture.width = 2;
    picture.height = 1;
    // Two pixels of four bytes, red then blue; the size must be width * height * 4.
    picture.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    world.ui.setTexture("native ad", picture);
    const UiDrawList& list = world.ui.buildDrawList();
    const UiTexture* shown = list.textures.at(static_cast<std::size_t>(list.quads.at(0).texture));
    EXPECT_EQ(shown->pixels, picture.pixels);
    // Copied before the second setTexture, so the comparison below does not depend on what shown
    // points at by then.
    const std::uint32_t version = shown->version;
    picture.pixels[0] = 0;
    world.ui.setTexture("native ad", picture);
    const UiDrawList& again = world.ui.buildDrawList();
    const UiTexture* replaced = again.textures.at(static_cast<std::size_t>(again.quads.at(0).texture));
    // A higher version is how a change shows when the name stays the same.
    EXPECT_GT(replaced->version, version) << "the renderer uploads it again";
    EXPECT_EQ(replaced->pixels[0], 0);
}

TEST(UiDrawList, TurnedPicturesTurnAboutTheirPivot) {
    UiTestWorld world;
    // 100 x 20, pivot at its left end, turned 90 degrees counter-clockwise: it points up from the pivot.
    const std::string arm = R"({"name": "Arm", "components": [{"type": "UiRect", "fields": {
        "anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0.5, 0], "anchoredPosition": [200, 200, 0],
        "sizeDelta": [100, 20, 0], "rotation": 90}}, {"type": "UiImage"}]})";
    ASSERT_EQ(world.enter(canvasScene(arm)), "");
    const UiQuad& quad = world.ui.buildDrawList().quads.at(0);
    // The rect counts counter-clockwise and the quad clockwise, so the sign flips on the way.
    EXPECT_FLOAT_EQ(quad.rotationDegrees, -90.0f) << "quads turn clockwise";
    // Unturned, the centre lies 50 pixels right of the pivot at 200; a quarter turn carries that
    // offset upward, so x falls back to 200. The turn is computed in floating point, hence the
    // tolerance.
    EXPECT_NEAR((quad.x0 + quad.x1) * 0.5f, 200.0f, 1e-3f) << "the centre lies straight above the pivot";
    // The pivot is 200 above the bottom edge, at 720 - 200 = 520, and the centre is half the arm's
    // length above it, at 470.
    EXPECT_NEAR((quad.y0 + quad.y1) * 0.5f, 520.0f - 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(quad.x1 - quad.x0, 100.0f) << "the quad keeps its size; the renderer turns it";
    // Where it takes pointers does not turn.
    EXPECT_FLOAT_EQ(world.rect("Canvas/Arm").left, 200.0f);
}

}  // namespace
}  // namespace outrigger::testing

namespace outrigger::testing {
namespace {

TEST(UiDrawList, MarksShownWithAPanelComeAndGoWithItsBackground) {
    UiTestWorld world;
    const std::string marks =
        element("Ring", 10, 10, 20, 20, R"({"type": "UiImage", "fields": {"sprite": "ring"}})") + ", " +
        element("Label", 40, 10, 50, 20, R"({"type": "UiImage"})");
    // The marks sit in a group that names the panel's picture. The needle is a child of the panel
    // too but stands outside that group, so it shows the difference.
    const std::string children =
        element("Panel", 0, 0, 300, 100, R"({"type": "UiImage", "fields": {"color": "#101010ff"}})",
                element("Marks", 0, 0, 300, 100,
                        R"({"type": "UiShownWith", "fields": {"image": "Canvas/Panel:UiImage"}})", marks) +
                    ", " + element("Needle", 100, 10, 5, 40, R"({"type": "UiImage"})"));
    ASSERT_EQ(world.enter(canvasScene(children)), "");
    EXPECT_EQ(world.ui.buildDrawList().quads.size(), 4u) << "background, two marks, needle";
    UiImage* background = world.object("Canvas/Panel")->getComponent<UiImage>();
    // Switches off the picture component, not the object, so the panel's children remain active.
    // The list built next already reflects it, with no frame run.
    background->setEnabled(false);
    const UiDrawList& hidden = world.ui.buildDrawList();
    ASSERT_EQ(hidden.quads.size(), 1u) << "only the needle, which its own component switches";
    EXPECT_FLOAT_EQ(hidden.quads[0].x0, 100.0f);
    background->setEnabled(true);
    EXPECT_EQ(world.ui.buildDrawList().quads.size(), 4u);
    // The group's reference now names a component that is going away. From here on the test no
    // longer uses background.
    background->destroy();
    world.game.world.runFrame(1.0f / 60.0f);
    EXPECT_EQ(world.ui.buildDrawList().quads.size(), 1u) << "with its picture gone the marks stay hidden";
}

}  // namespace
}  // namespace outrigger::testing
