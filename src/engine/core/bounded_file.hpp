#pragma once
// Reads a whole file that the game was told to open (a scene, the scene list,
// a scenario script) with the guards every outside file needs: only a regular
// file is read, and never more than a limit, so that a directory, a device
// such as /dev/zero or a runaway file is refused at once with a clear message.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shared/core/result.hpp"

namespace outrigger {

// Large enough for any scene or script the game ships many times over.
inline constexpr std::uintmax_t kMaximumAuthoredFileBytes = 16u * 1024u * 1024u;

// The file's bytes, or "<file>: cannot read the <what>" / "...: it is a
// directory" / "<file>: the <what> is larger than N MiB, the most it may be".
Result<std::string> readBoundedFile(const std::filesystem::path& file, std::string_view what,
                                    std::uintmax_t maximumBytes = kMaximumAuthoredFileBytes);
// The same, with the reason alone in the message, for a caller that names the file its own way.
Result<std::string> readBoundedBytes(const std::filesystem::path& file, std::string_view what,
                                     std::uintmax_t maximumBytes = kMaximumAuthoredFileBytes);

}  // namespace outrigger
