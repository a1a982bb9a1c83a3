#pragma once
// The game's own sounds, made when the game starts from sine partials,
// ringing resonances and a little noise: a diesel idle, a horn, a starter, an
// engine running down, a hydraulic lift and its stop, an indicator relay and
// a coupling clunk; and for the layers over them, tyres rolling and skidding,
// a reverse beeper, the crane's motor whine and a load's thump. The same name
// always gives the same samples. The loops (engine, suspension, indicator,
// tyre, skid, beeper, motor) run seamlessly into their own start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outrigger {

// A clip's sound: one channel of 16-bit samples.
struct ClipSamples {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(static_cast<double>(samples.size()) / sampleRate) : 0.0f;
    }
};

namespace clip_synth {

inline constexpr int kSampleRate = 44100;
// The idling engine at pitch 1 fires this often: a six-cylinder diesel at 840 rpm.
inline constexpr double kEngineFiringHz = 42.0;
// The horn sounds two notes at once, a major third apart.
inline constexpr double kHornLowHz = 370.0;
inline constexpr double kHornHighHz = 466.0;
// The reverse beeper: its note, and how long each beep of its one-second loop lasts.
inline constexpr double kBeeperHz = 1000.0;
inline constexpr double kBeepSeconds = 0.5;
// The crane's pump motor whines at this note (before its source's pitch), a squeal at the other.
inline constexpr double kMotorHz = 220.0;
inline constexpr double kSkidHz = 900.0;
// The lowest resonance of a load's thump.
inline constexpr double kThumpHz = 55.0;

// Every clip name made here.
const std::vector<std::string>& names();
// Whether the clip is made to loop.
bool isLoop(std::string_view name);
// The clip of that name, or nothing for a name not made here.
std::optional<ClipSamples> make(std::string_view name);

}  // namespace clip_synth
}  // namespace outrigger
