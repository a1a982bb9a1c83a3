#pragma once
// Recording the game through OpenAL Soft's wave writer. OpenAL Soft reads its
// configuration once per process, and the wave writer mixes on its own thread
// in real time: so a recording runs in a child process (this test binary
// again, running one disabled test) with an environment of its own, and its
// marks (when things were asked for, by the clock) come back in a file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_host.hpp"
#include "engine/audio/openal_audio.hpp"
#include "support/scratch_folder.hpp"

extern char** environ;

namespace outrigger::testing {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A recording child's host: the shipped scenes on OpenAL Soft, its log lines caught. The sounds are
// made before the device opens, and recordingStart is taken as it opens: the clock starts with the
// recording.
inline HostOptions recordingHostOptions(const std::shared_ptr<CaptureLogSink>& lines,
                                        Clock::time_point& recordingStart) {
    HostOptions options;
    options.sceneList = builtAssetsFolder() / "scenes" / "scenes.json";
    options.logSinks = {lines};
    options.soundDevice = [&recordingStart](Log& log) {
        ClipLibrary clips(log, builtAssetsFolder());
        clips.preload();
        auto device = std::make_unique<OpenALAudio>(log, std::move(clips));
        recordingStart = Clock::now();
        return device;
    };
    return options;
}

struct ChildRun {
    int exitCode = -1;
    std::string output;
};

// This test binary again, running only the tests the filter names (disabled ones too), with the
// given environment; what it prints goes to outputFile.
inline ChildRun runRecording(const std::string& filter, const std::vector<std::string>& environment,
                             const std::filesystem::path& outputFile) {
    std::vector<std::string> words{"/proc/self/exe", "--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"};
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

// Writes OpenAL Soft's configuration for the wave writer (stereo 16-bit at 44.1 kHz, mixing
// periodSamples at a time, into recording) and returns the child's environment: this one's, less
// OpenAL Soft's and the test runner's settings, with the configuration and the marks file.
inline std::vector<std::string> waveWriterEnvironment(const std::filesystem::path& config,
                                                      const std::filesystem::path& recording, int periodSamples,
                                                      const std::string& marksVariable,
                                                      const std::filesystem::path& marksFile) {
    const std::string settings = "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n" +
                                 ("period_size=" + std::to_string(periodSamples) + "\n");
    testing::writeBytes(config, settings + "[wave]\nfile=" + recording.string() + "\n");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("ALSOFT_") || variable.starts_with("GTEST_") || variable.starts_with(marksVariable))
            continue;
        environment.emplace_back(variable);
    }
    environment.push_back("ALSOFT_CONF=" + config.string());
    environment.push_back("ALSOFT_DRIVERS=wave");
    environment.push_back(marksVariable + "=" + marksFile.string());
    return environment;
}

// Seconds into the recording of its first sample above silence; -1 for none.
inline double firstSoundSeconds(const std::vector<double>& samples, int rate) {
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.005) return static_cast<double>(i) / rate;
    return -1.0;
}

}  // namespace outrigger::testing
