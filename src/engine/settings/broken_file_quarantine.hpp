#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace outrigger {

// Renames a broken database, with its -wal and -shm companions, to the first
// unused "<name>.corrupt-N", so nothing is lost and a fresh file can take its
// place. Returns the new path, or nothing (and the error) if it couldn't.
std::optional<std::filesystem::path> moveBrokenFileAside(const std::filesystem::path& file,
                                                         std::error_code& error);

}  // namespace outrigger
