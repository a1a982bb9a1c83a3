#pragma once
// The levels' best runs on disk: one file a level in the folder "best-runs"
// beside the settings store, in the recording format with a level run's
// facts (docs/replay.md). The files are the game's own, not stored keys: the
// settings store is never touched here.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/replay_file.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

// A level's run is minutes long at most: a few hundred kilobytes.
inline constexpr std::uintmax_t kMaximumBestRunBytes = 4u * 1024u * 1024u;

// "<folder of the settings file>/best-runs"; none (empty) for settings in memory.
std::filesystem::path bestRunFolderFor(const std::filesystem::path& settingsFile);

// Whether a won run replaces the kept one: it must leave strictly more on the
// countdown (a tie keeps the older run).
bool beatsKeptRun(const LevelRunFacts& won, const LevelRunFacts& kept);

class BestRunStore {
public:
    // An empty folder keeps nothing.
    BestRunStore(std::filesystem::path folder, std::string buildId);

    bool keeps() const { return !folder_.empty(); }
    const std::string& buildId() const { return buildId_; }
    // "<folder>/level-07.run".
    std::filesystem::path fileFor(std::int32_t level) const;
    // Whether anything is at the level's path (a file, a directory...).
    bool holdsSomething(std::int32_t level) const;
    // The kept run of the level, or why it is refused, as "FILE:LINE: problem":
    // not a regular file, too large, broken, another build's, not this level's run.
    Result<Replay> read(std::int32_t level) const;
    // Writes the run's text as the level's file: a temporary file beside it,
    // flushed to the disk, then renamed over it, so that a crash leaves the old
    // file or the new one, never a part.
    Status keep(std::int32_t level, const std::string& text) const;

private:
    std::filesystem::path folder_;
    std::string buildId_;
};

}  // namespace outrigger
