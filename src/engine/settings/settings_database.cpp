#include "engine/settings/settings_database.hpp"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace outrigger {

namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM settings ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

using Problem = SettingsDatabase::Problem;

struct Failure {
    Problem problem;
    std::string reason;
};

// A locked, unreachable or failing disk doesn't mean the file is bad, so
// those must not get a perfectly good settings file moved aside.
Problem classify(int code, const std::filesystem::path& file) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN: {
            // Something that isn't a file sitting at the path is in the way.
            std::error_code error;
            const auto status = std::filesystem::symlink_status(file, error);
            const bool inTheWay =
                !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
            return inTheWay ? Problem::BrokenFile : Problem::Unavailable;
        }
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
            return Problem::Unavailable;
        default:
            return Problem::BrokenFile;
    }
}

Failure failureOf(sqlite3* connection, int code, const std::filesystem::path& file, std::string_view doing) {
    std::string reason(doing);
    reason += ": ";
    reason += connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    return {classify(code, file), std::move(reason)};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

// Runs a statement that has no parameters and collects its first column.
std::optional<Failure> query(sqlite3* connection, const char* sql, std::string_view doing,
                             const std::filesystem::path& file, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return failureOf(connection, code, file, doing);
    }
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        rows.push_back(columnText(raw, 0));
    }
    std::optional<Failure> failure;
    if (code != SQLITE_DONE) {
        failure = failureOf(connection, code, file, doing);
    }
    sqlite3_finalize(raw);
    return failure;
}

std::optional<Failure> execute(sqlite3* connection, const char* sql, std::string_view doing,
                               const std::filesystem::path& file) {
    std::vector<std::string> ignored;
    return query(connection, sql, doing, file, ignored);
}

// A table (or view) called "settings" that is already there must have exactly
// our columns; none at all is fine, it gets created.
std::optional<Failure> checkLayout(sqlite3* connection, const std::filesystem::path& file) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, "PRAGMA table_info(settings)", -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return failureOf(connection, code, file, "reading the table layout");
    }
    std::string layout;
    bool matches = true;
    int columns = 0;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string name = columnText(raw, 1);
        const std::string type = columnText(raw, 2);
        const bool primaryKey = sqlite3_column_int(raw, 5) != 0;
        layout +=
            (columns == 0 ? "" : ", ") + name + (type.empty() ? "" : " " + type) + (primaryKey ? " PRIMARY KEY" : "");
        const bool expectedKey = columns == 0 && name == "key" && equalsIgnoringCase(type, "TEXT") && primaryKey;
        const bool expectedValue =
            columns == 1 && name == "value" && equalsIgnoringCase(type, "INTEGER") && !primaryKey;
        matches = matches && (expectedKey || expectedValue);
        ++columns;
    }
    sqlite3_finalize(raw);
    if (code != SQLITE_DONE) {
        return failureOf(connection, code, file, "reading the table layout");
    }
    if (columns != 0 && (!matches || columns != 2)) {
        return Failure{Problem::BrokenFile, "unexpected settings table layout (" + layout + ")"};
    }
    return std::nullopt;
}

// Checked by hand before SQLite sees the file: for a file that isn't a
// database SQLite may still open and rewrite the -wal and -shm next to it.
std::optional<Failure> checkHeader(const std::filesystem::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its '\0', 16 bytes
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    // An empty file is a valid, empty database.
    if (got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0)) {
        return std::nullopt;
    }
    return Failure{Problem::BrokenFile, "not a database: no SQLite header"};
}

SettingsDatabase::Row readRow(sqlite3_stmt* statement) {
    SettingsDatabase::Row row;
    row.key = columnText(statement, 0);
    switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
            row.storedAs = std::to_string(value);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                row.value = static_cast<std::int32_t>(value);
            }
            break;
        }
        case SQLITE_FLOAT:
            row.storedAs = "the real number " + columnText(statement, 1);
            break;
        case SQLITE_TEXT:
            row.storedAs = "the text '" + columnText(statement, 1) + "'";
            break;
        case SQLITE_BLOB:
            row.storedAs = "a blob";
            break;
        default:
            row.storedAs = "NULL";
            break;
    }
    return row;
}

}  // namespace

void SettingsDatabase::ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsDatabase::~SettingsDatabase() = default;

SettingsDatabase::Opened SettingsDatabase::open(const std::filesystem::path& file) {
    Opened result;
    const auto fail = [&result](Failure failure) -> Opened {
        result.problem = failure.problem;
        result.reason = std::move(failure.reason);
        result.rows.clear();
        return std::move(result);
    };

    if (auto failure = checkHeader(file)) {
        return fail(std::move(*failure));
    }

    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase());
    {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Even a failed open hands back a handle that must be closed.
        database->connection_.reset(raw);
        if (code != SQLITE_OK) {
            return fail(failureOf(raw, code, file, "opening"));
        }
    }
    sqlite3* connection = database->connection_.get();
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // A file that fails the checks must not be changed by the checkpoint that
    // closing normally does; switched back on once the file is accepted.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything is checked before anything is written, so a file that gets
    // moved aside keeps exactly the bytes it had. The first statement is also
    // where a file that isn't a database at all shows up.
    std::vector<std::string> integrity;
    if (auto failure = query(connection, "PRAGMA integrity_check", "checking integrity", file, integrity)) {
        return fail(std::move(*failure));
    }
    if (integrity.size() != 1 || integrity.front() != "ok") {
        return fail(
            {Problem::BrokenFile, "integrity check failed: " + (integrity.empty() ? "no result" : integrity.front())});
    }
    if (auto failure = checkLayout(connection, file)) {
        return fail(std::move(*failure));
    }

    std::vector<std::string> mode;
    if (auto failure = query(connection, "PRAGMA journal_mode=WAL", "switching to WAL", file, mode)) {
        return fail(std::move(*failure));
    }
    result.journalMode = mode.empty() ? std::string() : mode.front();
    // With WAL this makes every commit reach the disk before it returns.
    if (auto failure = execute(connection, "PRAGMA synchronous=FULL", "setting full sync", file)) {
        return fail(std::move(*failure));
    }
    if (auto failure = execute(connection, kCreateTable, "creating the table", file)) {
        return fail(std::move(*failure));
    }

    const auto prepare = [&](const char* sql, Statement& into) -> std::optional<Failure> {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        into.reset(raw);
        if (code != SQLITE_OK) {
            return failureOf(connection, code, file, std::string("preparing ") + sql);
        }
        return std::nullopt;
    };
    Statement selectAll;
    for (auto [sql, into] : {std::pair{kSelectAll, &selectAll}, std::pair{kUpsert, &database->upsert_},
                             std::pair{kDelete, &database->delete_}}) {
        if (auto failure = prepare(sql, *into)) {
            return fail(std::move(*failure));
        }
    }

    int code = SQLITE_OK;
    while ((code = sqlite3_step(selectAll.get())) == SQLITE_ROW) {
        result.rows.push_back(readRow(selectAll.get()));
    }
    if (code != SQLITE_DONE) {
        return fail(failureOf(connection, code, file, "reading the settings"));
    }

    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.database = std::move(database);
    return result;
}

std::optional<std::string> SettingsDatabase::store(std::string_view key, std::int32_t value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        return "key too long";
    }
    // SQLITE_STATIC is fine: runWrite clears the bindings before key goes away.
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_.get(), 2, value);
    return runWrite(upsert_.get());
}

std::optional<std::string> SettingsDatabase::erase(std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        return "key too long";
    }
    sqlite3_bind_text(delete_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return runWrite(delete_.get());
}

std::optional<std::string> SettingsDatabase::runWrite(sqlite3_stmt* statement) {
    // Autocommit: the change is committed, and synced, when step returns.
    const int code = sqlite3_step(statement);
    std::optional<std::string> failure;
    if (code != SQLITE_DONE) {
        failure = sqlite3_errmsg(connection_.get());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return failure;
}

}  // namespace outrigger
