#pragma once

#include <filesystem>
#include <optional>

namespace outrigger {

// $XDG_DATA_HOME/outrigger when that is set and absolute, else
// $HOME/.local/share/outrigger, else .outrigger in the current folder.
std::filesystem::path defaultDataFolder();

// <data folder>/settings.db
std::filesystem::path defaultSettingsFile();

// Where the debug log goes for a settings path: outrigger.log beside the
// settings file when that is a regular file (or nothing yet, to be created) in
// a folder of ours that we can write; otherwise in the data folder. Never in a
// system folder (/, /dev, /etc, /usr, ...): none at all when even the data
// folder is one. A folder is ours when it (or, not made yet, its nearest
// existing ancestor) belongs to this user and is not shared like /tmp.
std::optional<std::filesystem::path> logFileFor(const std::filesystem::path& settingsFile);

// The folder "shader-cache" beside that log file: the driver's built programs,
// kept where the game's own files are. None where there is no log file.
std::optional<std::filesystem::path> shaderCacheFolderFor(const std::filesystem::path& settingsFile);

// True for / and for folders in the system's own trees.
bool isSystemFolder(const std::filesystem::path& folder);

}  // namespace outrigger
