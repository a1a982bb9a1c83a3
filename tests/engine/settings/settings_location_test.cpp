/*
 * Checks which folders are chosen for the settings file, the log and the shader cache. The choice
 * depends on environment variables and on what is on disk, so the tests set the variables through
 * a guard that puts them back, and build each kind of settings path in a scratch folder of its
 * own. The log is expected beside the settings file where that place is acceptable, otherwise in
 * the default data folder, and nowhere if that is a system folder too. Cases that this user or
 * machine cannot set up are skipped with a printed note. The environment belongs to the whole
 * process, so these tests must not run on parallel threads.
 */
#include "engine/settings/settings_location.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/unwritable_path.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

namespace fs = std::filesystem;

// Sets (or, given nothing, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string before the variable changes, as setenv may
        // invalidate what getenv returned. A variable that was unset leaves saved_ empty, and the
        // destructor then unsets it again.
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        apply(value);
    }
    ~ScopedEnv() { apply(saved_); }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            // The 1 means replace an existing value. An empty string is still a value here: the
            // variable is then set but empty, which the cases below tell apart from unset.
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name must outlive the guard. The callers pass literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsLocation, PicksTheDataFolderFromTheEnvironment) {
    // The last resort, under the current folder, when neither variable gives a usable path.
    const fs::path here = fs::current_path() / ".outrigger";
    struct Case {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // XDG_DATA_HOME wins if it is an absolute path. Relative or empty, it counts as unset and HOME
    // is used, with .local/share added. An empty HOME counts as unset too.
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
        // Both guards end with each round, so no case sees the variables of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        const std::string described =
            "XDG_DATA_HOME=" + c.xdgDataHome.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)");
        EXPECT_EQ(defaultDataFolder(), c.expected) << described;
        EXPECT_EQ(defaultSettingsFile(), c.expected / "settings.db") << described;
    }
}

TEST(SettingsLocation, KnowsTheSystemFolders) {
    // Folders below a system folder count as well, and "/etc/../etc" and a trailing slash do not
    // hide one. Names are compared by whole components: "/devices" is not inside "/dev", nor
    // "/usr2/games" inside "/usr".
    const std::vector<std::pair<fs::path, bool>> cases{
        {"/", true},
        {"/dev", true},
        {"/dev/", true},
        {"/etc/../etc", true},
        {"/usr/local/share", true},
        {"/var/lib/outrigger", true},
        {"/proc/self", true},
        {"/home/pat", false},
        {"/devices", false},
        {"/usr2/games", false},
        {"/srv/outrigger", false},
    };
    for (const auto& [folder, system] : cases) {
        EXPECT_EQ(isSystemFolder(folder), system) << folder;
    }
}

// One way of preparing what is at a settings path inside a scratch folder.
struct LogPlace {
    std::string name;
    std::function<fs::path(const fs::path& scratch)> make;  // returns the settings path
    // Beside which file the log must go; empty for the data folder's default.
    std::function<fs::path(const fs::path& scratch)> besideOf;
    // Set when the case gives a folder to another user, which takes root.
    bool needsRoot = false;
    bool needsUnwritable = false;
};

// Returns the folder so that a case can make it and append a file name in one expression.
fs::path madeFolder(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
}

TEST(SettingsLocation, PutsTheLogBesideTheSettingsFileOnlyWhenThatIsSafe) {
    // Builds the expected neighbour from a path relative to the scratch folder, which does not
    // exist yet when the table is written. The path is captured by copy because the outer
    // parameter is gone by the time the inner function runs.
    const auto same = [](const fs::path& file) { return [file](const fs::path& scratch) { return scratch / file; }; };
    const std::vector<LogPlace> cases{
        {"regular file",
         [](const fs::path& s) {
             testing::writeBytes(madeFolder(s / "a") / "settings.db", "");
             return s / "a" / "settings.db";
         },
         same("a/settings.db")},
        {"nothing there yet", [](const fs::path& s) { return madeFolder(s / "b") / "settings.db"; },
         same("b/settings.db")},
        {"folder not made yet", [](const fs::path& s) { return s / "c" / "d" / "settings.db"; },
         same("c/d/settings.db")},
        {"link to a regular file",
         [](const fs::path& s) {
             testing::writeBytes(madeFolder(s / "real") / "store.db", "");
             // The link is followed: the log belongs beside store.db in "real", not beside the
             // link in "links".
             fs::create_symlink(s / "real" / "store.db", madeFolder(s / "links") / "settings.db");
             return s / "links" / "settings.db";
         },
         same("real/store.db")},
        {"directory at the path", [](const fs::path& s) { return madeFolder(s / "dir"); }, nullptr},
        {"device", [](const fs::path&) { return fs::path("/dev/null"); }, nullptr},
        {"named pipe",
         [](const fs::path& s) {
             // Something exists at the path, but it is not a regular file. As with the device and
             // the directory, the log goes to the default place.
             mkfifo((s / "pipe").c_str(), 0600);
             return s / "pipe";
         },
         nullptr},
        {"link to nothing",
         [](const fs::path& s) {
             // Unlike a path with nothing at it, a link whose target is missing is not accepted,
             // although its own folder would be.
             fs::create_symlink(s / "gone.db", s / "dangling");
             return s / "dangling";
         },
         nullptr},
        {"folder of another user",
         [](const fs::path& s) {
             const fs::path folder = madeFolder(s / "other");
             EXPECT_EQ(chown(folder.c_str(), 65534, 65534), 0);
             return folder / "settings.db";
         },
         nullptr, true},
        {"folder anyone may write to",
         [](const fs::path& s) {
             const fs::path folder = madeFolder(s / "shared");
             // The same mode as a usual /tmp. The sticky bit does not make a folder that anyone
             // may write to acceptable.
             fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
             return folder / "settings.db";
         },
         nullptr},
        {"folder we cannot write", [](const fs::path& s) { return madeFolder(s / "locked") / "settings.db"; }, nullptr,
         false, true},
        {"root folder", [](const fs::path&) { return fs::path("/outrigger-test-nothing.db"); }, nullptr},
        {"system folder", [](const fs::path&) { return fs::path("/etc/outrigger-test-nothing/settings.db"); }, nullptr},
        {"temp folder itself", [](const fs::path&) { return fs::temp_directory_path() / "outrigger-nothing.db"; },
         nullptr},
    };
    for (const auto& c : cases) {
        // Skips this one case and goes on, so the rest of the table is still checked without root.
        if (c.needsRoot && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << c.name << ": needs root to give a folder away\n";
            continue;
        }
        testing::ScratchFolder scratch;
        // Points the default data folder into the scratch folder, so the fallback has a known path
        // and does not depend on the user's own.
        ScopedEnv xdg("XDG_DATA_HOME", (scratch / "xdg").string());
        const fs::path settingsFile = c.make(scratch.path());
        // Declared after the scratch folder, so it is destroyed before it, also when the round
        // ends early through continue.
        std::optional<testing::Unwritable> locked;
        if (c.needsUnwritable) {
            locked.emplace(settingsFile.parent_path());
            if (!locked->applied()) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << locked->why() << "\n";
                continue;
            }
        }
        // Without a besideOf the default applies: the data folder set above, with "outrigger"
        // added.
        const fs::path expected = c.besideOf ? c.besideOf(scratch.path()).parent_path() / "outrigger.log"
                                             : scratch / "xdg/outrigger/outrigger.log";
        EXPECT_EQ(logFileFor(settingsFile), expected) << c.name;
        // The built shaders go where the log goes, by the same rules.
        EXPECT_EQ(shaderCacheFolderFor(settingsFile), expected.parent_path() / "shader-cache") << c.name;
    }
}

// Both choices fail in turn: /dev/null is a device, so the log cannot go beside it, and the
// default becomes /etc/outrigger, inside a system folder. The answer is then no path at all, so
// callers must handle an empty result.
TEST(SettingsLocation, WritesNoLogFileWhenTheDataFolderIsASystemFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", "/etc");
    EXPECT_EQ(logFileFor("/dev/null"), std::nullopt);
    EXPECT_EQ(shaderCacheFolderFor("/dev/null"), std::nullopt);
}

}  // namespace
}  // namespace outrigger::testing
