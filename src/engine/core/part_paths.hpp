#pragma once
// Where a scene's parts live: a part path is relative to the file that
// includes it and may not lead out of the scenes folder.
#include <filesystem>
#include <string>

#include "shared/core/result.hpp"

namespace outrigger {

// The part's file as an absolute, normal path; or why the written path is refused.
Result<std::filesystem::path> resolvePartPath(const std::filesystem::path& includingFolder, const std::string& written,
                                              const std::filesystem::path& scenesFolder);

// How a file is named in messages: relative to the scenes folder.
std::string shownPartPath(const std::filesystem::path& file, const std::filesystem::path& scenesFolder);

}  // namespace outrigger
