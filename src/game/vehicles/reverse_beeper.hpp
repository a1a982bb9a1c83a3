#pragma once
// The warning beeper of a vehicle backing up: it sounds only while the
// throttle is in reverse and the vehicle rolls backwards, from the start of a
// beep when it begins, and fades out when either ends.
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"
#include "vehicles/wheeled_car_controller.hpp"

namespace outrigger {

class ReverseBeeper : public Component {
public:
    Ref<WheeledCarController> car;  // its throttle
    Ref<Rigidbody> body;            // its speed along the vehicle's forward
    Ref<AudioSource> beeper;
    float volume = 0.5f;
    float minSpeed = 0.2f;      // metres per second backwards before it sounds
    float fadeSeconds = 0.03f;  // a full swing of its volume

    static void describe(ClassBuilder<ReverseBeeper>& c);

protected:
    void update() override;
};

}  // namespace outrigger
