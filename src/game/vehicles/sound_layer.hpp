#pragma once
// The rules of the sound layers over the vehicles' and the crane's own
// sounds, kept apart from their components so that each can be checked case
// by case, and the fader they share: a layer's source comes in from silence
// and goes back to it over a short fade, so that it never starts or stops
// with a click.
#include <algorithm>
#include <cmath>

#include "shared/audio/audio_source.hpp"

namespace outrigger::sound_layer {

// NaN counts as nothing.
inline float unit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// How hard the engine works, 0..1: the throttle, less as the vehicle already moves the way it pulls.
// Pulling from rest or crawling up a ramp is full load; coasting (no throttle) is none.
inline float engineLoad(float throttle, float forwardSpeed, float freeSpeed) {
    if (std::isnan(throttle) || std::isnan(forwardSpeed) || freeSpeed <= 0.0f) return 0.0f;
    const float pull = unit(std::abs(throttle));
    const float along = throttle >= 0.0f ? forwardSpeed : -forwardSpeed;
    return pull * (1.0f - 0.6f * unit(along / freeSpeed));
}

// The rolling tyres' level, 0..1, from the grounded wheels' mean rim speed (metres per second).
inline float rollingLevel(float rimSpeed, float quietBelow, float fullAt) {
    if (fullAt <= quietBelow) return rimSpeed > quietBelow ? 1.0f : 0.0f;
    return unit((std::abs(rimSpeed) - quietBelow) / (fullAt - quietBelow));
}

// The skid's level, 0..1, from the largest slip of a grounded wheel.
inline float skidLevel(float slip, float startsAt, float fullAt) {
    if (fullAt <= startsAt) return slip > startsAt ? 1.0f : 0.0f;
    return unit((std::abs(slip) - startsAt) / (fullAt - startsAt));
}

// The reverse beeper sounds while the throttle is in reverse and the vehicle rolls backwards.
inline bool beeperSounds(float throttle, float forwardSpeed, float minSpeed) {
    return throttle < 0.0f && forwardSpeed < -std::max(0.0f, minSpeed);
}

// A touchdown: a fall faster than minSpeed stopped short within one physics step near the ground. One
// thump for each: the next waits until the load has left the ground again.
class TouchdownWatch {
public:
    // The step's vertical speed (up positive) and whether the ground is within reach below; true
    // when this step is a touchdown, whose speed impactSpeed() then tells.
    bool step(float verticalSpeed, bool nearGround, float minSpeed) {
        if (std::isnan(verticalSpeed)) verticalSpeed = 0.0f;
        const float falling = std::max(0.0f, -verticalSpeed);
        bool touched = false;
        if (armed_ && nearGround && fallingBefore_ > minSpeed && falling < 0.5f * fallingBefore_) {
            touched = true;
            impact_ = fallingBefore_;
            armed_ = false;
        }
        if (!nearGround) armed_ = true;
        fallingBefore_ = falling;
        return touched;
    }
    float impactSpeed() const { return impact_; }

private:
    float fallingBefore_ = 0.0f;
    float impact_ = 0.0f;
    bool armed_ = true;
};

// The level one frame later: towards target by at most a full swing per fadeSeconds.
inline float fadedLevel(float current, float target, float frameSeconds, float fadeSeconds) {
    target = unit(target);
    if (fadeSeconds <= 0.0f) return target;
    const float step = std::max(0.0f, frameSeconds) / fadeSeconds;
    return current < target ? std::min(target, current + step) : std::max(target, current - step);
}

// Moves a layer's source towards a level: it starts from silence when the level rises above 0, and
// stops once it has faded back to silence.
inline void fadeSource(AudioSource& source, float target, float frameSeconds, float fadeSeconds) {
    const bool playing = source.isPlaying();
    const float current = playing ? source.volume() : 0.0f;
    const float next = fadedLevel(current, target, frameSeconds, fadeSeconds);
    if (!playing) {
        if (next <= 0.0f) return;
        source.setVolume(0.0f);
        source.play();
    }
    source.setVolume(next);
    if (next <= 0.0f) source.stop();
}

}  // namespace outrigger::sound_layer
