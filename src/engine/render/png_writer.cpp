#include "engine/render/png_writer.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FOPEN_WARNING
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <fstream>

namespace outrigger {

Status writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0) return fail("no pixels to write");
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fail("fewer pixels than " + std::to_string(width) + "x" + std::to_string(height));
    std::ofstream file(path, std::ios::binary);
    if (!file) return fail("cannot write " + path.string());
    // stb hands the encoded bytes over in pieces; the stream takes them as they come.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
    };
    if (!stbi_write_png_to_func(append, &file, width, height, 4, rgba.data(), width * 4))
        return fail("cannot encode a PNG of " + std::to_string(width) + "x" + std::to_string(height));
    file.close();
    if (!file) return fail("cannot write " + path.string());
    return Status::success();
}

}  // namespace outrigger
