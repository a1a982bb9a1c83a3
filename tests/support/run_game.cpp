/*
 * Starts the game binary as a child process, waits for it to end and returns its exit code with
 * the text of both output streams. Both run functions only assemble the word list; spawnAndWait
 * does the rest, sending output to files in a ScratchDir that it reads back before the folder is
 * removed. outputLines then splits such captured text into frame numbers and messages.
 */
#include "support/run_game.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace outrigger::testing {

namespace {

GameRun spawnAndWait(std::vector<std::string> words, const std::vector<std::string>& unsetVariables) {
    ScratchDir scratch("run");
    const std::string outFile = (scratch / "out").string(), errFile = (scratch / "err").string();

    std::vector<char*> argv;
    // argv points into the strings of words, which must stay unchanged until the spawn below.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child reads end of file on its input. Its output goes to files, not pipes, so it cannot
    // block on a full pipe while the parent sits in waitpid.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child's environment: ours, less the variables named.
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        bool dropped = false;
        // The "=" makes the whole name match: leaving out HOME does not drop HOMEPATH=x.
        for (const auto& name : unsetVariables) dropped = dropped || text.rfind(name + "=", 0) == 0;
        if (!dropped) environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    pid_t child = 0;
    // The call returns an error number directly, and zero means success.
    const int failed = posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) throw std::runtime_error(std::string("cannot start ") + argv[0]);

    int status = 0;
    waitpid(child, &status, 0);
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readText(outFile);
    run.err = readText(errFile);
    return run;
}

}  // namespace

GameRun runGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetVariables) {
    std::vector<std::string> words{OUTRIGGER_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return spawnAndWait(std::move(words), unsetVariables);
}

GameRun runGameWrapped(const std::vector<std::string>& wrapper, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = wrapper;
    words.push_back(OUTRIGGER_BINARY);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Turns a failed start into exit code 127, the shell's code for a command not found, so the
    // caller gets a result and not an exception.
    try {
        return spawnAndWait(std::move(words), {});
    } catch (const std::runtime_error&) {
        return GameRun{127, "", "cannot start " + wrapper.front()};
    }
}

ScratchDir::ScratchDir(const std::string& name) {
    std::random_device seed;
    // The process id and a random number keep folders of the same name apart when tests run in
    // parallel.
    path_ = std::filesystem::temp_directory_path() /
            ("outrigger-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // With an error_code, remove_all reports a failed removal without throwing, which inside a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string dataFile(const std::string& relative) { return std::string(OUTRIGGER_TEST_DATA_DIR) + "/" + relative; }

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty or unopened file inserts nothing, so the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

std::vector<OutputLine> outputLines(const std::string& out) {
    std::vector<OutputLine> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 3 || line[0] != '[') continue;
        const std::size_t close = line.find("] ");
        if (close == std::string::npos) continue;
        // For "[12] hit", close is 3: the number is the two characters from index 1, and the text
        // starts at index 5.
        lines.push_back({std::stol(line.substr(1, close - 1)), line.substr(close + 2)});
    }
    return lines;
}

}  // namespace outrigger::testing
