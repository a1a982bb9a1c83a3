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

        auto opened = SettingsDatabase::open(file);
        if (opened.problem == SettingsDatabase::Problem::Unavailable) {
            return inMemoryOnly(log, "cannot use " + quoted(file) + " (" + opened.reason + ")");
        }
        if (opened.problem == SettingsDatabase::Problem::BrokenFile) {
            std::error_code moveError;
            const auto movedTo = moveBrokenFileAside(file, moveError);
            if (!movedTo) {
                return inMemoryOnly(log, quoted(file) + " is unusable (" + opened.reason +
                                             ") and could not be moved aside (" + moveError.message() + ")");
            }
            log.warning("settings: " + quoted(file) + " is unusable (" + opened.reason + "); moved it to " +
                        quoted(*movedTo) + " and started with fresh settings");
            opened = SettingsDatabase::open(file);
            if (!opened.database) {
                return inMemoryOnly(log, "cannot create a fresh " + quoted(file) + " (" + opened.reason + ")");
            }
        }

        if (opened.journalMode != "wal") {
            log.info("settings: " + quoted(file) + " uses journal mode '" + opened.journalMode +
                     "' because WAL is not available there");
        }
        std::unique_ptr<SqliteSettings> settings(new SqliteSettings(std::move(opened.database), file, log));
        for (const auto& row : opened.rows) {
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
    if (const auto failure = database_->store(key, value)) {
        log_.warning("settings: could not save '" + std::string(key) + "' = " + std::to_string(value) + " to " +
                     quoted(file_) + " (" + *failure + "); it holds for this run only");
    }
}

bool SqliteSettings::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteSettings::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    if (const auto failure = database_->erase(key)) {
        log_.warning("settings: could not delete '" + std::string(key) + "' from " + quoted(file_) + " (" + *failure +
                     "); it is gone for this run only");
    }
}

std::vector<std::pair<std::string, std::int32_t>> SqliteSettings::all() const { return cache_.all(); }

}  // namespace outrigger
