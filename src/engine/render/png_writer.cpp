#include "engine/render/png_writer.hpp"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace outrigger {

namespace {

// Fast deflate: a screenshot is taken for a look, not to be stored small; the
// rows are filtered so that flat areas and gradients still pack well.
constexpr int kCompressionLevel = 3;
constexpr std::size_t kChunkBytes = 1u << 16;  // deflate output per IDAT chunk

void putWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

void writeChunk(std::ofstream& file, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    std::uint8_t word[4];
    putWord(word, static_cast<std::uint32_t>(size));
    file.write(reinterpret_cast<const char*>(word), 4);
    file.write(type, 4);
    if (size > 0) file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    putWord(word, static_cast<std::uint32_t>(crc));
    file.write(reinterpret_cast<const char*>(word), 4);
}

// One row filtered with "up" (the difference to the row above); the first row stays as it is.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t bytes, std::vector<std::uint8_t>& out) {
    out[0] = above ? 2 : 0;
    if (!above) {
        std::memcpy(out.data() + 1, row, bytes);
        return;
    }
    for (std::size_t i = 0; i < bytes; ++i) out[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
}

}  // namespace

Status writePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0) return fail(path.string() + ": no pixels to write");
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (rgba.size() < rowBytes * static_cast<std::size_t>(height))
        return fail(path.string() + ": fewer pixels than " + std::to_string(width) + "x" + std::to_string(height));
    // Written aside and renamed over the name: whoever looks at the path sees no half-written picture.
    const std::filesystem::path partial = path.string() + ".partial";
    auto failWith = [&](const std::string& why) -> Status {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return fail("cannot write " + path.string() + (why.empty() ? "" : ": " + why));
    };
    auto reason = [] { return errno ? std::string(std::strerror(errno)) : std::string(); };
    errno = 0;
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return failWith(reason());

    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.write(reinterpret_cast<const char*>(kSignature.data()), kSignature.size());
    std::uint8_t header[13] = {};
    putWord(header, static_cast<std::uint32_t>(width));
    putWord(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    writeChunk(file, "IHDR", header, sizeof header);

    // Row by row into deflate, its output out in chunks: the picture is never held a second time.
    z_stream stream{};
    if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
        return failWith("cannot start the compressor");
    std::vector<std::uint8_t> filtered(rowBytes + 1);
    std::vector<std::uint8_t> out(kChunkBytes);
    bool compressed = true;
    for (int y = 0; y <= height && compressed; ++y) {
        const bool last = y == height;
        if (!last) {
            const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
            filterRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, filtered);
            stream.next_in = filtered.data();
            stream.avail_in = static_cast<uInt>(filtered.size());
        }
        int result = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                compressed = false;
                break;
            }
            const std::size_t produced = out.size() - stream.avail_out;
            if (produced > 0) writeChunk(file, "IDAT", out.data(), produced);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }
    deflateEnd(&stream);
    if (!compressed)
        return failWith("cannot compress a picture of " + std::to_string(width) + "x" + std::to_string(height));
    writeChunk(file, "IEND", nullptr, 0);
    errno = 0;
    file.close();
    if (!file) return failWith(reason());
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    if (renamed) return failWith(renamed.message());
    return Status::success();
}

}  // namespace outrigger
