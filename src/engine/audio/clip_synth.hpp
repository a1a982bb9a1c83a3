#pragma once
// The game's own sounds, made when the game starts from sine partials,
// ringing resonances and a little noise: a diesel idle, a horn, a starter, an
// engine running down, a hydraulic lift and its stop, an indicator relay and
// a coupling clunk. The same name always gives the same samples. The loops
// (engine, suspension, indicator) run seamlessly into their own start.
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

// Every clip name made here.
const std::vector<std::string>& names();
// Whether the clip is made to loop.
bool isLoop(std::string_view name);
// The clip of that name, or nothing for a name not made here.
std::optional<ClipSamples> make(std::string_view name);

}  // namespace clip_synth
}  // namespace outrigger
