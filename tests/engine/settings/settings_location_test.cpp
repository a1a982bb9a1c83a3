#include "engine/settings/settings_location.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace outrigger {
namespace {

namespace fs = std::filesystem;

// Sets (or, given nothing, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(saved_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsLocation, PicksTheDataFolderFromTheEnvironment) {
    const fs::path here = fs::current_path() / ".outrigger";
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::vector<Case> cases{
        {"/srv/xdg", "/home/pat", "/srv/xdg/outrigger"},
        {"/srv/xdg", std::nullopt, "/srv/xdg/outrigger"},
        {"relative/xdg", "/home/pat", "/home/pat/.local/share/outrigger"},
        {"", "/home/pat", "/home/pat/.local/share/outrigger"},
        {std::nullopt, "/home/pat", "/home/pat/.local/share/outrigger"},
        {std::nullopt, std::nullopt, here},
        {std::nullopt, "", here},
        {"relative/xdg", std::nullopt, here},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        const std::string described =
            "XDG_DATA_HOME=" + c.xdgDataHome.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)");
        EXPECT_EQ(defaultDataFolder(), c.expected) << described;
        EXPECT_EQ(defaultSettingsFile(), c.expected / "settings.db") << described;
    }
}

TEST(SettingsLocation, PutsTheLogBesideTheSettingsFile) {
    const std::vector<std::pair<fs::path, fs::path>> cases{
        {"/home/pat/.local/share/outrigger/settings.db", "/home/pat/.local/share/outrigger/outrigger.log"},
        {"saves/other.db", "saves/outrigger.log"},
        {"settings.db", "outrigger.log"},
    };
    for (const auto& [settingsFile, logFile] : cases) {
        EXPECT_EQ(logFileBeside(settingsFile), logFile) << settingsFile;
    }
}

}  // namespace
}  // namespace outrigger
