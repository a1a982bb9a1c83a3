// The sound layers heard through OpenAL Soft's wave writer, on the play
// scene: the crane carrier's engine starts and idles, pulls away from rest at
// full throttle, coasts to a stop on the hand brake, backs up in reverse and
// stops again; then the driving is switched to the truck (the power hub stops
// the carrier's engine and starts the truck's). The recording shows the
// engine louder pulling than idling or coasting, the reverse beeper's note
// only while it backs up, and no click where the engines stop and start: no
// step from one sample to the next beyond the sound's own.
//
// Like the other wave recording, it runs in a child process paced to the
// clock (wave_recording.hpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/audio/openal_audio.hpp"
#include "engine/audio/sound_analysis.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/audio/wave_recording.hpp"
#include "shared/audio/audio_source.hpp"
#include "support/scratch_folder.hpp"
#include "vehicles/on_off_truck_crane.hpp"

namespace outrigger::testing {
namespace {


constexpr const char* kMarksVariable = "OUTRIGGER_WAVE_LAYER_MARKS";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPeriodSamples = 1024;

// The script, by frame. The running engine comes in at frame 31.
constexpr int kPullFrame = 90;      // full throttle from rest
constexpr int kCoastFrame = 190;    // throttle off, hand brake on
constexpr int kReverseFrame = 250;  // hand brake off, full reverse
constexpr int kHaltFrame = 370;     // throttle off, hand brake on
constexpr int kStopFrame = 430;     // the carrier's engine stops
constexpr int kTruckFrame = 450;    // the truck's starts: the starter, its running engine half a second later
constexpr int kLastFrame = 520;

// Run only by the tests below, as their child: it plays the script into the wave writer and notes by
// the clock since the device opened when the first sound was asked for, when each step of the script
// came, and when the beeper and the running engines started and stopped playing.
TEST(OpenALWaveLayersChild, DISABLED_PlaysTheLayersIntoTheWaveWriter) {
    const char* marksFile = std::getenv(kMarksVariable);
    ASSERT_NE(marksFile, nullptr) << "run by OpenALWaveLayers only";
    auto lines = std::make_shared<CaptureLogSink>();
    Clock::time_point recordingStart;
    HostOptions options = recordingHostOptions(lines, recordingStart);
    std::ofstream marks(marksFile);
    {
        GameHost host(std::move(options));
        ASSERT_TRUE(dynamic_cast<OpenALAudio&>(host.audio()).hasDevice());
        ASSERT_EQ(host.load("MyGame").error(), "");
        World& world = host.world();
        marks << "sound " << secondsSince(recordingStart) << "\n";
        auto* beeper = world.findPath("Crane/Beeper")->getComponent<AudioSource>();
        auto* carrier = world.findPath("Crane")->getComponent<AudioSource>();
        auto* truck = world.findPath("Truck")->getComponent<AudioSource>();
        auto* hub = world.findPath("PowerHub")->getComponent<ONOFFTruckCrane>();
        const auto* keys = world.findPath("KeyController")->getComponent<KeyController>();
        ASSERT_TRUE(beeper && carrier && truck && hub && keys);
        std::map<std::string, bool> playing;

        const Clock::time_point firstFrame = Clock::now();
        for (int frame = 0; frame <= kLastFrame; ++frame) {
            std::this_thread::sleep_until(firstFrame + std::chrono::duration<double>(frame * kFrame));
            const double now = secondsSince(recordingStart);
            if (frame == kPullFrame) world.inputSystem().setAxis("Vertical", 1.0f);
            if (frame == kCoastFrame || frame == kHaltFrame) {
                world.inputSystem().setAxis("Vertical", 0.0f);
                world.inputSystem().keyDown(keys->handBrake);
            }
            if (frame == kReverseFrame) {
                world.inputSystem().keyUp(keys->handBrake);
                world.inputSystem().setAxis("Vertical", -1.0f);
            }
            if (frame == kStopFrame) {
                world.inputSystem().keyUp(keys->handBrake);
                hub->StartCrane();
            }
            if (frame == kTruckFrame) hub->StartTruck();
            for (const auto& [step, at] :
                 {std::pair{"pull", kPullFrame}, std::pair{"coast", kCoastFrame}, std::pair{"reverse", kReverseFrame},
                  std::pair{"halt", kHaltFrame}, std::pair{"stop", kStopFrame}, std::pair{"handover", kTruckFrame}})
                if (frame == at) marks << step << " " << now << "\n";
            world.runFrame(kFrame);
            const double after = secondsSince(recordingStart);
            for (const auto& [name, source] :
                 {std::pair{"beeper", beeper}, std::pair{"carrier", carrier}, std::pair{"truck", truck}}) {
                if (source->isPlaying() == playing[name]) continue;
                playing[name] = source->isPlaying();
                marks << name << (playing[name] ? " on " : " off ") << now << " " << after << "\n";
            }
        }
        EXPECT_TRUE(truck->isPlaying());
    }
    for (const auto& [level, text] : lines->lines()) {
        if (level == LogLevel::Warning) ADD_FAILURE() << "warning: " << text;
    }
}

// When a source started or stopped playing: the clock before and after the frame that did it.
struct Switch {
    bool on = false;
    double before = 0.0, after = 0.0;
};

struct Recording {
    std::map<std::string, double> steps;  // "sound", "pull", ...: clock seconds, lined up with the recording
    std::map<std::string, std::vector<Switch>> switches;
    std::vector<double> heard;
    int rate = 0;
};

void record(Recording& out) {
    testing::ScratchFolder scratch;
    const std::filesystem::path recording = scratch / "out.wav", marksFile = scratch / "marks.txt";
    const ChildRun child = runRecording(
        "OpenALWaveLayersChild.*",
        waveWriterEnvironment(scratch / "alsoft.conf", recording, kPeriodSamples, kMarksVariable, marksFile),
        scratch / "child.txt");
    ASSERT_EQ(child.exitCode, 0) << child.output;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

    std::ifstream in(marksFile);
    std::string word;
    while (in >> word) {
        if (word == "beeper" || word == "carrier" || word == "truck") {
            std::string state;
            Switch change;
            in >> state >> change.before >> change.after;
            change.on = state == "on";
            out.switches[word].push_back(change);
        } else {
            in >> out.steps[word];
        }
    }
    for (const char* step : {"sound", "pull", "coast", "reverse", "halt", "stop", "handover"})
        ASSERT_TRUE(out.steps.count(step)) << step << "\n" << testing::readBytes(marksFile);
    const Result<WavAudio> wav = readWavFile(recording);
    ASSERT_TRUE(wav) << wav.error();
    ASSERT_EQ(wav->channels, 2);
    out.heard = toUnit(wav->mono());
    out.rate = wav->sampleRate;
    // Silence until the hub's starter: the marks line up with the recording there.
    const double firstSound = firstSoundSeconds(out.heard, out.rate);
    ASSERT_GE(firstSound, 0.0);
    const double shift = firstSound - out.steps["sound"];
    for (auto& [step, at] : out.steps) at += shift;
    for (auto& [name, changes] : out.switches)
        for (Switch& change : changes) {
            change.before += shift;
            change.after += shift;
        }
    ASSERT_GT(wav->seconds(), out.steps["handover"] + 1.0);
}

class OpenALWaveLayers : public ::testing::Test {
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
    std::vector<double> heard(double from, double seconds) const {
        return window(recording_.heard, recording_.rate, from, seconds);
    }

private:
    static inline Recording recording_;
};

// The device starts a sound up to one and a half periods before its request and never after it.
double periods(double count) { return count * kPeriodSamples / 44100.0; }

TEST_F(OpenALWaveLayers, TheEngineIsLouderPullingFromRestThanIdlingOrCoasting) {
    const auto& at = recording().steps;
    const double idle = rms(heard(at.at("pull") - 0.6, 0.5));
    const double pulling = rms(heard(at.at("pull") + 0.4, 0.5));
    const double coasting = rms(heard(at.at("coast") + 0.4, 0.5));
    EXPECT_GT(idle, 0.02);
    EXPECT_GT(pulling, 1.25 * idle);
    EXPECT_GT(pulling, 1.2 * coasting);
}

TEST_F(OpenALWaveLayers, TheBeeperSoundsOnlyWhileTheCarrierBacksUpInReverse) {
    const auto& at = recording().steps;
    const std::vector<Switch>& beeper = recording().switches.at("beeper");
    ASSERT_EQ(beeper.size(), 2u);  // on once, off once
    ASSERT_TRUE(beeper[0].on);
    EXPECT_GT(beeper[0].before, at.at("reverse"));
    EXPECT_LT(beeper[1].after, at.at("halt") + 0.2);
    // Each beep is half a second of its note in every second: a second's window always holds one.
    const auto beeping = [&](double from) { return toneAmplitude(heard(from, 1.0), 44100, clip_synth::kBeeperHz); };
    const double reversing = beeping(beeper[0].after + periods(2));
    EXPECT_GT(reversing, 0.01);
    // Nothing of it while the carrier idles, pulls forward or coasts, nor once it has stopped.
    for (const double from :
         {at.at("pull") - 1.0, at.at("pull") + 0.2, at.at("coast"), beeper[1].after + periods(4), at.at("handover")}) {
        EXPECT_LT(beeping(from), 0.05 * reversing) << "from " << from << " s";
    }
}

// The largest step from one sample to the next.
double largestStep(const std::vector<double>& samples) {
    double largest = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

// How much larger the largest sample-to-sample step is from one time to another than in the
// 0.3 s on either side: above 1 a click stands out of the sound around it.
double stepAgainstAround(const std::vector<double>& heard, int rate, double from, double to) {
    const double around =
        std::max(largestStep(window(heard, rate, from - 0.3, 0.3)), largestStep(window(heard, rate, to, 0.3)));
    return around > 0.0 ? largestStep(window(heard, rate, from, to - from)) / around : 0.0;
}

TEST_F(OpenALWaveLayers, SwitchingVehiclesStopsAndStartsTheEnginesWithoutAClick) {
    const Switch carrierOff = recording().switches.at("carrier").back();
    const std::vector<Switch>& truck = recording().switches.at("truck");
    ASSERT_FALSE(carrierOff.on);
    ASSERT_EQ(truck.size(), 1u);
    ASSERT_TRUE(truck[0].on);
    const std::vector<double>& heard = recording().heard;
    const int rate = recording().rate;
    ASSERT_GT(largestStep(window(heard, rate, carrierOff.before - 0.5, 0.5)), 0.005);  // the engine sounded
    // The carrier's engine and its layers stop (from a period and a half before the frame until the fade
    // is over, and a period more), over the run-down clip; the truck's engine comes in over its starter.
    const double stopTo = carrierOff.after + OpenALAudio::kStopFadeSeconds + periods(2);
    EXPECT_LE(stepAgainstAround(heard, rate, carrierOff.before - periods(2), stopTo), 1.2);
    EXPECT_LE(stepAgainstAround(heard, rate, truck[0].before - periods(2), truck[0].after + periods(2)), 1.2);
}

}  // namespace
}  // namespace outrigger::testing
