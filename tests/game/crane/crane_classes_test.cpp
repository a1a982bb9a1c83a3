// The crane's classes as scenes see them: their names, their fields in scene
// order, the run-time state they show, and their listed operations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "crane/crane_controller.hpp"
#include "crane/info_panel_crane.hpp"
#include "crane/props.hpp"
#include "game/controls/control_test_world.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {
namespace {

// A missing class throws here instead of returning null, so the running test fails with the
// class's name in its message and callers can use the reference without a check of their own.
const ClassInfo& classNamed(const ClassRegistry& classes, const std::string& name) {
    const ClassInfo* info = classes.find(name);
    if (!info) throw std::runtime_error(name + " is not registered");
    return *info;
}

// Works for fields, readouts and operations alike, since it asks only that an entry has a name.
// Order and repeats are kept, so comparing the result with a list also checks the sequence and the
// count.
template <class List>
std::vector<std::string> namesOf(const List& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) names.push_back(entry.name);
    return names;
}

TEST(CraneClasses, ListTheirFieldsInDeclarationOrder) {
    // No object is created in this test: the lists are read from the class registry that comes
    // with the world.
    ControlTestWorld game;
    using Names = std::vector<std::string>;
    // Compared letter for letter and in this order. A renamed, moved, added or dropped field fails
    // the test, and odd spellings count as part of the name.
    const Names crane = {
        // links
        "keyControllerScript", "oNOFFTruckCraneScripr", "InfoPanelCraneScript", "carControllerCraneScript",
        // superstructure and boom
        "rotationCrane", "speedRotationCrane", "arrow0", "minValueArrow0", "maxValueArrow0", "speedArrow0", "pisA",
        "pisB", "arrowFor", "forArrow_0", "backArrow_0", "forArrow_1", "backArrow_1", "forArrow_2", "backArrow_2",
        "forArrow_3", "backArrow_3", "speedArrowFor",
        // hook
        "onHook_Bool", "arrowToHook", "dopCable", "hook", "onHookPoint", "limitHook", "speedHoock", "hookCraneScript",
        // outriggers
        "rackFL", "uPRackFL", "downRackFL", "rackFR", "uPRackFR", "downRackFR", "rackBL", "uPRackBL", "downRackBL",
        "rackBR", "uPRackBR", "downRackBR", "supportFL", "forSupportFL", "backSupportFL", "supportFR", "forSupportFR",
        "backSupportFR", "supportBL", "forSupportBL", "backSupportBL", "supportBR", "forSupportBR", "backSupportBR",
        "speedRack", "speedSupport",
        // switch and cables
        "onOffCrane_Bool", "cableArrow1", "cableHook1", "cableHook2", "cableHook3", "cableHook4", "pointCable_1A",
        "pointCable_2A", "pointHook1A", "pointHook2A", "pointHook1B", "pointHook2B", "pointHook1C", "pointHook2C",
        "pointHook1D", "pointHook2D"};
    // Fields and readouts are separate lists. The run-time flags, such as arrowFor_Bool and the
    // eight outrigger latches, must appear among the readouts and must not turn up in the field
    // list above.
    const ClassInfo& controller = classNamed(game.classes, "CraneController");
    EXPECT_EQ(namesOf(controller.fields()), crane);
    EXPECT_EQ(
        namesOf(controller.readouts()),
        (Names{"myRotationArrow0", "arrowFor_Bool", "stopHook", "startArrow_Bool", "rackFL_Bool", "rackFR_Bool",
               "rackBL_Bool", "rackBR_Bool", "supportFL_Bool", "supportFR_Bool", "supportBL_Bool", "supportBR_Bool"}));
    EXPECT_EQ(namesOf(controller.operations()),
              (Names{"CheckIsKin", "Arron0UP", "Arron0DOWN", "ArrowFor", "OnOffHook", "SoundPitchCraneON", "RackFL",
                     "RackFR", "RackBL", "RackBR", "SupportFL", "SupportFR", "SupportBL", "SupportBR", "ArrowCableLine",
                     "HookCableLine1", "HookCableLine2", "HookCableLine3", "HookCableLine4"}));

    const ClassInfo& panel = classNamed(game.classes, "InfoPanelCrane");
    EXPECT_EQ(namesOf(panel.fields()),
              (Names{"panelCraneIm", "panelCraneRot", "panelArrowPos1", "panelArrowPos2", "panelCraneImage",
                     "panelCraneBot", "rotZ", "speesRotation", "textRotation", "textPosition1", "meterArrowPos1",
                     "arrowPos1", "speesArrowPos1", "textPosition2", "meterArrowPos2", "arrowPos2", "speesArrowPos2",
                     "OnOffHoohIndicator_Bool", "textStartCrane"}));
    EXPECT_EQ(namesOf(panel.readouts()), (Names{"panelCrane_Script", "IconPanelPrane_Bool", "startCraneText_Bool"}));
    EXPECT_EQ(namesOf(panel.operations()),
              (Names{"IndicatorCraneRot", "IndicatorCranePos1", "IndicatorCranePos2", "InMeter", "OnOffHoohIndicator",
                     "PanelCrane", "IconPanelCrane", "StartCraneText"}));

    const ClassInfo& props = classNamed(game.classes, "Props");
    EXPECT_EQ(namesOf(props.fields()),
              (Names{"keyControllerScript", "imageHook", "cargoCapture_Bool", "hookCraneR", "pointHook",
                     "pointHookCargo", "pointCargo1", "pointCargo2", "pointCargo3", "pointCargo4", "matLineRen"}));
    EXPECT_EQ(namesOf(props.readouts()), (Names{"onKey", "lineHook_Bool"}));
    EXPECT_EQ(namesOf(props.operations()), (Names{"LineHook", "LineHookOf"}));

    // For this class and the handler below only fields and operations are compared, so a readout
    // added to either would not fail here.
    const ClassInfo& hook = classNamed(game.classes, "HookCrane");
    EXPECT_EQ(namesOf(hook.fields()), (Names{"craneControllerScript"}));
    EXPECT_EQ(namesOf(hook.operations()), (Names{"UpDownHook", "Imp", "RotationHook"}));

    const ClassInfo& handler = classNamed(game.classes, "Crane_UI_Handler");
    EXPECT_EQ(namesOf(handler.fields()), (Names{"Crane_OP_Panel", "Crane_Move_Panel"}));
    EXPECT_EQ(namesOf(handler.operations()), (Names{"CraneTunningON", "CraneTunningOFF"}));

    EXPECT_EQ(namesOf(classNamed(game.classes, "ONOFFTruckCrane").fields()),
              (Names{"startTruck_Bool", "checkOoOffCraneTruck", "dop1", "dop2", "trailer2", "OnTrailer2_Bool",
                     "trailerTruck", "trailer2Image", "iconFrame", "OnImageOnTraile2"}));
}

TEST(CraneClasses, StartFromTheirConstructorValues) {
    ControlTestWorld game;
    // The components name only their type and set no field, so the values checked below are the
    // ones the classes give themselves.
    const std::string scene = R"({"objects": [
        {"name": "Crane", "components": [{"type": "CraneController"}, {"type": "Props"}, {"type": "ONOFFTruckCrane"},
                                          {"type": "InfoPanelCrane"}]}]})";
    // An empty string means the scene was taken in. The test has to stop on any other answer,
    // because the lookups after it would have no object to work on.
    ASSERT_EQ(game.enterText(scene), "");
    SceneObject* object = game.world.findPath("Crane");
    auto* crane = object->getComponent<CraneController>();
    ASSERT_NE(crane, nullptr);
    // A new crane has its hook stowed and its switch off. Motions need the hook released and the
    // switch on, so motionsAllowed() starts false on both counts.
    EXPECT_TRUE(crane->onHook_Bool);
    EXPECT_FALSE(crane->onOffCrane_Bool);
    EXPECT_TRUE(crane->telescopingForward());
    EXPECT_TRUE(crane->shorteningAllowed());
    EXPECT_FALSE(crane->motionsAllowed());
    // The latches hold a direction, not a place: they start at up and forward wherever the parts
    // stand. In the crane rig, for example, the supports begin at their back positions while these
    // latches already say forward.
    for (bool latch :
         {crane->rackFLUp(), crane->rackFRUp(), crane->rackBLUp(), crane->rackBRUp(), crane->supportFLForward(),
          crane->supportFRForward(), crane->supportBLForward(), crane->supportBRForward()})
        EXPECT_TRUE(latch);
    // Props, the hub and the panel sit on the same object as the crane, so one scene entry covers
    // the four classes.
    auto* props = object->getComponent<Props>();
    EXPECT_TRUE(props->cargoCapture_Bool);
    EXPECT_FALSE(props->hookTouching());
    EXPECT_FALSE(props->slingsDrawn());
    EXPECT_TRUE(object->getComponent<ONOFFTruckCrane>()->checkOoOffCraneTruck);
    auto* panel = object->getComponent<InfoPanelCrane>();
    EXPECT_TRUE(panel->panelShownNext());
    EXPECT_TRUE(panel->iconShownNext());
    EXPECT_TRUE(panel->driveLetterNext());
}

}  // namespace
}  // namespace outrigger::testing
