#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace outrigger {

// The settings table inside one SQLite file: opening and checking it, and the
// few statements the store needs, prepared once. Keys are always bound as
// parameters, never spliced into SQL.
class SettingsDatabase {
public:
    enum class Problem {
        None,
        BrokenFile,   // the file itself is bad: not a database, damaged, wrong layout
        Unavailable,  // the file may be fine but can't be used now: locked, no access, disk error
        ReadOnly,     // the file is there but it, or its folder, cannot be written: it may still be read
    };

    struct Row {
        std::string key;
        std::optional<std::int32_t> value;  // empty when the stored value isn't a 32-bit integer
        std::string storedAs;               // how the stored value looks, for warnings
    };

    struct Opened {
        std::unique_ptr<SettingsDatabase> database;  // none when only read
        std::string journalMode;  // "wal" unless the file system can't do it
        std::vector<Row> rows;
    };

    // What one frame changed: a value to store, or none to delete the key.
    using Changes = std::map<std::string, std::optional<std::int32_t>, std::less<>>;

    // Opens (or creates) the file for reading and writing. On failure, problem
    // says whether the file itself is to blame; on success it is None.
    static Result<Opened> open(const std::filesystem::path& file, Problem& problem);
    // Reads an existing file without changing it or anything beside it, for
    // when open() found it read-only. The result has rows but no database.
    static Result<Opened> read(const std::filesystem::path& file, Problem& problem);

    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // All of the changes in one transaction, on disk when it returns; on
    // failure none of them, with SQLite's reason.
    Status commit(const Changes& changes);

private:
    struct ConnectionCloser {
        void operator()(sqlite3* connection) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SettingsDatabase() = default;
    Status store(std::string_view key, std::int32_t value);
    Status erase(std::string_view key);
    Status runWrite(sqlite3_stmt* statement);

    // Declared first so the statements are finalized before the connection closes.
    Connection connection_;
    Statement upsert_;
    Statement delete_;
};

}  // namespace outrigger
