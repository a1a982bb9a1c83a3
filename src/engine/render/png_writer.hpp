#pragma once
// Screenshots: RGBA pixels, rows top to bottom, into a PNG file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/core/result.hpp"

namespace outrigger {

Status writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace outrigger
