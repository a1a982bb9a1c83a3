#pragma once

#include <filesystem>

namespace outrigger {

// $XDG_DATA_HOME/outrigger when that is set and absolute, else
// $HOME/.local/share/outrigger, else .outrigger in the current folder.
std::filesystem::path defaultDataFolder();

// <data folder>/settings.db
std::filesystem::path defaultSettingsFile();

// The debug log lives next to the settings: <same folder>/outrigger.log
std::filesystem::path logFileBeside(const std::filesystem::path& settingsFile);

}  // namespace outrigger
