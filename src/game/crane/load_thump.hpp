#pragma once
// The thump of a load set down: when the body it sits on falls faster than a
// speed and is stopped short with the ground just below it, its source plays
// the thump once, louder the harder it landed. The next waits until the load
// has left the ground again.
#include "shared/audio/audio_clip.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/physics/rigidbody.hpp"
#include "vehicles/sound_layer.hpp"

namespace outrigger {

class LoadThump : public Component {
public:
    Ref<Rigidbody> body;
    Ref<AudioSource> source;
    AudioClip thump;
    float minSpeed = 0.4f;        // metres per second of falling below which a touchdown is silent
    float fullSpeed = 2.5f;       // and at which it is at full volume
    float groundDistance = 0.8f;  // metres below the body's centre that count as touching the ground

    static void describe(ClassBuilder<LoadThump>& c);

    int thumps() const { return thumps_; }

protected:
    void fixedUpdate() override;

private:
    bool groundBelow() const;

    sound_layer::TouchdownWatch watch_;
    int thumps_ = 0;
};

}  // namespace outrigger
