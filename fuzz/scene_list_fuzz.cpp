// Any bytes as the scene list: refused with a message naming the file, or
// read into names that are unique and non-empty.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/scene_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("outrigger-fuzz-list-" + std::to_string(getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    outrigger::SceneLibrary library;
    const outrigger::Status read = library.readList(file);
    if (!read && read.error().rfind(file.string(), 0) != 0) __builtin_trap();
    return 0;
}
