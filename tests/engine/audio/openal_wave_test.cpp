// The play scene heard through OpenAL Soft's wave writer: the crane
// carrier's engine idles, then runs up under throttle, and the horn sounds on
// its key. The recording is analysed afterwards: the engine's firing rate
// follows its source's pitch and rises with the throttle, and the horn's two
// notes appear after the key.
//
// OpenAL Soft reads its configuration once per process, and the wave writer
// mixes on its own thread in real time. So the recording runs in a child
// process with an environment of its own (drivers=wave and where to write;
// the environment of this process, ALSOFT_DRIVERS=null included, stays as it
// is), and the child paces its frames to the clock for a few seconds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
#include "support/scratch_folder.hpp"
#include "shared/audio/audio_source.hpp"

extern char** environ;

namespace outrigger::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMarksVariable = "OUTRIGGER_WAVE_MARKS";
constexpr float kFrame = 1.0f / 60.0f;
// The starter (1 s) is over before the idle is measured; then full throttle to the end.
constexpr int kIdleFrames = 120;
constexpr int kHornFrame = 240;  // the horn key goes down here, up two frames later
constexpr int kLastFrame = 300;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Run only by the test below, as its child: it plays the scene into the wave
// writer and notes, by the clock since the device opened, when the throttle
// went on, when the horn key went down, and the engine's pitch at every frame.
TEST(OpenALWaveRecordingChild, DISABLED_PlaysTheSceneIntoTheWaveWriter) {
    const char* marksFile = std::getenv(kMarksVariable);
    ASSERT_NE(marksFile, nullptr) << "run by OpenALWaveRecording only";
    auto lines = std::make_shared<CaptureLogSink>();
    HostOptions options;
    options.sceneList = builtAssetsFolder() / "scenes" / "scenes.json";
    options.logSinks = {lines};
    // The sounds are made before the device opens, so that the clock below starts with the recording.
    Clock::time_point recordingStart;
    options.soundDevice = [&recordingStart](Log& log) {
        ClipLibrary clips(log, builtAssetsFolder());
        clips.preload();
        auto device = std::make_unique<OpenALAudio>(log, std::move(clips));
        recordingStart = Clock::now();
        return device;
    };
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
        const KeyCode hornKey = world.findPath("KeyController")->getComponent<KeyController>()->beepSound;
        ASSERT_TRUE(engine && hornSource);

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
            world.runFrame(kFrame);
            if (frame == kHornFrame) {
                EXPECT_EQ(hornSource->oneShotsPlaying(), 1);
            }
            marks << "pitch " << secondsSince(recordingStart) << " " << engine->pitch() << "\n";
        }
        EXPECT_TRUE(engine->isPlaying());
    }
    for (const auto& [level, text] : lines->lines()) {
        if (level == LogLevel::Warning) ADD_FAILURE() << "warning: " << text;
    }
}

struct Marks {
    double sound = -1.0, throttle = -1.0, horn = -1.0;
    std::vector<std::pair<double, double>> pitches;  // (seconds, pitch)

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
}

double firstSoundSeconds(const std::vector<double>& samples, int rate) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.005) return static_cast<double>(i) / rate;
    return -1.0;
}

struct ChildRun {
    int exitCode = -1;
    std::string output;
};

// This test binary again, running only the recording, with the given environment.
ChildRun runRecording(const std::vector<std::string>& environment, const std::filesystem::path& outputFile) {
    std::vector<std::string> words{"/proc/self/exe", "--gtest_filter=OpenALWaveRecordingChild.*",
                                   "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv, envp;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = environment;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ChildRun run;
    if (failed) return run;
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = testing::readBytes(outputFile);
    return run;
}

TEST(OpenALWaveRecording, TheEnginePitchRisesWithThrottleAndTheHornSoundsOnItsKey) {
    testing::ScratchFolder scratch;
    const std::filesystem::path recording = scratch / "out.wav", config = scratch / "alsoft.conf",
                                marksFile = scratch / "marks.txt";
    const std::string settings = "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n";
    testing::writeBytes(config, settings + "[wave]\nfile=" + recording.string() + "\n");
    // The child's own environment: this one's, less OpenAL Soft's and the test runner's settings.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("ALSOFT_") || variable.starts_with("GTEST_") || variable.starts_with(kMarksVariable))
            continue;
        environment.emplace_back(variable);
    }
    environment.push_back("ALSOFT_CONF=" + config.string());
    environment.push_back("ALSOFT_DRIVERS=wave");
    environment.push_back(std::string(kMarksVariable) + "=" + marksFile.string());
    const ChildRun child = runRecording(environment, scratch / "child.txt");
    ASSERT_EQ(child.exitCode, 0) << child.output;
    ASSERT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

    Marks marks = readMarks(marksFile);
    ASSERT_GE(marks.sound, 0.0);
    ASSERT_GT(marks.throttle, marks.sound + 0.5);
    ASSERT_GT(marks.horn, marks.throttle + 1.5);
    const Result<WavAudio> wav = readWavFile(recording);
    ASSERT_TRUE(wav) << wav.error();
    ASSERT_EQ(wav->sampleRate, 44100);
    ASSERT_EQ(wav->channels, 2);
    const std::vector<double> heard = toUnit(wav->mono());
    const int rate = wav->sampleRate;
    // Silence until the hub's starter sounds; the marks line up with the recording there.
    const double firstSound = firstSoundSeconds(heard, rate);
    ASSERT_GE(firstSound, 0.0);
    EXPECT_LT(std::abs(firstSound - marks.sound), 0.5);
    shift(marks, firstSound - marks.sound);
    ASSERT_GT(wav->seconds(), marks.horn + 0.5);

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

}  // namespace
}  // namespace outrigger::testing
