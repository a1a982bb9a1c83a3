// The question before the game quits: laid out large enough to touch on
// every screen, answered by keys and by fingers, and drawn by the user
// interface over the canvases, taking the fingers while it is open.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/quit_panel.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_test_world.hpp"

namespace outrigger::testing {
namespace {

// Checks the quit panel twice: first its layout arithmetic and its key and finger logic on a bare
// QuitPanel, then the same panel inside a running user interface with controls beneath it. The
// layout cases rest on two rectangle tests: containment that lets edges coincide, and overlap that
// needs a shared area, so rectangles that only touch count as apart. The fixture's cases use one
// 1280x720 screen, and there the order of calls matters: the panel is opened by Back, and held
// keys are read after a frame has run.
bool inside(const UiPixelRect& inner, const UiPixelRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}
bool overlap(const UiPixelRect& a, const UiPixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(QuitPanelLayout, FitsEveryScreenWithButtonsAFingerCanHit) {
    struct Case {
        int width, height;
        float dpi;
    };
    // The same pixel sizes come with different densities because the finger size in pixels follows
    // the density. 1024x768 at 400 dpi is the tight case, with large buttons on few pixels, and a
    // density of 0 must still give a usable layout.
    const Case cases[] = {{1280, 720, 0.0f},   {1280, 720, 96.0f},  {2340, 1080, 400.0f},
                          {1024, 768, 132.0f}, {1024, 768, 400.0f}, {854, 480, 160.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.dpi));
        const QuitPanelLayout at = QuitPanel::layoutFor(c.width, c.height, c.dpi);
        const UiPixelRect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        const float finger = minimumTouchPixels(c.dpi);
        EXPECT_TRUE(inside(at.panel, screen));
        // Up to a pixel off centre is accepted on either axis, so the layout need not hit the
        // middle exactly.
        EXPECT_NEAR(at.panel.centreX(), screen.centreX(), 1.0f);
        EXPECT_NEAR(at.panel.centreY(), screen.centreY(), 1.0f);
        for (const UiPixelRect& button : {at.yes, at.no}) {
            EXPECT_TRUE(inside(button, at.panel));
            EXPECT_GE(button.width(), finger);
            EXPECT_GE(button.height(), finger);
            EXPECT_FALSE(overlap(button, at.question));
        }
        EXPECT_FALSE(overlap(at.yes, at.no));
        EXPECT_LT(at.no.left, at.yes.left);  // No on the left, Yes on the right
        EXPECT_TRUE(inside(at.question, at.panel));
        EXPECT_GE(at.questionPixels, 14);
        EXPECT_GE(at.answerPixels, 12);
    }
}

TEST(QuitPanel, KeysAndFingersAnswerIt) {
    using Button = QuitPanel::Button;
    // YesDownNoUp presses on one button and lifts on the other, which tells a press and a lift on
    // the same button apart from a lift alone.
    enum class Step { Back, Confirm, TapYes, TapNo, TapOutside, YesDownNoUp };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The state after the last step. Choosing to quit leaves the panel open, so a quitting
        // case expects both to be true.
        bool open, quit;
    };
    const Case cases[] = {
        {"Escape asks", {Step::Back}, true, false},
        {"Escape again closes", {Step::Back, Step::Back}, false, false},
        {"Return quits while it asks", {Step::Back, Step::Confirm}, true, true},
        {"Return without the question does nothing", {Step::Confirm}, false, false},
        {"Yes quits", {Step::Back, Step::TapYes}, true, true},
        {"No closes", {Step::Back, Step::TapNo}, false, false},
        {"a tap beside the buttons does nothing", {Step::Back, Step::TapOutside}, true, false},
        {"a finger slid from Yes to No answers neither", {Step::Back, Step::YesDownNoUp}, true, false},
        {"buttons do nothing while it is closed", {Step::TapYes, Step::TapNo}, false, false},
        {"it asks again after No", {Step::Back, Step::TapNo, Step::Back, Step::Confirm}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a panel of its own, closed and with nothing chosen, so no answer carries
        // over from the case before.
        QuitPanel panel;
        panel.setScreen(1280, 720, 96.0f);
        // Taken after setScreen, so the tap positions below belong to the 1280x720 screen.
        const QuitPanelLayout& at = panel.layout();
        // The press and the lift have places of their own so that a finger can slide between them.
        // Both use finger 1, since the panel has to match a lift to its press.
        auto tap = [&](float x, float y, float upX, float upY) {
            panel.pointerDown(1, x, y);
            panel.pointerUp(1, upX, upY);
        };
        for (Step step : c.steps) {
            switch (step) {
                case Step::Back:
                    panel.key(QuitPanelKey::Back);
                    break;
                case Step::Confirm:
                    panel.key(QuitPanelKey::Confirm);
                    break;
                case Step::TapYes:
                    tap(at.yes.centreX(), at.yes.centreY(), at.yes.centreX(), at.yes.centreY());
                    break;
                case Step::TapNo:
                    tap(at.no.centreX(), at.no.centreY(), at.no.centreX(), at.no.centreY());
                    break;
                case Step::TapOutside:
                    tap(5.0f, 5.0f, 5.0f, 5.0f);
                    break;
                case Step::YesDownNoUp:
                    tap(at.yes.centreX(), at.yes.centreY(), at.no.centreX(), at.no.centreY());
                    break;
            }
        }
        // Looked at only once all steps are done; what a step in the middle led to shows only
        // through the steps after it.
        EXPECT_EQ(panel.isOpen(), c.open);
        EXPECT_EQ(panel.quitChosen(), c.quit);
    }
    // This panel was given no screen and no key, so buttonAt must find the buttons from the layout
    // alone, even while the question is closed. One pixel in from the panel's corner is panel but
    // no button.
    QuitPanel panel;
    EXPECT_EQ(panel.buttonAt(panel.layout().yes.centreX(), panel.layout().yes.centreY()), Button::Yes);
    EXPECT_EQ(panel.buttonAt(panel.layout().no.centreX(), panel.layout().no.centreY()), Button::No);
    EXPECT_EQ(panel.buttonAt(panel.layout().panel.left + 1.0f, panel.layout().panel.top + 1.0f), Button::None);
}

class QuitPanelInTheUi : public ::testing::Test {
protected:
    void SetUp() override {
        // A horn button right where the panel's Yes lies, and one out at the corner.
        const QuitPanelLayout at = QuitPanel::layoutFor(1280, 720, 96.0f);
        // Elements are placed by their distance up from the canvas's bottom, while pixel
        // rectangles count down from the top. The horn's lower edge is therefore 720 less the
        // bottom of Yes.
        const float yesX = at.yes.left, yesUp = 720.0f - at.yes.bottom;
        const std::string children = element("Horn", yesX, yesUp, at.yes.width(), at.yes.height(), touchButton("H")) +
                                     ", " + element("Corner", 0, 0, 100, 100, touchButton("C"));
        ASSERT_EQ(world_.enter(canvasScene(children)), "");
        world_.frame();
    }
    std::size_t quads() { return world_.ui.buildDrawList().quads.size(); }

    UiTestWorld world_;
};

TEST_F(QuitPanelInTheUi, ItIsDrawnOverTheCanvasesAndTakesTheFingers) {
    // Counted while the panel is closed. The panel's quads follow the canvases' in the list, so
    // this count is also the index of its first quad, the shade.
    const std::size_t canvasQuads = quads();
    QuitPanel& panel = world_.ui.quitPanel();
    panel.key(QuitPanelKey::Back);
    const UiDrawList& list = world_.ui.buildDrawList();
    // An ASSERT, because the shade is read by index right below and a shorter list would be read
    // past its end.
    ASSERT_GT(list.quads.size(), canvasQuads + 5);  // shade, panel, two buttons and their letters
    const UiQuad& shade = list.quads[canvasQuads];
    EXPECT_EQ(shade.x0, 0.0f);
    EXPECT_EQ(shade.y0, 0.0f);
    EXPECT_EQ(shade.x1, 1280.0f);
    EXPECT_EQ(shade.y1, 720.0f);
    EXPECT_TRUE(world_.ui.fontLoaded());
    int lettered = 0;
    // Only the letters carry a texture here; the shade, the panel and the two button faces have a
    // negative one and add nothing to the count.
    for (std::size_t i = canvasQuads; i < list.quads.size(); ++i) lettered += list.quads[i].texture >= 0 ? 1 : 0;
    EXPECT_EQ(lettered, 12 + 3 + 2);  // "Quit the game?" less its spaces, "Yes", "No"

    // Over the horn, the finger answers the panel and the horn stays silent.
    const UiPixelRect yes = panel.layout().yes;
    // True means that the interface took the finger. The frame after it gives the horn its chance
    // to press H, so the check that follows would notice a finger that got through.
    EXPECT_TRUE(world_.ui.pointerDown(1, yes.centreX(), yes.centreY()));
    world_.frame();
    EXPECT_FALSE(world_.input().held(KeyCode::H));
    world_.ui.pointerUp(1, yes.centreX(), yes.centreY());
    EXPECT_TRUE(panel.quitChosen());
    // Anywhere else the finger is the panel's too.
    EXPECT_TRUE(world_.ui.pointerDown(2, 50.0f, 670.0f));
    // The place is 50 pixels from the left and 50 up from the bottom (720 - 670), in the middle of
    // the Corner button. The panel is still open after Yes, so C must stay up.
    world_.frame();
    EXPECT_FALSE(world_.input().held(KeyCode::C));
    world_.ui.pointerUp(2, 50.0f, 670.0f);
}

TEST_F(QuitPanelInTheUi, AFingerOnAControlBeforeItOpensLetsGoOfTheControl) {
    ASSERT_TRUE(world_.ui.pointerDown(1, 50.0f, 670.0f));
    world_.frame();
    EXPECT_TRUE(world_.input().held(KeyCode::C));
    // The panel opens while finger 1 is still down on Corner, so the lift arrives when fingers
    // already belong to the panel. C must come up all the same, or the key would stay held with no
    // finger on it.
    world_.ui.quitPanel().key(QuitPanelKey::Back);
    world_.ui.pointerUp(1, 50.0f, 670.0f);
    world_.frame();
    EXPECT_FALSE(world_.input().held(KeyCode::C));

    // Closed again, the controls take fingers as before.
    world_.ui.quitPanel().key(QuitPanelKey::Back);
    // A finger number not used before in this test, so the press is a fresh one and owes nothing
    // to the finger that was down when the panel opened.
    ASSERT_TRUE(world_.ui.pointerDown(3, 50.0f, 670.0f));
    world_.frame();
    EXPECT_TRUE(world_.input().held(KeyCode::C));
    world_.ui.pointerUp(3, 50.0f, 670.0f);
}

}  // namespace
}  // namespace outrigger::testing
