/*
 * Maps a level number to a file path and moves a run's text to and from that file. Reading passes
 * the file through a chain of checks, from size and syntax to build and level, and the first that
 * fails supplies the message. Keeping writes under a name of the process's own, then renames over
 * the level's file. Both sides get the path from fileFor, and both use the folder set at
 * construction.
 */
#include "app/best_run_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/bounded_file.hpp"

namespace outrigger {

// "data/settings.json" gives "data/best-runs". A bare "settings.json" has an empty parent path, so
// "." stands in and the result is "./best-runs"; without that, the path would start at "best-runs"
// alone.
std::filesystem::path bestRunFolderFor(const std::filesystem::path& settingsFile) {
    if (settingsFile.empty()) return {};
    const std::filesystem::path folder = settingsFile.parent_path();
    return (folder.empty() ? std::filesystem::path(".") : folder) / "best-runs";
}

// 12.5 seconds left against a kept 12.5 gives false. So does a NaN on either side, which leaves
// the kept run in place.
bool beatsKeptRun(const LevelRunFacts& won, const LevelRunFacts& kept) { return won.secondsLeft > kept.secondsLeft; }

BestRunStore::BestRunStore(std::filesystem::path folder, std::string buildId)
    : folder_(std::move(folder)), buildId_(std::move(buildId)) {}

// Two digits are a minimum: 7 gives level-07.run and 123 gives level-123.run. The longest 32-bit
// number still fits the buffer.
std::filesystem::path BestRunStore::fileFor(std::int32_t level) const {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d.run", static_cast<int>(level));
    return folder_ / name;
}

bool BestRunStore::holdsSomething(std::int32_t level) const {
    if (!keeps()) return false;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as something. A lookup that
    // fails for a reason other than absence does not give not_found, so the error test makes that
    // answer false too.
    return std::filesystem::symlink_status(fileFor(level), error).type() != std::filesystem::file_type::not_found &&
           !error;
}

Result<Replay> BestRunStore::read(std::int32_t level) const {
    const std::filesystem::path file = fileFor(level);
    const Result<std::string> text = readBoundedFile(file, "best run", kMaximumBestRunBytes);
    if (!text) return text.failure();
    Result<Replay> run = parseReplay(*text, file.string());
    if (!run) return run.failure();
    // Must come before the level comparison below, which dereferences levelRun.
    if (!run->facts.levelRun) return fail(file.string() + ":1: a recording of play, not a level's run");
    if (run->facts.buildId != buildId_)
        return fail(file.string() + ":1: made by build " + run->facts.buildId + ", and this is build " + buildId_ +
                    ": a run plays back only on the build that made it");
    // A file renamed from another level's still parses, so the level inside it is compared with
    // the one asked for.
    if (run->facts.levelRun->level != level)
        return fail(file.string() + ":1: a run of level " + std::to_string(run->facts.levelRun->level) +
                    ", not of level " + std::to_string(level));
    return run;
}

namespace {

// Reads errno, so callers build the message before close or remove can overwrite it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The whole text, flushed to the disk; closes the file either way.
Status writeAll(int fd, const std::string& text, const std::string& name) {
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked: if 60 of 100 go out, the next call starts at byte
        // 60 with 40 left. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const Status failed = fail(systemError(name + ": cannot write"));
            ::close(fd);
            return failed;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before keep renames the file; otherwise a crash could leave the
    // new name on incomplete contents.
    if (::fsync(fd) != 0) {
        const Status failed = fail(systemError(name + ": cannot flush to the disk"));
        ::close(fd);
        return failed;
    }
    if (::close(fd) != 0) return fail(systemError(name + ": cannot close"));
    return Status::success();
}

}  // namespace

Status BestRunStore::keep(std::int32_t level, const std::string& text) const {
    if (!keeps()) return fail("best runs: no folder to keep them in (settings in memory)");
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_, error))
        return fail(folder_.string() + ": cannot make the folder for best runs");
    const std::filesystem::path file = fileFor(level);
    // The process id keeps two running games from writing into the same temporary file, and the
    // shared folder lets rename work within one file system.
    const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(systemError(temporary.string() + ": cannot create"));
    // writeAll has already closed the descriptor, so only the partial file is left to remove.
    if (Status written = writeAll(fd, text, temporary.string()); !written) {
        std::filesystem::remove(temporary, error);
        return written;
    }
    if (std::filesystem::is_directory(file, error)) {
        std::filesystem::remove(temporary, error);
        return fail(file.string() + ": it is a directory; the best run is not kept");
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const Status failed = fail(systemError(file.string() + ": cannot put the best run in place"));
        std::filesystem::remove(temporary, error);
        return failed;
    }
    // The rename itself reaches the disk with the folder's entry.
    if (const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return Status::success();
}

}  // namespace outrigger
