#pragma once
// The crane's motors heard while they work: the winch while the hook's cable
// pays out or hauls in, and the slewing drive while the superstructure turns.
// Each is a source of its own that fades in when its motion starts and out
// when it stops; the motions are read from the crane as they happen.
#include "crane/crane_controller.hpp"
#include "shared/audio/audio_source.hpp"
#include "shared/core/ref.hpp"
#include "shared/core/reflect.hpp"
#include "shared/math.hpp"

namespace outrigger {

class CraneMotorSound : public Component {
public:
    Ref<CraneController> crane;
    Ref<AudioSource> winch;
    Ref<AudioSource> slew;
    float winchVolume = 0.45f;
    float slewVolume = 0.35f;
    float fadeSeconds = 0.12f;

    static void describe(ClassBuilder<CraneMotorSound>& c);

    // Whether each motor moved in the last frame.
    bool winchMoving() const { return winchMoving_; }
    bool slewMoving() const { return slewMoving_; }

protected:
    void onStarted() override;
    void update() override;

private:
    float lastCable_ = 0.0f;
    Quat lastTurret_{};
    bool winchMoving_ = false;
    bool slewMoving_ = false;
};

}  // namespace outrigger
