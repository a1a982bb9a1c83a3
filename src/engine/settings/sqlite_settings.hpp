#pragma once

#include <filesystem>
#include <memory>

#include "engine/settings/pending_writes.hpp"
#include "engine/settings/memory_settings.hpp"
#include "engine/settings/settings_database.hpp"
#include "shared/core/log.hpp"
#include "shared/core/settings.hpp"

namespace outrigger {

// Settings kept in an SQLite file. Reads come from a copy loaded at open, so
// they are cheap enough for every frame. Writes are seen at once and held
// until commitPending(), which the world calls when a frame ends: what one
// frame changed reaches the disk in one transaction, all of it or none.
// Problems are reported on the log, never thrown.
class SqliteSettings final : public Settings, public PendingWrites {
public:
    // Never fails: only a regular file (or nothing) at the path is used; a
    // broken file is moved aside and replaced by a fresh one; a file that
    // can't be written is read, and changes then hold for this run only; if no
    // file can be used at all the result is an in-memory store.
    // `log` must outlive the returned store.
    static std::unique_ptr<Settings> open(const std::filesystem::path& file, Log& log);

    // Commits what is still held.
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    std::int32_t getInt(std::string_view key) const override;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::vector<std::pair<std::string, std::int32_t>> all() const override;

    void commitPending() override;

private:
    SqliteSettings(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file, Log& log);

    std::unique_ptr<SettingsDatabase> database_;
    std::filesystem::path file_;
    Log& log_;
    // Also keeps values whose write failed, so this run still sees them.
    MemorySettings cache_;
    SettingsDatabase::Changes pending_;
};

}  // namespace outrigger
