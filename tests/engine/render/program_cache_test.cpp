// The program cache on a fake driver: what it stores comes back, and every
// kind of bad file (cut short, damaged, another driver's, refused) is passed
// over with a note so that the program is built again, never trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/render/program_cache.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// Tests the program cache without a GL context, by filling its function tables with fakes that
// work on a FakeDriver. GL functions take no object argument, so the fakes reach the fixture's
// driver through a global pointer, which SetUp sets before any cache is made and TearDown clears.
// A fake program is just a text, and its binary is that text behind a prefix, so a test can see
// which program came back. Tests typically store with one cache, change the file or the driver,
// and use a fresh cache over the same scratch folder.
constexpr GLenum kFakeFormat = 0x7a11;

// A driver that "links" a program to its id and hands out "binary:<id>" as its binary.
struct FakeDriver {
    std::string renderer = "FakeRaster 1.0";
    std::string version = "OpenGL ES 3.2 Fake";
    GLint formats = 1;
    // Ids start at 1, since 0 means no program in GL and is what load() returns when it has none.
    GLuint nextProgram = 1;
    std::map<GLuint, std::string> programs;  // id -> what it holds
    std::map<GLuint, bool> linked;
    // How many times fakeGetError reports an error before it says GL_NO_ERROR.
    int pendingErrors = 0;
    int binariesGiven = 0;
};
FakeDriver* fake = nullptr;

const GLubyte* GL_APIENTRY fakeGetString(GLenum name) {
    const std::string& text = name == GL_RENDERER ? fake->renderer : fake->version;
    return reinterpret_cast<const GLubyte*>(text.c_str());
}
void GL_APIENTRY fakeGetIntegerv(GLenum name, GLint* value) {
    if (name == GL_NUM_PROGRAM_BINARY_FORMATS) *value = fake->formats;
}
GLuint GL_APIENTRY fakeCreateProgram() {
    // An id is never given out twice, so an id that has gone from the map belongs to a deleted
    // program.
    const GLuint id = fake->nextProgram++;
    fake->programs[id] = "";
    fake->linked[id] = false;
    return id;
}
void GL_APIENTRY fakeDeleteProgram(GLuint id) {
    fake->programs.erase(id);
    fake->linked.erase(id);
}
void GL_APIENTRY fakeGetProgramiv(GLuint id, GLenum name, GLint* value) {
    if (name == GL_LINK_STATUS) *value = fake->linked[id] ? 1 : 0;
    // For a program holding "lit" this is 10, the size of "binary:lit".
    if (name == GL_PROGRAM_BINARY_LENGTH) *value = static_cast<GLint>(("binary:" + fake->programs[id]).size());
}
GLenum GL_APIENTRY fakeGetError() {
    if (fake->pendingErrors == 0) return GL_NO_ERROR;
    --fake->pendingErrors;
    return GL_INVALID_ENUM;
}
void GL_APIENTRY fakeGetProgramBinary(GLuint id, GLsizei size, GLsizei* length, GLenum* format, void* binary) {
    const std::string bytes = "binary:" + fake->programs[id];
    *length = std::min<GLsizei>(size, static_cast<GLsizei>(bytes.size()));
    *format = kFakeFormat;
    std::memcpy(binary, bytes.data(), static_cast<std::size_t>(*length));
    ++fake->binariesGiven;
}
void GL_APIENTRY fakeProgramBinary(GLuint id, GLenum format, const void* binary, GLsizei length) {
    const std::string bytes(static_cast<const char*>(binary), static_cast<std::size_t>(length));
    // rfind with position 0 tests for a prefix only. A refused binary raises one GL error and
    // leaves the link status as it was, so a caller can notice it by either.
    if (format != kFakeFormat || bytes.rfind("binary:", 0) != 0) {
        fake->pendingErrors = 1;
        return;
    }
    // Drops the 7 characters of the prefix: "binary:lit" is held as "lit".
    fake->programs[id] = bytes.substr(7);
    fake->linked[id] = true;
}

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = &driver;
        gl.GetString = fakeGetString;
        gl.GetIntegerv = fakeGetIntegerv;
        gl.CreateProgram = fakeCreateProgram;
        gl.DeleteProgram = fakeDeleteProgram;
        gl.GetProgramiv = fakeGetProgramiv;
        gl.GetError = fakeGetError;
        gl.es = true;
        binaries.GetProgramBinary = fakeGetProgramBinary;
        binaries.ProgramBinary = fakeProgramBinary;
    }
    void TearDown() override { fake = nullptr; }

    // A program as the renderer would have linked it from source.
    GLuint linkedFromSource(const std::string& what) {
        const GLuint id = fakeCreateProgram();
        driver.programs[id] = what;
        driver.linked[id] = true;
        return id;
    }
    // Each call makes a new cache from the present gl and driver values, so tests change those
    // first and call this afterwards.
    ProgramCache cache() { return ProgramCache(scratch / "programs", gl, binaries); }
    // Stores one program and says where its file is.
    std::filesystem::path storeOne() {
        ProgramCache writer = cache();
        writer.store(linkedFromSource("lit"), kVertex, kFragment);
        EXPECT_EQ(writer.counts().stored, 1);
        return writer.fileFor(kVertex, kFragment);
    }

    static constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0); }";
    static constexpr const char* kFragment = "out vec4 c; void main() { c = vec4(1.0); }";
    FakeDriver driver;
    GlApi gl;
    ProgramBinaryApi binaries;
    ScratchFolder scratch;
};

TEST_F(ProgramCacheTest, AStoredProgramComesBackFromItsFile) {
    ProgramCache empty = cache();
    ASSERT_TRUE(empty.available());
    EXPECT_EQ(empty.load(kVertex, kFragment), 0u) << "nothing stored yet";
    // A file that is not there is an ordinary miss and leaves no note, unlike a bad file.
    EXPECT_TRUE(empty.notes().empty());
    const std::filesystem::path file = storeOne();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(file.parent_path(), scratch / "programs");

    // Loading through a new cache shows that the program came from the file and not from the
    // writer's memory.
    ProgramCache reader = cache();
    const GLuint program = reader.load(kVertex, kFragment);
    ASSERT_NE(program, 0u);
    EXPECT_TRUE(driver.linked[program]);
    EXPECT_EQ(driver.programs[program], "lit");
    EXPECT_EQ(reader.counts().loaded, 1);
    EXPECT_EQ(reader.counts().rejected, 0);
    EXPECT_TRUE(reader.notes().empty());
}

TEST_F(ProgramCacheTest, EachSourceAndDriverHasItsOwnFile) {
    ProgramCache base = cache();
    const std::filesystem::path file = base.fileFor(kVertex, kFragment);
    EXPECT_NE(base.fileFor("x", kFragment), file) << "another vertex shader";
    EXPECT_NE(base.fileFor(kVertex, "x"), file) << "another fragment shader";
    // The same text split differently between the two stages is another program.
    EXPECT_NE(base.fileFor("ab", "c"), base.fileFor("a", "bc"));
    gl.es = false;
    EXPECT_NE(cache().fileFor(kVertex, kFragment), file) << "desktop GL's version line";
    // Each setting is put back before the next one changes, so a different name can come only from
    // the one being tried.
    gl.es = true;
    driver.version = "OpenGL ES 3.2 Fake 2";
    EXPECT_NE(cache().fileFor(kVertex, kFragment), file) << "an updated driver";
    driver.version = "OpenGL ES 3.2 Fake";
    driver.renderer = "OtherRaster";
    EXPECT_NE(cache().fileFor(kVertex, kFragment), file) << "another renderer";
}

TEST_F(ProgramCacheTest, BadFilesArePassedOverAndRebuilt) {
    const std::filesystem::path file = storeOne();
    const std::string good = readBytes(file);
    ASSERT_GT(good.size(), 40u);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Every shorter length is tried, from 0 up to one byte below the whole; the full length is the
    // good file.
    for (std::size_t size = 0; size < good.size(); ++size)
        cases.push_back({"cut to " + std::to_string(size) + " bytes", good.substr(0, size)});
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        // XOR with 0x20 flips one bit, so the byte is certain to differ.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        cases.push_back({"byte " + std::to_string(at) + " changed", flipped});
    }
    cases.push_back({"a byte too many", good + "x"});
    cases.push_back({"text", "not a program at all\n"});
    // Bytes 8 to 11 are replaced and the size stays the same. Read lowest byte first they are
    // 0x7fffffff, or 2147483647, far more than the file holds.
    cases.push_back({"a huge key length", good.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + good.substr(12)});
    {
        // Another driver's file under this one's name: whole and consistent, but not made here.
        driver.renderer = "OtherRaster";
        ProgramCache other = cache();
        other.store(linkedFromSource("lit"), kVertex, kFragment);
        cases.push_back({"another driver's file", readBytes(other.fileFor(kVertex, kFragment))});
        // The name goes back because the readers below must look for the first driver's file,
        // which is given the other's bytes.
        driver.renderer = "FakeRaster 1.0";
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the stream, so the bytes are written out before the cache
            // reads the file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        const int given = driver.binariesGiven;
        ProgramCache reader = cache();
        EXPECT_EQ(reader.load(kVertex, kFragment), 0u);
        EXPECT_EQ(reader.counts().rejected, 1);
        ASSERT_EQ(reader.notes().size(), 1u);
        EXPECT_EQ(reader.notes()[0].rfind(file.string() + ": ", 0), 0u) << reader.notes()[0];
        EXPECT_NE(reader.notes()[0].find("rebuilt from source"), std::string::npos) << reader.notes()[0];
        EXPECT_EQ(driver.binariesGiven, given) << "no binary reached the driver's program";
        // Built again, stored again, and good from then on.
        reader.store(linkedFromSource("lit"), kVertex, kFragment);
        // Storing has to replace the bad file and produce the same bytes each time for the same
        // program, sources and driver.
        EXPECT_EQ(readBytes(file), good);
    }
}

TEST_F(ProgramCacheTest, ABinaryTheDriverRefusesIsRebuiltAndLeavesNoError) {
    const std::filesystem::path file = storeOne();
    // A whole file whose binary this driver no longer takes (as after a driver update that kept its name).
    std::string bytes = readBytes(file);
    const std::size_t at = bytes.find("binary:");
    ASSERT_NE(at, std::string::npos);
    // The capital letter makes fakeProgramBinary's prefix test fail, while the file's length stays
    // as it was.
    bytes[at] = 'B';
    // The trailing hash covers the bytes before it: recompute it so that only the driver can object.
    const std::uint64_t hash = stableHash(std::string_view(bytes).substr(0, bytes.size() - 8));
    // The hash takes the last 8 bytes, lowest first: 0x1122334455667788 is written as 88, 77 and
    // so on to 11.
    for (int i = 0; i < 8; ++i)
        bytes[bytes.size() - 8 + static_cast<std::size_t>(i)] = static_cast<char>(hash >> (8 * i));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ProgramCache reader = cache();
    // The id that the next created program will get, noted so that the program tried inside load()
    // can be looked for afterwards.
    const GLuint tried = driver.nextProgram;
    EXPECT_EQ(reader.load(kVertex, kFragment), 0u);
    EXPECT_EQ(reader.counts().rejected, 1);
    ASSERT_EQ(reader.notes().size(), 1u);
    EXPECT_NE(reader.notes()[0].find("refused by the driver"), std::string::npos) << reader.notes()[0];
    EXPECT_EQ(driver.pendingErrors, 0) << "the refusal's GL error is not left for the renderer";
    EXPECT_EQ(driver.nextProgram, tried + 1);
    EXPECT_EQ(driver.programs.count(tried), 0u) << "the refused program is deleted";
}

TEST_F(ProgramCacheTest, WithoutBinaryFormatsNothingIsReadOrWritten) {
    struct Case {
        const char* what;
        GLint formats;
        bool entryPoints;
        std::filesystem::path folder;
    };
    // Each case takes away one of the three things the cache needs and keeps the other two.
    const std::vector<Case> cases = {
        {"no formats", 0, true, scratch / "programs"},
        {"no entry points", 1, false, scratch / "programs"},
        {"no folder", 1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.formats = c.formats;
        ProgramCache none(c.folder, gl, c.entryPoints ? binaries : ProgramBinaryApi{});
        EXPECT_FALSE(none.available());
        none.store(linkedFromSource("lit"), kVertex, kFragment);
        EXPECT_EQ(none.load(kVertex, kFragment), 0u);
        EXPECT_EQ(none.counts().stored, 0);
        // Neither construction nor a store may create the folder when the cache is unavailable.
        EXPECT_FALSE(std::filesystem::exists(scratch / "programs"));
    }
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeMadeLeavesANote) {
    {
        std::ofstream blocker(scratch / "programs");
        blocker << "a file where the folder should be";
    }
    ProgramCache writer = cache();
    writer.store(linkedFromSource("lit"), kVertex, kFragment);
    EXPECT_EQ(writer.counts().stored, 0);
    ASSERT_EQ(writer.notes().size(), 1u);
    EXPECT_NE(writer.notes()[0].find((scratch / "programs").string()), std::string::npos) << writer.notes()[0];
    // A failed store leaves nothing to load, so the answer is 0 as for any miss.
    EXPECT_EQ(writer.load(kVertex, kFragment), 0u);
}

TEST(StableHash, IsFnv1a) {
    // The published FNV-1a 64 values: a file written on one machine is found on another.
    EXPECT_EQ(stableHash(""), 0xcbf29ce484222325ull);
    // One round of the hash: the byte is XORed in first and the multiplication by the prime comes
    // after. Plain FNV-1 does these in the other order and gives other values.
    EXPECT_EQ(stableHash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(stableHash("foobar"), 0x85944171f73967e8ull);
}

}  // namespace
}  // namespace outrigger::testing
