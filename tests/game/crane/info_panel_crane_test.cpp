// The crane's instrument panel: the dial's number and colours, counters that
// read one step behind, the clamps, the "0" texts that gate stowing, the blind
// toggles, and the switch between the two control panels.
#include <gtest/gtest.h>

#include <string>

#include "crane/crane_ui_handler.hpp"
#include "game/crane/crane_test_world.hpp"

namespace outrigger::testing {
namespace {

using Panel = CraneTest;

// One angle and what the dial must show for it. The number and the colour are separate answers:
// 1.1 reads "1" yet is still green, while 1.2 also reads "1" and is not.
struct DialCase {
    float rotZ;
    std::string text;
    bool green;
};

class Dial : public CraneTest, public ::testing::WithParamInterface<DialCase> {};

// The angle is set by hand and the indicator called directly, with no frame in between, so the
// crane's own motion plays no part. The number drops the fraction towards zero: -12.7 gives "-12",
// and -0.9 gives "0" with no minus sign.
TEST_P(Dial, ShowsWholeDegreesAndIsGreenNearAWholeTurn) {
    const DialCase& c = GetParam();
    panel->rotZ = c.rotZ;
    panel->IndicatorCraneRot();
    EXPECT_EQ(panel->textRotation->text, c.text);
    EXPECT_EQ(panelImages[1]->color, c.green ? InfoPanelCrane::kZeroColor : InfoPanelCrane::kNonZeroColor);
    // The picture turns by the full angle, fraction and sign included; only the text is cut to
    // whole degrees.
    EXPECT_EQ(panelImages[1]->sceneObject().getComponent<UiRect>()->rotation, c.rotZ);
}

INSTANTIATE_TEST_SUITE_P(Angles, Dial,
                         ::testing::Values(DialCase{0.0f, "0", true}, DialCase{0.8f, "0", true},
                                           DialCase{-0.9f, "0", true}, DialCase{1.1f, "1", true},
                                           DialCase{1.2f, "1", false}, DialCase{-12.7f, "-12", false},
                                           DialCase{180.0f, "180", false}, DialCase{360.0f, "360", true},
                                           DialCase{-360.5f, "-360", true}, DialCase{720.0f, "720", true}));

// Each frame first clamps the counter, then writes the number, then counts. The number therefore
// shows the value from before this frame's count, and the counter can rest one past its end until
// the next frame.
TEST_F(Panel, TheLuffingNumberReadsOneStepBehindItsCounter) {
    switchOnAndRelease();
    hold(keys.luffUp);  // from 0: the counter goes to -1 between frames, the number stays "0"
    frames(5);
    EXPECT_EQ(panel->textPosition2->text, "0");
    EXPECT_EQ(panel->meterArrowPos2, -1);
    release(keys.luffUp);
    hold(keys.luffDown);
    frames(30);  // the first frame's check brings the counter back to 0 before it counts
    EXPECT_EQ(panel->meterArrowPos2, 30);
    // Frame 1 writes "0" and counts to 1; frame 30 writes "29" and counts to 30.
    EXPECT_EQ(panel->textPosition2->text, "29");
    EXPECT_EQ(panelImages[3]->color, InfoPanelCrane::kNonZeroColor);
    release(keys.luffDown);
    hold(keys.luffUp);
    // Uneven frames: the counter counts frames, not time.
    for (int i = 0; i < 30; ++i) frame(i % 2 ? 0.01f : 0.03f);
    // Counting down from 30, the first frame writes "30" and leaves 29, so the thirtieth writes
    // "1" and leaves 0. One more frame is needed before the text, and with it the colour, says
    // zero.
    EXPECT_EQ(panel->meterArrowPos2, 0);
    EXPECT_EQ(panel->textPosition2->text, "1");
    frame();
    EXPECT_EQ(panel->textPosition2->text, "0");
    EXPECT_EQ(panelImages[3]->color, InfoPanelCrane::kZeroColor);
    release(keys.luffUp);
    frame();
    EXPECT_TRUE(panel->OnOffHoohIndicator_Bool);
}

struct CounterCase {
    // Also becomes the end of the generated test's name, so it must be unique among the cases and
    // hold only letters and digits.
    std::string name;
    bool telescope;
    bool countUp;  // the key that counts up: telescope in, luff down
    std::int32_t start;
    std::int32_t shownAfter;  // the number after two frames
};

class CounterClamp : public CraneTest, public ::testing::WithParamInterface<CounterCase> {};

// Starts a counter at or beyond its end and keeps pushing it outwards. The text must hold at the
// end while the stored value overshoots by one.
TEST_P(CounterClamp, ACounterAtItsEndStaysThereOnThePanel) {
    const CounterCase& c = GetParam();
    switchOnAndRelease();
    (c.telescope ? panel->meterArrowPos1 : panel->meterArrowPos2) = c.start;
    if (c.telescope) hold(keys.telescopeEnable);
    hold(c.telescope ? (c.countUp ? keys.telescopeIn : keys.telescopeOut) : (c.countUp ? keys.luffDown : keys.luffUp));
    // One frame would not prove the clamp: from 1670 the first writes "1670" and leaves 1671, and
    // only the second has to pull 1671 back before writing.
    frames(2);
    EXPECT_EQ((c.telescope ? panel->textPosition1 : panel->textPosition2)->text, std::to_string(c.shownAfter));
    const std::int32_t stored = c.telescope ? panel->meterArrowPos1 : panel->meterArrowPos2;
    EXPECT_EQ(stored, c.shownAfter + (c.countUp ? 1 : -1)) << "one past the end between frames";
}

// The case starting at 1800 differs from the rest: the first frame already has to bring it down to
// 1720, and after two frames 1721 is stored.
INSTANTIATE_TEST_SUITE_P(Ends, CounterClamp,
                         ::testing::Values(CounterCase{"TelescopeAtZero", true, false, 0, 0},
                                           CounterCase{"TelescopeAtItsMaximum", true, true, 1670, 1670},
                                           CounterCase{"LuffingAtZero", false, false, 0, 0},
                                           CounterCase{"LuffingAtItsMaximum", false, true, 1720, 1720},
                                           CounterCase{"LuffingAboveItsMaximum", false, true, 1800, 1720}),
                         [](const auto& param) { return param.param.name; });

// Both markers start on their limit and are pushed past it for a single frame. The picture shows
// the overshoot, 10 units a second for the telescope and 5 for luffing, while the stored value is
// already back on the limit.
TEST_F(Panel, MarkersArePlacedBeforeTheirValueIsClamped) {
    switchOnAndRelease();
    panel->arrowPos1 = InfoPanelCrane::kTelescopeMarkerMax;
    hold(keys.telescopeEnable);
    hold(keys.telescopeIn);  // counts up, moves the marker to the right
    frame();
    const Vec3 telescope = panelImages[2]->sceneObject().getComponent<UiRect>()->anchoredPosition;
    EXPECT_NEAR(telescope.x, InfoPanelCrane::kTelescopeMarkerMax + 10.0f * kStepFrame, 1e-4f);
    EXPECT_EQ(telescope.y, InfoPanelCrane::kTelescopeMarkerY);
    EXPECT_EQ(panel->arrowPos1, InfoPanelCrane::kTelescopeMarkerMax);
    releaseAll();

    panel->arrowPos2 = InfoPanelCrane::kLuffingMarkerMin;
    hold(keys.luffUp);  // moves the marker down
    frame();
    const Vec3 luffing = panelImages[3]->sceneObject().getComponent<UiRect>()->anchoredPosition;
    EXPECT_EQ(luffing.x, InfoPanelCrane::kLuffingMarkerX);
    EXPECT_NEAR(luffing.y, InfoPanelCrane::kLuffingMarkerMin - 5.0f * kStepFrame, 1e-4f);
    EXPECT_EQ(panel->arrowPos2, InfoPanelCrane::kLuffingMarkerMin);
}

// Each bit of the mask makes one text something other than "0", so the eight rounds cover every
// combination and only mask 0 may allow stowing. The crane is not switched on, and the check
// relies on the frame leaving these texts as set.
TEST_F(Panel, StowingIsAllowedOnlyWhileAllThreeTextsReadZero) {
    for (int mask = 0; mask < 8; ++mask) {
        panelTexts[0]->text = mask & 1 ? "1" : "0";
        panelTexts[1]->text = mask & 2 ? "12" : "0";
        panelTexts[2]->text = mask & 4 ? "-1" : "0";
        frame();
        EXPECT_EQ(panel->OnOffHoohIndicator_Bool, mask == 0) << mask;
    }
    // Before any indicator writes, the scene's texts count.
    panelTexts[0]->text = "00";
    // With the other two at "0", the "00" alone decides: the texts are compared as strings, so a
    // value that is zero as a number still blocks stowing.
    panelTexts[1]->text = "0";
    panelTexts[2]->text = "0";
    frame();
    EXPECT_FALSE(panel->OnOffHoohIndicator_Bool);
}

TEST_F(Panel, SlewingAFullTurnReadsThreeSixtyAndTheHookStaysOut) {
    switchOnAndRelease();
    hold(keys.slewRight);
    frames(1800);  // 36 s at 10 degrees a second
    release(keys.slewRight);
    frame();
    EXPECT_NEAR(panel->rotZ, 360.0f, 1e-2f);
    EXPECT_EQ(panelImages[1]->color, InfoPanelCrane::kZeroColor);
    // Summing 1800 small steps may end just under 360, and the cut to whole degrees then gives
    // "359". Either text will do, since neither is "0".
    ASSERT_TRUE(panel->textRotation->text == "360" || panel->textRotation->text == "359") << panel->textRotation->text;
    // The boom is back where it began and the dial is green, but stowing goes by the text, so the
    // key must leave the hook out.
    press(keys.hookSwitch);
    EXPECT_FALSE(crane->onHook_Bool);
}

TEST_F(Panel, TheTogglesActBlindlyAndTheLetterAlternates) {
    // Mixed visibility before the first call: it shows all eight all the same.
    panelImages[0]->setEnabled(false);
    panelTexts[1]->setEnabled(false);
    panel->PanelCrane();
    for (UiImage* image : {panelImages[0], panelImages[1], panelImages[2], panelImages[3]})
        EXPECT_TRUE(image->enabled());
    for (UiText* text : panelTexts) EXPECT_TRUE(text->enabled());
    // The second call hides everything, so the toggle goes by its own alternation and not by what
    // each element shows.
    panel->PanelCrane();
    for (UiImage* image : {panelImages[0], panelImages[1], panelImages[2], panelImages[3]})
        EXPECT_FALSE(image->enabled());
    for (UiText* text : panelTexts) EXPECT_FALSE(text->enabled());
    EXPECT_TRUE(panelImages[4]->enabled()) << "the icon is the other toggle's";

    panel->IconPanelCrane();
    EXPECT_TRUE(panelImages[4]->enabled());
    EXPECT_TRUE(panelImages[5]->enabled());
    panel->IconPanelCrane();
    EXPECT_FALSE(panelImages[4]->enabled());
    EXPECT_FALSE(panelImages[5]->enabled());

    std::string letters;
    // Three calls, because two would not show that the letter returns to the first one.
    for (int i = 0; i < 3; ++i) {
        panel->StartCraneText();
        letters += panel->textStartCrane->text;
    }
    EXPECT_EQ(letters, "DPD");
}

TEST_F(Panel, TheControlPanelSwitchFillsItsSlotAndSwapsThePanels) {
    // The slot is static and outlives a single test, so it is emptied first; otherwise an earlier
    // handler could make the checks below meaningless.
    Crane_UI_Handler::_instance.reset();
    SceneObject& operating = world->createObject("CraneOpPanel");
    SceneObject& driving = world->createObject("CraneMovePanel");
    auto& handler = world->createObject("CraneUi").addComponent<Crane_UI_Handler>();
    handler.Crane_OP_Panel = &operating;
    handler.Crane_Move_Panel = &driving;
    EXPECT_EQ(Crane_UI_Handler::_instance.get(), nullptr) << "filled when it starts";
    frame();
    // Stops the test here on failure, because the next lines call through the slot.
    ASSERT_EQ(Crane_UI_Handler::_instance.get(), &handler);
    Crane_UI_Handler::_instance->CraneTunningON();
    EXPECT_TRUE(operating.activeSelf());
    EXPECT_FALSE(driving.activeSelf());
    Crane_UI_Handler::_instance->CraneTunningOFF();
    EXPECT_FALSE(operating.activeSelf());
    EXPECT_TRUE(driving.activeSelf());
    // The handler reference must not be used from here on; only the slot is read, after a frame
    // has let the removal take effect.
    world->destroy(handler.sceneObject());
    frame();
    EXPECT_EQ(Crane_UI_Handler::_instance.get(), nullptr) << "empty once its object is gone";
}

}  // namespace
}  // namespace outrigger::testing
