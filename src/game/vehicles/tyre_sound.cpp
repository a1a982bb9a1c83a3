#include "vehicles/tyre_sound.hpp"

#include <cmath>

#include "shared/physics/rigidbody.hpp"
#include "vehicles/sound_layer.hpp"

namespace outrigger {

void TyreSound::describe(ClassBuilder<TyreSound>& c) {
    c.field("wheels", &TyreSound::wheels)
        .field("rolling", &TyreSound::rolling)
        .field("skid", &TyreSound::skid)
        .field("rollingVolume", &TyreSound::rollingVolume)
        .field("quietBelow", &TyreSound::quietBelow)
        .field("fullRollingSpeed", &TyreSound::fullRollingSpeed)
        .field("skidVolume", &TyreSound::skidVolume)
        .field("skidStartSlip", &TyreSound::skidStartSlip)
        .field("skidFullSlip", &TyreSound::skidFullSlip)
        .field("fadeSeconds", &TyreSound::fadeSeconds);
    c.readout("rimSpeed", &TyreSound::rimSpeed).readout("slip", &TyreSound::largestSlip);
}

// The tyre's slip as the road feels it: how fast the tread slides over the contact point, along the
// wheel (rim speed against ground speed) and across it. The slip ratios are relative to the ground
// speed, so that a wheel creeping off from rest reads as slipping hard; the sliding speed does not.
TyreSound::Reading TyreSound::read() const {
    Reading reading;
    float speedSum = 0.0f;
    for (const Ref<WheelCollider>& wheel : wheels) {
        WheelHit hit;
        if (!wheel->getGroundHit(hit)) continue;
        ++reading.grounded;
        const float rim = wheel->rpm() * 2.0f * kPi * wheel->radius / 60.0f;
        speedSum += std::abs(rim);
        const Rigidbody* body = wheel->attachedRigidbody();
        const Vec3 ground = body ? body->pointVelocity(hit.point) : Vec3{};
        const float sliding = std::hypot(rim - dot(ground, hit.forwardDir), dot(ground, hit.sidewaysDir));
        reading.slip = std::max(reading.slip, sliding);
    }
    if (reading.grounded > 0) reading.rimSpeed = speedSum / static_cast<float>(reading.grounded);
    return reading;
}

void TyreSound::update() {
    const Reading now = read();
    const float roll = sound_layer::rollingLevel(now.rimSpeed, quietBelow, fullRollingSpeed);
    const float squeal = sound_layer::skidLevel(now.slip, skidStartSlip, skidFullSlip);
    const float frame = time().deltaTime();
    AudioSource& rollingSource = *rolling;
    rollingSource.setPitch(0.7f + 0.6f * roll);
    sound_layer::fadeSource(rollingSource, rollingVolume * roll, frame, fadeSeconds);
    sound_layer::fadeSource(*skid, skidVolume * squeal, frame, fadeSeconds);
}

}  // namespace outrigger
