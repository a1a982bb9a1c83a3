#pragma once
// The engine working harder under load: a second source with the engine's
// clip, started in the same frame as the engine's own and kept at its pitch,
// so that the two stay in step and its volume adds to the engine's. The
// volume follows the load: up pulling from rest or up a ramp, down to nothing
// coasting. It stops with the engine, and leaves the engine's source as it is.
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"
#include "vehicles/wheeled_car_controller.hpp"

namespace outrigger {

class EngineLoadSound : public Component {
public:
    Ref<WheeledCarController> car;  // its throttle
    Ref<Rigidbody> body;            // its speed along the vehicle's forward
    Ref<AudioSource> engine;        // the running engine: read only
    Ref<AudioSource> layer;         // plays over it
    float maxVolume = 0.6f;         // the layer's volume at full load
    float freeSpeed = 8.0f;         // metres per second at which the throttle pulls the lightest load
    float fadeSeconds = 0.15f;      // a full swing of the layer's volume

    static void describe(ClassBuilder<EngineLoadSound>& c);

protected:
    // After the power hub's routines, which start the engine: the layer starts in the same frame.
    void lateUpdate() override;
};

}  // namespace outrigger
