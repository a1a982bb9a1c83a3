/*
 * Turns linked GL programs into checked files and back. keyFor() builds a key from the driver's
 * strings and a source hash, and fileFor() hashes that key again for the name, so store() and
 * load() reach the same path from the same sources. load() walks the bytes with Reader in the
 * order store() appended them, and hands the binary to the driver only once the key and the
 * closing hash match. Both return at once when the constructor found no usable support.
 */
#include "engine/render/program_cache.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace outrigger {

namespace {

namespace fs = std::filesystem;

// The file: magic, key (length, bytes), binary format, binary (length,
// bytes), and a hash of all that went before. Integers little-endian.
constexpr std::string_view kMagic = "ORPROG01";
constexpr std::size_t kLargestFile = 64u << 20;  // far above any program; a bigger file is not ours

// Lowest byte first whatever the machine's own order: 513 goes out as 01 02 00 00, and
// Reader::word() must undo exactly that.
void putWord(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

void putLong(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// Reads the file front to back; every read says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool word(std::uint32_t& value) {
        // at_ moves only after a check like this one, so it never passes the end and the
        // subtraction cannot wrap. Comparing at_ + size with the end instead could overflow on a
        // huge size.
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at_ + static_cast<std::size_t>(i)]);
        at_ += 4;
        return true;
    }
    // The value is a view into the bytes given to the constructor, not a copy, so those bytes must
    // outlive it. A size read from a damaged file allocates nothing; it just fails the check.
    bool text(std::size_t size, std::string_view& value) {
        if (bytes_.size() - at_ < size) return false;
        value = bytes_.substr(at_, size);
        at_ += size;
        return true;
    }
    std::size_t position() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Reads eight bytes without a length check: load() calls it only once exactly eight are left.
std::uint64_t readLong(std::string_view bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

// Padded with zeros to 16 digits, which with the terminator fill the 17 chars; 255 gives
// 00000000000000ff.
std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes the errors a refused call left, so that they are not blamed on the renderer's next check; a
// bounded number, as a lost context may keep reporting itself.
void clearErrors(const GlApi& gl) {
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i) {}
}

std::string glString(const GlApi& gl, GLenum name) {
    // A missing string becomes "?", so the key can still be built.
    const GLubyte* value = gl.GetString ? gl.GetString(name) : nullptr;
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
}

}  // namespace

std::uint64_t stableHash(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed;
    for (char c : bytes) {
        // Through unsigned char, as a plain char may be signed: a byte above 127 would then set
        // all the high bits and hash differently from one platform to another. The product wraps
        // modulo 2^64, and empty input returns the seed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// An address that comes back null stays null here, and the constructor then leaves the cache
// switched off.
ProgramBinaryApi ProgramBinaryApi::load(void* (*getProcAddress)(const char* name)) {
    ProgramBinaryApi api;
    api.GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(getProcAddress("glGetProgramBinary"));
    api.ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(getProcAddress("glProgramBinary"));
    return api;
}

ProgramCache::ProgramCache(std::filesystem::path folder, const GlApi& gl, ProgramBinaryApi binaries)
    : folder_(std::move(folder)), gl_(gl), binaries_(binaries) {
    driver_ = glString(gl_, GL_RENDERER) + "\n" + glString(gl_, GL_VERSION);
    GLint formats = 0;
    // formats stays 0 if the query cannot be made, which counts as no support.
    if (gl_.GetIntegerv) gl_.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    available_ = !folder_.empty() && formats > 0 && binaries_.GetProgramBinary && binaries_.ProgramBinary;
}

std::string ProgramCache::keyFor(std::string_view vertex, std::string_view fragment) const {
    // The version line is part of what the driver compiled: ES and desktop programs differ.
    std::string source = gl_.shaderVersionLine();
    // The zero byte marks where the vertex source ends, so moving text from one shader to the
    // other changes the hash.
    source.append(vertex).push_back('\0');
    source.append(gl_.shaderVersionLine()).append(fragment);
    return driver_ + "\n" + hex(stableHash(source));
}

std::filesystem::path ProgramCache::fileFor(std::string_view vertex, std::string_view fragment) const {
    // The name is only a hash, so load() still compares the whole key kept inside the file. As the
    // driver's strings are in the key, another driver's programs normally get names of their own.
    return folder_ / (hex(stableHash(keyFor(vertex, fragment))) + ".program");
}

GLuint ProgramCache::load(std::string_view vertex, std::string_view fragment) {
    if (!available_) return 0;
    const fs::path file = fileFor(vertex, fragment);
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) return 0;  // not cached yet
    auto reject = [&](const std::string& why) -> GLuint {
        ++counts_.rejected;
        notes_.push_back(file.string() + ": " + why + "; rebuilt from source");
        return 0;
    };
    if (size > kLargestFile) return reject("too large to be a program");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators read the buffer directly and leave the stream's flags alone, so this catches a
    // file that would not open. A read that stops early shows up below as "cut short" or a wrong
    // hash.
    if (!in.eof() && in.fail()) return reject("cannot be read");

    Reader reader(bytes);
    std::string_view magic, key, binary;
    std::uint32_t keySize = 0, format = 0, binarySize = 0;
    if (!reader.text(kMagic.size(), magic) || magic != kMagic) return reject("not a program file");
    if (!reader.word(keySize) || !reader.text(keySize, key)) return reject("cut short");
    // Checked before the binary is looked at, so that a foreign file is reported as foreign and
    // its binary never reaches this driver.
    if (key != keyFor(vertex, fragment)) return reject("made by another driver or from other source");
    if (!reader.word(format) || !reader.word(binarySize) || !reader.text(binarySize, binary))
        return reject("cut short");
    // All up to here is covered by the hash. A 100-byte key and a 1000-byte binary give 8 + 4 +
    // 100 + 4 + 4 + 1000 = 1120, and a whole file of 1128 bytes.
    const std::size_t hashed = reader.position();
    if (reader.left() != 8) return reject(reader.left() < 8 ? "cut short" : "has bytes after its end");
    if (readLong(std::string_view(bytes).substr(hashed)) != stableHash(std::string_view(bytes).substr(0, hashed)))
        return reject("damaged (its check does not match)");

    const GLuint program = gl_.CreateProgram();
    binaries_.ProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    // The driver reports a refused binary as a failed link, so this is the same test as after
    // linking from source.
    gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        gl_.DeleteProgram(program);
        // A refused binary (a format this driver no longer takes) leaves an error that is not the renderer's.
        clearErrors(gl_);
        return reject("refused by the driver");
    }
    ++counts_.loaded;
    return program;
}

void ProgramCache::store(GLuint program, std::string_view vertex, std::string_view fragment) {
    if (!available_) return;
    const fs::path file = fileFor(vertex, fragment);
    GLint length = 0;
    gl_.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        notes_.push_back(file.string() + ": the driver gave no binary of the program");
        return;
    }
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    binaries_.GetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) {
        clearErrors(gl_);
        notes_.push_back(file.string() + ": the driver gave no binary of the program");
        return;
    }
    // The length asked for above is only the room needed; the driver says in written how much it
    // filled, and only that part is kept.
    binary.resize(static_cast<std::size_t>(written));
    const std::string key = keyFor(vertex, fragment);
    std::string bytes(kMagic);
    putWord(bytes, static_cast<std::uint32_t>(key.size()));
    bytes += key;
    putWord(bytes, format);
    putWord(bytes, static_cast<std::uint32_t>(binary.size()));
    bytes += binary;
    // The hash is worked out before putLong() appends to the same string, so it covers all but
    // itself, as load() expects.
    putLong(bytes, stableHash(bytes));

    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        notes_.push_back(folder_.string() + ": cannot make the folder: " + error.message());
        return;
    }
    // Written aside and renamed over: a reader never sees half a file, and two games starting at once
    // leave one whole file.
    const fs::path partial = file.string() + "." + std::to_string(::getpid()) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may only show now; the stream
        // must be tested after it, not before.
        out.close();
        if (!out) {
            fs::remove(partial, error);
            notes_.push_back(file.string() + ": cannot be written");
            return;
        }
    }
    fs::rename(partial, file, error);
    if (error) {
        // The message is taken first, since the remove below overwrites error.
        notes_.push_back(file.string() + ": cannot be written: " + error.message());
        fs::remove(partial, error);
        return;
    }
    ++counts_.stored;
}

}  // namespace outrigger
