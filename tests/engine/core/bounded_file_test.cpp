/*
 * Runs readBoundedFile on real files in a scratch folder and on two device nodes. It checks the
 * bytes a good read gives, and the exact error, which starts with the path, for whatever is
 * refused by kind or by size.
 */
#include "engine/core/bounded_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {


TEST(BoundedFile, ReadsARegularFileWhole) {
    ScratchFolder folder;
    // The length 12 is given because the text holds a NUL at index 5: built from the bare literal,
    // the string would stop at "scene".
    const std::string bytes = std::string("scene\0bytes\n", 12) + std::string(200000, 'x');
    writeBytes(folder / "a.json", bytes);
    const auto read = readBoundedFile(folder / "a.json", "scene file");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(*read, bytes);
    std::filesystem::create_symlink(folder / "a.json", folder / "link.json");
    EXPECT_TRUE(readBoundedFile(folder / "link.json", "scene file").ok());  // a link to a file is that file
}

TEST(BoundedFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "dir.json");
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test here.
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    writeBytes(folder / "big.json", std::string(2001, 'x'));
    writeBytes(folder / "limit.json", std::string(2000, 'x'));
    struct Case {
        std::filesystem::path file;
        std::string message;  // after the file's name
    };
    const Case cases[] = {
        {folder / "missing.json", ": cannot read the scene file"},
        {folder / "dir.json", ": cannot read the scene file: it is a directory"},
        {folder / "pipe.json", ": cannot read the scene file: it is a pipe"},
        {"/dev/zero", ": cannot read the scene file: it is a character device"},
        {"/dev/null", ": cannot read the scene file: it is a character device"},
        {folder / "big.json", ": the scene file is larger than 2000 bytes, the most it may be"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file.string());
        const auto read = readBoundedFile(row.file, "scene file", 2000);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), row.file.string() + row.message);
    }
    // The limit is inclusive: 2000 bytes pass under a limit of 2000, where 2001 were refused
    // above.
    EXPECT_TRUE(readBoundedFile(folder / "limit.json", "scene file", 2000).ok());
    // The same 2001 bytes are read under a higher limit, and a good read's error is empty.
    EXPECT_EQ(readBoundedFile(folder / "big.json", "script", 32u * 1024u * 1024u - 1).error(), "");
}

}  // namespace
}  // namespace outrigger::testing
