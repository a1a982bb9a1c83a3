/*
 * Serves settings from a copy in memory, filled once on opening, and writes changes to the
 * database in batches. Setting or deleting a key alters the copy at once and notes the change in
 * pending_, which commitPending hands over as one transaction; the destructor commits what is
 * left. Opening goes down in steps: a writable database, a read-only load, a fresh file once a
 * broken one has been moved aside, and finally settings held in memory alone.
 */
#include "engine/settings/sqlite_settings.hpp"

#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "engine/settings/broken_file_quarantine.hpp"
#include "engine/settings/settings_path.hpp"

namespace outrigger {

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::unique_ptr<Settings> inMemoryOnly(Log& log, const std::string& why) {
    log.warning("settings: " + why + "; settings will not be saved this run");
    return std::make_unique<MemorySettings>();
}

void loadRows(Settings& into, const std::vector<SettingsDatabase::Row>& rows, const std::filesystem::path& file,
              Log& log) {
    for (const auto& row : rows) {
        if (!row.value) {
            log.warning("settings: '" + row.key + "' in " + quoted(file) + " holds " + row.storedAs +
                        ", not a 32-bit integer; reading it as 0");
        }
        // A stored 3000000000 does not fit and is loaded as 0. The key still exists then, so
        // hasKey is true and getInt gives 0, not the caller's fallback.
        into.setInt(row.key, row.value.value_or(0));
    }
}

}  // namespace

SqliteSettings::SqliteSettings(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file, Log& log)
    : database_(std::move(database)), file_(std::move(file)), log_(log) {}

SqliteSettings::~SqliteSettings() {
    try {
        // The members are still alive here, so database_ can be used. An exception leaving a
        // destructor would end the program.
        commitPending();
    } catch (...) {
        // Out of memory for a warning: nothing better to do while going away.
    }
}

std::unique_ptr<Settings> SqliteSettings::open(const std::filesystem::path& given, Log& log) {
    try {
        const SettingsPath path = inspectSettingsPath(given);
        if (path.kind == SettingsPath::Kind::Refused) {
            return inMemoryOnly(log, quoted(given) + " is " + path.what + ", not a settings file; left it untouched");
        }
        const std::filesystem::path& file = path.file;
        std::error_code ignored;
        // A failure to create the folders is not handled here: opening the file then fails as well
        // and supplies the reason for the warning.
        if (path.kind == SettingsPath::Kind::Nothing && file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path(), ignored);
        }

        SettingsDatabase::Problem problem = SettingsDatabase::Problem::None;
        auto opened = SettingsDatabase::open(file, problem);
        std::string notWritable;
        if (!opened && problem == SettingsDatabase::Problem::ReadOnly) {
            // The reason is kept for the later warning, because the next line overwrites opened.
            // It also resets problem, so a file that read finds broken goes on to be moved aside.
            notWritable = opened.error();
            opened = SettingsDatabase::read(file, problem);
        }
        // Only a file that is itself bad may be moved. One that is merely locked or unreachable
        // stays where it is, and this run works from memory.
        if (!opened && problem != SettingsDatabase::Problem::BrokenFile) {
            return inMemoryOnly(log, "cannot use " + quoted(file) + " (" + opened.error() + ")");
        }
        if (!opened) {
            const auto movedTo = moveBrokenFileAside(file);
            if (!movedTo) {
                return inMemoryOnly(log, quoted(file) + " is unusable (" + opened.error() +
                                             ") and could not be moved aside (" + movedTo.error() + ")");
            }
            log.warning("settings: " + quoted(file) + " is unusable (" + opened.error() + "); moved it to " +
                        quoted(*movedTo) + " and started with fresh settings");
            notWritable.clear();
            opened = SettingsDatabase::open(file, problem);
            if (!opened) {
                return inMemoryOnly(log, "cannot create a fresh " + quoted(file) + " (" + opened.error() + ")");
            }
        }

        // A successful result without a database comes only from read, so notWritable holds its
        // reason here.
        if (!opened->database) {
            log.warning("settings: " + quoted(file) + " cannot be written (" + notWritable +
                        "); read its settings, but changes will not be kept after this run");
            auto readOnly = std::make_unique<MemorySettings>();
            loadRows(*readOnly, opened->rows, file, log);
            return readOnly;
        }
        if (opened->journalMode != "wal") {
            log.info("settings: " + quoted(file) + " uses journal mode '" + opened->journalMode +
                     "' because WAL is not available there");
        }
        std::unique_ptr<SqliteSettings> settings(new SqliteSettings(std::move(opened->database), file, log));
        // Filling cache_ directly keeps the loaded rows out of pending_; through setInt, the first
        // commit would write them all back.
        loadRows(settings->cache_, opened->rows, file, log);
        return settings;
    } catch (const std::exception& error) {
        return inMemoryOnly(log, "opening " + quoted(given) + " failed (" + error.what() + ")");
    } catch (...) {
        return inMemoryOnly(log, "opening " + quoted(given) + " failed");
    }
}

std::int32_t SqliteSettings::getInt(std::string_view key) const { return cache_.getInt(key); }

std::int32_t SqliteSettings::getInt(std::string_view key, std::int32_t fallback) const {
    return cache_.getInt(key, fallback);
}

void SqliteSettings::setInt(std::string_view key, std::int32_t value) {
    cache_.setInt(key, value);
    // One entry per key, and the last change wins: setting a key to 1, then to 2, then deleting it
    // leaves a single delete to commit.
    const auto found = pending_.find(key);
    if (found == pending_.end()) {
        pending_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

bool SqliteSettings::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteSettings::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    const auto found = pending_.find(key);
    if (found == pending_.end()) {
        // The empty value stands for a delete and must be recorded. Without it the row would stay
        // in the file and the key would return on the next start.
        pending_.emplace(std::string(key), std::nullopt);
    } else {
        found->second.reset();
    }
}

std::vector<std::pair<std::string, std::int32_t>> SqliteSettings::all() const { return cache_.all(); }

void SqliteSettings::commitPending() {
    if (pending_.empty()) {
        return;
    }
    SettingsDatabase::Changes changes;
    // Emptying pending_ before the commit means a failed batch is not tried again, so its warnings
    // appear once and not at every later commit. A key that failed is written again only after
    // another change to it.
    changes.swap(pending_);
    const Status committed = database_->commit(changes);
    if (committed) {
        return;
    }
    // The game goes on: the cache keeps every change for this run.
    for (const auto& [key, value] : changes) {
        if (value) {
            log_.warning("settings: could not save '" + key + "' = " + std::to_string(*value) + " to " + quoted(file_) +
                         " (" + committed.error() + "); it holds for this run only");
        } else {
            log_.warning("settings: could not delete '" + key + "' from " + quoted(file_) + " (" + committed.error() +
                         "); it is gone for this run only");
        }
    }
}

}  // namespace outrigger
