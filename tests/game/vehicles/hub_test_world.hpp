/*
 * Builds the power hub's scene as JSON text and gives tests a fixture that works it and reads the
 * outcome. hubVehicle fills one vehicle template for each of the two vehicles, hubScene sets them
 * among the other objects and wires everything by object path, and HubTest loads that text and
 * looks up the components. Tests act through key presses and frames, then read lights, images,
 * colliders and the audio history. The paths in the JSON fields and in the fixture's helpers must
 * match the object names, so a renamed object has to be changed in all of these places.
 */
#pragma once
// The power hub in a small scene of its own: both vehicles as kinematic bodies
// with their driving components (off), engine sounds, headlights, indicators
// and headlight glass; the orbit camera with its audio source and rig, the
// cabin camera (off), the crane controller and the instrument panel (both
// switched off, so that only the hub writes them), the two control panels and
// their handler, and the two icons. Frames are 0.02 s: one physics step each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crane/crane_controller.hpp"
#include "crane/crane_ui_handler.hpp"
#include "crane/info_panel_crane.hpp"
#include "engine/audio/headless_audio.hpp"
#include "game/controls/control_test_world.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/render/camera.hpp"
#include "shared/render/light.hpp"
#include "shared/render/mesh_renderer.hpp"
#include "shared/ui/ui_image.hpp"
#include "vehicles/cam_cabine.hpp"
#include "vehicles/camera_orbit_car.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {

inline constexpr float kHubFrame = 0.02f;

// Every "$V" in text replaced by the vehicle's name, "$C" by its driving class, "$X" by its x.
inline std::string hubVehicle(const std::string& name, const std::string& controller, float x) {
    // Both vehicles get the same children, so a path below one also exists below the other. The
    // paths start with the vehicle's own name, which keeps the two apart: "$V/COM" becomes
    // "Truck/COM" or "Crane/COM".
    std::string text = R"({"name": "$V", "position": [$X, 0, 0], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "AudioSource", "fields": {"clip": "engine", "loop": true, "playOnAwake": false}},
        {"type": "$C", "enabled": false, "fields": {
            "keyControllerScript": "Bindings", "rg": "$V", "COM": "$V/COM", "minPitch": 0.8, "maxPitch": 1.6,
            "audioSourceCar": "$V", "SoundSus": "$V/SoundSus", "horn": "horn"}}],
     "children": [
        {"name": "COM"},
        {"name": "SoundSus", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
        {"name": "Glass", "components": [{"type": "MeshRenderer"}]},
        {"name": "Plate", "components": [{"type": "BoxCollider", "enabled": false}]},
        {"name": "Pivot", "position": [0, 2, 0]},
        {"name": "Eye", "position": [-0.5, 2.5, 3]},
        {"name": "BeamL", "components": [{"type": "Light", "enabled": false}]},
        {"name": "BeamR", "components": [{"type": "Light", "enabled": false}]},
        {"name": "Beam3", "components": [{"type": "Light", "enabled": false}]},
        {"name": "IndicatorL", "components": [{"type": "Light", "enabled": false}]},
        {"name": "IndicatorR", "components": [{"type": "Light", "enabled": false}]}]})";
    // The marks are replaced one after another throughout the text, and std::to_string turns -6
    // into "-6.000000", a valid JSON number. The search goes on from where the value was just put
    // in, so a value that contains its own mark would never finish. Values go in unescaped and
    // must not hold quotes or backslashes.
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"$V", name}, {"$C", controller}, {"$X", std::to_string(x)}})
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), value);
    return text;
}

inline std::string hubScene() {
    // The text is joined from raw strings and two filled templates, so the commas between the
    // objects sit at the seams: one at the end of the first piece, one between the vehicles and
    // one at the start of the last piece. Moving or dropping an object there means checking them.
    // The key names in Bindings are the ones the fixture presses, and the Hub object at the end
    // refers to nearly everything above it.
    return R"({"objects": [
        {"name": "Bindings", "components": [{"type": "KeyController", "fields": {
            "cameraOnMouse": "LeftAlt", "cameraCraneA_B": "V", "headlinghts": "L", "turning": "T",
            "onOffCrane": "M"}}]},
        )" +
           hubVehicle("Truck", "CarControllerTruck", -6) + ",\n" + hubVehicle("Crane", "CarControllerCrane", 6) +
           R"(,
        {"name": "Controller", "components": [{"type": "CraneController", "enabled": false}]},
        {"name": "Panel", "components": [{"type": "InfoPanelCrane", "enabled": false, "fields": {
            "panelCraneIm": "Panel/I0", "panelCraneRot": "Panel/I1", "panelArrowPos1": "Panel/I2",
            "panelArrowPos2": "Panel/I3", "panelCraneImage": "Panel/I4", "panelCraneBot": "Panel/I5",
            "textRotation": "Panel/T0", "textPosition1": "Panel/T1", "textPosition2": "Panel/T2",
            "textStartCrane": "Panel/T3"}}],
         "children": [
            {"name": "I0", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "I1", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "I2", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "I3", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "I4", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "I5", "components": [{"type": "UiImage", "enabled": false}]},
            {"name": "T0", "components": [{"type": "UiText", "enabled": false, "fields": {"text": "0"}}]},
            {"name": "T1", "components": [{"type": "UiText", "enabled": false, "fields": {"text": "0"}}]},
            {"name": "T2", "components": [{"type": "UiText", "enabled": false, "fields": {"text": "0"}}]},
            {"name": "T3", "components": [{"type": "UiText", "enabled": false, "fields": {"text": "P"}}]}]},
        {"name": "OperationPanel", "active": false},
        {"name": "DrivePanel"},
        {"name": "Panels", "components": [{"type": "Crane_UI_Handler", "fields": {
            "Crane_OP_Panel": "OperationPanel", "Crane_Move_Panel": "DrivePanel"}}]},
        {"name": "LightsIcon", "components": [{"type": "UiImage"}]},
        {"name": "BlinkIcon", "components": [{"type": "UiImage"}]},
        {"name": "Main Camera", "components": [
            {"type": "Camera"}, {"type": "AudioSource", "fields": {"loop": true, "playOnAwake": false}},
            {"type": "CameraOrbitCar", "fields": {"keyControllerScript": "Bindings", "truckCam": "Truck/Pivot",
                                                  "craneCam": "Crane/Pivot", "distance": 10}}]},
        {"name": "Cabin Camera", "components": [
            {"type": "Camera", "enabled": false},
            {"type": "CamCabine", "fields": {"keyControllerScript": "Bindings", "cabina": "Crane/Eye",
                                             "distance": 0.2}}]},
        {"name": "Hub", "components": [{"type": "ONOFFTruckCrane", "fields": {
            "keyControllerScript": "Bindings", "startEngine": "starter", "stopEngine": "engine_stop",
            "cameraCranTruck": "Main Camera", "camCabine": "Cabin Camera", "cameraOrbitCarScript": "Main Camera",
            "materialTruck": "Truck/Glass", "headlights_Truck": ["Truck/BeamL", "Truck/BeamR", "Truck/Beam3"],
            "turnIndicatorTruck": ["Truck/IndicatorL", "Truck/IndicatorR"], "carControllerTruck": "Truck",
            "sound_Truck": "Truck", "com1": "Truck/Plate",
            "materialCrane": "Crane/Glass", "headlights_Crane": ["Crane/BeamL", "Crane/BeamR", "Crane/Beam3"],
            "turnIndicatorCrane": ["Crane/IndicatorL", "Crane/IndicatorR"], "carControllerCrane": "Crane",
            "sound_Crane": "Crane", "craneControllerScript": "Controller", "headlightsImage": "LightsIcon",
            "turnIndicatorImage": "BlinkIcon", "turnIndicatorSound": "indicator", "craneController": "Controller",
            "InfoPanelCraneScript": "Panel"}}]}
    ]})";
}

// The constructor loads the scene without running a frame, so a test can still change fields
// before the components first run. TearDown then holds every test to a log without warnings, which
// also catches a reference in the JSON that the hub finds unset.
class HubTest : public ::testing::Test {
public:
    // These repeat the key names given to Bindings in hubScene; if one side changes alone, the
    // presses no longer reach the hub.
    static constexpr KeyCode kCameraKey = KeyCode::V, kHeadlightsKey = KeyCode::L, kIndicatorKey = KeyCode::T,
                             kCraneKey = KeyCode::M, kFreezeKey = KeyCode::LeftAlt;

    HubTest() {
        // A constructor cannot use ASSERT, which returns from the function, so a failed load is
        // recorded here with its message and the lookups below still run.
        const std::string error = game.enterText(hubScene());
        EXPECT_EQ(error, "");
        hub = game.componentAt<ONOFFTruckCrane>("Hub");
        truck = game.componentAt<CarControllerTruck>("Truck");
        crane = game.componentAt<CarControllerCrane>("Crane");
        controller = game.componentAt<CraneController>("Controller");
        panel = game.componentAt<InfoPanelCrane>("Panel");
        orbit = game.componentAt<CameraOrbitCar>("Main Camera");
        orbitCamera = game.componentAt<Camera>("Main Camera");
        cabinCamera = game.componentAt<Camera>("Cabin Camera");
        lightsIcon = game.componentAt<UiImage>("LightsIcon");
        blinkIcon = game.componentAt<UiImage>("BlinkIcon");
        crane->minPitch = 0.8f;
    }

    // Every reference the hub follows is set: nothing it does may end in a warning.
    void TearDown() override { EXPECT_FALSE(game.capture->contains(LogLevel::Warning, {})); }

    void frame() { world.runFrame(kHubFrame); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Held for exactly one frame.
    void press(KeyCode code) {
        // The key goes up after the frame and no further frame runs here. Whatever depends on
        // seeing the release needs another frame from the test.
        world.inputSystem().keyDown(code);
        frame();
        world.inputSystem().keyUp(code);
    }
    // The reference is taken straight from the lookup, so the path must name an object that
    // carries a Light, such as "Truck/BeamL".
    Light& lightAt(const std::string& path) { return *game.componentAt<Light>(path); }
    bool lit(const std::string& path) { return lightAt(path).enabled(); }
    // Tells whether the headlight glass glows; the argument is the vehicle's object name, "Truck"
    // or "Crane".
    bool glass(const std::string& vehicle) { return game.componentAt<MeshRenderer>(vehicle + "/Glass")->emission; }
    // Only the truck's plate is wired to the hub, through com1. The crane carrier has one from the
    // shared template, but no hub field refers to it.
    bool plateOn() { return game.componentAt<BoxCollider>("Truck/Plate")->enabled(); }
    // The engine sound sits on the vehicle object itself; the AudioSource on the SoundSus child
    // belongs to the horn.
    AudioSource& engineOf(const std::string& vehicle) { return *game.componentAt<AudioSource>(vehicle); }
    AudioSource& cameraAudio() { return *game.componentAt<AudioSource>("Main Camera"); }
    // Reads the first of the panel's six images as a sign for the whole panel; the other images
    // and the texts need checks of their own.
    bool panelShown() { return game.componentAt<UiImage>("Panel/I0")->enabled(); }
    // Reads the object's own active flag, which is enough because the panel has no parent that
    // could hide it.
    bool operationPanelShown() { return world.findPath("OperationPanel")->activeSelf(); }

    // What the audio record holds of one kind and clip from the given event on.
    int played(AudioEvent::Kind kind, const std::string& clip, std::size_t from = 0) const {
        int count = 0;
        const auto& history = game.audio.history();
        // Starting at from lets a test count only what is new: take heard() before acting and pass
        // it in. With 4 events recorded earlier, counting begins at index 4, and a from at or past
        // the end gives 0.
        for (std::size_t i = from; i < history.size(); ++i)
            if (history[i].kind == kind && history[i].clip.name() == clip) ++count;
        return count;
    }
    // The number of events so far, which is also the index the next one will get.
    std::size_t heard() const { return game.audio.history().size(); }

    // Must stay declared before world, because members are initialised in the order of declaration
    // and the reference binds to a part of this object.
    ControlTestWorld game;
    World& world = game.world;
    // This pointer and those below are set in the constructor body and point into the game's
    // world, which owns the components; they are good only as long as the fixture lives.
    ONOFFTruckCrane* hub = nullptr;
    CarControllerTruck* truck = nullptr;
    CarControllerCrane* crane = nullptr;
    CraneController* controller = nullptr;
    InfoPanelCrane* panel = nullptr;
    CameraOrbitCar* orbit = nullptr;
    Camera* orbitCamera = nullptr;
    Camera* cabinCamera = nullptr;
    UiImage* lightsIcon = nullptr;
    UiImage* blinkIcon = nullptr;
};

}  // namespace outrigger::testing
