#pragma once
// The power and driving-mode hub of the two vehicles. For now it holds only
// what the crane and the trailers read and write on it; engine start and stop,
// lights, the crane-operation switch and the cameras come later.
#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_image.hpp"

namespace outrigger {

class Trailer;

class ONOFFTruckCrane : public Component {
public:
    // True while the truck's engine is off; the trailer couples and uncouples only while it is false.
    bool startTruck_Bool = true;

    // Written by the crane controller every frame: true while the hook's body
    // is kinematic (stowed). Crane operation may be switched only while it is true.
    bool checkOoOffCraneTruck = true;

    // second trailer
    Ref<SceneObject> dop1;  // shown while the second trailer is not selected
    Ref<SceneObject> dop2;  // shown while the second trailer is not selected
    Ref<SceneObject> trailer2;
    bool OnTrailer2_Bool = true;  // true while the second trailer is not selected
    Ref<Trailer> trailerTruck;    // the first trailer: it must be uncoupled to select the second
    Ref<UiImage> trailer2Image;
    Ref<UiImage> iconFrame;
    bool OnImageOnTraile2 = true;  // true while the image and its frame are hidden

    // On-screen buttons: select or deselect the second trailer, show or hide its image.
    void OnTrailer2();
    void OnImageOnTraile();

    static void describe(ClassBuilder<ONOFFTruckCrane>& c);

private:
    bool truckRunning() const { return !startTruck_Bool; }
};

}  // namespace outrigger
