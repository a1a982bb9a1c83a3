#pragma once
// The engine's working note over its running sound: a second source with the
// engine's clip that follows the engine's pitch and grows louder with the
// load, so that the engine is heard pulling from rest or up a ramp and
// quietens when it coasts. It sounds only while the engine's own source
// plays, and leaves that source as it is.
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
    void update() override;
};

}  // namespace outrigger
