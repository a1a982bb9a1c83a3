#pragma once
// Runs the game's own executable as a child process, the way a developer or
// CI runs it, and captures what it prints.
#include <filesystem>
#include <string>
#include <vector>

namespace outrigger::testing {

struct GameRun {
    int exitCode = -1;  // -1: killed by a signal
    std::string out;
    std::string err;
};

// With the named environment variables left out of the child's environment.
GameRun runGame(const std::vector<std::string>& arguments, const std::vector<std::string>& unsetVariables = {});
// The same, started through a wrapping command (its words first, then the game's): the wrapper is
// looked up on PATH. exitCode 127 when it could not be started.
GameRun runGameWrapped(const std::vector<std::string>& wrapper, const std::vector<std::string>& arguments);

// A fresh folder under the system's temporary folder, removed at destruction.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string dataFile(const std::string& relative);
void writeText(const std::filesystem::path& file, const std::string& text);
std::string readText(const std::filesystem::path& file);

// The lines of a run's output, without their "[frame] " prefix, with the frame.
struct OutputLine {
    long frame;
    std::string text;
};
std::vector<OutputLine> outputLines(const std::string& out);

}  // namespace outrigger::testing
