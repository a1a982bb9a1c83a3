#include "engine/settings/settings_location.hpp"

#include <cstdlib>
#include <system_error>

namespace outrigger {

namespace {

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path defaultDataFolder() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME")) {
        const std::filesystem::path folder(xdg);
        if (folder.is_absolute()) {
            return folder / "outrigger";
        }
    }
    if (const char* home = nonEmptyEnv("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "outrigger";
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".outrigger") : current / ".outrigger";
}

std::filesystem::path defaultSettingsFile() { return defaultDataFolder() / "settings.db"; }

std::filesystem::path logFileBeside(const std::filesystem::path& settingsFile) {
    return settingsFile.parent_path() / "outrigger.log";
}

}  // namespace outrigger
