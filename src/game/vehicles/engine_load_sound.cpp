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

void EngineLoadSound::update() {
    AudioSource& running = *engine;
    AudioSource& working = *layer;
    float target = 0.0f;
    if (running.isPlaying() && car->isActiveAndEnabled()) {
        const float forwardSpeed = dot(body->velocity(), body->transform().forward());
        target = maxVolume * sound_layer::engineLoad(car->appliedThrottle(), forwardSpeed, freeSpeed);
    }
    working.setPitch(running.pitch());
    sound_layer::fadeSource(working, target, time().deltaTime(), fadeSeconds);
}

}  // namespace outrigger
