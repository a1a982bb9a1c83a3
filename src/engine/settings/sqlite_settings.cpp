#include "engine/settings/sqlite_settings.hpp"

#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "engine/settings/broken_file_quarantine.hpp"

namespace outrigger {

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::unique_ptr<Settings> inMemoryOnly(Log& log, const std::string& why) {
    log.warning("settings: " + why + "; settings will not be saved this run");
    return std::make_unique<MemorySettings>();
}

}  // namespace

SqliteSettings::SqliteSettings(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file, Log& log)
    : database_(std::move(database)), file_(std::move(file)), log_(log) {}

std::unique_ptr<Settings> SqliteSettings::open(const std::filesystem::path& file, Log& log) {
    try {
        std::error_code ignored;
        if (file.has_parent_path()) {
            std::filesystem::create_directories(file.parent_path(), ignored);
        }

        SettingsDatabase::Problem problem = SettingsDatabase::Problem::None;
        auto opened = SettingsDatabase::open(file, problem);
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
            opened = SettingsDatabase::open(file, problem);
            if (!opened) {
                return inMemoryOnly(log, "cannot create a fresh " + quoted(file) + " (" + opened.error() + ")");
            }
        }

        if (opened->journalMode != "wal") {
            log.info("settings: " + quoted(file) + " uses journal mode '" + opened->journalMode +
                     "' because WAL is not available there");
        }
        std::unique_ptr<SqliteSettings> settings(new SqliteSettings(std::move(opened->database), file, log));
        for (const auto& row : opened->rows) {
            if (!row.value) {
                log.warning("settings: '" + row.key + "' in " + quoted(file) + " holds " + row.storedAs +
                            ", not a 32-bit integer; reading it as 0");
            }
            settings->cache_.setInt(row.key, row.value.value_or(0));
        }
        return settings;
    } catch (const std::exception& error) {
        return inMemoryOnly(log, "opening " + quoted(file) + " failed (" + error.what() + ")");
    } catch (...) {
        return inMemoryOnly(log, "opening " + quoted(file) + " failed");
    }
}

std::int32_t SqliteSettings::getInt(std::string_view key) const { return cache_.getInt(key); }

std::int32_t SqliteSettings::getInt(std::string_view key, std::int32_t fallback) const {
    return cache_.getInt(key, fallback);
}

void SqliteSettings::setInt(std::string_view key, std::int32_t value) {
    cache_.setInt(key, value);
    // A failed write is reported and the game goes on: the cache keeps the value for this run.
    if (const Status stored = database_->store(key, value); !stored) {
        log_.warning("settings: could not save '" + std::string(key) + "' = " + std::to_string(value) + " to " +
                     quoted(file_) + " (" + stored.error() + "); it holds for this run only");
    }
}

bool SqliteSettings::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteSettings::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    if (const Status erased = database_->erase(key); !erased) {
        log_.warning("settings: could not delete '" + std::string(key) + "' from " + quoted(file_) + " (" +
                     erased.error() + "); it is gone for this run only");
    }
}

std::vector<std::pair<std::string, std::int32_t>> SqliteSettings::all() const { return cache_.all(); }

}  // namespace outrigger
