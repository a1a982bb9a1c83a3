#pragma once
// The power and driving-mode hub of the two vehicles. It decides which engine
// runs (at most one), and with it which vehicle drives, which one the orbit
// camera follows and which lights can be lit; it switches crane operation on
// and off while the carrier runs with its hook stowed, the orbit and cabin
// cameras, the headlights and the blinking turn indicators. Its state is a set
// of independent latches; the scene starts with the carrier's engine.
#include <vector>

#include "controls/key_controller.hpp"
#include "crane/info_panel_crane.hpp"
#include "shared/audio/audio_clip.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/core/routine.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/render/camera.hpp"
#include "shared/render/light.hpp"
#include "shared/render/mesh_renderer.hpp"
#include "shared/ui/ui_image.hpp"
#include "vehicles/camera_orbit_car.hpp"
#include "vehicles/car_controller_crane.hpp"
#include "vehicles/car_controller_truck.hpp"

namespace outrigger {

class CraneController;  // its header includes this one
class Trailer;          // its header includes this one

class ONOFFTruckCrane : public Component {
public:
    static constexpr Color32 kIconFull{255, 255, 255, 255};
    static constexpr Color32 kIconDimmed{255, 255, 255, 50};
    static constexpr float kRunningSoundDelay = 0.5f;  // seconds from the starter to the running sound
    static constexpr float kBlinkStep = 0.35f;         // seconds lit, then as long dark
    // The carrier's idle pitch while the crane is operated, and after it is switched off.
    static constexpr float kWorkingIdlePitch = 0.75f;
    static constexpr float kDrivingIdlePitch = 1.0f;

    // Fields in their scene order; the run-time state among them is private.
    Ref<KeyController> keyControllerScript;
    AudioClip startEngine;
    AudioClip stopEngine;

private:
    bool startEngineIE_Bool = true;  // a start routine plays the starter, then the running sound

public:
    Ref<Camera> cameraCranTruck;  // the orbit camera; its object's audio source plays starter, stop and ticking
    Ref<Camera> camCabine;
    Ref<CameraOrbitCar> cameraOrbitCarScript;
    Ref<MeshRenderer> materialTruck;           // the truck's headlight glass
    std::vector<Ref<Light>> headlights_Truck;  // entries 0 and 1 are switched
    std::vector<Ref<Light>> turnIndicatorTruck;
    Ref<CarControllerTruck> carControllerTruck;
    Ref<AudioSource> sound_Truck;  // the truck's running engine

private:
    bool startEngineIE_Sound_Truck = false;  // the truck's engine runs

public:
    bool startTruck_Bool = true;  // the truck's engine is off: the next StartTruck starts it (trailers read it)

private:
    bool onBlockTruck_Bool = true;  // the truck's engine is off; false blocks the carrier and the cabin view

public:
    Ref<SceneObject> com1;  // its box collider is on while the truck's engine runs

    // The second trailer's switches.
    Ref<SceneObject> dop1;  // shown while the second trailer is not selected
    Ref<SceneObject> dop2;  // shown while the second trailer is not selected
    Ref<SceneObject> trailer2;
    bool OnTrailer2_Bool = true;  // true while the second trailer is not selected
    Ref<Trailer> trailerTruck;    // the first trailer: it must be uncoupled to select the second
    Ref<UiImage> trailer2Image;
    Ref<UiImage> iconFrame;
    bool OnImageOnTraile2 = true;  // true while the image and its frame are hidden

    Ref<MeshRenderer> materialCrane;
    std::vector<Ref<Light>> headlights_Crane;
    std::vector<Ref<Light>> turnIndicatorCrane;
    Ref<CarControllerCrane> carControllerCrane;
    Ref<AudioSource> sound_Crane;

private:
    bool startEngineIE_Sound_Crane = false;  // the carrier's engine runs
    bool startCrane_Bool = true;             // the carrier's engine is off: the next StartCrane starts it
    bool onBlockCrane_Bool = true;           // the carrier's engine is off; false blocks the truck
    bool keyOnCrane_Bool = true;             // crane operation is off: the next onOffCrane press switches it on

public:
    Ref<CraneController> craneControllerScript;  // its onOffCrane_Bool and onHook_Bool

private:
    bool onCameraCabine_Bool = true;  // the orbit camera is the active one

public:
    // Written by the crane controller every frame: true while the hook's body
    // is kinematic (stowed). Crane operation may be switched only while it is true.
    bool checkOoOffCraneTruck = true;
    Ref<UiImage> headlightsImage;
    Ref<UiImage> turnIndicatorImage;

private:
    bool keyHeadlights_Bool = true;     // the headlights are off: the next press lights them
    bool keyTurnIndicator_Bool = true;  // the indicators are off: the next press starts them

public:
    AudioClip turnIndicatorSound;

private:
    bool turnIndicatorIE_Bool = true;         // the next blink step lights the indicators
    bool turnIndicatorIE_Start_Bool = false;  // an engine runs: the indicators may be started

public:
    Ref<CraneController> craneController;  // its onOffCrane_Bool, cleared when the carrier stops
    Ref<InfoPanelCrane> InfoPanelCraneScript;

    // Bound to on-screen buttons.
    void StartTruck();
    void StartCrane();
    void CheckONHook();
    void HeadlightsON();
    void HeadlightsOFF();
    void TurnIndicatorIEOn();
    Routine StartEngineIE();
    Routine TurnIndicatorIE();
    // Select or deselect the second trailer, show or hide its image.
    void OnTrailer2();
    void OnImageOnTraile();

    // Read-only views of the run-time state.
    bool startRoutinePending() const { return startEngineIE_Bool; }
    bool truckRunning() const { return startEngineIE_Sound_Truck; }
    bool truckOff() const { return onBlockTruck_Bool; }
    bool craneRunning() const { return startEngineIE_Sound_Crane; }
    bool craneStartsNext() const { return startCrane_Bool; }
    bool craneOff() const { return onBlockCrane_Bool; }
    bool craneOperationOff() const { return keyOnCrane_Bool; }
    bool orbitCameraActive() const { return onCameraCabine_Bool; }
    bool headlightsOff() const { return keyHeadlights_Bool; }
    bool indicatorsOff() const { return keyTurnIndicator_Bool; }
    bool blinkLightsNext() const { return turnIndicatorIE_Bool; }
    bool indicatorsAllowed() const { return turnIndicatorIE_Start_Bool; }

    static void describe(ClassBuilder<ONOFFTruckCrane>& c);

protected:
    void onStarted() override;
    void update() override;

private:
    // The key handlers, in the order a frame runs them.
    void cabinViewKey();
    void headlightsKey();
    void turnIndicatorKey();
    void craneOperationKey();
    // The audio source on the orbit camera's object.
    AudioSource& cameraAudio() const;
};

}  // namespace outrigger
