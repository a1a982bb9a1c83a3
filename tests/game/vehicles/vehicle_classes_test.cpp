// The vehicle classes as scenes see them: their names, their fields in scene
// order with their defaults, their bound operations, and a scene that sets
// them by name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "game/controls/control_test_world.hpp"
#include "vehicles/cam_cabine.hpp"
#include "vehicles/camera_orbit_car.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/car_controller_truck.hpp"
#include "vehicles/on_off_truck_crane.hpp"
#include "vehicles/ui_speed_tractor.hpp"

namespace outrigger::testing {
namespace {

// The sixteen fields that the truck and the crane both list first, in this order. Each class's own
// fields follow them, so a change here alters what is expected of both vehicles.
const std::vector<std::string> kDriveFields = {"keyControllerScript",
                                               "rg",
                                               "WColForward",
                                               "WColBack",
                                               "wheelsF",
                                               "wheelsB",
                                               "wheelOffset",
                                               "wheelRadius",
                                               "maxSteer",
                                               "maxAccel",
                                               "maxBrake",
                                               "braking_on_the_go",
                                               "COM",
                                               "minPitch",
                                               "maxPitch",
                                               "audioSourceCar"};

// Takes head by value and appends to that copy, so kDriveFields itself stays unchanged and can be
// used for both vehicles.
std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Turns a failed lookup into an exception that carries the class name. The test then fails with a
// readable message instead of going on with a null pointer, and callers can use the reference
// without a check.
const ClassInfo& classNamed(const ClassRegistry& classes, const std::string& name) {
    const ClassInfo* info = classes.find(name);
    if (!info) throw std::runtime_error(name + " is not registered");
    return *info;
}

// Keeps the registry's order. The tests compare whole vectors, so a field that is missing, added,
// renamed or moved makes them fail.
std::vector<std::string> fieldNames(const ClassInfo& info) {
    std::vector<std::string> names;
    for (const auto& field : info.fields()) names.push_back(field.name);
    return names;
}

// Does for the bound operations what fieldNames does for the fields, with the order kept as well.
std::vector<std::string> operationNames(const ClassInfo& info) {
    std::vector<std::string> names;
    for (const auto& operation : info.operations()) names.push_back(operation.name);
    return names;
}

// Compares the exact lists, so adding a field or an operation to one of these classes means adding
// it here too, at the same place in the order.
TEST(VehicleClasses, ListTheirSceneFieldsInOrderAndTheirBoundOperations) {
    ControlTestWorld game;
    const ClassInfo& truck = classNamed(game.classes, "CarControllerTruck");
    // Sixteen shared fields and nine of the truck's own, 25 in all.
    EXPECT_EQ(fieldNames(truck),
              joined(kDriveFields, {"maxWheelCol", "minWheelCol", "speedWheelCol", "suspension", "suspensionStop",
                                    "SoundSus", "horn", "keyHorn_Bool", "storUpTruck"}));
    EXPECT_EQ(operationNames(truck),
              (std::vector<std::string>{"UpdateWheels", "SoundCar", "LiftTruck", "CheckLiftTruck"}));

    const ClassInfo& crane = classNamed(game.classes, "CarControllerCrane");
    // The crane has none of the lift's fields, and it ends with blockCarController where the truck
    // ends with storUpTruck. The operations below differ in the same way: LiftTruck and
    // CheckLiftTruck belong to the truck alone.
    EXPECT_EQ(fieldNames(crane), joined(kDriveFields, {"SoundSus", "horn", "keyHorn_Bool", "blockCarController"}));
    EXPECT_EQ(operationNames(crane), (std::vector<std::string>{"UpdateWheels", "SoundCar"}));

    const ClassInfo& readout = classNamed(game.classes, "UISpeedTractor");
    EXPECT_TRUE(readout.fields().empty());  // its range and its slot are class-wide, its value run-time
    // The lookup goes by name through the class's readouts, which are kept apart from its fields.
    // That is how the value can be found here although the field list is empty.
    EXPECT_NE(readout.readout("readout"), nullptr);
}

TEST(VehicleClasses, TheHubAndTheCameraRigsListTheirFieldsStateOperationsAndRoutinesInOrder) {
    ControlTestWorld game;
    using Names = std::vector<std::string>;
    // A generic lambda, because the lists of fields, readouts, operations and routines need not
    // share an element type. An entry only has to have a name.
    auto names = [](const auto& list) {
        Names out;
        for (const auto& entry : list) out.push_back(entry.name);
        return out;
    };
    const ClassInfo& hub = classNamed(game.classes, "ONOFFTruckCrane");
    // The names are compared letter by letter, so their spelling and capitals must stay as scenes
    // use them. The field OnImageOnTraile2, for example, is not the operation OnImageOnTraile
    // checked further down.
    EXPECT_EQ(names(hub.fields()), (Names{"keyControllerScript",
                                          "startEngine",
                                          "stopEngine",
                                          "cameraCranTruck",
                                          "camCabine",
                                          "cameraOrbitCarScript",
                                          "materialTruck",
                                          "headlights_Truck",
                                          "turnIndicatorTruck",
                                          "carControllerTruck",
                                          "sound_Truck",
                                          "startTruck_Bool",
                                          "com1",
                                          "dop1",
                                          "dop2",
                                          "trailer2",
                                          "OnTrailer2_Bool",
                                          "trailerTruck",
                                          "trailer2Image",
                                          "iconFrame",
                                          "OnImageOnTraile2",
                                          "materialCrane",
                                          "headlights_Crane",
                                          "turnIndicatorCrane",
                                          "carControllerCrane",
                                          "sound_Crane",
                                          "craneControllerScript",
                                          "checkOoOffCraneTruck",
                                          "headlightsImage",
                                          "turnIndicatorImage",
                                          "turnIndicatorSound",
                                          "craneController",
                                          "InfoPanelCraneScript"}));
    // This is run-time state: it is listed for reading and is not among the fields above.
    // keyOnCrane_Bool, one of these names, is used in the last test to show that a scene cannot
    // set it.
    EXPECT_EQ(
        names(hub.readouts()),
        (Names{"startEngineIE_Bool", "startEngineIE_Sound_Truck", "onBlockTruck_Bool", "startEngineIE_Sound_Crane",
               "startCrane_Bool", "onBlockCrane_Bool", "keyOnCrane_Bool", "onCameraCabine_Bool", "keyHeadlights_Bool",
               "keyTurnIndicator_Bool", "turnIndicatorIE_Bool", "turnIndicatorIE_Start_Bool"}));
    EXPECT_EQ(names(hub.operations()), (Names{"StartTruck", "StartCrane", "CheckONHook", "HeadlightsON",
                                              "HeadlightsOFF", "TurnIndicatorIEOn", "OnTrailer2", "OnImageOnTraile"}));
    // The routines form a list of their own, so StartEngineIE and TurnIndicatorIE must not turn up
    // among the operations.
    EXPECT_EQ(names(hub.routines()), (Names{"StartEngineIE", "TurnIndicatorIE"}));

    // Both camera rigs must show the same six values in the same order, so one list serves for the
    // two comparisons. Their scene fields differ: the orbit rig has nine and the cabin rig three.
    const Names rigState = {"x", "y", "xSpeed", "ySpeed", "yMinLi", "yMaxLi"};
    const ClassInfo& orbit = classNamed(game.classes, "CameraOrbitCar");
    EXPECT_EQ(names(orbit.fields()), (Names{"keyControllerScript", "truckCam", "craneCam", "distance",
                                            "cameraCraneTruck", "Xpos", "YPos", "Xrot", "YRot"}));
    EXPECT_EQ(names(orbit.readouts()), rigState);
    const ClassInfo& cabin = classNamed(game.classes, "CamCabine");
    EXPECT_EQ(names(cabin.fields()), (Names{"keyControllerScript", "cabina", "distance"}));
    EXPECT_EQ(names(cabin.readouts()), rigState);
    EXPECT_EQ(names(classNamed(game.classes, "Point").fields()), (Names{"target"}));
    EXPECT_EQ(names(classNamed(game.classes, "DriveHandover").operations()), (Names{"HandOver"}));
}

// The objects are built directly, with no world and no frame, so the values come from construction
// alone. They are const, so the accessors called on them must be const too.
TEST(VehicleClasses, TheHubAndTheRigsStartFromTheirDefaults) {
    const ONOFFTruckCrane hub;
    EXPECT_TRUE(hub.startRoutinePending());
    EXPECT_FALSE(hub.truckRunning());
    // True although truckRunning is false: the flag does not mean that the engine runs. The crane
    // shows the same pairing below, not running but with craneStartsNext true.
    EXPECT_TRUE(hub.startTruck_Bool);
    EXPECT_TRUE(hub.truckOff());
    EXPECT_FALSE(hub.craneRunning());
    EXPECT_TRUE(hub.craneStartsNext());
    EXPECT_TRUE(hub.craneOff());
    EXPECT_TRUE(hub.craneOperationOff());
    EXPECT_TRUE(hub.orbitCameraActive());
    EXPECT_TRUE(hub.checkOoOffCraneTruck);
    EXPECT_TRUE(hub.headlightsOff());
    EXPECT_TRUE(hub.indicatorsOff());
    EXPECT_TRUE(hub.blinkLightsNext());
    EXPECT_FALSE(hub.indicatorsAllowed());
    const CameraOrbitCar orbit;
    const CamCabine cabin;
    // The distance is checked apart from the loop because it is the one default here that differs
    // between the rigs, 20 against 6.
    EXPECT_FLOAT_EQ(orbit.distance, 20.0f);
    EXPECT_FLOAT_EQ(cabin.distance, 6.0f);
    EXPECT_FALSE(orbit.cameraCraneTruck);
    // The first round checks the orbit rig and the second the cabin rig. Both tuples must have the
    // same type to share one braced list, so a value added to one has to be added to the other and
    // to the bindings, at the same position. The starting pitch of 0 lies inside the limits of -30
    // and 85.
    for (const auto& [xSpeed, ySpeed, yMin, yMax, yaw, pitch] :
         {std::tuple{orbit.yawSpeed(), orbit.pitchSpeed(), orbit.pitchMin(), orbit.pitchMax(), orbit.yaw(),
                     orbit.pitch()},
          std::tuple{cabin.yawSpeed(), cabin.pitchSpeed(), cabin.pitchMin(), cabin.pitchMax(), cabin.yaw(),
                     cabin.pitch()}}) {
        EXPECT_FLOAT_EQ(xSpeed, 250.0f);
        EXPECT_FLOAT_EQ(ySpeed, 120.0f);
        EXPECT_FLOAT_EQ(yMin, -30.0f);
        EXPECT_FLOAT_EQ(yMax, 85.0f);
        EXPECT_FLOAT_EQ(yaw, 0.0f);
        EXPECT_FLOAT_EQ(pitch, 0.0f);
    }
}

// Checks that each name leads to the right member and not just to some member. If the registration
// of maxAccel pointed at maxBrake, the name lists above would still match, but the address
// compared here would not.
TEST(VehicleClasses, ReachTheirInheritedAndTheirOwnMembersByFieldName) {
    ControlTestWorld game;
    // These three are plain local objects that never enter the game's world. The game is needed
    // only for its registry, and the field descriptions are applied to the locals.
    CarControllerTruck truck;
    CarControllerCrane crane;
    ONOFFTruckCrane hub;
    // Holds a reference to the component, so the objects above must outlive the table. The
    // member's address is a const void* so that fields of different types fit in one column.
    struct Case {
        const char* className;
        Component& component;
        const char* field;
        const void* member;
    };
    // For the truck and the crane the rows mix fields from the shared list, such as maxAccel, with
    // ones that stand after it, such as speedWheelCol. A row's object must be of the class it
    // names, because the address is worked out inside that object.
    const Case cases[] = {
        {"CarControllerTruck", truck, "keyControllerScript", &truck.keyControllerScript},
        {"CarControllerTruck", truck, "maxAccel", &truck.maxAccel},
        {"CarControllerTruck", truck, "audioSourceCar", &truck.audioSourceCar},
        {"CarControllerTruck", truck, "speedWheelCol", &truck.speedWheelCol},
        {"CarControllerTruck", truck, "keyHorn_Bool", &truck.keyHorn_Bool},
        {"CarControllerTruck", truck, "storUpTruck", &truck.storUpTruck},
        {"CarControllerCrane", crane, "keyControllerScript", &crane.keyControllerScript},
        {"CarControllerCrane", crane, "maxAccel", &crane.maxAccel},
        {"CarControllerCrane", crane, "keyHorn_Bool", &crane.keyHorn_Bool},
        {"CarControllerCrane", crane, "blockCarController", &crane.blockCarController},
        {"ONOFFTruckCrane", hub, "startTruck_Bool", &hub.startTruck_Bool},
        {"ONOFFTruckCrane", hub, "com1", &hub.com1},
        {"ONOFFTruckCrane", hub, "materialCrane", &hub.materialCrane},
        {"ONOFFTruckCrane", hub, "InfoPanelCraneScript", &hub.InfoPanelCraneScript},
    };
    for (const Case& c : cases) {
        const FieldInfo* field = classNamed(game.classes, c.className).field(c.field);
        // Must be an ASSERT, since the next line dereferences the pointer. An unknown name
        // therefore ends the test at its row, and the rows after it are not checked.
        ASSERT_NE(field, nullptr) << c.className << "." << c.field;
        EXPECT_EQ(field->address(c.component), c.member) << c.className << "." << c.field;
    }
}

TEST(VehicleClasses, StartFromTheirDefaults) {
    const CarControllerTruck truck;
    const CarControllerCrane crane;
    // The truck and the crane must start from the same seven values, so one set of expectations
    // runs over both. The names are bound by position: coasting is the sixth entry,
    // braking_on_the_go.
    for (const auto& [wheelOffset, wheelRadius, maxSteer, maxAccel, maxBrake, coasting, keyHorn] :
         {std::tuple{truck.wheelOffset, truck.wheelRadius, truck.maxSteer, truck.maxAccel, truck.maxBrake,
                     truck.braking_on_the_go, truck.keyHorn_Bool},
          std::tuple{crane.wheelOffset, crane.wheelRadius, crane.maxSteer, crane.maxAccel, crane.maxBrake,
                     crane.braking_on_the_go, crane.keyHorn_Bool}}) {
        EXPECT_FLOAT_EQ(wheelOffset, 0.1f);
        EXPECT_FLOAT_EQ(wheelRadius, 0.13f);
        EXPECT_FLOAT_EQ(maxSteer, 30.0f);
        EXPECT_FLOAT_EQ(maxAccel, 25.0f);
        EXPECT_FLOAT_EQ(maxBrake, 50.0f);
        EXPECT_FLOAT_EQ(coasting, 980.0f);
        EXPECT_FALSE(keyHorn);
    }
    EXPECT_EQ(truck.appliedThrottle(), 0.0f);
    EXPECT_EQ(crane.appliedThrottle(), 0.0f);
    EXPECT_TRUE(truck.storUpTruck);
    // A new truck is open both ways with a measured height of 0, so either lift key can act first.
    // liftRaises is true before a key has been pressed, so on its own it does not show that the
    // lift has moved.
    EXPECT_TRUE(truck.raisingOpen());
    EXPECT_TRUE(truck.loweringOpen());
    EXPECT_TRUE(truck.liftRaises());
    EXPECT_EQ(truck.measuredLiftHeight(), 0.0f);
    EXPECT_TRUE(crane.blockCarController);
}

// Most of the scene's values differ from the defaults, so a field that was skipped would show:
// maxAccel is 1800 against 25, keyHorn_Bool is true against false, and storUpTruck is false
// against true.
TEST(VehicleClasses, ASceneSetsTheTruckByFieldNameAndTheReadoutFillsItsSlot) {
    ControlTestWorld game;
    // The fields refer to other objects by path, and the truck names its wheels before the
    // children that define them appear in the text. One path can serve fields of different kinds:
    // "Truck" is given both for rg and for audioSourceCar.
    const std::string error = game.enterText(R"({"objects": [
        {"name": "Bindings", "components": [{"type": "KeyController", "fields": {"uPTruckLift": "U"}}]},
        {"name": "Speedometer", "components": [{"type": "UISpeedTractor"}]},
        {"name": "Truck", "position": [0, 40, 0], "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "AudioSource", "fields": {"clip": "engine", "playOnAwake": false}},
            {"type": "CarControllerTruck", "fields": {
                "keyControllerScript": "Bindings", "rg": "Truck",
                "WColForward": ["Truck/FL"], "WColBack": ["Truck/BL", "Truck/BR"],
                "wheelsF": ["Truck/WheelFL"], "wheelsB": ["Truck/WheelBL", "Truck/WheelBR"],
                "maxAccel": 1800, "COM": "Truck/COM", "minPitch": 0.8, "maxPitch": 1.6,
                "audioSourceCar": "Truck", "maxWheelCol": 0.1, "minWheelCol": -0.25, "speedWheelCol": 0.2,
                "suspension": "suspension", "suspensionStop": "suspension_stop",
                "SoundSus": "Truck/SoundSus", "horn": "horn", "keyHorn_Bool": true, "storUpTruck": false}}],
         "children": [
            {"name": "COM", "position": [0, 0.5, 0.25]},
            {"name": "FL", "position": [0, -0.2, 1], "components": [{"type": "WheelCollider"}]},
            {"name": "BL", "position": [-1, -0.2, -1], "components": [{"type": "WheelCollider"}]},
            {"name": "BR", "position": [1, -0.2, -1], "components": [{"type": "WheelCollider"}]},
            {"name": "WheelFL", "position": [0, -0.3, 1]},
            {"name": "WheelBL", "position": [-1, -0.3, -1]},
            {"name": "WheelBR", "position": [1, -0.3, -1]},
            {"name": "SoundSus", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]}
    ]})");
    // An empty string means that the scene loaded. The checks below need its objects, so a load
    // error ends the test here and prints the message.
    ASSERT_EQ(error, "");
    auto* truck = game.componentAt<CarControllerTruck>("Truck");
    ASSERT_NE(truck, nullptr);
    // The wheel records, the centre of mass and the class-wide slot are not written in the scene
    // as such, so they are read only after a frame has run.
    game.frame();

    EXPECT_EQ(truck->WColBack.size(), 2u);
    // The list keeps the order of the scene text, so the second entry, index 1, is BR.
    EXPECT_EQ(truck->WColBack[1].get(), game.componentAt<WheelCollider>("Truck/BR"));
    // The wheel lists hold transforms where the WCol lists hold colliders, so this compares with
    // the address of the object's own transform.
    EXPECT_EQ(truck->wheelsF[0].get(), &game.world.findPath("Truck/WheelFL")->transform());
    EXPECT_FLOAT_EQ(truck->maxAccel, 1800.0f);
    EXPECT_FLOAT_EQ(truck->maxBrake, 50.0f);  // left out: the default
    EXPECT_FLOAT_EQ(truck->minWheelCol, -0.25f);
    EXPECT_EQ(truck->suspensionStop, AudioClip("suspension_stop"));
    EXPECT_TRUE(truck->keyHorn_Bool);
    EXPECT_FALSE(truck->storUpTruck);
    // One front and two back wheels make three records. The size is an ASSERT because the next
    // line reads index 2, which is the last back wheel, since the front wheels come first.
    ASSERT_EQ(truck->wheelRecords().size(), 3u);
    EXPECT_EQ(truck->wheelRecords()[2].col.get(), game.componentAt<WheelCollider>("Truck/BR"));
    // The expected value is the COM child's position relative to the truck. The truck stands at a
    // height of 40, so a world position would have given 40.5 for y instead of 0.5.
    EXPECT_TRUE(approxEqual(game.componentAt<Rigidbody>("Truck")->centerOfMass(), Vec3{0.0f, 0.5f, 0.25f}));
    // thisSpeed is static and shared by the whole class. The scene only places the component and
    // has no field for the slot, so the component must have entered itself there.
    EXPECT_EQ(UISpeedTractor::thisSpeed.get(), game.componentAt<UISpeedTractor>("Speedometer"));
    EXPECT_FALSE(game.capture->contains(LogLevel::Warning, {}));
}

// Each scene must be refused with an error that names the offending field. starSCar is not in the
// crane's field list, and keyOnCrane_Bool is known to the hub only as a readout, so being readable
// by name does not make a value settable.
TEST(VehicleClasses, ASceneCannotSetRunTimeState) {
    ControlTestWorld game;
    const std::string error = game.enterText(R"({"objects": [
        {"name": "Crane", "components": [{"type": "CarControllerCrane", "fields": {"starSCar": 1}}]}]})");
    // An EXPECT, so the hub's scene is still tried if this check fails. Both scenes go into the
    // same game, one after the other.
    EXPECT_NE(error.find("starSCar"), std::string::npos) << error;
    const std::string hubError = game.enterText(R"({"objects": [
        {"name": "Hub", "components": [{"type": "ONOFFTruckCrane", "fields": {"keyOnCrane_Bool": false}}]}]})");
    EXPECT_NE(hubError.find("keyOnCrane_Bool"), std::string::npos) << hubError;
}

}  // namespace
}  // namespace outrigger::testing
