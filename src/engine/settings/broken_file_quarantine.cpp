#include "engine/settings/broken_file_quarantine.hpp"

#include <array>
#include <string>
#include <system_error>

namespace outrigger {

namespace {

constexpr std::array<const char*, 3> kCompanionSuffixes{"", "-wal", "-shm"};
constexpr int kMaxAttempts = 10000;

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool anythingAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

bool regularFileAt(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored));
}

}  // namespace

Result<std::filesystem::path> moveBrokenFileAside(const std::filesystem::path& file) {
    // Whatever else is there (a folder with someone's files in it, a device, a
    // link) is not ours to move.
    if (!regularFileAt(file)) {
        return fail("it is not a regular file");
    }
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::filesystem::path target = withSuffix(file, (".corrupt-" + std::to_string(attempt)).c_str());
        // rename() would overwrite, so the whole set of names must be free.
        bool taken = false;
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || anythingAt(withSuffix(target, suffix));
        }
        if (taken) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(file, target, error);
        if (error) {
            return fail(error.message());
        }
        // A stale companion left beside a fresh file would be read as its journal.
        for (const char* suffix : {"-wal", "-shm"}) {
            const auto companion = withSuffix(file, suffix);
            if (regularFileAt(companion)) {
                std::error_code companionError;
                std::filesystem::rename(companion, withSuffix(target, suffix), companionError);
                if (companionError) {
                    std::filesystem::remove(companion, companionError);
                }
            }
        }
        return target;
    }
    return fail(std::make_error_code(std::errc::file_exists).message());
}

}  // namespace outrigger
