/*
 * Keeps a second engine voice in step with the first: it starts and stops with the engine, copies
 * its pitch every frame, and fades towards a volume computed from throttle and forward speed.
 */
#include "vehicles/engine_load_sound.hpp"

#include "vehicles/sound_layer.hpp"

namespace outrigger {

void EngineLoadSound::describe(ClassBuilder<EngineLoadSound>& c) {
    c.field("car", &EngineLoadSound::car)
        .field("body", &EngineLoadSound::body)
        .field("engine", &EngineLoadSound::engine)
        .field("layer", &EngineLoadSound::layer)
        .field("maxVolume", &EngineLoadSound::maxVolume)
        .field("freeSpeed", &EngineLoadSound::freeSpeed)
        .field("fadeSeconds", &EngineLoadSound::fadeSeconds);
}

void EngineLoadSound::lateUpdate() {
    AudioSource& running = *engine;
    AudioSource& working = *layer;
    if (!running.isPlaying()) {
        // The device fades a stopped voice out: the layer goes with the engine.
        if (working.isPlaying()) working.stop();
        return;
    }
    working.setPitch(running.pitch());
    if (!working.isPlaying()) {
        // Silence first, so that the fade below brings the layer in from zero.
        working.setVolume(0.0f);
        working.play();
    }
    // Stays zero while the car component is off, so the layer fades out though the engine still
    // plays.
    float target = 0.0f;
    if (car->isActiveAndEnabled()) {
        const float forwardSpeed = dot(body->velocity(), body->transform().forward());
        target = maxVolume * sound_layer::engineLoad(car->appliedThrottle(), forwardSpeed, freeSpeed);
    }
    working.setVolume(sound_layer::fadedLevel(working.volume(), target, time().deltaTime(), fadeSeconds));
}

}  // namespace outrigger
