/*
 * Loads a whole file into a string after checking what kind of file it is and how big.
 * readBoundedBytes does the work and gives only the reason on failure; readBoundedFile wraps it
 * and puts the path in front. The size is tested before opening and again while reading, since the
 * first answer can be missing or out of date.
 */
#include "engine/core/bounded_file.hpp"

#include <fstream>
#include <system_error>

namespace outrigger {
namespace {

std::string kindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a directory";
        case std::filesystem::file_type::character:
            return "a character device";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::fifo:
            return "a pipe";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

// Rounds down to whole MiB and falls back to bytes below one: 16777216 gives "16 MiB", 524288
// gives "524288 bytes".
std::string mebibytes(std::uintmax_t bytes) {
    const std::uintmax_t whole = bytes / (1024u * 1024u);
    return whole > 0 ? std::to_string(whole) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

Result<std::string> readBoundedFile(const std::filesystem::path& file, std::string_view what,
                                    std::uintmax_t maximumBytes) {
    Result<std::string> read = readBoundedBytes(file, what, maximumBytes);
    if (!read) return fail(file.string() + ": " + read.error());
    return read;
}

Result<std::string> readBoundedBytes(const std::filesystem::path& file, std::string_view what,
                                     std::uintmax_t maximumBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);  // follows links to what they name
    if (error || status.type() == std::filesystem::file_type::not_found)
        return fail("cannot read the " + std::string(what));
    // Tested before opening, because merely opening a pipe that has no writer can block.
    if (status.type() != std::filesystem::file_type::regular)
        return fail("cannot read the " + std::string(what) + ": it is " + kindOf(status.type()));
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    const std::string tooLarge =
        "the " + std::string(what) + " is larger than " + mebibytes(maximumBytes) + ", the most it may be";
    // A failed size query is no refusal here; the read loop still keeps the limit.
    if (!error && size > maximumBytes) return fail(tooLarge);

    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the " + std::string(what));
    // Read in pieces and stop past the limit: the file may grow while we read it.
    std::string text;
    // On error size holds the largest value of its type, which must not reach reserve.
    text.reserve(error ? 0 : static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maximumBytes) return fail(tooLarge);
    }
    // A short last read sets the end and fail bits, which is normal; only the bad bit means a real
    // read error.
    if (in.bad()) return fail("cannot read the " + std::string(what));
    return text;
}

}  // namespace outrigger
