/*
 * Runs the SQLite settings store against real files in a scratch folder and compares three
 * accounts of the outcome: what the store reads back, what is on disk and which warnings were
 * logged. The fixture opens the store and captures its log; RawDatabase or a byte snapshot looks
 * at the disk independently. Writes are held until the frame ends or the store is destroyed, so a
 * test must call endFrame or drop the store before it looks from outside. Where the path can't
 * serve as a store, open is expected to hand back a MemorySettings instead of failing, and tests
 * tell the two apart by dynamic_cast. The parameterised suites run one body over a table of cases,
 * and some fork a child that kills itself to imitate a crash.
 */
#include "engine/settings/sqlite_settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/log/log_hub.hpp"
#include "engine/settings/memory_settings.hpp"
#include "engine/settings/unwritable_path.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// A plain connection of the test's own, to inspect or tamper with the file.
class RawDatabase {
public:
    // Creates the file if it is missing, as sqlite3_open does. SQLite normally sets the handle
    // even when opening fails, so the error text can be read from it and the destructor still has
    // something to close.
    explicit RawDatabase(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
    }
    // sqlite3_close refuses to close while a statement is unfinalized, which is why column()
    // finalizes its own before returning.
    ~RawDatabase() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs several statements separated by semicolons in one call, which the sabotage triggers
    // rely on. A failure marks the test as failed but doesn't stop it.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        // SQLite allocates the message, so SQLite must free it; freeing null does nothing.
        sqlite3_free(error);
    }

    // First column of every row, as text.
    std::vector<std::string> column(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        // A failed prepare leaves the statement null, so the early return has nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The text is fetched before its length because this call may convert the value: an
            // integer 300 becomes "300", and only then is the byte count 3. The explicit length
            // also keeps bytes after an embedded zero.
            const auto* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// What the world does when a frame ends.
void endFrame(Settings& settings) {
    // Fails the test if the store doesn't hold writes back. ASSERT_NE returns from this helper
    // only, so the caller carries on, but the null pointer is never used.
    auto* pending = dynamic_cast<PendingWrites*>(&settings);
    ASSERT_NE(pending, nullptr) << "not a store that holds writes back";
    pending->commitPending();
}

// Gives each test its own folder, log and captured lines. Derived suites add only a parameter.
class SqliteSettingsTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so capture_ already exists although it is declared last.
    SqliteSettingsTest() { log_.addSink(capture_); }

    // Uses file_ as it is at the time of the call, so a test can point it elsewhere first.
    std::unique_ptr<Settings> open() { return SqliteSettings::open(file_, log_); }

    // Opens the store and insists it really is on disk, not the memory fallback.
    std::unique_ptr<Settings> openOnDisk() {
        // Reports a fallback as a failure but still returns the store, with the logged warnings as
        // the explanation.
        auto settings = open();
        EXPECT_NE(dynamic_cast<SqliteSettings*>(settings.get()), nullptr) << warnings();
        return settings;
    }

    // An empty result means no warning since the start of the test or the last capture_->clear().
    std::string warnings() const {
        std::string text;
        for (const auto& [level, message] : capture_->lines()) {
            if (level == LogLevel::Warning) {
                text += message + "\n";
            }
        }
        return text;
    }

    // Names directly in the scratch folder, not those deeper down. Sorted, because directory
    // iteration has no defined order and callers compare by position.
    std::vector<fs::path> siblingsOfFile() const {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay ahead of file_, whose initialiser uses it; members are initialised in declaration
    // order.
    ScratchFolder folder_;
    fs::path file_ = folder_ / "settings.db";
    LogHub log_;
    std::shared_ptr<CaptureLogSink> capture_ = std::make_shared<CaptureLogSink>();
};

// ---- storage ----

const Entries kAwkwardEntries{
    {"", 1},
    {"\"settings\"", 2},
    {"'; DELETE FROM settings; --", 3},
    {"?1", 4},
    {"best lap\ttrack 3\n", std::numeric_limits<std::int32_t>::min()},
    {"x'); DROP TABLE settings;--", std::numeric_limits<std::int32_t>::max()},
    {"\xe6\xb8\xaf", -1},
};

TEST_F(SqliteSettingsTest, ValuesSurviveReopening) {
    {
        // The scope matters: leaving it destroys the store, which commits the held writes before
        // the file is opened again.
        auto settings = openOnDisk();
        for (const auto& [key, value] : kAwkwardEntries) {
            settings->setInt(key, value);
        }
        settings->setInt("deleted", 9);
        settings->deleteKey("deleted");
    }

    auto reopened = openOnDisk();
    // Compared position by position. kAwkwardEntries is listed in byte order of its keys: empty,
    // then 0x22, 0x27, 0x3f, 'b', 'x', 0xe6. So all() has to return keys in that order too, and an
    // entry added to the list must go in its sorted place.
    EXPECT_EQ(reopened->all(), kAwkwardEntries);
    EXPECT_EQ(warnings(), "");
}

TEST_F(SqliteSettingsTest, KeysAreStoredAsDataNeverAsSql) {
    {
        auto settings = openOnDisk();
        for (const auto& [key, value] : kAwkwardEntries) {
            settings->setInt(key, value);
            settings->setInt(key, value);  // the update path binds the key too
        }
        for (const auto& [key, value] : kAwkwardEntries) {
            // The empty key becomes "x", which isn't stored either, so each of these deletes must
            // match no row.
            settings->deleteKey(key + "x");  // near misses must delete nothing
        }
    }

    RawDatabase raw(file_);
    std::vector<std::string> expectedKeys;
    for (const auto& entry : kAwkwardEntries) {
        expectedKeys.push_back(entry.first);
    }
    // SQLite's default text comparison is also bytewise, so the same list serves as the expected
    // order. A key run as SQL, such as the DELETE one, would show up here as missing rows.
    EXPECT_EQ(raw.column("SELECT key FROM settings ORDER BY key"), expectedKeys);
    // Catches a DROP TABLE that took effect, as well as any extra table.
    EXPECT_THAT(raw.column("SELECT name FROM sqlite_schema WHERE type = 'table'"), ElementsAre("settings"));
}

TEST_F(SqliteSettingsTest, UsesWriteAheadLogging) {
    auto settings = openOnDisk();
    settings->setInt("volume", 3);

    RawDatabase raw(file_);
    // WAL mode is recorded in the database file itself, so a separate connection sees it without
    // setting anything.
    EXPECT_THAT(raw.column("PRAGMA journal_mode"), ElementsAre("wal"));
}

TEST_F(SqliteSettingsTest, CreatesMissingFolders) {
    // Two levels are missing, so creating just the direct parent would not be enough.
    file_ = folder_ / "deep" / "er" / "settings.db";
    {
        auto settings = openOnDisk();
        settings->setInt("volume", 3);
    }

    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_EQ(openOnDisk()->getInt("volume"), 3);
}

// ---- durability ----

struct KilledWrite {
    // Becomes the test's name, so it must be unique and made of letters, digits or underscores. It
    // is also part of the key.
    std::string name;
    std::optional<std::int32_t> before;  // stored by an earlier, clean run
    std::optional<std::int32_t> write;   // what the killed run sets; empty = it deletes
    bool frameEnded;                     // whether the killed run's frame ended before the kill
};

// Adds the crash case to the fixture; the child process inherits the fixture's file_ through fork.
class SqliteSettingsDurability : public SqliteSettingsTest, public ::testing::WithParamInterface<KilledWrite> {};

// A child makes one change and kills itself, then the parent reads the file. With before 1 and
// write 2, the parent must find 2 if the frame ended and 1 if it was still open.
TEST_P(SqliteSettingsDurability, WriteIsOnDiskWhenTheFrameEndsAndNotBefore) {
    const KilledWrite& c = GetParam();
    const std::string key = "key " + c.name;
    // This store is destroyed before the fork. An SQLite connection must not be carried into a
    // child process, so none may be open at that point.
    if (c.before) {
        auto settings = openOnDisk();
        settings->setInt(key, *c.before);
    }

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child logs to its own hub; lines captured in its copy of memory would never reach
        // the parent.
        LogHub quiet;
        auto settings = SqliteSettings::open(file_, quiet);
        if (c.write) {
            settings->setInt(key, *c.write);
        } else {
            settings->deleteKey(key);
        }
        if (c.frameEnded) {
            dynamic_cast<PendingWrites&>(*settings).commitPending();
        }
        // No destructors, no checkpoint, no chance to flush anything else.
        kill(getpid(), SIGKILL);
        // Reached only if the kill fails. It keeps the child from running on into the parent's
        // half of the test, and the normal exit makes the signal check fail.
        _exit(1);
    }
    int status = 0;
    // Waiting also makes sure that the child is gone, and its file locks with it, before the store
    // is reopened.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // An empty optional means the key must be absent: a finished delete gives that from write, and
    // an open frame that added a new key gives it from before.
    const std::optional<std::int32_t> expected = c.frameEnded ? c.write : c.before;
    auto reopened = openOnDisk();
    EXPECT_EQ(reopened->hasKey(key), expected.has_value());
    // No case stores -7, so this default tells a missing key from a stored 0, which the
    // OverwriteWithZero case needs.
    EXPECT_EQ(reopened->getInt(key, -7), expected.value_or(-7));
    EXPECT_EQ(warnings(), "");
}

// The first six cases end the frame and must show the change; the last three repeat insert,
// overwrite and delete with the frame open and must show the earlier state.
INSTANTIATE_TEST_SUITE_P(
    KilledRightAfter, SqliteSettingsDurability,
    ::testing::Values(KilledWrite{"NewKey", std::nullopt, 42, true}, KilledWrite{"Overwrite", 1, 2, true},
                      KilledWrite{"OverwriteWithZero", 5, 0, true},
                      KilledWrite{"Largest", std::nullopt, std::numeric_limits<std::int32_t>::max(), true},
                      KilledWrite{"Smallest", 3, std::numeric_limits<std::int32_t>::min(), true},
                      KilledWrite{"Delete", 8, std::nullopt, true},
                      KilledWrite{"NewKeyInAnOpenFrame", std::nullopt, 42, false},
                      KilledWrite{"OverwriteInAnOpenFrame", 1, 2, false},
                      KilledWrite{"DeleteInAnOpenFrame", 8, std::nullopt, false}),
    [](const ::testing::TestParamInfo<KilledWrite>& testCase) { return testCase.param.name; });

// ---- one transaction a frame ----

TEST_F(SqliteSettingsTest, AFrameIsCommittedWholeWhenItEnds) {
    auto settings = openOnDisk();
    settings->setInt("Coincount", 100);
    settings->setInt("Level2", 1);
    settings->setInt("Level2", 2);  // the last write of the frame is the one kept
    settings->setInt("gone", 3);
    settings->deleteKey("gone");
    // Checked before endFrame, so these answers can't come from committed rows.
    EXPECT_EQ(settings->getInt("Level2"), 2);  // reads see writes at once
    EXPECT_FALSE(settings->hasKey("gone"));

    // In WAL mode a second connection can read while the store is open, and it sees committed data
    // only.
    RawDatabase raw(file_);
    EXPECT_THAT(raw.column("SELECT key FROM settings"), IsEmpty()) << "written before the frame ended";
    endFrame(*settings);
    // Level2 was written twice and shows its last value; "gone" was set and deleted within the
    // frame and leaves no row.
    EXPECT_THAT(raw.column("SELECT key || '=' || value FROM settings ORDER BY key"),
                ElementsAre("Coincount=100", "Level2=2"));

    endFrame(*settings);  // an idle frame changes nothing
    settings->setInt("Coincount", 300);
    settings.reset();  // going away commits what is held
    EXPECT_THAT(raw.column("SELECT value FROM settings WHERE key = 'Coincount'"), ElementsAre("300"));
}

// The third change of a frame is refused, and the two before it must not reach the disk either.
TEST_F(SqliteSettingsTest, AFrameThatCannotBeCommittedLeavesNoneOfItsChanges) {
    auto settings = openOnDisk();
    settings->setInt("Coincount", 100);
    settings->setInt("Level2", 1);
    endFrame(*settings);
    {
        RawDatabase raw(file_);
        // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open, so
        // the earlier changes vanish only if the store rolls back itself. The WHEN clause limits
        // this to Level3, and 'refused' is the error text looked for in the warning.
        raw.exec(
            "CREATE TRIGGER no_level3 BEFORE INSERT ON settings WHEN NEW.key = 'Level3' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // A win: coins first, then the unlock that fails.
    settings->setInt("Coincount", 300);
    settings->deleteKey("Level2");
    settings->setInt("Level3", 1);
    endFrame(*settings);

    // Coincount wasn't refused itself, but it is lost with its frame, so it needs a warning of its
    // own, carrying the SQLite error.
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'Coincount' = 300", "could not save", "refused"}))
        << warnings();
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'Level2'", "could not delete"})) << warnings();
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'Level3' = 1", "could not save"})) << warnings();
    // Memory and disk now differ on purpose: this run goes on with Coincount 300, Level3 1 and no
    // Level2, while the file keeps Coincount 100 and Level2 1.
    EXPECT_THAT(settings->all(), ElementsAre(Pair("Coincount", 300), Pair("Level3", 1)));
    RawDatabase raw(file_);
    EXPECT_THAT(raw.column("SELECT key || '=' || value FROM settings ORDER BY key"),
                ElementsAre("Coincount=100", "Level2=1"));

    // Later frames are committed as usual.
    capture_->clear();
    settings->setInt("Level4", 1);
    endFrame(*settings);
    // Also shows that the refused frame isn't tried again: the trigger is still there, so Level3
    // would have warned once more.
    EXPECT_EQ(warnings(), "");
    EXPECT_THAT(raw.column("SELECT value FROM settings WHERE key = 'Level4'"), ElementsAre("1"));
}

// ---- broken files ----

// What was at the path, for checking it was moved aside untouched.
std::string snapshot(const fs::path& path) {
    // The "folder:" and "file:" prefixes keep an empty folder from looking the same as an empty
    // file.
    if (fs::is_directory(path)) {
        std::string listing = "folder:";
        for (const auto& entry : fs::directory_iterator(path)) {
            listing += entry.path().filename().string() + "=" + readBytes(entry.path()) + ";";
        }
        return listing;
    }
    return "file:" + readBytes(path);
}

// The seed is fixed, so the same bytes come out on every run and a failure can be repeated.
void makeGarbage(const fs::path& file) {
    std::mt19937 random(1234);
    std::string bytes(8192, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    writeBytes(file, bytes);
}

void makeGarbageBehindAValidHeader(const fs::path& file) {
    makeGarbage(file);
    std::string bytes = readBytes(file);
    // The length is given because the signature ends in a zero byte, which counts as its sixteenth
    // character; a plain C string would stop at fifteen. The header fields after it stay random.
    bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
    writeBytes(file, bytes);
}

void makeTruncatedDatabase(const fs::path& file) {
    {
        // A separate log keeps this preparation out of the warnings that the test checks.
        LogHub quiet;
        auto settings = SqliteSettings::open(file, quiet);
        // Enough rows to spread the table over several pages.
        for (int i = 0; i < 400; ++i) {
            settings->setInt("lap time on track number " + std::to_string(i), i);
        }
    }
    // Closing the last connection normally copies the log into the database and removes it. If a
    // log were left, it could still hold pages that the cut below is meant to destroy.
    ASSERT_FALSE(fs::exists(fs::path(file.string() + "-wal"))) << "expected everything checkpointed";
    // The header survives in the first half and still states the full page count, so the file is
    // recognised as SQLite but found to be damaged.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// createSql must create an ordinary table named settings; its columns don't matter.
void makeForeignTable(const std::string& createSql, const fs::path& file) {
    RawDatabase raw(file);
    raw.exec(createSql);
    // Naming only the rowid lets this work for whatever columns the table has; they are left NULL
    // or at their defaults.
    raw.exec("INSERT INTO settings(rowid) VALUES(1)");  // a row, so there's more than a schema
}

struct BrokenInput {
    std::string name;
    // Called with the path where the store will look, before it is opened.
    std::function<void(const fs::path&)> make;
    std::string reason;  // expected somewhere in the warning
};

class SqliteSettingsRecovery : public SqliteSettingsTest, public ::testing::WithParamInterface<BrokenInput> {};

// Each damaged input must end up intact under a new name, with an empty, working store in its old
// place.
TEST_P(SqliteSettingsRecovery, MovesTheFileAsideAndStartsFresh) {
    GetParam().make(file_);
    // Taken before the open, since afterwards the path holds the fresh store.
    const std::string original = snapshot(file_);
    const fs::path movedTo = folder_ / "settings.db.corrupt-1";

    auto settings = openOnDisk();

    ASSERT_TRUE(fs::exists(movedTo)) << warnings();
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print kilobytes of binary data.
    EXPECT_TRUE(snapshot(movedTo) == original) << "the moved file differs from the original";
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {file_.string(), movedTo.string(), GetParam().reason}))
        << warnings();
    // Some inputs did hold these keys with the value 1: the view yields 'lap' = 1 and the
    // truncated file was filled with track 1 = 1. Reading 0 shows that nothing was carried over.
    EXPECT_EQ(settings->getInt("lap"), 0);
    EXPECT_EQ(settings->getInt("lap time on track number 1"), 0);
    EXPECT_THAT(settings->all(), IsEmpty());

    settings->setInt("lap", 77);
    settings.reset();
    // Drops the recovery warning, so the check at the end covers only the second open, which must
    // find nothing wrong.
    capture_->clear();
    auto reopened = openOnDisk();
    EXPECT_THAT(reopened->all(), ElementsAre(Pair("lap", 77)));
    EXPECT_EQ(warnings(), "");
}

// "not a database" and "malformed" are SQLite's own error texts. The "table layout" cases are
// valid SQLite files whose settings object has the wrong shape, so SQLite itself has no complaint
// and the store has to look at the schema.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, SqliteSettingsRecovery,
    ::testing::Values(
        BrokenInput{"RandomBytes", makeGarbage, "not a database"},
        BrokenInput{"GarbageBehindAValidHeader", makeGarbageBehindAValidHeader, "not a database"},
        BrokenInput{"TooShortForAHeader", [](const fs::path& file) { writeBytes(file, "SQLite"); }, "not a database"},
        BrokenInput{"TruncatedDatabase", makeTruncatedDatabase, "malformed"},
        BrokenInput{
            "WrongColumns",
            [](const fs::path& file) { makeForeignTable("CREATE TABLE settings(name TEXT, amount REAL)", file); },
            "table layout"},
        BrokenInput{
            "NoPrimaryKey",
            [](const fs::path& file) { makeForeignTable("CREATE TABLE settings(key TEXT, value INTEGER)", file); },
            "table layout"},
        BrokenInput{"ExtraColumn",
                    [](const fs::path& file) {
                        // Both expected columns are right here; the additional one alone is enough
                        // for the file to be moved aside.
                        makeForeignTable("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER, note TEXT)", file);
                    },
                    "table layout"},
        BrokenInput{"ViewNamedSettings",
                    [](const fs::path& file) {
                        RawDatabase raw(file);
                        // The column names match, so the layout check has to notice that this is a
                        // view and not a table.
                        raw.exec("CREATE VIEW settings(key, value) AS SELECT 'lap', 1");
                    },
                    "table layout"}),
    [](const ::testing::TestParamInfo<BrokenInput>& testCase) { return testCase.param.name; });

// ---- only a regular file ----

// Everything under a folder: names, kinds, contents (hashed) and link targets.
std::string treeSnapshot(const fs::path& folder) {
    std::vector<std::string> lines;
    // By hand, so that no link is ever followed (a link loop must not throw).
    std::function<void(const fs::path&)> visit = [&](const fs::path& at) {
        for (const auto& entry : fs::directory_iterator(at)) {
            std::error_code error;
            // Looks at the link itself. Following it would report the target's kind and would hit
            // an error on a loop.
            const auto status = fs::symlink_status(entry.path(), error);
            std::string line = entry.path().lexically_relative(folder).string() + " " +
                               std::to_string(static_cast<int>(status.type()));
            if (fs::is_symlink(status)) {
                line += " -> " + fs::read_symlink(entry.path()).string();
            } else if (fs::is_regular_file(status)) {
                // Only regular files are read: reading a named pipe with no writer could block the
                // test.
                line += " = " + std::to_string(std::hash<std::string>{}(readBytes(entry.path())));
            } else if (fs::is_directory(status)) {
                visit(entry.path());
            }
            lines.push_back(line);
        }
    };
    visit(folder);
    // Iteration order is unspecified, so without sorting two snapshots of the same tree could
    // differ.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct InTheWay {
    std::string name;
    // The path is returned because not every case uses settings.db in the folder: one is /dev/null
    // and one is the folder name with a trailing slash.
    std::function<fs::path(const fs::path& folder)> make;  // returns the settings path
    std::string what;                                      // expected in the warning
};

class SqliteSettingsInTheWay : public SqliteSettingsTest, public ::testing::WithParamInterface<InTheWay> {};

// Whatever isn't a regular file must stay exactly as it was, with a single warning and a store
// that works in memory.
TEST_P(SqliteSettingsInTheWay, IsRefusedAndLeftUntouched) {
    file_ = GetParam().make(folder_.path());
    const std::string before = treeSnapshot(folder_.path());
    // Recorded apart from the tree, because /dev/null lies outside the folder and the snapshot
    // can't cover it.
    const auto kindBefore = fs::symlink_status(file_).type();

    auto settings = open();

    EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
    EXPECT_TRUE(capture_->contains(
        LogLevel::Warning, {"'" + file_.string() + "' is " + GetParam().what, "left it untouched", "not be saved"}))
        << warnings();
    // Counts lines of every level, so the refusal can't be accompanied by other messages.
    EXPECT_EQ(capture_->lines().size(), 1u) << warnings();
    settings->setInt("Coincount", 200);
    EXPECT_EQ(settings->getInt("Coincount"), 200);
    // Destroyed before the comparison, so that anything written on the way out would be noticed.
    settings.reset();
    EXPECT_EQ(treeSnapshot(folder_.path()), before);
    EXPECT_EQ(fs::symlink_status(file_).type(), kindBefore);
    for (const char* suffix : {"-wal", "-shm", "-journal", ".corrupt-1"}) {
        // symlink_status makes a dangling link count as existing. For the device this is the only
        // check of the names beside it.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file_.string() + suffix))) << suffix;
    }
}

fs::path unixSocketAt(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Socket paths have a small fixed limit; a longer one would be cut by the copy below and the
    // socket made under another name.
    EXPECT_LT(path.string().size(), sizeof address.sun_path);
    // string::copy adds no terminator. One byte is held back, and the zero-initialised struct
    // supplies it.
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor doesn't remove the socket's file, which is what the test needs.
    close(fd);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    NotARegularFile, SqliteSettingsInTheWay,
    ::testing::Values(InTheWay{"Directory",
                               [](const fs::path& folder) {
                                   fs::create_directory(folder / "settings.db");
                                   // Gives the snapshot something to compare, so changed contents
                                   // would show as well as a missing folder.
                                   writeBytes(folder / "settings.db" / "inside.txt", "keep me");
                                   return folder / "settings.db";
                               },
                               "a directory"},
                      InTheWay{"Device", [](const fs::path&) { return fs::path("/dev/null"); }, "a character device"},
                      InTheWay{"NamedPipe",
                               [](const fs::path& folder) {
                                   mkfifo((folder / "settings.db").c_str(), 0600);
                                   return folder / "settings.db";
                               },
                               "a named pipe"},
                      InTheWay{"Socket", [](const fs::path& folder) { return unixSocketAt(folder / "settings.db"); },
                               "a socket"},
                      InTheWay{"DanglingLink",
                               [](const fs::path& folder) {
                                   // gone.db is never made. If the store followed the link and
                                   // created it, the tree snapshot would show a new file.
                                   fs::create_symlink(folder / "gone.db", folder / "settings.db");
                                   return folder / "settings.db";
                               },
                               "a symbolic link to nothing"},
                      InTheWay{"LinkLoop",
                               [](const fs::path& folder) {
                                   // Each link points to the other, so following either never
                                   // reaches a file.
                                   fs::create_symlink(folder / "other.db", folder / "settings.db");
                                   fs::create_symlink(folder / "settings.db", folder / "other.db");
                                   return folder / "settings.db";
                               },
                               "a symbolic link loop"},
                      InTheWay{"LinkToADirectory",
                               [](const fs::path& folder) {
                                   fs::create_directory(folder / "saves");
                                   writeBytes(folder / "saves" / "inside.txt", "keep me");
                                   // The link's own kind differs from its target's, and the
                                   // warning has to name both.
                                   fs::create_symlink(folder / "saves", folder / "settings.db");
                                   return folder / "settings.db";
                               },
                               "a symbolic link to a directory"},
                      InTheWay{"FolderName", [](const fs::path& folder) { return fs::path(folder.string() + "/"); },
                               "a folder name, not a file name"}),
    [](const ::testing::TestParamInfo<InTheWay>& testCase) { return testCase.param.name; });

TEST_F(SqliteSettingsTest, ALinkToARegularFileStandsForThatFile) {
    const fs::path target = folder_ / "real" / "store.db";
    fs::create_directory(folder_ / "real");
    {
        LogHub quiet;
        // The temporary store dies at the end of this statement, which commits the write.
        SqliteSettings::open(target, quiet)->setInt("Coincount", 100);
    }
    fs::create_symlink(target, file_);
    {
        auto settings = openOnDisk();
        EXPECT_EQ(settings->getInt("Coincount"), 100);
        settings->setInt("Coincount", 300);
        endFrame(*settings);
        // Checked while the store is open, since a clean close normally removes the log.
        EXPECT_TRUE(fs::exists(folder_ / "real" / "store.db-wal")) << "the journal belongs beside the target";
    }
    // The value is read through the target's own path, so it was written there and not into a file
    // that replaced the link.
    EXPECT_EQ(RawDatabase(target).column("SELECT value FROM settings"), std::vector<std::string>{"300"});
    EXPECT_THAT(siblingsOfFile(), ElementsAre("real", "settings.db"));
    EXPECT_TRUE(fs::is_symlink(file_));

    // A broken target is what gets moved aside; the link keeps pointing at the fresh store.
    makeGarbage(target);
    auto settings = openOnDisk();
    // The new name comes from store.db, the target, not from the link's name.
    EXPECT_TRUE(fs::exists(folder_ / "real" / "store.db.corrupt-1")) << warnings();
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(fs::read_symlink(file_), target);
    settings->setInt("lap", 1);
    settings.reset();
    // Only the new key is there: Coincount went away with the file that was moved aside.
    EXPECT_EQ(RawDatabase(target).column("SELECT key FROM settings"), std::vector<std::string>{"lap"});
}

// ---- read-only ----

struct ReadOnlyPlace {
    std::string name;
    bool lockFile;
    // Matters even when the file itself is writable, because WAL mode needs to create its -wal and
    // -shm files in this folder.
    bool lockFolder;
    bool killedWriterLeftItsLog;  // the last frame is only in the -wal, beside a -shm
    bool lockLog;                 // the -wal and -shm too (with the folder alone locked, the
                                  // ones there still take writes: that store is not read-only)
};

class SqliteSettingsReadOnly : public SqliteSettingsTest, public ::testing::WithParamInterface<ReadOnlyPlace> {};

// The stored values must be readable, changes must hold in memory, and neither may leave a trace
// on disk.
TEST_P(SqliteSettingsReadOnly, ReadsTheStoreAndKeepsChangesForThisRunOnly) {
    const ReadOnlyPlace& c = GetParam();
    {
        // Closed cleanly at the end of this scope, which puts 1200 into the main file before a
        // killed writer adds its log.
        auto settings = openOnDisk();
        settings->setInt("Coincount", 1200);
        settings->setInt("Level2", 1);
    }
    std::int32_t coins = 1200;
    if (c.killedWriterLeftItsLog) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            LogHub quiet;
            auto settings = SqliteSettings::open(file_, quiet);
            settings->setInt("Coincount", 1400);
            dynamic_cast<PendingWrites&>(*settings).commitPending();
            // Killed after the commit but before a clean close, so 1400 is only in the log while
            // the main file still says 1200. A reader that ignored the log would return the old
            // amount.
            kill(getpid(), SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_GT(fs::file_size(file_.string() + "-wal"), 0u);
        coins = 1400;
    }
    const std::string before = treeSnapshot(folder_.path());
    std::vector<std::unique_ptr<testing::Unwritable>> locks;
    const auto lock = [&](const fs::path& path) {
        // The locks stay in the vector until it is cleared, which has to come after the store is
        // gone and the tree has been compared.
        locks.push_back(std::make_unique<testing::Unwritable>(path));
        return locks.back()->applied();
    };
    // A lock that can't be applied skips the test. The conditions short-circuit, so locks.back()
    // is the one that failed and can say why.
    if (c.lockLog && (!lock(file_.string() + "-wal") || !lock(file_.string() + "-shm"))) {
        GTEST_SKIP() << locks.back()->why();
    }
    if ((c.lockFile && !lock(file_)) || (c.lockFolder && !lock(folder_.path()))) {
        GTEST_SKIP() << locks.back()->why();
    }

    {
        auto settings = open();
        EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
        EXPECT_TRUE(
            capture_->contains(LogLevel::Warning, {file_.string(), "cannot be written", "changes will not be kept"}))
            << warnings();
        EXPECT_EQ(capture_->lines().size(), 1u) << warnings();
        // The fallback isn't empty: it starts with the values read from the file, including the
        // amount from the log where there is one.
        EXPECT_THAT(settings->all(), ElementsAre(Pair("Coincount", coins), Pair("Level2", 1)));
        settings->setInt("Coincount", 9999);
        settings->setInt("Level3", 1);
        EXPECT_EQ(settings->getInt("Coincount"), 9999);
        EXPECT_EQ(settings->getInt("Level3"), 1);
    }
    // Compared after the store is destroyed, so files created on opening or closing would both be
    // noticed.
    EXPECT_EQ(treeSnapshot(folder_.path()), before) << "something changed in the read-only place";

    // Lifted first, because the next open must be able to write.
    locks.clear();
    capture_->clear();
    // 9999 and Level3 lived only in the earlier store and must not come back.
    EXPECT_THAT(openOnDisk()->all(), ElementsAre(Pair("Coincount", coins), Pair("Level2", 1)));
    EXPECT_EQ(warnings(), "");
}

// The log is locked only in the cases with a killed writer; in the others the clean close has left
// no -wal or -shm to lock.
INSTANTIATE_TEST_SUITE_P(Places, SqliteSettingsReadOnly,
                         ::testing::Values(ReadOnlyPlace{"File", true, false, false, false},
                                           ReadOnlyPlace{"Folder", false, true, false, false},
                                           ReadOnlyPlace{"FileAndFolder", true, true, false, false},
                                           ReadOnlyPlace{"FolderAndALogLeftByAKilledRun", false, true, true, true},
                                           ReadOnlyPlace{"FileFolderAndALogLeftByAKilledRun", true, true, true, true}),
                         [](const ::testing::TestParamInfo<ReadOnlyPlace>& testCase) { return testCase.param.name; });

// Moving a file aside means renaming it within its folder, which isn't possible here, so the
// broken file must stay and the store fall back to memory.
TEST_F(SqliteSettingsTest, LeavesABrokenFileInAFolderThatCannotBeWrittenAlone) {
    makeGarbage(file_);
    const std::string before = treeSnapshot(folder_.path());
    testing::Unwritable locked(folder_.path());
    if (!locked.applied()) {
        GTEST_SKIP() << locked.why();
    }

    auto settings = open();

    EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {file_.string(), "not a database", "could not be moved aside"}))
        << warnings();
    EXPECT_EQ(treeSnapshot(folder_.path()), before);
}

// SQLite takes an empty file for an empty database, so unlike the six-byte file among the broken
// inputs it is used in place.
TEST_F(SqliteSettingsTest, ZeroLengthFileIsAnEmptyStore) {
    writeBytes(file_, "");
    {
        auto settings = openOnDisk();
        EXPECT_THAT(settings->all(), IsEmpty());
        settings->setInt("lap", 5);
    }

    EXPECT_EQ(openOnDisk()->getInt("lap"), 5);
    // No .corrupt-1 shows that nothing was moved, and no -wal shows that both stores closed
    // cleanly.
    EXPECT_THAT(siblingsOfFile(), ElementsAre("settings.db"));
    EXPECT_EQ(warnings(), "");
}

TEST_F(SqliteSettingsTest, MovesABrokenFileToTheFirstFreeNameWithItsCompanions) {
    makeGarbage(file_);
    // These two must move along with the main file; an old log left beside the fresh database
    // could be taken for its own.
    writeBytes(folder_ / "settings.db-wal", "old wal");
    writeBytes(folder_ / "settings.db-shm", "old shm");
    // Earlier casualties, partly: any one of the three names makes a number taken.
    writeBytes(folder_ / "settings.db.corrupt-1", "first");
    // Number 1 is taken by its main name and number 2 by this -shm alone, so the first free number
    // is 3.
    writeBytes(folder_ / "settings.db.corrupt-2-shm", "second");
    const std::string garbage = readBytes(file_);

    auto settings = openOnDisk();

    EXPECT_EQ(readBytes(folder_ / "settings.db.corrupt-1"), "first");
    EXPECT_EQ(readBytes(folder_ / "settings.db.corrupt-2-shm"), "second");
    // Number 2 is skipped as a whole, even though this particular name was free.
    EXPECT_FALSE(fs::exists(folder_ / "settings.db.corrupt-2"));
    EXPECT_TRUE(readBytes(folder_ / "settings.db.corrupt-3") == garbage);
    EXPECT_EQ(readBytes(folder_ / "settings.db.corrupt-3-wal"), "old wal");
    EXPECT_EQ(readBytes(folder_ / "settings.db.corrupt-3-shm"), "old shm");
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {(folder_ / "settings.db.corrupt-3").string()})) << warnings();
    settings->setInt("lap", 1);
    // Needed because the next line opens a second store while this one is still alive, and it sees
    // committed values only.
    endFrame(*settings);
    EXPECT_EQ(openOnDisk()->getInt("lap"), 1);
}

TEST_F(SqliteSettingsTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    writeBytes(folder_ / "plain-file", "not a folder");
    // The parent is a regular file, so no folder can be created there and no database opened.
    file_ = folder_ / "plain-file" / "settings.db";

    auto settings = open();

    EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {file_.string(), "not be saved"})) << warnings();
    settings->setInt("volume", 4);
    EXPECT_EQ(settings->getInt("volume"), 4);
    EXPECT_EQ(readBytes(folder_ / "plain-file"), "not a folder");
}

TEST_F(SqliteSettingsTest, LeavesAFileThatIsOnlyLockedAlone) {
    openOnDisk()->setInt("lap", 3);
    RawDatabase locker(file_);
    // Leaving WAL mode needs the file to itself, which holds because the store above was already
    // destroyed.
    locker.exec("PRAGMA journal_mode=DELETE");
    locker.exec("BEGIN EXCLUSIVE");  // in rollback mode this shuts out readers too
    const auto before = siblingsOfFile();

    // Waits out the busy timeout, then must not take the lock for damage.
    auto settings = open();

    EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {file_.string(), "locked"})) << warnings();
    EXPECT_EQ(siblingsOfFile(), before);
    // The lock is all that stood in the way: once it is released, the same file opens and still
    // holds its value.
    locker.exec("ROLLBACK");
    EXPECT_EQ(openOnDisk()->getInt("lap"), 3);
}

TEST_F(SqliteSettingsTest, FallsBackToMemoryWhenABrokenFileCannotBeReplaced) {
    makeGarbage(file_);
    // Every name it could move the file to is already taken.
    for (int i = 1; i <= 10000; ++i) {
        // Empty files are enough, since a name counts as taken merely by existing. The store has
        // to give up by number 10000; if it tried more, it would find a free name and this test
        // would fail.
        writeBytes(folder_ / ("settings.db.corrupt-" + std::to_string(i)), "");
    }
    const std::string garbage = readBytes(file_);

    auto settings = open();

    EXPECT_NE(dynamic_cast<MemorySettings*>(settings.get()), nullptr);
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {file_.string(), "could not be moved aside"})) << warnings();
    EXPECT_TRUE(readBytes(file_) == garbage) << "the broken file was changed";
}

// ---- tampered values ----

TEST_F(SqliteSettingsTest, ReadsValuesThatAreNotThirtyTwoBitIntegersAsZero) {
    struct Tampered {
        std::string key;
        // Inserted into the statement as written, so it must be a valid SQL literal, with its own
        // quotes where needed.
        std::string sqlValue;
        std::int32_t reads;
        bool warns;
    };
    // The first two lie one beyond the 32-bit limits, while "largest" and "smallest" lie exactly
    // on them and must read without a warning. SQLite's integer affinity converts only when
    // nothing is lost: 3.0 becomes 3, but 2.5 stays a real and 'fast' stays text.
    const std::vector<Tampered> cases{
        {"too big", "2147483648", 0, true},
        {"too small", "-2147483649", 0, true},
        {"huge", "9223372036854775807", 0, true},
        {"real", "2.5", 0, true},
        {"text", "'fast'", 0, true},
        {"blob", "x'00ff'", 0, true},
        {"largest", "2147483647", std::numeric_limits<std::int32_t>::max(), false},
        {"smallest", "-2147483648", std::numeric_limits<std::int32_t>::min(), false},
        {"whole real", "3.0", 3, false},  // the column's integer affinity turns it into 3
    };
    // Opened and dropped at once, just to create the table for the raw inserts.
    openOnDisk().reset();
    {
        RawDatabase raw(file_);
        for (const auto& c : cases) {
            raw.exec("INSERT INTO settings VALUES('" + c.key + "', " + c.sqlValue + ")");
        }
    }

    auto settings = openOnDisk();
    for (const auto& c : cases) {
        // A value that can't be read as an integer still counts as present; only its reading falls
        // back to 0.
        EXPECT_TRUE(settings->hasKey(c.key)) << c.key;
        EXPECT_EQ(settings->getInt(c.key), c.reads) << c.key;
        // Checked both ways: the bad values must warn and the good ones must not.
        EXPECT_EQ(capture_->contains(LogLevel::Warning, {"'" + c.key + "'", "reading it as 0"}), c.warns)
            << c.key << "\n"
            << warnings();
    }
    // Still a working store afterwards.
    settings->setInt("real", 9);
    endFrame(*settings);
    EXPECT_EQ(openOnDisk()->getInt("real"), 9);
}

// ---- failing writes ----

struct Sabotage {
    std::string name;
    std::string sql;  // run on a second connection after the store is open
};

class SqliteSettingsFailingWrites : public SqliteSettingsTest, public ::testing::WithParamInterface<Sabotage> {};

// Writes that fail at the end of a frame must warn and not throw, and the run goes on with the
// values it set.
TEST_P(SqliteSettingsFailingWrites, WarnAndStillHoldForThisRun) {
    auto settings = openOnDisk();
    // Both keys are committed before the sabotage, so the later frame contains an insert, an
    // overwrite and a delete that each have a real row state to work on.
    settings->setInt("existing", 1);
    settings->setInt("doomed", 2);
    endFrame(*settings);
    {
        RawDatabase raw(file_);
        raw.exec(GetParam().sql);
    }

    EXPECT_NO_THROW(settings->setInt("volume", 7));
    EXPECT_NO_THROW(settings->setInt("existing", 5));
    EXPECT_NO_THROW(settings->deleteKey("doomed"));
    // The earlier calls only hold their changes; this is where SQLite refuses them, and no
    // exception may escape.
    EXPECT_NO_THROW(endFrame(*settings));

    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'volume'", "could not save"})) << warnings();
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'existing'", "could not save"})) << warnings();
    EXPECT_TRUE(capture_->contains(LogLevel::Warning, {"'doomed'", "could not delete"})) << warnings();
    EXPECT_EQ(settings->getInt("volume"), 7);
    EXPECT_EQ(settings->getInt("existing"), 5);
    EXPECT_FALSE(settings->hasKey("doomed"));
    // The in-memory view matches what a successful frame would have given, with "doomed" gone.
    EXPECT_THAT(settings->all(), ElementsAre(Pair("existing", 5), Pair("volume", 7)));
}

// The triggers refuse changes while the table can still be read; without the table, every
// statement on it fails. The store must react the same way to both.
INSTANTIATE_TEST_SUITE_P(
    Sabotaged, SqliteSettingsFailingWrites,
    ::testing::Values(
        Sabotage{"RejectingTriggers",
                 "CREATE TRIGGER no_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read-only'); END;"
                 "CREATE TRIGGER no_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read-only'); END;"
                 "CREATE TRIGGER no_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'read-only'); END;"},
        Sabotage{"TableDropped", "DROP TABLE settings"}),
    [](const ::testing::TestParamInfo<Sabotage>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace outrigger::testing
