// Behaviour every Settings implementation must share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log_hub.hpp"
#include "engine/settings/memory_settings.hpp"
#include "engine/settings/sqlite_settings.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// One implementation under test. The name becomes the suffix of the generated test names, so it
// must be unique and hold only letters, digits and underscores.
struct Store {
    std::string name;
    std::function<std::unique_ptr<Settings>(const std::filesystem::path& folder, Log& log)> make;
};

// Gives each test a fresh store in its own folder. A new implementation joins by being added to
// the Values list at the end, and then has to pass every test here.
class SettingsContract : public ::testing::TestWithParam<Store> {
protected:
    SettingsContract() {
        // The sink is attached before the store is made, so warnings logged while opening it are
        // captured too.
        log_.addSink(capture_);
        settings_ = GetParam().make(folder_.path(), log_);
    }
    // Runs after each test's body, so every test also checks for warnings. The members are still
    // alive here; what the store logs while being destroyed comes later and is not looked at.
    ~SettingsContract() override {
        // Normal use never has anything to complain about.
        for (const auto& [level, message] : capture_->lines()) {
            EXPECT_NE(level, LogLevel::Warning) << message;
        }
    }

    Settings& settings() { return *settings_; }

private:
    // The order matters: members are destroyed in reverse, so the store goes first, while its log
    // and folder still exist.
    testing::ScratchFolder folder_;
    LogHub log_;
    std::shared_ptr<CaptureLogSink> capture_ = std::make_shared<CaptureLogSink>();
    std::unique_ptr<Settings> settings_;
};

TEST_P(SettingsContract, MissingKeyReadsZeroOrTheFallback) {
    EXPECT_FALSE(settings().hasKey("volume"));
    EXPECT_EQ(settings().getInt("volume"), 0);
    EXPECT_EQ(settings().getInt("volume", 80), 80);
    // Checked after the reads on purpose: asking with a fallback must not store the fallback.
    EXPECT_THAT(settings().all(), IsEmpty());
}

TEST_P(SettingsContract, ReadsBackWhatWasStored) {
    // Both ends of the 32-bit range, an empty key, quotes that would end a string in SQL text, and
    // a key in UTF-8 bytes beyond ASCII.
    const std::vector<std::pair<std::string, std::int32_t>> cases{
        {"volume", 80},
        {"zero", 0},
        {"negative", -42},
        {"largest", std::numeric_limits<std::int32_t>::max()},
        {"smallest", std::numeric_limits<std::int32_t>::min()},
        {"", 5},
        {"with spaces and 'quotes'", 6},
        {"\xc3\xa9t\xc3\xa9", 7},
    };
    // Everything is written before anything is read, so two keys that were taken for one would
    // show as a wrong value.
    for (const auto& [key, value] : cases) {
        settings().setInt(key, value);
    }
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(settings().hasKey(key)) << key;
        EXPECT_EQ(settings().getInt(key), value) << key;
        // A stored value wins over the fallback, even when it is 0.
        EXPECT_EQ(settings().getInt(key, 999), value) << key;
    }
}

TEST_P(SettingsContract, OverwritesAnExistingValue) {
    settings().setInt("level", 1);
    settings().setInt("level", 2);
    settings().setInt("level", 0);

    // The fallback of 99 tells a stored 0 from a missing key, and the list below shows that three
    // writes left one entry.
    EXPECT_EQ(settings().getInt("level", 99), 0);
    EXPECT_THAT(settings().all(), ElementsAre(Pair("level", 0)));
}

// Case and trailing spaces count. Neither a prefix such as "vol" nor another casing finds a stored
// key.
TEST_P(SettingsContract, KeysMatchExactly) {
    settings().setInt("volume", 1);
    settings().setInt("Volume", 2);
    settings().setInt("volume ", 3);

    EXPECT_EQ(settings().getInt("volume"), 1);
    EXPECT_EQ(settings().getInt("Volume"), 2);
    EXPECT_EQ(settings().getInt("volume "), 3);
    EXPECT_FALSE(settings().hasKey("vol"));
    EXPECT_FALSE(settings().hasKey("VOLUME"));
}

TEST_P(SettingsContract, DeletesOnlyTheGivenKey) {
    settings().setInt("keep", 1);
    settings().setInt("drop", 2);

    settings().deleteKey("drop");
    // Deleting a key that does not exist does nothing, and must not log a warning either, as the
    // fixture checks.
    settings().deleteKey("never there");

    EXPECT_FALSE(settings().hasKey("drop"));
    EXPECT_EQ(settings().getInt("drop", -1), -1);
    EXPECT_THAT(settings().all(), ElementsAre(Pair("keep", 1)));
}

TEST_P(SettingsContract, ListsEverythingSortedByBytes) {
    // Bytes above 0x7f sort last, which a signed-char comparison gets wrong.
    for (const char* key : {"b", "\xc3\xa9", "a.b", "~", "Z", "a", ""}) {
        // Each value is its key's length in bytes, so the two-byte key stores 2 and the empty one
        // 0. That ties each listed value to its key.
        settings().setInt(key, static_cast<std::int32_t>(std::string(key).size()));
    }

    // The keys went in unsorted. Byte order puts "Z" (0x5a) before "a" (0x61), "a" before the
    // longer "a.b", and "~" (0x7e) before 0xc3.
    EXPECT_THAT(settings().all(), ElementsAre(Pair("", 0), Pair("Z", 1), Pair("a", 1), Pair("a.b", 3), Pair("b", 1),
                                              Pair("~", 1), Pair("\xc3\xa9", 2)));
}

INSTANTIATE_TEST_SUITE_P(Stores, SettingsContract,
                         ::testing::Values(Store{"Memory",
                                                 [](const std::filesystem::path&, Log&) -> std::unique_ptr<Settings> {
                                                     return std::make_unique<MemorySettings>();
                                                 }},
                                           Store{"Sqlite",
                                                 [](const std::filesystem::path& folder, Log& log) {
                                                     auto settings = SqliteSettings::open(folder / "settings.db", log);
                                                     // open() can hand back a store that is not the
                                                     // SQLite one. Without this check the suite could
                                                     // pass by testing the memory store twice. It is an
                                                     // EXPECT because a fatal assertion returns nothing,
                                                     // and this function has to return the store.
                                                     EXPECT_NE(dynamic_cast<SqliteSettings*>(settings.get()), nullptr)
                                                         << "fell back to memory";
                                                     return settings;
                                                 }}),
                         [](const ::testing::TestParamInfo<Store>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace outrigger::testing
