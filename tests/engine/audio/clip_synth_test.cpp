// The game's made sounds: the clips its scenes name are all there, always the
// same, full but never clipped, with loops that run into their own start
// without a click and one-shots that start and end in quiet; the engine fires
// at its idle rate and the horn sounds its two notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/clip_synth.hpp"
#include "engine/audio/sound_analysis.hpp"

namespace outrigger::testing {
namespace {

std::vector<double> samplesOf(const std::string& name) {
    const std::optional<ClipSamples> clip = clip_synth::make(name);
    return clip ? toUnit(clip->samples) : std::vector<double>{};
}

TEST(ClipSynth, MakesEveryClipTheGameNamesTheSameEachTimeFullButUnclipped) {
    EXPECT_EQ(clip_synth::names(),
              (std::vector<std::string>{"engine", "horn", "starter", "engine_stop", "suspension", "suspension_stop",
                                        "indicator", "coupling", "tyre", "skid", "beeper", "motor", "thump"}));
    for (const std::string& name : clip_synth::names()) {
        SCOPED_TRACE(name);
        const std::optional<ClipSamples> clip = clip_synth::make(name);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->seconds(), 0.5f);
        EXPECT_LE(clip->seconds(), 2.0f);
        EXPECT_EQ(clip->samples, clip_synth::make(name)->samples);
        const auto [low, high] = std::minmax_element(clip->samples.begin(), clip->samples.end());
        const int peak = std::max(-static_cast<int>(*low), static_cast<int>(*high));
        EXPECT_GT(peak, 32767 * 4 / 10);
        EXPECT_LT(peak, 32767 * 9 / 10);
        EXPECT_GT(rms(toUnit(clip->samples)), 0.005);
    }
    EXPECT_FALSE(clip_synth::make("no such clip").has_value());
    EXPECT_FALSE(clip_synth::isLoop("horn"));
    EXPECT_TRUE(clip_synth::isLoop("engine"));
    for (const char* loop : {"tyre", "skid", "beeper", "motor"}) EXPECT_TRUE(clip_synth::isLoop(loop)) << loop;
    EXPECT_FALSE(clip_synth::isLoop("thump"));
}

// The layers' clips carry their notes where they should: the beeper beeps for the first half of its
// second only, the motor and the squeal sound their notes, the rumble and the thump stay low.
TEST(ClipSynth, LayerClipsSoundTheirNotesAndTheLowOnesStayLow) {
    const std::vector<double> beeper = samplesOf("beeper");
    const double beep = toneAmplitude(window(beeper, 44100, 0.05, 0.4), 44100, clip_synth::kBeeperHz);
    EXPECT_GT(beep, 0.3);
    EXPECT_LT(rms(window(beeper, 44100, clip_synth::kBeepSeconds + 0.01, 0.48)), 1e-3);
    struct Note {
        const char* clip;
        double hz, offHz;
    };
    for (const Note& note : {Note{"motor", clip_synth::kMotorHz, 1.5 * clip_synth::kMotorHz},
                             Note{"skid", clip_synth::kSkidHz, 0.7 * clip_synth::kSkidHz}}) {
        SCOPED_TRACE(note.clip);
        const std::vector<double> samples = window(samplesOf(note.clip), 44100, 0.1, 0.5);
        EXPECT_GT(toneAmplitude(samples, 44100, note.hz), 0.1);
        EXPECT_GT(toneAmplitude(samples, 44100, note.hz), 5.0 * toneAmplitude(samples, 44100, note.offHz));
    }
    // Most of the rumble's and the thump's energy is low: their highs are a small part.
    for (const char* low : {"tyre", "thump"}) {
        SCOPED_TRACE(low);
        const std::vector<double> samples = samplesOf(low);
        EXPECT_LT(rms(secondDifference(samples)), 0.02 * rms(samples));
    }
}

// How hard the sound bends over 4 ms from sample from (going round the loop):
// a click is a sudden bend far beyond the sound's own.
double bend(const std::vector<double>& loop, long from) {
    const auto n = static_cast<long>(loop.size());
    const auto at = [&](long i) { return loop[static_cast<std::size_t>(((i % n) + n) % n)]; };
    double energy = 0.0;
    for (long i = from; i < from + 176; ++i) energy += std::pow(at(i + 1) - 2.0 * at(i) + at(i - 1), 2.0);
    return energy;
}

TEST(ClipSynth, LoopsJoinTheirStartWithoutAClickAndOneShotsStartAndEndQuiet) {
    for (const std::string& name : clip_synth::names()) {
        SCOPED_TRACE(name);
        const std::vector<double> samples = samplesOf(name);
        ASSERT_GT(samples.size(), 100u);
        if (clip_synth::isLoop(name)) {
            // The 4 ms across the loop point against the 4 ms stretches on either side of it.
            const auto end = static_cast<long>(samples.size());
            double around = 0.0;
            for (long from : {end - 352, end - 264, end + 88, end + 176})
                around = std::max(around, bend(samples, from));
            EXPECT_LE(bend(samples, end - 88), 2.0 * around);
        } else {
            EXPECT_LT(std::abs(samples.front()), 0.01);
            EXPECT_LT(std::abs(samples.back()), 0.01);
            EXPECT_LT(rms(window(samples, 44100, static_cast<double>(samples.size()) / 44100 - 0.005, 0.005)), 0.01);
        }
    }
}

TEST(ClipSynth, EngineFiresAtItsIdleRateAndTheHornSoundsTwoNotes) {
    const std::vector<double> engine = samplesOf("engine");
    EXPECT_NEAR(fundamentalHz(window(engine, 44100, 0.1, 0.4), 44100, 25.0, 120.0), clip_synth::kEngineFiringHz, 1.0);

    const std::vector<double> horn = window(samplesOf("horn"), 44100, 0.1, 0.5);
    const double lowNote = toneAmplitude(horn, 44100, clip_synth::kHornLowHz);
    const double highNote = toneAmplitude(horn, 44100, clip_synth::kHornHighHz);
    EXPECT_GT(lowNote, 0.05);
    EXPECT_GT(highNote, 0.05);
    // Between and below the notes there is next to nothing.
    for (double hz : {300.0, 418.0, 520.0})
        EXPECT_LT(toneAmplitude(horn, 44100, hz), 0.05 * std::min(lowNote, highNote)) << hz << " Hz";
}

}  // namespace
}  // namespace outrigger::testing
