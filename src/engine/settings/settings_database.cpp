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

// A locked, unreachable or failing disk doesn't mean the file is bad, so
// those must not get a perfectly good settings file moved aside. What is at
// the path has been checked before: it is a regular file, or nothing.
Problem classify(int code, const std::filesystem::path& file) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM: {
            // A file that is there but can't be written, or whose folder can't
            // take the journal beside it, may still be read.
            std::error_code error;
            return std::filesystem::is_regular_file(file, error) ? Problem::ReadOnly : Problem::Unavailable;
        }
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
            return Problem::Unavailable;
        default:
            return Problem::BrokenFile;
    }
}

// Makes the failures of one open and keeps, for the caller, whether the file is to blame.
class Verdict {
public:
    Verdict(const std::filesystem::path& file, Problem& problem) : file_(file), problem_(problem) {}

    const std::filesystem::path& file() const { return file_; }

    Failure sqliteFailure(sqlite3* connection, int code, std::string_view doing) {
        problem_ = classify(code, file_);
        std::string reason(doing);
        reason += ": ";
        reason += connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
        return fail(std::move(reason));
    }

    Failure brokenFile(std::string reason) {
        problem_ = Problem::BrokenFile;
        return fail(std::move(reason));
    }

private:
    const std::filesystem::path& file_;
    Problem& problem_;
};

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
Result<std::vector<std::string>> query(Verdict& verdict, sqlite3* connection, const char* sql, std::string_view doing) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return verdict.sqliteFailure(connection, code, doing);
    }
    std::vector<std::string> rows;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        rows.push_back(columnText(raw, 0));
    }
    Result<std::vector<std::string>> result(std::move(rows));
    if (code != SQLITE_DONE) {
        result = verdict.sqliteFailure(connection, code, doing);
    }
    sqlite3_finalize(raw);
    return result;
}

Status execute(Verdict& verdict, sqlite3* connection, const char* sql, std::string_view doing) {
    return query(verdict, connection, sql, doing).status();
}

// A table (or view) called "settings" that is already there must have exactly
// our columns; none at all is fine, it gets created.
Status checkLayout(Verdict& verdict, sqlite3* connection) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, "PRAGMA table_info(settings)", -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return verdict.sqliteFailure(connection, code, "reading the table layout");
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
        return verdict.sqliteFailure(connection, code, "reading the table layout");
    }
    if (columns != 0 && (!matches || columns != 2)) {
        return verdict.brokenFile("unexpected settings table layout (" + layout + ")");
    }
    return Status::success();
}

// Checked by hand before SQLite sees the file: for a file that isn't a
// database SQLite may still open and rewrite the -wal and -shm next to it.
Status checkHeader(Verdict& verdict) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its '\0', 16 bytes
    std::error_code error;
    if (!std::filesystem::is_regular_file(verdict.file(), error)) {
        return Status::success();
    }
    std::ifstream in(verdict.file(), std::ios::binary);
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    const auto got = in.gcount();
    // An empty file is a valid, empty database.
    if (got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0)) {
        return Status::success();
    }
    return verdict.brokenFile("not a database: no SQLite header");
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

// Reads every row of the settings table, if there is one.
Result<std::vector<SettingsDatabase::Row>> readRows(Verdict& verdict, sqlite3* connection) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, kSelectAll, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (code != SQLITE_OK) {
        return verdict.sqliteFailure(connection, code, "reading the settings");
    }
    std::vector<SettingsDatabase::Row> rows;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        rows.push_back(readRow(raw));
    }
    if (code != SQLITE_DONE) {
        return verdict.sqliteFailure(connection, code, "reading the settings");
    }
    return rows;
}

bool hasSettingsTable(Verdict& verdict, sqlite3* connection, Status& status) {
    const auto found = query(verdict, connection, "SELECT name FROM sqlite_schema WHERE name = 'settings'",
                             "looking for the settings table");
    status = found.status();
    return found && !found->empty();
}

// Everything is checked before anything is written, so a file that gets
// moved aside keeps exactly the bytes it had. The first statement is also
// where a file that isn't a database at all shows up.
Status checkContents(Verdict& verdict, sqlite3* connection) {
    const auto integrity = query(verdict, connection, "PRAGMA integrity_check", "checking integrity");
    if (!integrity) {
        return integrity.failure();
    }
    if (integrity->size() != 1 || integrity->front() != "ok") {
        return verdict.brokenFile("integrity check failed: " + (integrity->empty() ? "no result" : integrity->front()));
    }
    return checkLayout(verdict, connection);
}

// "file:" URI of a path, for the query parameters plain names can't carry.
std::string sqliteUri(const std::filesystem::path& file, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

Status openConnection(Verdict& verdict, const char* name, int flags, sqlite3*& connection) {
    const int code = sqlite3_open_v2(name, &connection, flags, nullptr);
    // Even a failed open hands back a handle, which the caller must close.
    if (code != SQLITE_OK) {
        return verdict.sqliteFailure(connection, code, "opening");
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);
    // A file that fails the checks must not be changed by the checkpoint that
    // closing normally does; switched back on once the file is accepted.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return Status::success();
}

Result<SettingsDatabase::Opened> readWithUri(Verdict& verdict, const std::string& uri) {
    sqlite3* raw = nullptr;
    const Status opened =
        openConnection(verdict, uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(raw, sqlite3_close_v2);
    if (!opened) {
        return opened.failure();
    }
    if (Status checked = checkContents(verdict, raw); !checked) {
        return checked.failure();
    }
    SettingsDatabase::Opened result;
    Status looked;
    const bool hasTable = hasSettingsTable(verdict, raw, looked);
    if (!looked) {
        return looked.failure();
    }
    if (hasTable) {
        auto rows = readRows(verdict, raw);
        if (!rows) {
            return rows.failure();
        }
        result.rows = std::move(*rows);
    }
    const auto mode = query(verdict, raw, "PRAGMA journal_mode", "reading the journal mode");
    result.journalMode = mode && !mode->empty() ? mode->front() : std::string();
    return result;
}

}  // namespace

void SettingsDatabase::ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsDatabase::~SettingsDatabase() = default;

Result<SettingsDatabase::Opened> SettingsDatabase::open(const std::filesystem::path& file, Problem& problem) {
    problem = Problem::None;
    Verdict verdict(file, problem);
    Opened result;

    if (Status header = checkHeader(verdict); !header) {
        return header.failure();
    }

    std::unique_ptr<SettingsDatabase> database(new SettingsDatabase());
    // No link is followed: the caller has resolved the path, and anything
    // swapped in since must not be written through.
    sqlite3* raw = nullptr;
    const Status opened =
        openConnection(verdict, file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, raw);
    database->connection_.reset(raw);
    if (!opened) {
        return opened.failure();
    }
    sqlite3* connection = database->connection_.get();
    if (sqlite3_db_readonly(connection, "main") == 1) {
        problem = Problem::ReadOnly;
        return fail("the file cannot be written");
    }

    if (Status checked = checkContents(verdict, connection); !checked) {
        return checked.failure();
    }
    // Whether a write can be begun at all: a -wal or -shm that can't be written
    // shows only here. A writer busy elsewhere is no reason to stop.
    if (Status probe = execute(verdict, connection, "BEGIN IMMEDIATE", "starting a write");
        !probe && problem == Problem::ReadOnly) {
        return probe.failure();
    }
    if (sqlite3_get_autocommit(connection) == 0) {
        static_cast<void>(execute(verdict, connection, "ROLLBACK", "ending the trial write"));
    }
    problem = Problem::None;

    const auto mode = query(verdict, connection, "PRAGMA journal_mode=WAL", "switching to WAL");
    if (!mode) {
        return mode.failure();
    }
    result.journalMode = mode->empty() ? std::string() : mode->front();
    // With WAL this makes every commit reach the disk before it returns.
    if (Status sync = execute(verdict, connection, "PRAGMA synchronous=FULL", "setting full sync"); !sync) {
        return sync.failure();
    }
    if (Status created = execute(verdict, connection, kCreateTable, "creating the table"); !created) {
        return created.failure();
    }

    const auto prepare = [&](const char* sql, Statement& into) -> Status {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        into.reset(statement);
        if (code != SQLITE_OK) {
            return verdict.sqliteFailure(connection, code, std::string("preparing ") + sql);
        }
        return Status::success();
    };
    for (auto [sql, into] : {std::pair{kUpsert, &database->upsert_}, std::pair{kDelete, &database->delete_}}) {
        if (Status prepared = prepare(sql, *into); !prepared) {
            return prepared.failure();
        }
    }
    auto rows = readRows(verdict, connection);
    if (!rows) {
        return rows.failure();
    }
    result.rows = std::move(*rows);

    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.database = std::move(database);
    return result;
}

Result<SettingsDatabase::Opened> SettingsDatabase::read(const std::filesystem::path& file, Problem& problem) {
    problem = Problem::None;
    Verdict verdict(file, problem);
    if (Status header = checkHeader(verdict); !header) {
        return header.failure();
    }
    // With no write-ahead log holding changes the file alone is the store, and
    // read as unchangeable nothing is made beside it. Otherwise the log must be
    // read too, through its -shm.
    std::error_code error;
    const auto walSize = std::filesystem::file_size(std::filesystem::path(file.string() + "-wal"), error);
    const bool logHoldsChanges = !error && walSize > 0;
    Result<Opened> result = readWithUri(verdict, sqliteUri(file, logHoldsChanges ? "mode=ro" : "mode=ro&immutable=1"));
    if (!result && problem == Problem::ReadOnly) {
        problem = Problem::Unavailable;  // nothing is left to try
    }
    return result;
}

Status SettingsDatabase::commit(const Changes& changes) {
    sqlite3* connection = connection_.get();
    const auto run = [connection](const char* sql) -> Status {
        if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return fail(sqlite3_errmsg(connection));
        }
        return Status::success();
    };
    // IMMEDIATE takes the write lock now, so the commit can't fail on a reader turned writer.
    Status written = run("BEGIN IMMEDIATE");
    for (auto change = changes.begin(); written && change != changes.end(); ++change) {
        written = change->second ? store(change->first, *change->second) : erase(change->first);
    }
    if (written) {
        // With synchronous=FULL the whole transaction is on disk when this returns.
        written = run("COMMIT");
    }
    if (!written && sqlite3_get_autocommit(connection) == 0) {
        // Failing too leaves nothing else to undo: SQLite rolls back by itself then.
        static_cast<void>(run("ROLLBACK"));
    }
    return written;
}

Status SettingsDatabase::store(std::string_view key, std::int32_t value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail("key too long");
    }
    // SQLITE_STATIC is fine: runWrite clears the bindings before key goes away.
    sqlite3_bind_text(upsert_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_.get(), 2, value);
    return runWrite(upsert_.get());
}

Status SettingsDatabase::erase(std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail("key too long");
    }
    sqlite3_bind_text(delete_.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return runWrite(delete_.get());
}

Status SettingsDatabase::runWrite(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    Status written;
    if (code != SQLITE_DONE) {
        written = fail(sqlite3_errmsg(connection_.get()));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return written;
}

}  // namespace outrigger
