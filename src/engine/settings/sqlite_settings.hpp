#pragma once

#include <filesystem>
#include <memory>

#include "engine/settings/memory_settings.hpp"
#include "engine/settings/settings_database.hpp"
#include "shared/core/log.hpp"
#include "shared/core/settings.hpp"

namespace outrigger {

// Settings kept in an SQLite file. Reads come from a copy loaded at open, so
// they are cheap enough for every frame; each write is committed to disk
// before it returns. Problems are reported on the log, never thrown.
class SqliteSettings final : public Settings {
public:
    // Never fails: a broken file is moved aside and replaced by a fresh one, and
    // if no file can be used at all the result is an in-memory store.
    // `log` must outlive the returned store.
    static std::unique_ptr<Settings> open(const std::filesystem::path& file, Log& log);

    std::int32_t getInt(std::string_view key) const override;
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::vector<std::pair<std::string, std::int32_t>> all() const override;

private:
    SqliteSettings(std::unique_ptr<SettingsDatabase> database, std::filesystem::path file, Log& log);

    std::unique_ptr<SettingsDatabase> database_;
    std::filesystem::path file_;
    Log& log_;
    // Also keeps values whose write failed, so this run still sees them.
    MemorySettings cache_;
};

}  // namespace outrigger
