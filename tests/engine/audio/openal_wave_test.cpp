// The play scene heard through OpenAL Soft's wave writer: the crane
// carrier's engine starts (the starter, then the running engine), idles, then
// runs up under throttle, the indicators blink for a while and the horn
// sounds on its key. The recording is analysed afterwards: the starter comes
// first and the engine's firing half a second after it; the firing rate
// follows the engine source's pitch and rises with the throttle; the
// indicator relay clicks at its clip's period while it blinks and not
// otherwise; and the horn's two notes appear after the key.
//
// OpenAL Soft reads its configuration once per process, and the wave writer
// mixes on its own thread in real time. So the recording runs in a child
// process with an environment of its own (drivers=wave and where to write;
// the environment of this process, ALSOFT_DRIVERS=null included, stays as it
// is), and the child paces its frames to the clock for a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/audio/sound_analysis.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/audio/wave_recording.hpp"
#include "support/scratch_folder.hpp"
#include "shared/audio/audio_source.hpp"

namespace outrigger::testing {
namespace {


constexpr const char* kMarksVariable = "OUTRIGGER_WAVE_MARKS";
constexpr float kFrame = 1.0f / 60.0f;
// The starter (1 s) is over before the idle is measured; then full throttle to the end.
constexpr int kIdleFrames = 120;
constexpr int kHornFrame = 240;  // the horn key goes down here, up two frames later
constexpr int kLastFrame = 300;
// The indicators blink from the first of these to the second (the key goes down there, up two frames
// later): once the starter is over, and until before the horn.
constexpr int kBlinkFrames[2] = {75, 210};
// The wave writer mixes this many samples at a time (set in its configuration below).
constexpr int kPeriodSamples = 1024;

// Run only by the tests below, as their child: it plays the scene into the
// wave writer and notes, by the clock since the device opened, when the
// throttle went on, when the horn key went down, the engine's pitch at every
// frame, and for the frames in which the starter, the running engine, the
// indicator's ticking and its end were asked for, the frame and the clock
// before and after it.
TEST(OpenALWaveRecordingChild, DISABLED_PlaysTheSceneIntoTheWaveWriter) {
    const char* marksFile = std::getenv(kMarksVariable);
    ASSERT_NE(marksFile, nullptr) << "run by OpenALWaveRecording only";
    auto lines = std::make_shared<CaptureLogSink>();
    Clock::time_point recordingStart;
    HostOptions options = recordingHostOptions(lines, recordingStart);
    std::ofstream marks(marksFile);
    {
        GameHost host(std::move(options));
        ASSERT_TRUE(dynamic_cast<OpenALAudio&>(host.audio()).hasDevice());
        ASSERT_EQ(host.load("MyGame").error(), "");
        World& world = host.world();
        // The power hub starts the carrier's engine in the first frame (the starter, the running engine
        // half a second later): the recording is silent up to here.
        marks << "sound " << secondsSince(recordingStart) << "\n";
        auto* engine = world.findPath("Crane")->getComponent<AudioSource>();
        auto* hornSource = world.findPath("Crane/SoundSus")->getComponent<AudioSource>();
        auto* cameraSource = world.findPath("Main Camera")->getComponent<AudioSource>();
        const auto* keys = world.findPath("KeyController")->getComponent<KeyController>();
        const KeyCode hornKey = keys->beepSound, turningKey = keys->turning;
        ASSERT_TRUE(engine && hornSource && cameraSource);
        ASSERT_EQ(cameraSource->oneShotsPlaying(), 0);
        ASSERT_FALSE(engine->isPlaying());
        bool starterAsked = false, runningAsked = false;

        const Clock::time_point firstFrame = Clock::now();
        for (int frame = 0; frame <= kLastFrame; ++frame) {
            std::this_thread::sleep_until(firstFrame + std::chrono::duration<double>(frame * kFrame));
            if (frame == kIdleFrames) {
                world.inputSystem().setAxis("Vertical", 1.0f);
                marks << "throttle " << secondsSince(recordingStart) << "\n";
            }
            if (frame == kHornFrame) {
                world.inputSystem().keyDown(hornKey);
                marks << "horn " << secondsSince(recordingStart) << "\n";
            }
            if (frame == kHornFrame + 2) world.inputSystem().keyUp(hornKey);
            for (int blinkFrame : kBlinkFrames) {
                if (frame == blinkFrame) world.inputSystem().keyDown(turningKey);
                if (frame == blinkFrame + 2) world.inputSystem().keyUp(turningKey);
            }
            const double before = secondsSince(recordingStart);
            world.runFrame(kFrame);
            const double after = secondsSince(recordingStart);
            if (frame == kHornFrame) {
                EXPECT_EQ(hornSource->oneShotsPlaying(), 1);
            }
            if (!starterAsked && cameraSource->oneShotsPlaying() > 0) {
                starterAsked = true;
                marks << "starter " << frame << " " << before << " " << after << "\n";
            }
            if (!runningAsked && engine->isPlaying()) {
                runningAsked = true;
                marks << "running " << frame << " " << before << " " << after << "\n";
            }
            if (frame == kBlinkFrames[0]) {
                EXPECT_TRUE(cameraSource->isPlaying());
                EXPECT_EQ(cameraSource->clip().name(), "indicator");
                marks << "ticking " << frame << " " << before << " " << after << "\n";
            }
            if (frame == kBlinkFrames[1]) {
                EXPECT_FALSE(cameraSource->isPlaying());
                marks << "quiet " << frame << " " << before << " " << after << "\n";
            }
            marks << "pitch " << secondsSince(recordingStart) << " " << engine->pitch() << "\n";
        }
        EXPECT_TRUE(engine->isPlaying());
    }
    for (const auto& [level, text] : lines->lines()) {
        if (level == LogLevel::Warning) ADD_FAILURE() << "warning: " << text;
    }
}

// A frame in which something was asked of the sound device, and the clock before and after it.
struct FrameMark {
    int frame = -1;
    double before = -1.0, after = -1.0;
};

struct Marks {
    double sound = -1.0, throttle = -1.0, horn = -1.0;
    std::vector<std::pair<double, double>> pitches;  // (seconds, pitch)
    FrameMark starter, running, ticking, quiet;

    // The engine's mean pitch over a stretch of the recording.
    double pitchBetween(double from, double to) const {
        double sum = 0.0;
        int count = 0;
        for (const auto& [at, pitch] : pitches)
            if (at >= from && at < to) {
                sum += pitch;
                ++count;
            }
        return count ? sum / count : 0.0;
    }
};

Marks readMarks(const std::filesystem::path& file) {
    Marks marks;
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        if (word == "sound")
            in >> marks.sound;
        else if (word == "throttle")
            in >> marks.throttle;
        else if (word == "horn")
            in >> marks.horn;
        else if (word == "starter")
            in >> marks.starter.frame >> marks.starter.before >> marks.starter.after;
        else if (word == "running")
            in >> marks.running.frame >> marks.running.before >> marks.running.after;
        else if (word == "ticking")
            in >> marks.ticking.frame >> marks.ticking.before >> marks.ticking.after;
        else if (word == "quiet")
            in >> marks.quiet.frame >> marks.quiet.before >> marks.quiet.after;
        else if (word == "pitch") {
            double at = 0.0, pitch = 0.0;
            in >> at >> pitch;
            marks.pitches.emplace_back(at, pitch);
        }
    }
    return marks;
}

// Moves the marks by seconds: the wave writer may have started before the child's clock did.
void shift(Marks& marks, double seconds) {
    marks.sound += seconds;
    marks.throttle += seconds;
    marks.horn += seconds;
    for (auto& [at, pitch] : marks.pitches) at += seconds;
    for (FrameMark* mark : {&marks.starter, &marks.running, &marks.ticking, &marks.quiet}) {
        mark->before += seconds;
        mark->after += seconds;
    }
}

// The recording, its marks lined up with it, and where in it the starter clip begins.
struct Recording {
    Marks marks;
    std::vector<double> heard;
    int rate = 0;
    std::size_t starterAt = 0;
    double starterLikeness = 0.0;

    double seconds(std::size_t index) const { return static_cast<double>(index) / rate; }
    std::size_t index(double seconds) const {
        return static_cast<std::size_t>(std::clamp(seconds * rate, 0.0, static_cast<double>(heard.size())));
    }
};

// A stretch of the named clip (from and seconds in seconds), as the device plays it at pitch 1.
std::vector<double> clipSamples(const std::string& name, double from, double seconds) {
    const std::vector<double> all = toUnit(clip_synth::make(name)->samples);
    return window(all, clip_synth::kSampleRate, from, seconds);
}
// The starter's first 0.4 s: the running engine comes in at 0.5 s.
constexpr double kStarterOpening = 0.4;

void record(Recording& out) {
    testing::ScratchFolder scratch;
    const std::filesystem::path recording = scratch / "out.wav", config = scratch / "alsoft.conf",
                                marksFile = scratch / "marks.txt";
    const std::vector<std::string> environment =
        waveWriterEnvironment(config, recording, kPeriodSamples, kMarksVariable, marksFile);
    const ChildRun child = runRecording("OpenALWaveRecordingChild.*", environment, scratch / "child.txt");
    ASSERT_EQ(child.exitCode, 0) << child.output;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

    Marks marks = readMarks(marksFile);
    ASSERT_GE(marks.sound, 0.0);
    ASSERT_GT(marks.throttle, marks.sound + 0.5);
    ASSERT_GT(marks.horn, marks.throttle + 1.5);
    ASSERT_GE(marks.starter.frame, 0);
    ASSERT_GE(marks.running.frame, 0);
    ASSERT_GE(marks.ticking.frame, 0);
    ASSERT_GE(marks.quiet.frame, 0);
    const Result<WavAudio> wav = readWavFile(recording);
    ASSERT_TRUE(wav) << wav.error();
    ASSERT_EQ(wav->sampleRate, 44100);
    ASSERT_EQ(wav->channels, 2);
    out.heard = toUnit(wav->mono());
    out.rate = wav->sampleRate;
    // Silence until the hub's starter sounds; the marks line up with the recording there.
    const double firstSound = firstSoundSeconds(out.heard, out.rate);
    ASSERT_GE(firstSound, 0.0);
    EXPECT_LT(std::abs(firstSound - marks.sound), 0.5);
    shift(marks, firstSound - marks.sound);
    ASSERT_GT(wav->seconds(), marks.horn + 0.5);
    out.marks = marks;
    // The starter clip fades in: its first samples are below the level taken for sound above.
    const std::size_t firstIndex = out.index(firstSound);
    const PatternMatch starter = bestMatch(out.heard, clipSamples("starter", 0.0, kStarterOpening),
                                           firstIndex - std::min<std::size_t>(firstIndex, 441), firstIndex);
    out.starterAt = starter.at;
    out.starterLikeness = starter.likeness;
}

// One recording for all the checks below, made by the first of them in this process.
class OpenALWaveRecording : public ::testing::Test {
protected:
    void SetUp() override {
        static bool made = false, usable = false;
        if (!made) {
            made = true;
            record(recording_);
            usable = !HasFatalFailure();
        }
        ASSERT_TRUE(usable) << "no recording";
    }
    static const Recording& recording() { return recording_; }

private:
    static inline Recording recording_;
};

// How far apart in the recording two sounds asked for in the given frames may start. The device
// starts a sound at the beginning of the first period it mixes after the request, and mixes a
// period once its time is over, looking every half period: so a sound starts up to one and a half
// periods before its request's clock time and never after it. Half a period more for the mixer
// waking late; the request itself falls somewhere in its frame.
struct Apart {
    double least, most;
};
Apart heardApart(const FrameMark& first, const FrameMark& second, int rate) {
    const double period = static_cast<double>(kPeriodSamples) / rate;
    return {second.before - first.after - 2.0 * period, second.after - first.before + 2.0 * period};
}

TEST_F(OpenALWaveRecording, TheEnginePitchRisesWithThrottleAndTheHornSoundsOnItsKey) {
    const Marks& marks = recording().marks;
    const std::vector<double>& heard = recording().heard;
    const int rate = recording().rate;

    // The firing rate, idling and then through the throttle, against the source's pitch at the time.
    const double width = 0.25;
    std::vector<double> starts{marks.throttle - 0.3};
    for (double after : {0.3, 0.7, 1.1, 1.5}) starts.push_back(marks.throttle + after);
    std::vector<double> rates;
    for (double start : starts) {
        SCOPED_TRACE("from " + std::to_string(start) + " s");
        ASSERT_LT(start + width, marks.horn);
        const double measured = fundamentalHz(window(heard, rate, start, width), rate, 25.0, 120.0);
        const double expected = clip_synth::kEngineFiringHz * marks.pitchBetween(start, start + width);
        EXPECT_NEAR(measured, expected, 0.05 * expected);
        rates.push_back(measured);
    }
    for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_GT(rates[i], rates[i - 1]) << "window " << i;
    EXPECT_GT(rates.back(), 1.35 * rates.front());

    // The horn's two notes, before and after its key.
    const std::vector<double> before = window(heard, rate, marks.horn - 0.45, 0.4);
    const std::vector<double> during = window(heard, rate, marks.horn + 0.1, 0.4);
    for (double note : {clip_synth::kHornLowHz, clip_synth::kHornHighHz}) {
        SCOPED_TRACE(std::to_string(note) + " Hz");
        EXPECT_GT(toneAmplitude(during, rate, note), 0.02);
        EXPECT_GT(toneAmplitude(during, rate, note), 10.0 * toneAmplitude(before, rate, note));
    }
}

TEST_F(OpenALWaveRecording, TheStarterSoundsFirstAndTheRunningEngineHalfASecondAfterIt) {
    const Recording& heard = recording();
    const Marks& marks = heard.marks;
    // The hub waits half a second of game time: 30 frames, or 31 where the frame times add up just short.
    const double waited = (marks.running.frame - marks.starter.frame) * static_cast<double>(kFrame);
    EXPECT_GE(waited, 0.5 - 1e-3);
    EXPECT_LE(waited, 0.5 + kFrame + 1e-3);

    // Up to the running engine the recording is the starter clip, at a level of its own.
    const std::vector<double> starter = clipSamples("starter", 0.0, 2.0);
    EXPECT_GT(heard.starterLikeness, 0.99);
    const double scale = fittedScale(heard.heard, heard.starterAt, clipSamples("starter", 0.0, kStarterOpening));
    // Taken away, what remains is silent until the running engine starts.
    std::vector<double> rest = heard.heard;
    for (std::size_t i = 0; i < starter.size() && heard.starterAt + i < rest.size(); ++i)
        rest[heard.starterAt + i] -= scale * starter[i];
    const double starterStart = heard.seconds(heard.starterAt);
    const auto loud = std::find_if(rest.begin() + static_cast<std::ptrdiff_t>(heard.index(starterStart + 0.05)),
                                   rest.end(), [](double sample) { return std::abs(sample) > 0.01; });
    ASSERT_NE(loud, rest.end());
    const double engineStart = heard.seconds(static_cast<std::size_t>(loud - rest.begin()));
    ASSERT_GT(engineStart, starterStart + 0.1);
    const double silence = rms(window(rest, heard.rate, starterStart + 0.05, engineStart - starterStart - 0.06));
    const std::vector<double> engine = window(rest, heard.rate, engineStart + 0.01, 0.25);
    EXPECT_LT(silence, 0.01 * rms(engine));
    // And it fires at the engine's rate, at its source's pitch.
    const double measured = fundamentalHz(engine, heard.rate, 25.0, 120.0);
    const double expected = clip_synth::kEngineFiringHz * marks.pitchBetween(engineStart, engineStart + 0.26);
    EXPECT_NEAR(measured, expected, 0.05 * expected);

    // Half a second apart, as far as the device's periods and the frames' clock tell.
    const Apart apart = heardApart(marks.starter, marks.running, heard.rate);
    EXPECT_GE(engineStart - starterStart, apart.least);
    EXPECT_LE(engineStart - starterStart, apart.most);
}

TEST_F(OpenALWaveRecording, TheIndicatorClicksAtItsClipsPeriodWhileItBlinksAndNotOtherwise) {
    const Recording& heard = recording();
    const Marks& marks = heard.marks;
    // The relay ticks at the start of the clip and tocks half way through it. The engine's rumble
    // would drown their likeness: both are compared by their highs.
    const std::vector<double> clip = toUnit(clip_synth::make("indicator")->samples);
    const std::size_t halfClip = clip.size() / 2;
    const auto clickLength = static_cast<std::ptrdiff_t>(0.015 * heard.rate);
    const double clickSeconds = static_cast<double>(clickLength) / heard.rate;
    const std::vector<double> clicks[2] = {
        secondDifference({clip.begin(), clip.begin() + clickLength}),
        secondDifference({clip.begin() + static_cast<std::ptrdiff_t>(halfClip),
                          clip.begin() + static_cast<std::ptrdiff_t>(halfClip) + clickLength})};
    const std::vector<double> highs = secondDifference(heard.heard);
    const double starterStart = heard.seconds(heard.starterAt);

    // A click heard scores above 0.9 (0.98 and more, measured); the engine's injector knocks, also
    // near 2.5 kHz, stay under 0.5.
    constexpr double kClick = 0.9, kNoClick = 0.7;

    // The first tick, where the key went down: lined up with the starter's request and start.
    const Apart apart = heardApart(marks.starter, marks.ticking, heard.rate);
    const PatternMatch first = bestMatch(highs, clicks[0], heard.index(starterStart + apart.least - 0.2),
                                         heard.index(starterStart + apart.most + 0.2));
    const double ticking = heard.seconds(first.at);
    EXPECT_GT(first.likeness, kClick);
    EXPECT_GE(ticking - starterStart, apart.least);
    EXPECT_LE(ticking - starterStart, apart.most);

    // Then a tock and a tick by turns, half a clip apart to the sample, until the key goes down again.
    const Apart lasting = heardApart(marks.ticking, marks.quiet, heard.rate);
    int heardClicks = 1;
    for (std::size_t k = 1; heard.seconds(first.at + k * halfClip) + clickSeconds < ticking + lasting.least; ++k) {
        const std::size_t expected = first.at + k * halfClip;
        const PatternMatch click = bestMatch(highs, clicks[k % 2], expected - 2, expected + 2);
        EXPECT_GT(click.likeness, kClick) << "click " << k;
        EXPECT_EQ(click.at, expected) << "click " << k;
        ++heardClicks;
    }
    // The key held the indicators on for 2.25 s: six half clips and more.
    EXPECT_GE(heardClicks, 6);

    // No click before the first, from the start of the recording, nor once the key went down again.
    const double end = heard.seconds(heard.heard.size()) - clickSeconds;
    for (const auto& [from, to] : {std::pair{0.0, ticking - clickSeconds}, std::pair{ticking + lasting.most, end}}) {
        for (const std::vector<double>& click : clicks) {
            const PatternMatch stray = bestMatch(highs, click, heard.index(from), heard.index(to));
            EXPECT_LT(stray.likeness, kNoClick) << "at " << heard.seconds(stray.at) << " s";
        }
    }
}

}  // namespace
}  // namespace outrigger::testing
