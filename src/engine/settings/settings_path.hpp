#pragma once

#include <filesystem>
#include <string>

namespace outrigger {

// What is at the settings path. Only a regular file, or nothing at all, may be
// opened, moved aside or created there; anything else is left untouched. A
// symbolic link that ends at a regular file stands for that file: the store,
// its companions and its log then live beside the target.
struct SettingsPath {
    enum class Kind { Nothing, RegularFile, Refused };

    Kind kind = Kind::Nothing;
    std::filesystem::path file;  // the path to work on: for a link, the file it ends at
    std::string what;            // when refused, what is there: "a directory", "a named pipe", ...
};

SettingsPath inspectSettingsPath(const std::filesystem::path& given);

}  // namespace outrigger
