#include "crane/crane_motor_sound.hpp"

#include <cmath>

#include "vehicles/sound_layer.hpp"

namespace outrigger {

void CraneMotorSound::describe(ClassBuilder<CraneMotorSound>& c) {
    c.field("crane", &CraneMotorSound::crane)
        .field("winch", &CraneMotorSound::winch)
        .field("slew", &CraneMotorSound::slew)
        .field("winchVolume", &CraneMotorSound::winchVolume)
        .field("slewVolume", &CraneMotorSound::slewVolume)
        .field("fadeSeconds", &CraneMotorSound::fadeSeconds);
    c.readout("winchMoving", &CraneMotorSound::winchMoving).readout("slewMoving", &CraneMotorSound::slewMoving);
}

void CraneMotorSound::onStarted() {
    lastCable_ = crane->limitHook;
    lastTurret_ = crane->rotationCrane->localRotation();
}

// The crane moves in its own update; what changed since the last frame is this frame's motion, or the
// last one's where the crane comes later in the scene: either way the motor sounds while it moves.
void CraneMotorSound::update() {
    const CraneController& motions = *crane;
    const float cable = motions.limitHook;
    const Quat turret = motions.rotationCrane->localRotation();
    // Less than a thousandth of a degree is rounding, not slewing; the same for a hundredth of a millimetre.
    constexpr float kStillTurn = 2e-5f;
    winchMoving_ = std::abs(cable - lastCable_) > 1e-5f;
    slewMoving_ = length(turret * Vec3::forward() - lastTurret_ * Vec3::forward()) > kStillTurn;
    lastCable_ = cable;
    lastTurret_ = turret;
    const float frame = time().deltaTime();
    sound_layer::fadeSource(*winch, winchMoving_ ? winchVolume : 0.0f, frame, fadeSeconds);
    sound_layer::fadeSource(*slew, slewMoving_ ? slewVolume : 0.0f, frame, fadeSeconds);
}

}  // namespace outrigger
