/*
 * Each frame turns throttle and body velocity into a target level, either volume or zero, and
 * leaves starting, fading and stopping the source to the shared fader.
 */
#include "vehicles/reverse_beeper.hpp"

#include "vehicles/sound_layer.hpp"

namespace outrigger {

void ReverseBeeper::describe(ClassBuilder<ReverseBeeper>& c) {
    c.field("car", &ReverseBeeper::car)
        .field("body", &ReverseBeeper::body)
        .field("beeper", &ReverseBeeper::beeper)
        .field("volume", &ReverseBeeper::volume)
        .field("minSpeed", &ReverseBeeper::minSpeed)
        .field("fadeSeconds", &ReverseBeeper::fadeSeconds);
}

void ReverseBeeper::update() {
    // Signed speed: backing straight up at 2 m/s gives -2, beyond the default limit of -0.2.
    const float forwardSpeed = dot(body->velocity(), body->transform().forward());
    const bool sounds =
        car->isActiveAndEnabled() && sound_layer::beeperSounds(car->appliedThrottle(), forwardSpeed, minSpeed);
    sound_layer::fadeSource(*beeper, sounds ? volume : 0.0f, time().deltaTime(), fadeSeconds);
}

}  // namespace outrigger
