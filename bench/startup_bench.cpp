// The game's start, measured from outside as a player meets it: a fresh
// process each run, timed from its launch until it prints "first frame"
// (--mark-first-frame: the main menu's first frame is done), and its peak
// resident memory. Headless, and offscreen in a window with the GL renderer,
// once with empty caches (the shader cache and Mesa's own) and once with
// warm ones.
//   outrigger_startup_bench [runs] [game]   (default 7 runs of the game built with it; another build of
//   the game, given by its path, to compare, if it takes --mark-first-frame)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
    double firstFrameMs = -1;  // -1: never printed
    double peakMb = 0;
    int exitCode = -1;
};

// The game's environment without a display (the offscreen window needs none), with the extra entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = text.rfind("DISPLAY=", 0) == 0 || text.rfind("WAYLAND_DISPLAY=", 0) == 0;
        for (const std::string& wanted : extra)
            if (text.compare(0, wanted.find('=') + 1, wanted, 0, wanted.find('=') + 1) == 0) replaced = true;
        if (!replaced) entries.push_back(text);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

Sample runOnce(const std::string& game, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment) {
    Sample sample;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return sample;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> line{game};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& word : line) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const Clock::time_point started = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return sample;
    }
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
        if (sample.firstFrameMs < 0 && out.find("first frame\n") != std::string::npos)
            sample.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    sample.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    sample.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return sample;
}

struct Case {
    const char* name;
    bool windowed;
    bool keepShaderCache;  // the game's own, beside the settings
    bool keepMesaCache;    // Mesa's, under XDG_CACHE_HOME
    bool warm() const { return keepShaderCache || keepMesaCache; }
};

void report(const Case& c, std::vector<Sample> samples) {
    const auto failed = std::find_if(samples.begin(), samples.end(),
                                     [](const Sample& s) { return s.exitCode != 0 || s.firstFrameMs < 0; });
    if (failed != samples.end()) {
        std::printf("  %-44s failed (exit code %d%s)\n", c.name, failed->exitCode,
                    failed->firstFrameMs < 0 ? ", no first frame" : "");
        return;
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.firstFrameMs < b.firstFrameMs; });
    double peak = 0;
    for (const Sample& s : samples) peak = std::max(peak, s.peakMb);
    std::printf("  %-44s %7.1f ms  (%.1f .. %.1f)   peak %6.1f MB\n", c.name, samples[samples.size() / 2].firstFrameMs,
                samples.front().firstFrameMs, samples.back().firstFrameMs, peak);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string game = argc > 2 ? argv[2] : OUTRIGGER_BINARY;
    char pattern[] = "/tmp/outrigger-startup-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;
    const std::vector<Case> cases = {
        {"headless", false, false, false},
        {"windowed offscreen, empty caches", true, false, false},
        {"windowed offscreen, only Mesa's cache warm", true, false, true},
        {"windowed offscreen, only our cache warm", true, true, false},
        {"windowed offscreen, warm caches", true, true, true},
    };
    std::printf("%s\nstart-up to the main menu's first frame: median of %d runs (fastest .. slowest), peak memory\n",
                game.c_str(), runs);
    for (const Case& c : cases) {
        std::vector<Sample> samples;
        const int total = c.warm() ? runs + 1 : runs;
        for (int run = 0; run < total; ++run) {
            // A cache that is not kept starts empty at every run; a kept one is filled by an unmeasured first run.
            const std::string tag = std::to_string(&c - cases.data());
            const fs::path home = scratch / (tag + (c.keepShaderCache ? "" : "-" + std::to_string(run)));
            const fs::path mesa = scratch / (tag + "-mesa" + (c.keepMesaCache ? "" : "-" + std::to_string(run)));
            fs::create_directories(home);
            std::vector<std::string> arguments{"--mark-first-frame", "--frames", "1", "--settings",
                                               (home / "settings.db").string()};
            if (c.windowed) {
                arguments.insert(arguments.end(), {"--screenshot", (home / "menu.png").string()});
            } else {
                arguments.insert(arguments.begin(), "--headless");
            }
            const Sample sample = runOnce(game, arguments, environmentWith({"XDG_CACHE_HOME=" + mesa.string()}));
            if (!c.warm() || run > 0) samples.push_back(sample);
        }
        report(c, samples);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
