#pragma once

#include <filesystem>

#include "shared/core/result.hpp"

namespace outrigger {

// Renames a broken database, with its -wal and -shm companions, to the first
// unused "<name>.corrupt-N", so nothing is lost and a fresh file can take its
// place. Only a regular file is moved. Returns the new path, or fails with the
// reason.
Result<std::filesystem::path> moveBrokenFileAside(const std::filesystem::path& file);

}  // namespace outrigger
