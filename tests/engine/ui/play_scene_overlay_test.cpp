// The play scene's touch-control overlay at 1280x720: every control the
// level needs is on screen, apart from the others, large enough for a finger,
// and gives exactly its binding's key; the switch hides it. The driving
// controls and the crane's operating controls take turns: each case looks at
// the overlay in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "controls/cntrl_on_off.hpp"
#include "controls/key_controller.hpp"
#include "crane/crane_ui_handler.hpp"
#include "engine/ui/ui_test_world.hpp"
#include "vehicles/speedometer.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::testing {
namespace {

bool overlap(const UiPixelRect& a, const UiPixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class PlaySceneOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(game_.load("MyGame").error(), "");
        ui_.setScreen(1280, 720, 96.0f);
        controls_ = game_.world().findPath("Controls");
        ASSERT_NE(controls_, nullptr);
        keys_ = game_.world().findPath("KeyController")->getComponent<KeyController>();
        ASSERT_NE(keys_, nullptr);
    }
    void frame() {
        ui_.beginFrame();
        game_.world().runFrame(1.0f / 60.0f);
    }
    // Shows the crane's operating controls (true) or the driving controls, as switching the crane does.
    void craneMode(bool on) {
        frame();
        ASSERT_NE(Crane_UI_Handler::_instance.get(), nullptr);
        if (on)
            Crane_UI_Handler::_instance->CraneTunningON();
        else
            Crane_UI_Handler::_instance->CraneTunningOFF();
    }
    // Every control of the overlay but the camera's drag area, with its rect.
    std::vector<std::pair<UiPointerTarget*, UiPixelRect>> controls() {
        std::vector<std::pair<UiPointerTarget*, UiPixelRect>> found;
        for (const UiElement& element : ui_.layout())
            if (element.target && !dynamic_cast<TouchDragArea*>(element.target))
                found.emplace_back(element.target, element.pixels);
        return found;
    }
    std::vector<TouchButton*> buttonsFor(KeyCode key) {
        std::vector<TouchButton*> found;
        for (const auto& [target, rect] : controls())
            if (auto* button = dynamic_cast<TouchButton*>(target); button && button->key == key)
                found.push_back(button);
        return found;
    }

    void expectUsableAt(float nineMillimetres);

    HeadlessGame game_;
    UiSystem ui_{game_.world(), uiFontFile()};
    SceneObject* controls_ = nullptr;
    KeyController* keys_ = nullptr;
};

TEST_F(PlaySceneOverlay, HoldsAButtonForEveryActionWithTheBindingsKeys) {
    const KeyController& k = *keys_;
    // Each action, its key, and the enabling key its button holds with it.
    const std::vector<std::tuple<const char*, KeyCode, KeyCode>> actions = {
        {"horn", k.beepSound, KeyCode::None}, {"hand brake", k.handBrake, KeyCode::None},
        {"headlights", k.headlinghts, KeyCode::None}, {"indicators", k.turning, KeyCode::None},
        {"lift up", k.uPTruckLift, KeyCode::None}, {"lift down", k.downTruckLift, KeyCode::None},
        {"crane on/off", k.onOffCrane, KeyCode::None}, {"camera", k.cameraCraneA_B, KeyCode::None},
        {"hook", k.onOffHook, KeyCode::None}, {"cargo", k.cargoCapture, KeyCode::None},
        {"slew left", k.rotationCraneLeft, KeyCode::None}, {"slew right", k.rotationCraneRight, KeyCode::None},
        {"luff up", k.arrowUp, KeyCode::None}, {"luff down", k.arrowDown, KeyCode::None},
        {"telescope out", k.arrowForward_A, k.arrow_AB}, {"telescope in", k.arrowBack_B, k.arrow_AB},
        {"winch up", k.hookUp_A, k.hook_AB}, {"winch down", k.hookDown_B, k.hook_AB},
        {"rack FL up", k.supportsFL_A, k.supportsFL_AB}, {"rack FL down", k.supportsFL_B, k.supportsFL_AB},
        {"rack FR up", k.supportsFR_A, k.supportsFR_AB}, {"rack FR down", k.supportsFR_B, k.supportsFR_AB},
        {"rack BL up", k.supportsBL_A, k.supportsBL_AB}, {"rack BL down", k.supportsBL_B, k.supportsBL_AB},
        {"rack BR up", k.supportsBR_A, k.supportsBR_AB}, {"rack BR down", k.supportsBR_B, k.supportsBR_AB},
        {"support FL out", k.supportsLiftFL_A, k.supportsLiftFL_AB},
        {"support FL in", k.supportsLiftFL_B, k.supportsLiftFL_AB},
        {"support FR out", k.supportsLiftFR_A, k.supportsLiftFR_AB},
        {"support FR in", k.supportsLiftFR_B, k.supportsLiftFR_AB},
        {"support BL out", k.supportsLiftBL_A, k.supportsLiftBL_AB},
        {"support BL in", k.supportsLiftBL_B, k.supportsLiftBL_AB},
        {"support BR out", k.supportsLiftBR_A, k.supportsLiftBR_AB},
        {"support BR in", k.supportsLiftBR_B, k.supportsLiftBR_AB},
    };
    // Every action has one button, in one mode or in both (the same button).
    std::vector<std::vector<TouchButton*>> byMode[2];
    for (bool crane : {false, true}) {
        craneMode(crane);
        for (const auto& action : actions) byMode[crane].push_back(buttonsFor(std::get<1>(action)));
    }
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& [what, key, enabling] = actions[i];
        ASSERT_NE(key, KeyCode::None) << what;
        const auto& driving = byMode[0][i];
        const auto& crane = byMode[1][i];
        ASSERT_LE(driving.size(), 1u) << what;
        ASSERT_LE(crane.size(), 1u) << what;
        ASSERT_FALSE(driving.empty() && crane.empty()) << what;
        if (!driving.empty() && !crane.empty()) {
            EXPECT_EQ(driving[0], crane[0]) << what;
        }
        EXPECT_EQ((driving.empty() ? crane : driving)[0]->enablingKey, enabling) << what;
    }
    // Driving shows none of the crane's motions, crane operation none of the driving controls.
    EXPECT_TRUE(byMode[0][10].empty() && byMode[0][17].empty() && byMode[0][33].empty());
    EXPECT_TRUE(byMode[1][1].empty());
    craneMode(false);
    // Steering, the two pedals and the camera's drag area feed the axes.
    int wheels = 0, gas = 0, brake = 0, drags = 0;
    for (const UiElement& element : ui_.layout()) {
        if (auto* wheel = dynamic_cast<TouchSteeringWheel*>(element.target)) wheels += wheel->axis == "Horizontal";
        if (auto* pedal = dynamic_cast<TouchPedal*>(element.target)) {
            gas += pedal->axis == "Vertical" && pedal->value == 1.0f;
            brake += pedal->axis == "Vertical" && pedal->value == -1.0f;
        }
        drags += dynamic_cast<TouchDragArea*>(element.target) != nullptr;
    }
    EXPECT_EQ(std::vector<int>({wheels, gas, brake, drags}), std::vector<int>({1, 1, 1, 1}));
    craneMode(true);
    wheels = gas = brake = drags = 0;
    for (const UiElement& element : ui_.layout()) {
        wheels += dynamic_cast<TouchSteeringWheel*>(element.target) != nullptr;
        gas += dynamic_cast<TouchPedal*>(element.target) != nullptr;
        drags += dynamic_cast<TouchDragArea*>(element.target) != nullptr;
    }
    EXPECT_EQ(std::vector<int>({wheels, gas, drags}), std::vector<int>({0, 0, 1})) << "crane operation";
    EXPECT_EQ(game_.world().findPath("ControlsSwitch")->getComponent<Cntrl_OnOff>()->Controls_Canvass.get(),
              controls_);
}

TEST_F(PlaySceneOverlay, EveryControlIsOnScreenApartFromTheOthersAndLargeEnough) {
    // A desktop monitor and a denser 1280x720 screen, whose 9 mm minimum grows the smallest buttons.
    for (bool crane : {false, true}) {
        craneMode(crane);
        for (float dpi : {96.0f, 160.0f}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi" + (crane ? ", crane operation" : ", driving"));
            ui_.setScreen(1280, 720, dpi);
            expectUsableAt(9.0f / 25.4f * dpi);
        }
    }
}

void PlaySceneOverlay::expectUsableAt(float nineMillimetres) {
    const UiPixelRect screen{0, 0, 1280, 720};
    const auto all = controls();
    ASSERT_FALSE(all.empty());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [target, rect] = all[i];
        const std::string name = target->sceneObject().path();
        EXPECT_GE(rect.left, screen.left) << name;
        EXPECT_LE(rect.right, screen.right) << name;
        EXPECT_GE(rect.top, screen.top) << name;
        EXPECT_LE(rect.bottom, screen.bottom) << name;
        EXPECT_GE(std::min(rect.width(), rect.height()), nineMillimetres) << name;
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(overlap(rect, all[j].second)) << name << " and " << all[j].first->sceneObject().path();
        // Nothing covers it: a finger on its middle reaches it.
        EXPECT_EQ(ui_.targetAt(rect.centreX(), rect.centreY()), target) << name;
    }
    // The speedometer sits in the top-right corner, clear of the controls.
    const UiPixelRect dial = *ui_.rectOf(*game_.world().findPath("Controls/Speedometer"));
    EXPECT_GT(dial.left, 1000.0f);
    EXPECT_LT(dial.bottom, 240.0f);
    for (const auto& [target, rect] : all) EXPECT_FALSE(overlap(rect, dial)) << target->sceneObject().path();
}

TEST_F(PlaySceneOverlay, ClicksGiveTheirKeysAndTheSwitchHidesTheOverlay) {
    for (bool crane : {true, false}) {
        craneMode(crane);
        frame();
        for (const auto& [target, rect] : controls()) {
            auto* button = dynamic_cast<TouchButton*>(target);
            if (!button) continue;
            ui_.pointerDown(0, rect.centreX(), rect.centreY());
            ui_.pointerUp(0, rect.centreX(), rect.centreY());
            frame();
            EXPECT_TRUE(game_.world().input().pressed(button->key)) << button->sceneObject().path();
            if (button->enablingKey != KeyCode::None) {
                EXPECT_TRUE(game_.world().input().pressed(button->enablingKey));
            }
            // The crane switch swaps the panels: back to the mode under test.
            if (button->key == keys_->onOffCrane) craneMode(crane);
        }
    }
    const UiPixelRect horn = *ui_.rectOf(*game_.world().findPath("Controls/Horn"));
    ASSERT_NE(Cntrl_OnOff::_instance.get(), nullptr);
    // The level's own canvas (the countdown, the coins, PAUSE) stays; hidden here so that only the controls count.
    game_.world().findPath("LevelCanvas")->setActive(false);
    Cntrl_OnOff::_instance->Off_CF();
    EXPECT_FALSE(ui_.pointerDown(1, horn.centreX(), horn.centreY())) << "hidden: nothing there takes the finger";
    frame();
    EXPECT_FALSE(game_.world().input().held(keys_->beepSound));
    EXPECT_TRUE(ui_.buildDrawList().quads.empty());
    Cntrl_OnOff::_instance->ON_CF();
    EXPECT_FALSE(ui_.buildDrawList().quads.empty());
}

TEST_F(PlaySceneOverlay, TheSpeedometerFollowsTheDrivenCarrier) {
    auto* needle = game_.world().findPath("Controls/Speedometer/Needle")->getComponent<UiRect>();
    frame();
    EXPECT_NEAR(needle->rotation, UISpeedTractor::minSpeed, 0.5f) << "standing";
    const UiPixelRect gas = *ui_.rectOf(*game_.world().findPath("Controls/DrivePanel/Gas"));
    ui_.pointerDown(1, gas.centreX(), gas.centreY());
    for (int i = 0; i < 180; ++i) frame();
    EXPECT_EQ(game_.world().input().axis("Vertical"), 1.0f);
    EXPECT_LT(needle->rotation, UISpeedTractor::minSpeed - 10.0f) << "three seconds of gas move the needle round";
    EXPECT_FLOAT_EQ(needle->rotation, UISpeedTractor::thisSpeed->readout());
    ui_.pointerUp(1, gas.centreX(), gas.centreY());
}

}  // namespace
}  // namespace outrigger::testing
