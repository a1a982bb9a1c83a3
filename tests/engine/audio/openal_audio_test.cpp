// Sound through OpenAL Soft, mixed on its loopback device so that every run
// hears the same: voices answer exactly as the headless twin does, clips
// sound at their pitch and volume under the global volume, spatial sources
// sit around the listener and fade with distance, one-shots sound over the
// clip and stop with it, and with no device the game runs silent and says so
// once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/headless_audio.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/audio/sound_analysis.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/log/log_hub.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// The clips are written, the loopback device mixes and the analysis reads at this one rate, so at
// pitch 1 one clip sample answers to one mixed sample.
constexpr int kRate = 44100;
// One cycle is 100 samples and one second holds 441 whole cycles, so the last sample leads
// straight into the first when the clip loops.
constexpr double kToneHz = 441.0;    // "tone": 1 s, loops seamlessly
// It lies well away from 441 Hz and its multiples, so toneAmplitude can tell a one-shot from the
// loop beneath it.
constexpr double kShortHz = 1000.0;  // "short": 0.25 s
constexpr float kShortSeconds = 0.25f;

// Makes a mono 16-bit sine that starts at zero. The amplitude is a share of full scale and must
// stay within 1, or the samples no longer fit 16 bits; 0.5 peaks near 16384. A part sample at the
// end is dropped: 0.25 s gives 11025 samples.
WavAudio sine(double hz, double seconds, double amplitude) {
    WavAudio audio{kRate, 1, {}};
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count; ++i)
        audio.samples.push_back(static_cast<std::int16_t>(std::lround(
            32767.0 * amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * static_cast<double>(i) / kRate))));
    return audio;
}

// A loopback device mixes only when render asks for samples, so the tests set the pace and the
// machine's speed and sound card play no part.
OpenALOptions loopback() {
    OpenALOptions options;
    options.loopback = true;
    options.loopbackRate = kRate;
    options.preloadClips = false;
    return options;
}

// Asking for a device by a name that does not exist makes opening fail even on a machine with a
// sound card.
OpenALOptions noDevice() {
    OpenALOptions options;
    options.deviceName = "no such sound device";
    options.preloadClips = false;
    return options;
}

// The other fields keep their defaults. The tests rely on those being pitch 1, full volume and not
// spatial, and pass these settings again to undo an earlier change.
VoiceSettings settingsFor(const std::string& clip, bool loop = false) {
    VoiceSettings settings;
    settings.clip = AudioClip(clip);
    settings.loop = loop;
    return settings;
}

// A back-end on the loopback device (or on none), with the test clips, and
// a clock that the mix follows.
struct Rig {
    // Members are destroyed in reverse order, so the back-end goes before the log and the folder
    // it was built with.
    testing::ScratchFolder assets;
    LogHub log;
    std::shared_ptr<CaptureLogSink> lines = std::make_shared<CaptureLogSink>();
    std::unique_ptr<OpenALAudio> audio;
    // Seconds of sound asked for so far. Only run() moves it, so a test that calls render directly
    // must advance the back-end itself.
    double clock = 0.0;
    std::int64_t frame = 0;

    // The sink is attached and the clip files are written before the back-end is made, so nothing
    // it logs is missed and no clip is looked for too early.
    explicit Rig(const OpenALOptions& options = loopback()) {
        log.addSink(lines);
        std::filesystem::create_directories(assets / "sounds");
        for (const auto& [name, wav] : {std::pair{"tone.wav", sine(kToneHz, 1.0, 0.5)},
                                        std::pair{"short.wav", sine(kShortHz, kShortSeconds, 0.5)}}) {
            const Status written = writeWavFile(assets / "sounds" / name, wav);
            // A constructor cannot use the ASSERT macros, which return from the function, so a
            // failed write is noted and the set-up goes on.
            EXPECT_TRUE(written) << written.error();
        }
        audio = std::make_unique<OpenALAudio>(log, ClipLibrary(log, assets.path()), options);
    }

    // Mixes seconds of sound and brings the frame clock along: the left and right channels.
    std::pair<std::vector<double>, std::vector<double>> run(double seconds) {
        // The sound is mixed before the clock moves, so it carries the state the test has just
        // set; advanceTo then lets the back-end catch up with what ended meanwhile. The mix is
        // interleaved stereo, and empty when there is no device.
        const std::vector<float> mixed = audio->render(static_cast<int>(std::lround(seconds * kRate)));
        clock += seconds;
        audio->advanceTo(++frame, clock);
        return {channel<float>(mixed, 2, 0), channel<float>(mixed, 2, 1)};
    }
    // This moves the clock like run(), so calling it twice hears two successive stretches, not the
    // same one again.
    std::vector<double> left(double seconds) { return run(seconds).first; }

    // Counts whole-line matches at warning level only, so a reworded message counts as zero.
    int warnings(const std::string& text) const {
        int count = 0;
        for (const auto& [level, line] : lines->lines()) count += level == LogLevel::Warning && line == text;
        return count;
    }
};

// The twin with the test clips' lengths, as the device back-end learns them from the files.
void giveTestLengths(HeadlessAudio& twin) {
    // The twin is told these lengths and reads no files, so they must match what Rig writes, or
    // the two would end clips at different times.
    twin.setClipLength("tone", 1.0f);
    twin.setClipLength("short", kShortSeconds);
}

// Runs one script on both back-ends and compares playing state, clip time and one-shot count after
// each step, once with a device and once without. The steps build on each other: each one starts
// from the state and the clock that the last one left.
TEST(OpenALAudio, AnswersEveryVoiceQuestionAsTheHeadlessTwinDoes) {
    struct Step {
        std::string what;
        std::function<void(AudioBackend&)> act;
        double seconds = 0.0;  // then the clock moves on this far
    };
    const auto pitched = [](const std::string& clip, bool loop, float pitch) {
        VoiceSettings settings = settingsFor(clip, loop);
        settings.pitch = pitch;
        return settings;
    };
    // Voice 1 loops "tone" and voice 2 plays "short" once. After three steps 0.3 s have passed, so
    // "short" has ended at 0.25 s, while the one-shot from the second step is 0.2 s in. Pitch 2
    // then takes 0.2 s of clip in each 0.1 s step, and pitch 0 must hold voice 1's time where it
    // is.
    const std::vector<Step> steps{
        {"both voices play",
         [](AudioBackend& a) {
             a.playVoice(1);
             a.playVoice(2);
         },
         0.1},
        {"a one-shot over the loop", [](AudioBackend& a) { a.playOneShot(1, AudioClip("short"), 0.5f); }, 0.1},
        {"the short clip runs out", [](AudioBackend&) {}, 0.1},
        {"pitch 2 plays twice as fast", [&](AudioBackend& a) { a.configureVoice(1, pitched("tone", true, 2.0f)); }, 0.1},
        {"the one-shot ran out at pitch 2", [](AudioBackend&) {}, 0.1},
        {"pitch 0 stands still", [&](AudioBackend& a) { a.configureVoice(1, pitched("tone", true, 0.0f)); }, 0.5},
        {"a new clip stops the old",
         [](AudioBackend& a) {
             // The clip changes in the same step that starts it, before anything is mixed, so the
             // stop cannot depend on the device having begun to play.
             a.playVoice(2);
             a.configureVoice(2, settingsFor("tone"));
         },
         0.1},
        {"an unknown clip lasts the default",
         [](AudioBackend& a) {
             a.configureVoice(1, settingsFor("nope"));
             a.playVoice(1);
         },
         0.9},
        {"and then ends", [](AudioBackend&) {}, 0.2},
        {"one-shots with no clip playing",
         [](AudioBackend& a) {
             // Voice 2 was stopped by its change of clip, so these must be counted and timed
             // without a playing clip to go by.
             for (int i = 0; i < 40; ++i) a.playOneShot(2, AudioClip("short"), 1.0f);
         },
         0.1},
        {"stop ends the one-shots",
         [](AudioBackend& a) {
             // The one-shots of the step before still have 0.15 s to go, so the stop has both the
             // clip and them to end.
             a.playVoice(2);
             a.stopVoice(2);
         },
         0.1},
        {"the global volume",
         [](AudioBackend& a) {
             a.setGlobalVolume(0.3f);
             // EXPECT_FLOAT_EQ fails when either side is NaN, so this also demands that neither
             // back-end takes NaN as its volume.
             a.setGlobalVolume(std::numeric_limits<float>::quiet_NaN());
         },
         0.0},
        {"a released voice is gone",
         [](AudioBackend& a) {
             a.playVoice(1);
             a.releaseVoice(1);
             // Playing a released voice must do no harm, and both back-ends must go on giving the
             // same answers for its number.
             a.playVoice(1);
         },
         0.1},
    };
    for (const OpenALOptions& options : {loopback(), noDevice()}) {
        SCOPED_TRACE(options.loopback ? "loopback device" : "no device");
        Rig rig(options);
        HeadlessAudio twin;
        giveTestLengths(twin);
        std::vector<AudioBackend*> both{rig.audio.get(), &twin};
        double clocks[2] = {0.0, 0.0};
        for (AudioBackend* audio : both) {
            // The steps name voices by number, so the run ends here if numbering does not start at
            // 1 and count up.
            ASSERT_EQ(audio->createVoice("A", settingsFor("tone", true)), 1u);
            ASSERT_EQ(audio->createVoice("B", settingsFor("short")), 2u);
        }
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            for (std::size_t i = 0; i < both.size(); ++i) {
                step.act(*both[i]);
                // Only the OpenAL back-end has sound to mix. It does so before its clock moves, in
                // the same order as Rig::run.
                if (i == 0) rig.audio->render(static_cast<int>(step.seconds * kRate));
                clocks[i] += step.seconds;
                // The frame number stays 0 throughout, so voices have to move on by the clock
                // alone.
                both[i]->advanceTo(0, clocks[i]);
            }
            for (VoiceId voice : {1u, 2u}) {
                EXPECT_EQ(rig.audio->voicePlaying(voice), twin.voicePlaying(voice)) << "voice " << voice;
                EXPECT_FLOAT_EQ(rig.audio->voiceTime(voice), twin.voiceTime(voice)) << "voice " << voice;
                EXPECT_EQ(rig.audio->voiceOneShots(voice), twin.voiceOneShots(voice)) << "voice " << voice;
            }
            EXPECT_FLOAT_EQ(rig.audio->globalVolume(), twin.globalVolume());
        }
        // Names without a sound are asked for too, so the default length has to agree as well as
        // the real ones.
        for (const char* clip : {"tone", "short", "nope", ""})
            EXPECT_FLOAT_EQ(rig.audio->clipLength(AudioClip(clip)), twin.clipLength(AudioClip(clip))) << clip;
    }
}

TEST(OpenALAudio, ClipsSoundAtTheirPitchAndVolumeUnderTheGlobalVolume) {
    struct Case {
        float pitch, volume, globalVolume;
        double hz, level;  // level against pitch 1 at full volume
    };
    // Each factor is varied alone first, then all together: pitch 1.5 gives 661.5 Hz, and volume
    // 0.5 under global volume 0.5 gives a level of 0.25.
    const std::vector<Case> cases{
        {1.0f, 1.0f, 1.0f, kToneHz, 1.0},
        {2.0f, 1.0f, 1.0f, 2 * kToneHz, 1.0},
        {0.5f, 1.0f, 1.0f, kToneHz / 2, 1.0},
        {1.0f, 0.5f, 1.0f, kToneHz, 0.5},
        {1.0f, 1.0f, 0.25f, kToneHz, 0.25},
        {1.5f, 0.5f, 0.5f, 1.5 * kToneHz, 0.25},
    };
    // Taken from the first case, which must therefore stay at pitch 1 and full volume; every other
    // level is a ratio to it.
    double fullLevel = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " volume " + std::to_string(c.volume) + " global " +
                     std::to_string(c.globalVolume));
        Rig rig;
        ASSERT_TRUE(rig.audio->hasDevice());
        VoiceSettings settings = settingsFor("tone", true);
        settings.pitch = c.pitch;
        settings.volume = c.volume;
        // Set before the voice exists, so a new voice has to pick up the global volume already in
        // force.
        rig.audio->setGlobalVolume(c.globalVolume);
        const VoiceId voice = rig.audio->createVoice("Engine", settings);
        rig.audio->playVoice(voice);
        rig.run(0.05);  // past the device's start ramp
        const std::vector<double> heard = rig.left(0.3);
        // The search range has to hold every expected pitch, from 220.5 Hz at pitch 0.5 to 882 Hz
        // at pitch 2.
        EXPECT_NEAR(fundamentalHz(heard, kRate, 150.0, 1500.0), c.hz, c.hz * 0.01);
        if (fullLevel == 0.0) fullLevel = rms(heard);
        EXPECT_NEAR(rms(heard) / fullLevel, c.level, 0.02);
    }
    // The ratios alone would hold for a very faint sound too, so the reference itself needs a
    // floor.
    EXPECT_GT(fullLevel, 0.1);
}

TEST(OpenALAudio, SpatialSourcesSitAroundTheListenerAndFadeWithDistance) {
    struct Side {
        std::string what;
        Vec3 listener, forward, source;
        bool right;
    };
    // Facing +z, +x is on the right here, a left-handed frame. OpenAL's own is right-handed and
    // would put +x on the left, so a missing axis flip swaps the channels. The turned listeners
    // show that facing counts, and the last case that position does: a source at x = 3 is 7 m to
    // the left of a listener at x = 10.
    const std::vector<Side> sides{
        {"right of a listener facing forward", {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, true},
        {"left of a listener facing forward", {0, 0, 0}, {0, 0, 1}, {-3, 0, 0}, false},
        {"ahead of a listener facing left", {0, 0, 0}, {-1, 0, 0}, {0, 0, 3}, true},
        {"behind a listener facing left", {0, 0, 0}, {-1, 0, 0}, {0, 0, -3}, false},
        {"left of a listener that passed it", {10, 0, 0}, {0, 0, 1}, {3, 0, 0}, false},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.what);
        Rig rig;
        rig.audio->setListener(side.listener, side.forward, Vec3::up());
        VoiceSettings settings = settingsFor("tone", true);
        settings.spatial = true;
        settings.position = side.source;
        const VoiceId voice = rig.audio->createVoice("Horn", settings);
        rig.audio->playVoice(voice);
        rig.run(0.05);
        const auto [left, right] = rig.run(0.2);
        // Near is the channel on the source's side, so one comparison serves both directions.
        const double near = side.right ? rms(right) : rms(left), far = side.right ? rms(left) : rms(right);
        EXPECT_GT(near, 2.0 * far);
    }

    // Full volume within the first distance, fading as 1/distance, no further past the second.
    struct Distance {
        float metres;
        double level;
    };
    // The level is 2 divided by the distance held between 2 and 8: 4 m gives 2/4 = 0.5, 8 m gives
    // 2/8 = 0.25, and 16 m counts as 8. At 1 m it counts as 2, so the level does not rise above 1.
    const std::vector<Distance> distances{{1, 1.0}, {2, 1.0}, {4, 0.5}, {8, 0.25}, {16, 0.25}};
    double closeLevel = 0.0;
    for (const Distance& d : distances) {
        SCOPED_TRACE(std::to_string(d.metres) + " m ahead");
        Rig rig;
        rig.audio->setListener({5, 1, 5}, {0, 0, 1}, Vec3::up());
        VoiceSettings settings = settingsFor("tone", true);
        settings.spatial = true;
        settings.minDistance = 2.0f;
        settings.maxDistance = 8.0f;
        // The listener stands away from the origin, so a distance measured from the origin would
        // give wrong levels.
        settings.position = {5, 1, 5 + d.metres};
        rig.audio->playVoice(rig.audio->createVoice("Engine", settings));
        rig.run(0.05);
        const auto [left, right] = rig.run(0.2);
        EXPECT_NEAR(rms(left), rms(right), 0.01 * rms(left));
        // The first case lies within the first distance, so it gives the unfaded level; it must
        // stay first.
        if (closeLevel == 0.0) closeLevel = rms(left);
        EXPECT_NEAR(rms(left) / closeLevel, d.level, 0.02);
    }

    // A source that is not spatial is heard flat wherever it is.
    Rig rig;
    VoiceSettings flat = settingsFor("tone", true);
    // Treated as spatial, this would sound almost wholly on the right and much fainter.
    flat.position = {100, 0, 0};
    rig.audio->playVoice(rig.audio->createVoice("Radio", flat));
    rig.run(0.05);
    const auto [left, right] = rig.run(0.2);
    EXPECT_NEAR(rms(left), rms(right), 0.01 * rms(left));
    // An unfaded spatial source and a flat one must be equally loud, so switching a source between
    // them changes no level up close.
    EXPECT_NEAR(rms(left), closeLevel, 0.02 * closeLevel);
}

TEST(OpenALAudio, OneShotsSoundOverTheClipAndEverythingStopsWithTheVoice) {
    Rig rig;
    const VoiceId voice = rig.audio->createVoice("Truck/SoundSus", settingsFor("tone", true));
    rig.audio->playVoice(voice);
    rig.run(0.05);
    rig.audio->playOneShot(voice, AudioClip("short"), 0.5f);
    std::vector<double> heard = rig.left(0.2);
    // Both clips are written at the same amplitude, so the one-shot's volume of 0.5 is also the
    // expected ratio. The 0.2 s heard end before the one-shot does at 0.25 s.
    const double tone = toneAmplitude(heard, kRate, kToneHz), shot = toneAmplitude(heard, kRate, kShortHz);
    EXPECT_GT(tone, 0.05);
    EXPECT_NEAR(shot / tone, 0.5, 0.05);

    // The one-shot runs out by itself; the loop goes on.
    rig.run(0.1);
    // By now 0.3 s have passed since the one-shot began, so none of it should be left in this
    // stretch.
    heard = rig.left(0.2);
    EXPECT_NEAR(toneAmplitude(heard, kRate, kToneHz), tone, 0.02 * tone);
    EXPECT_LT(toneAmplitude(heard, kRate, kShortHz), 0.01 * tone);
    EXPECT_EQ(rig.audio->voiceOneShots(voice), 0);

    // At pitch 0 everything stands still, and goes on when the pitch comes back.
    VoiceSettings still = settingsFor("tone", true);
    still.pitch = 0.0f;
    rig.audio->configureVoice(voice, still);
    // The change is given a moment to settle, so that its tail is not measured as sound; the stops
    // below do the same.
    rig.run(0.02);
    EXPECT_LT(rms(rig.left(0.2)), 1e-4);
    rig.audio->configureVoice(voice, settingsFor("tone", true));
    rig.run(0.02);
    EXPECT_NEAR(toneAmplitude(rig.left(0.2), kRate, kToneHz), tone, 0.02 * tone);

    // Stop silences the clip and its one-shots, however many there were.
    for (int i = 0; i < OpenALAudio::kOneShotSources + 8; ++i) rig.audio->playOneShot(voice, AudioClip("short"), 0.1f);
    // The count must cover every one-shot asked for, even beyond kOneShotSources.
    EXPECT_EQ(rig.audio->voiceOneShots(voice), OpenALAudio::kOneShotSources + 8);
    rig.run(0.05);
    rig.audio->stopVoice(voice);
    rig.run(0.02);
    EXPECT_LT(rms(rig.left(0.2)), 1e-4);

    // A new clip stops the old one; the voice plays again from its start.
    rig.audio->playVoice(voice);
    rig.run(0.05);
    // Unlike the pitch changes above, which leave the clip alone, this names another clip; the
    // voice must then stay silent until it is played again.
    rig.audio->configureVoice(voice, settingsFor("short"));
    rig.run(0.02);
    EXPECT_LT(rms(rig.left(0.1)), 1e-4);
    rig.audio->playVoice(voice);
    // These 0.2 s fit within the 0.25 s clip only if it plays from its start.
    heard = rig.left(0.2);
    EXPECT_GT(toneAmplitude(heard, kRate, kShortHz), 0.05);
    EXPECT_LT(toneAmplitude(heard, kRate, kToneHz), 0.01 * tone);
    // Nothing in the whole run may log a line at any level, not even asking for more one-shots
    // than kOneShotSources.
    EXPECT_TRUE(rig.lines->lines().empty());
}

TEST(OpenALAudio, AClipWithNoSoundPlaysSilenceForTheDefaultLengthAndIsReportedOnce) {
    Rig rig;
    const VoiceId voice = rig.audio->createVoice("Truck", settingsFor("tuba"));
    // With the creation before and the one-shot after, the missing clip is named five times in
    // all, yet only one warning may come of it.
    for (int i = 0; i < 3; ++i) rig.audio->configureVoice(voice, settingsFor("tuba"));
    rig.audio->playVoice(voice);
    rig.audio->playOneShot(voice, AudioClip("tuba"), 1.0f);
    EXPECT_LT(rms(rig.left(0.5)), 1e-4);
    EXPECT_TRUE(rig.audio->voicePlaying(voice));
    // That makes 1.0 s in all, and the voice must have ended by then although no sound marks its
    // end.
    rig.run(0.5);
    EXPECT_FALSE(rig.audio->voicePlaying(voice));
    EXPECT_EQ(rig.warnings("no sound for the clip \"tuba\": it plays as silence"), 1);
    EXPECT_EQ(rig.lines->lines().size(), 1u);
}

TEST(OpenALAudio, WithNoDeviceTheGameRunsSilentAndSaysSoOnce) {
    Rig rig(noDevice());
    EXPECT_FALSE(rig.audio->hasDevice());
    EXPECT_EQ(rig.audio->deviceName(), "");
    const VoiceId voice = rig.audio->createVoice("Crane", settingsFor("tone", true));
    rig.audio->setListener({1, 2, 3}, {0, 0, 1}, Vec3::up());
    rig.audio->setGlobalVolume(0.5f);
    rig.audio->playVoice(voice);
    rig.audio->playOneShot(voice, AudioClip("short"), 1.0f);
    // With no device there is nothing to mix, but run() still moves the clock, and the voice's
    // time below must follow it.
    EXPECT_TRUE(rig.run(0.1).first.empty());
    EXPECT_TRUE(rig.audio->voicePlaying(voice));
    EXPECT_FLOAT_EQ(rig.audio->voiceTime(voice), 0.1f);
    EXPECT_EQ(rig.audio->voiceOneShots(voice), 1);
    // The clip lengths still come from the sounds, so clips end when they would have.
    EXPECT_FLOAT_EQ(rig.audio->clipLength(AudioClip("short")), kShortSeconds);
    rig.audio->stopVoice(voice);
    rig.audio->releaseVoice(voice);
    EXPECT_EQ(rig.warnings("no sound device: the game runs silent"), 1);
    // Checked last, so that stopping and releasing without a device are also shown to add no line.
    EXPECT_EQ(rig.lines->lines().size(), 1u);
}

// The largest step from one sample to the next.
double largestStep(const std::vector<double>& samples) {
    // Fewer than two samples have no step and give 0.
    double largest = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

// Starting and stopping a voice, or a one-shot with it, ramps its level rather than jumping: the step at
// the start or stop is no larger than the sound's own, wherever in its wave it falls.
TEST(OpenALAudio, VoicesStartAndStopWithoutAClick) {
    // The tone's cycle is 100 samples, and these times stop it about 23, 50, 72 and 94 samples
    // into one: near the peak, at a zero crossing, near the trough and shortly before zero.
    for (const double playedFor : {0.1003, 0.1009, 0.1014, 0.1019}) {
        SCOPED_TRACE("stopped after " + std::to_string(playedFor) + " s");
        Rig rig;
        // The engine loop starts away from zero; the tone is stopped near its peak in some of the cases.
        const VoiceId engine = rig.audio->createVoice("Engine", settingsFor("engine", true));
        const VoiceId tone = rig.audio->createVoice("Tone", settingsFor("tone", true));
        // A short silence comes first, so that the jump from silence into the first sample is part
        // of what is measured. It also puts all later times 0.01 s behind playedFor.
        std::vector<double> heard = rig.left(0.01);
        rig.audio->playVoice(engine);
        rig.audio->playVoice(tone);
        rig.audio->playOneShot(tone, AudioClip("short"), 1.0f);
        for (double part : {0.05, playedFor - 0.05}) {
            const std::vector<double> more = rig.left(part);
            heard.insert(heard.end(), more.begin(), more.end());
        }
        // The yardstick is taken from 0.03 s to 0.11 s, after the start has settled and before the
        // earliest stop at 0.1103 s, while both voices and the one-shot sound.
        const double own = largestStep(window(heard, kRate, 0.03, 0.08));
        // A silent recording would have no steps at all and would pass the checks below without
        // proving anything.
        ASSERT_GT(own, 0.01);
        rig.audio->stopVoice(engine);
        rig.audio->stopVoice(tone);
        // The end is heard in five short pieces, so the clock moves on during the stop as it would
        // over several frames.
        for (int i = 0; i < 5; ++i) {
            const std::vector<double> more = rig.left(0.02);
            heard.insert(heard.end(), more.begin(), more.end());
        }
        EXPECT_LE(largestStep(window(heard, kRate, 0.0, 0.03)), 1.2 * own) << "at the start";
        EXPECT_LE(largestStep(window(heard, kRate, 0.09, 0.2)), 1.2 * own) << "at the stop";
        // This begins 0.02 s after the stop, by when the ramp down must be over.
        EXPECT_LT(rms(window(heard, kRate, playedFor + 0.03, 0.05)), 1e-4);
        EXPECT_FALSE(rig.audio->voicePlaying(engine));
    }
}

}  // namespace
}  // namespace outrigger::testing
