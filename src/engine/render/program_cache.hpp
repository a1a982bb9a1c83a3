#pragma once
// Linked GL programs kept on disk as the driver's own binaries, so that a
// later start skips compiling and linking. One file per program, named by a
// hash of its key: the driver's renderer and version strings and a hash of
// the program's source. A file that is missing, truncated, damaged, made by
// another driver or refused by this one is ignored; the caller builds the
// program from source and stores it again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl_api.hpp"

namespace outrigger {

// The two entry points of program binaries (GL ES 3.0, GL 4.1), loaded
// apart from GlApi: a driver may lack them and still draw.
struct ProgramBinaryApi {
    PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;

    static ProgramBinaryApi load(void* (*getProcAddress)(const char* name));
};

struct ProgramCacheCounts {
    int loaded = 0;    // programs made from a file
    int stored = 0;    // files written
    int rejected = 0;  // files found but not usable (damaged, foreign, refused by the driver)
};

class ProgramCache {
public:
    // `folder` is made on the first store. Without binary formats (or entry
    // points) from the driver the cache does nothing: available() says so.
    ProgramCache(std::filesystem::path folder, const GlApi& gl, ProgramBinaryApi binaries);

    bool available() const { return available_; }
    const std::filesystem::path& folder() const { return folder_; }
    // What the driver's strings make of the key (part of every file).
    const std::string& driver() const { return driver_; }

    // A linked program from its file, or 0: build it and call store().
    GLuint load(std::string_view vertex, std::string_view fragment);
    // Writes a linked program's binary; a failure only leaves a note.
    void store(GLuint program, std::string_view vertex, std::string_view fragment);

    // The file a program of these sources goes to.
    std::filesystem::path fileFor(std::string_view vertex, std::string_view fragment) const;

    const ProgramCacheCounts& counts() const { return counts_; }
    // Why files were passed over or not written, one line each, naming the file.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::string keyFor(std::string_view vertex, std::string_view fragment) const;

    std::filesystem::path folder_;
    GlApi gl_;
    ProgramBinaryApi binaries_;
    bool available_ = false;
    std::string driver_;
    ProgramCacheCounts counts_;
    std::vector<std::string> notes_;
};

// FNV-1a, 64 bits: the same bytes give the same hash on every run and machine.
std::uint64_t stableHash(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);

}  // namespace outrigger
