// Kills the game at random moments while it stores progress, and checks after
// every kill that the settings store is whole and holds each frame's writes
// all together or not at all.
//
//   outrigger_settings_durability [TRIALS] [SEED]
//
// Each trial runs the game headless on a script that stores every progress
// key in every frame, the values naming the trial and the frame, and kills it
// with SIGKILL after a random delay. What the store then holds must pass
// SQLite's integrity check, have every key from one and the same frame, and
// never go back to an older frame than the last trial left. SIGKILL loses no
// page the kernel already has; a power cut is not what this checks.
//
// Then a quarter as many trials kill a level that is won in every frame (the
// level's controller on a small stand-in of the play scene), and an eighth as
// many the same wins in the game's own play scene: each frame's
// chosen level, coin total and unlocked level must be all there together,
// Coincount = 200 x LevelSelected with "Level" + (LevelSelected + 1) set and
// the next one not yet.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 5> kKeys{"Coincount", "LevelSelected", "Level2", "count1", "Player"};
constexpr int kFrames = 400;
constexpr std::int64_t kPerTrial = 100000;  // a stored value is trial * kPerTrial + frame
constexpr long kMostTrials = 20000;         // so that every value fits in 32 bits

struct Observation {
    bool ok = false;
    std::string problem;
    std::optional<std::int64_t> stamp;  // the value every key holds; none when no key is there
};

Observation inspect(const fs::path& store) {
    Observation seen;
    sqlite3* db = nullptr;
    // Read-write, as the game opens it: a -wal left by the kill is recovered.
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        seen.problem = std::string("cannot open the store: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return seen;
    }
    const auto firstColumn = [db](const std::string& sql, std::vector<std::optional<std::int64_t>>* numbers,
                                  std::string* text) -> bool {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            return false;
        }
        int code = 0;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (text != nullptr) {
                const auto* value = sqlite3_column_text(statement, 0);
                *text += value != nullptr ? reinterpret_cast<const char*>(value) : "";
            }
            if (numbers != nullptr) {
                numbers->push_back(sqlite3_column_type(statement, 0) == SQLITE_INTEGER
                                       ? std::optional<std::int64_t>(sqlite3_column_int64(statement, 0))
                                       : std::nullopt);
            }
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE;
    };
    std::string integrity;
    if (!firstColumn("PRAGMA integrity_check", nullptr, &integrity) || integrity != "ok") {
        seen.problem = "integrity check: " + (integrity.empty() ? std::string(sqlite3_errmsg(db)) : integrity);
        sqlite3_close(db);
        return seen;
    }
    std::string tables;
    if (!firstColumn("SELECT name FROM sqlite_schema WHERE name = 'settings'", nullptr, &tables)) {
        seen.problem = std::string("cannot read the schema: ") + sqlite3_errmsg(db);
    } else if (!tables.empty()) {
        std::vector<std::optional<std::int64_t>> values;
        for (const char* key : kKeys) {
            std::vector<std::optional<std::int64_t>> value;
            if (!firstColumn(std::string("SELECT value FROM settings WHERE key = '") + key + "'", &value, nullptr)) {
                seen.problem = std::string("cannot read ") + key + ": " + sqlite3_errmsg(db);
                break;
            }
            values.push_back(value.empty() ? std::nullopt : value.front());
        }
        if (seen.problem.empty()) {
            seen.stamp = values.front();
            for (std::size_t i = 1; i < values.size(); ++i) {
                if (values[i] != values.front()) {
                    seen.problem = std::string("torn frame: ") + kKeys[0] + " = " +
                                   (values[0] ? std::to_string(*values[0]) : "missing") + ", " + kKeys[i] + " = " +
                                   (values[i] ? std::to_string(*values[i]) : "missing");
                    break;
                }
            }
        }
    }
    sqlite3_close(db);
    seen.ok = seen.problem.empty();
    return seen;
}

pid_t startGame(const fs::path& scene, const fs::path& script, const fs::path& store) {
    std::vector<std::string> words{OUTRIGGER_BINARY, "--headless",    "--scene",    scene.string(),
                                   "--script",       script.string(), "--settings", store.string()};
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed != 0 ? -1 : child;
}

void sleepMicroseconds(long micros) {
    timespec delay{micros / 1000000, (micros % 1000000) * 1000};
    while (nanosleep(&delay, &delay) != 0) {}
}

// Everything a trial needs, in a folder of its own that goes away afterwards.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "outrigger-durability-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty()) {
            fs::remove_all(path_, ignored);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// One run of the game on the script, killed at a random moment within the longest run unless it is
// trial 0: that one runs to its end, and how long it took sets the range of the kill moments. The run's
// wait status, or nothing (and why, on stderr) if it could not start or trial 0 failed.
std::optional<int> killedRun(long trial, const fs::path& scene, const fs::path& script, const fs::path& store,
                             const char* what, long& longestRun, std::mt19937& random) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = startGame(scene, script, store);
    if (child < 0) {
        std::cerr << "settings durability: cannot start " << OUTRIGGER_BINARY << "\n";
        return std::nullopt;
    }
    if (trial > 0) {
        sleepMicroseconds(std::uniform_int_distribution<long>(0, longestRun)(random));
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (trial == 0) {
        longestRun = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "settings durability: the game failed on " << what << " (status " << status << ")\n";
            return std::nullopt;
        }
    }
    return status;
}

// One key's value from a store that passed inspect(); none when it is missing or unreadable.
std::optional<std::int64_t> storedValue(const fs::path& store, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::int64_t> value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// The level flow as the play scene holds it, without the vehicles: what the win touches.
constexpr const char* kWinScene = R"({"objects": [
    {"name": "Controls"},
    {"name": "Switch", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": "Controls"}}]},
    {"name": "Complete", "active": false},
    {"name": "Coins", "components": [{"type": "UiText"}, {"type": "COINcOUNTER"}]},
    {"name": "Flow", "tag": "Win", "components": [{"type": "GameHandler", "fields": {
        "CompletePanel": "Complete", "cinstance": "Coins"}}]}]})";

// Where the wins are played: a scene (a file, or a scene of the game's list by name), the object
// whose GameHandler wins, and the first frame in which its level is ready to be won.
struct WinStage {
    const char* name;
    fs::path scene;
    const char* handler;
    int firstFrame;
};

// Kills runs that win the level in every frame; returns the trials whose store held a torn win.
long winTrials(long trials, std::mt19937& random, const fs::path& folder, const WinStage& stage) {
    const fs::path& scene = stage.scene;
    const fs::path script = folder / "wins.script";
    const fs::path store = folder / "wins.db";
    {
        std::ofstream out(script);
        for (int level = 1; level <= kFrames; ++level) {
            const int frame = level + stage.firstFrame - 1;
            out << "at " << frame << " store LevelSelected " << level << "\nat " << frame << " call " << stage.handler
                << ":GameHandler WinLevel\n";
        }
    }
    long torn = 0, longestRun = 0;
    for (long trial = 0; trial <= trials; ++trial) {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ignored;
            fs::remove(store.string() + suffix, ignored);
        }
        if (!killedRun(trial, scene, script, store, "the win script", longestRun, random)) return trials + 1;
        std::string problem;
        if (fs::exists(store)) {
            const auto chosen = storedValue(store, "LevelSelected");
            const auto coins = storedValue(store, "Coincount");
            const std::int64_t level = chosen.value_or(0);
            const auto unlocked = storedValue(store, "Level" + std::to_string(level + 1));
            const auto beyond = storedValue(store, "Level" + std::to_string(level + 2));
            if (trial == 0 && level != kFrames) problem = "the whole run stored level " + std::to_string(level);
            if (coins.value_or(0) != 200 * level || (level > 0 && unlocked != 1) || beyond)
                problem = "torn win: LevelSelected = " + std::to_string(level) +
                          ", Coincount = " + (coins ? std::to_string(*coins) : "missing") + ", Level" +
                          std::to_string(level + 1) + " = " + (unlocked ? std::to_string(*unlocked) : "missing") +
                          (beyond ? ", and the level after it too" : "");
        }
        if (!problem.empty()) {
            ++torn;
            std::cerr << stage.name << " win trial " << trial << ": " << problem << "\n";
        }
    }
    std::cout << "settings durability (wins, " << stage.name << "): " << trials << " trials, " << torn << " torn\n";
    return torn;
}

}  // namespace

int main(int argc, char** argv) {
    const long trials = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : std::random_device{}();
    if (trials < 1 || trials > kMostTrials) {
        std::cerr << "usage: outrigger_settings_durability [TRIALS (1 to " << kMostTrials << ")] [SEED]\n";
        return 2;
    }
    Scratch scratch;
    if (scratch.path().empty()) {
        std::cerr << "settings durability: cannot make a scratch folder\n";
        return 2;
    }
    const fs::path scene = scratch.path() / "empty.json";
    const fs::path script = scratch.path() / "progress.script";
    const fs::path store = scratch.path() / "settings.db";
    std::ofstream(scene) << "{ \"objects\": [] }\n";

    std::mt19937 random(seed);
    std::int64_t lastStamp = -1;  // what the store held after the previous trial
    long torn = 0, killedAfterCommit = 0, killedBeforeCommit = 0, finished = 0;
    long longestRun = 0;
    for (long trial = 0; trial <= trials; ++trial) {
        {
            std::ofstream out(script);
            for (int frame = 1; frame <= kFrames; ++frame) {
                for (const char* key : kKeys) {
                    out << "at " << frame << " store " << key << ' ' << trial * kPerTrial + frame << '\n';
                }
            }
        }
        const std::optional<int> run = killedRun(trial, scene, script, store, "the script", longestRun, random);
        if (!run) return 2;
        const int status = *run;

        const Observation seen = inspect(store);
        std::string problem = seen.problem;
        if (seen.ok) {
            const std::int64_t stamp = seen.stamp.value_or(-1);
            if (stamp < lastStamp) {
                problem = "went back from " + std::to_string(lastStamp) + " to " + std::to_string(stamp);
            } else if (stamp != lastStamp && stamp / kPerTrial != trial) {
                problem = "holds " + std::to_string(stamp) + ", from no frame of this trial";
            }
            if (trial > 0 && problem.empty()) {
                if (WIFEXITED(status)) {
                    ++finished;
                } else if (stamp / kPerTrial == trial) {
                    ++killedAfterCommit;
                } else {
                    ++killedBeforeCommit;
                }
            }
            lastStamp = stamp;
        }
        if (!problem.empty()) {
            ++torn;
            std::cerr << "trial " << trial << ": " << problem << "\n";
        }
    }
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            ++torn;
            std::cerr << "settings durability: the game moved its store aside as broken: " << entry.path() << "\n";
        }
    }

    std::cout << "settings durability: " << trials << " trials, " << torn << " torn (seed " << seed
              << "; killed after a commit of the run: " << killedAfterCommit
              << ", before its first commit: " << killedBeforeCommit << ", finished before the kill: " << finished
              << ")\n";
    const fs::path standIn = scratch.path() / "level.json";
    std::ofstream(standIn) << kWinScene;
    const long tornWins = winTrials(std::max(1L, trials / 4), random, scratch.path(), {"stand-in", standIn, "Flow", 1});
    // The game's own play scene, its level's handler ready once the scene has started.
    const long tornPlayWins =
        winTrials(std::max(1L, trials / 8), random, scratch.path(), {"play scene", "MyGame", "LevelFlow", 2});
    return torn == 0 && tornWins == 0 && tornPlayWins == 0 ? 0 : 1;
}
