/*
 * Works out where the settings file, the log and the shader cache go, from environment variables
 * and from what is on disk. It returns paths only and creates nothing. The log's folder is settled
 * first and the shader cache follows it, so both share a folder or both have none.
 */
#include "engine/settings/settings_location.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "engine/settings/settings_path.hpp"

namespace outrigger {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogName = "outrigger.log";

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The absolute form with every link and ".." resolved as far as the path exists.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path;
    }
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// The folder itself, or the nearest of its ancestors that exists.
fs::path nearestExisting(fs::path folder) {
    std::error_code error;
    // Climbs one folder at a time: for /home/a/x/y with only /home/a there, the result is /home/a.
    // The second condition ends the loop at the root, whose parent is itself, and at a relative
    // path that has run out of parts.
    while (!fs::exists(folder, error) && folder.has_relative_path()) {
        folder = folder.parent_path();
    }
    return folder;
}

bool oursAndWritable(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    // A folder anyone may write to, like /tmp, is shared: others could plant the log's name there.
    const bool shared = (info.st_mode & S_IWOTH) != 0;
    // Creating a file in a folder takes both write and search permission on it.
    return !shared && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

fs::path defaultDataFolder() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) {
        const fs::path folder(xdg);
        if (folder.is_absolute()) {
            return folder / "outrigger";
        }
    }
    if (const char* home = nonEmptyEnv("HOME")) {
        return fs::path(home) / ".local" / "share" / "outrigger";
    }
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? fs::path(".outrigger") : current / ".outrigger";
}

fs::path defaultSettingsFile() { return defaultDataFolder() / "settings.db"; }

bool isSystemFolder(const fs::path& folder) {
    static constexpr std::array<std::string_view, 14> kSystemTrees{"/bin",   "/boot",  "/dev",    "/etc",  "/lib",
                                                                   "/lib32", "/lib64", "/libx32", "/proc", "/run",
                                                                   "/sbin",  "/sys",   "/usr",    "/var"};
    const fs::path absolute = resolved(folder);
    // The root needs its own test: no entry in the list matches it, and as an entry it would match
    // every absolute path.
    if (absolute == absolute.root_path()) {
        return true;
    }
    for (const std::string_view tree : kSystemTrees) {
        const fs::path root(tree);
        // Compares whole path components, not characters: /usr/share lies under /usr, but
        // /usrlocal does not. For the same reason /lib does not cover /lib32, which has its own
        // entry.
        if (std::mismatch(root.begin(), root.end(), absolute.begin(), absolute.end()).first == root.end()) {
            return true;
        }
    }
    return false;
}

std::optional<fs::path> logFileFor(const fs::path& settingsFile) {
    const SettingsPath path = inspectSettingsPath(settingsFile);
    if (path.kind != SettingsPath::Kind::Refused) {
        // The checks use the resolved folder, so a linked folder that leads into /etc is still
        // recognised. The returned path keeps the folder as path.file spells it; a bare
        // settings.db gives a bare outrigger.log.
        const fs::path folder = resolved(path.file).parent_path();
        if (!isSystemFolder(folder) && oursAndWritable(nearestExisting(folder))) {
            return path.file.parent_path() / kLogName;
        }
    }
    const fs::path dataFolder = defaultDataFolder();
    if (isSystemFolder(dataFolder)) {
        return std::nullopt;
    }
    return dataFolder / kLogName;
}

std::optional<fs::path> shaderCacheFolderFor(const fs::path& settingsFile) {
    const std::optional<fs::path> log = logFileFor(settingsFile);
    if (!log) {
        return std::nullopt;
    }
    return log->parent_path() / "shader-cache";
}

}  // namespace outrigger
