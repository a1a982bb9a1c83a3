// The speedometer's needle takes the speed readout as its angle in every
// frame, and its text shows the same speed in km/h.
#include "vehicles/speedometer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_test_world.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::testing {
namespace {

// Drives a dial built from scene text and checks that one speed reaches both the needle and the
// label. A speed goes in through the static ShowSpeed, the readout component turns it into an
// angle, and the speedometer copies that angle to the needle and writes the km/h text during the
// frame. The needle fills the dial with no size of its own, so both share a centre to turn about.
// A first frame has to run before any speed is shown.
const char* kSpeedometer = R"({"name": "Speedometer", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0], "pivot": [1, 1, 0],
                                      "sizeDelta": [200, 200, 0]}},
        {"type": "UiImage", "fields": {"sprite": "round", "color": "#202020", "raycastTarget": false}},
        {"type": "UISpeedTractor"},
        {"type": "Speedometer", "fields": {"speedReadout": "Canvas/Speedometer", "needle": "Canvas/Speedometer/Needle",
                                           "speedText": "Canvas/Speedometer/Text"}}],
     "children": [
        {"name": "Needle", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "sizeDelta": [0, 0, 0]}},
            {"type": "UiImage", "fields": {"sprite": "needle", "raycastTarget": false}}]},
        {"name": "Text", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0, 0], "anchorMax": [1, 0, 0], "pivot": [0.5, 0, 0],
                                          "sizeDelta": [0, 40, 0]}},
            {"type": "UiText", "fields": {"alignment": "MiddleCenter"}}]}]})";

TEST(SpeedometerNeedle, TakesTheReadoutAsItsAngleAfterShowSpeed) {
    UiTestWorld world;
    ASSERT_EQ(world.enter(canvasScene(kSpeedometer)), "");
    auto* needle = world.component<UiRect>("Canvas/Speedometer/Needle");
    auto* text = world.component<UiText>("Canvas/Speedometer/Text");
    auto* speedReadout = world.component<UISpeedTractor>("Canvas/Speedometer");
    world.frame();  // the readout has started and taken its slot
    struct Case {
        float speed;
        float readout;
        const char* kmh;
    };
    // The readout falls from 117.7 at rest by 201 degrees over 29 m/s: 14.5 gives 117.7 - 100.5 =
    // 17.2. Above 29 it is held at -83.3, so 40 reads like 29. The text drops the fraction: 29 *
    // 3.6 = 104.4 shows as 104.
    const Case cases[] = {
        {14.5f, 17.2f, "52 km/h"},
        {0.0f, 117.7f, "0 km/h"},
        {29.0f, -83.3f, "104 km/h"},
        {40.0f, -83.3f, "104 km/h"},
        {5.0f, 117.7f - 201.0f * 5.0f / 29.0f, "18 km/h"},
    };
    for (const Case& c : cases) {
        UISpeedTractor::ShowSpeed(c.speed, 0.0f, 29.0f);
        world.frame();
        EXPECT_FLOAT_EQ(needle->rotation, speedReadout->readout()) << c.speed;
        EXPECT_NEAR(needle->rotation, c.readout, 1e-3f) << c.speed;
        EXPECT_EQ(text->text, c.kmh);
        // The needle's quad turns about the dial's centre, clockwise as the speed rises.
        const UiDrawList& list = world.ui.buildDrawList();
        ASSERT_EQ(list.quads.size() - 2 >= 1, true);
        // The dial's own image comes first in the list and its child, the needle, second.
        const UiQuad& needleQuad = list.quads[1];
        // The quad's angle has the opposite sign to the rect's rotation, so it grows from -117.7
        // at rest to 83.3 at the top speed.
        EXPECT_FLOAT_EQ(needleQuad.rotationDegrees, -speedReadout->readout());
        const UiPixelRect dial = world.rect("Canvas/Speedometer");
        EXPECT_FLOAT_EQ((needleQuad.x0 + needleQuad.x1) * 0.5f, dial.centreX());
        EXPECT_FLOAT_EQ((needleQuad.y0 + needleQuad.y1) * 0.5f, dial.centreY());
    }
    // ShowSpeed takes no object; this static slot is how it finds the dial's readout.
    EXPECT_EQ(UISpeedTractor::thisSpeed.get(), speedReadout);
}

TEST(SpeedometerNeedle, ReadsTheKilometresPerHourThatAReadoutStandsFor) {
    EXPECT_FLOAT_EQ(Speedometer::kilometresPerHour(117.7f), 0.0f);
    EXPECT_FLOAT_EQ(Speedometer::kilometresPerHour(-83.3f), 29.0f * 3.6f);
    // The way back from angle to speed: (117.7 - 17.2) / 201 is half the sweep, so half of 29 m/s,
    // or 52.2 km/h.
    EXPECT_NEAR(Speedometer::kilometresPerHour(17.2f), 14.5f * 3.6f, 1e-3f);
}

}  // namespace
}  // namespace outrigger::testing
