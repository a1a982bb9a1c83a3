// The ad settings file: the shipped one reads, and every kind of bad file is
// refused with a message naming the file and the place.
#include <gtest/gtest.h>

#include "app/game_host.hpp"
#include "engine/ads/ad_sim_settings.hpp"
#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// Checks the ad settings from the text up to the running game. The parse tests pass JSON text and
// the name "ads.json" straight to the parser, so each expected message is fixed and needs no file.
// The last tests write real files into a scratch folder, or leave one out, and follow the error
// through the file reader, the host and the game's executable, where the message carries the
// file's path instead. A result is looked into only after an assertion on whether it holds
// settings or an error.
TEST(AdSettingsFile, TheShippedFileReadsAsWritten) {
    Result<AdSimSettings> read = readAdSimSettings(builtAdSettingsFile());
    ASSERT_TRUE(read) << read.error();
    // These figures repeat the shipped file, so a change to one of these values there must be made
    // here too.
    EXPECT_DOUBLE_EQ(read->interstitial.loadSeconds, 1.5);
    EXPECT_DOUBLE_EQ(read->rewarded.showSeconds, 15.0);
    EXPECT_EQ(read->defaultPlacement, "video");
    EXPECT_TRUE(read->placements.contains("rewardedVideo"));
}

// The text leaves out the interstitial and native formats and several keys of the others, and is
// still accepted: a key may be missing, though an unknown one is refused. Its skip is valid
// because 3 seconds comes before the end at 8.
TEST(AdSettingsFile, EveryValueIsRead) {
    Result<AdSimSettings> read = parseAdSimSettings(R"({
        "mobileAds": {"initializeSeconds": 2, "rewardType": "gems", "rewardAmount": 3,
                      "banner": {"loadSeconds": 0.25, "fill": "failed", "failMessage": "Banner gone"},
                      "rewarded": {"watch": "skip", "showSeconds": 8, "skipSeconds": 3}},
        "videoAds": {"initializeSeconds": 1, "defaultPlacement": "v",
                     "placements": {"v": {"watch": "fail"}}}})",
                                                    "ads.json");
    ASSERT_TRUE(read) << read.error();
    // Both sections have a key named initializeSeconds. The different numbers, 2 and 1, would show
    // the two being swapped.
    EXPECT_DOUBLE_EQ(read->initializeSeconds, 2.0);
    EXPECT_DOUBLE_EQ(read->videoInitializeSeconds, 1.0);
    EXPECT_EQ(read->rewardType, "gems");
    EXPECT_DOUBLE_EQ(read->rewardAmount, 3.0);
    EXPECT_DOUBLE_EQ(read->banner.loadSeconds, 0.25);
    EXPECT_FALSE(read->banner.fills);
    EXPECT_EQ(read->banner.failMessage, "Banner gone");
    EXPECT_EQ(read->rewarded.watch, AdWatch::Skip);
    EXPECT_DOUBLE_EQ(read->rewarded.skipSeconds, 3.0);
    // The placements given are the whole set: one in the text, one in the result, with none added
    // from elsewhere. The default "v" has to be among them.
    EXPECT_EQ(read->placements.size(), 1u);
    EXPECT_EQ(read->placements.at("v").watch, AdWatch::Fail);
}

// One refused text. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores. The message is the complete one expected, starting with the file
// name.
struct BadFile {
    const char* name;
    const char* text;
    const char* message;
};

// Adds nothing to the base class; it gives the parameterized test and its list of cases a common
// suite name.
class AdSettingsRefused : public ::testing::TestWithParam<BadFile> {};

TEST_P(AdSettingsRefused, WithTheFileAndThePlace) {
    Result<AdSimSettings> read = parseAdSimSettings(GetParam().text, "ads.json");
    ASSERT_FALSE(read);
    // The whole message is compared, so adding or reordering known keys in the reader changes the
    // lists expected below.
    EXPECT_EQ(read.error(), GetParam().message);
}

// Places are written as dotted paths from the top of the file, except that a repeated key is
// reported with a slash path to the object holding it. Broken JSON gets a line and column: the
// first text is 14 characters long, so its input runs out at column 15. A fault between two values
// names their object: with showSeconds 2 and skipSeconds 5, the message points at
// mobileAds.rewarded and not at either key.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsRefused,
    ::testing::Values(
        BadFile{"NoJson", "{\"mobileAds\": ",
                "ads.json:1:15: bad JSON: [json.exception.parse_error.101] parse error at line 1, column 15: syntax "
                "error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"NotAnObject", "[]", "ads.json: expected an object with \"mobileAds\" and \"videoAds\""},
        BadFile{"UnknownTopKey", R"({"ads": {}})", "ads.json: ads: unknown key (known: mobileAds, videoAds)"},
        BadFile{"UnknownFormat", R"({"mobileAds": {"popup": {}}})",
                "ads.json: mobileAds.popup: unknown key (known: initializeSeconds, banner, interstitial, rewarded, "
                "native, rewardType, rewardAmount)"},
        BadFile{"UnknownFormatKey", R"({"mobileAds": {"banner": {"loadsecs": 1}}})",
                "ads.json: mobileAds.banner.loadsecs: unknown key (known: loadSeconds, fill, failMessage, "
                "showSeconds, watch, skipSeconds)"},
        BadFile{"NegativeSeconds", R"({"mobileAds": {"interstitial": {"loadSeconds": -1}}})",
                "ads.json: mobileAds.interstitial.loadSeconds: -1 seconds is outside 0 to 3600"},
        BadFile{"HugeSeconds", R"({"mobileAds": {"rewarded": {"showSeconds": 1e300}}})",
                "ads.json: mobileAds.rewarded.showSeconds: 1e+300 seconds is outside 0 to 3600"},
        BadFile{"SecondsAsText", R"({"mobileAds": {"banner": {"loadSeconds": "1"}}})",
                "ads.json: mobileAds.banner.loadSeconds: expected a number of seconds, got \"1\""},
        BadFile{"BadFill", R"({"mobileAds": {"native": {"fill": "maybe"}}})",
                "ads.json: mobileAds.native.fill: fill is \"loaded\" or \"failed\", not \"maybe\""},
        BadFile{"BadWatch", R"({"mobileAds": {"rewarded": {"watch": "half"}}})",
                "ads.json: mobileAds.rewarded.watch: watch is \"end\", \"skip\" or \"fail\", not \"half\""},
        BadFile{"SkipAfterTheEnd",
                R"({"mobileAds": {"rewarded": {"watch": "skip", "showSeconds": 2, "skipSeconds": 5}}})",
                "ads.json: mobileAds.rewarded: skipSeconds must be less than showSeconds (a skip comes before the "
                "end)"},
        BadFile{"EmptyMessage", R"({"mobileAds": {"banner": {"failMessage": ""}}})",
                "ads.json: mobileAds.banner.failMessage: a text of 1 to 200 characters, got 0"},
        BadFile{"ControlCharacters", R"({"mobileAds": {"rewardType": "a\u0007b"}})",
                "ads.json: mobileAds.rewardType: control characters are refused"},
        BadFile{"NegativeReward", R"({"mobileAds": {"rewardAmount": -5}})",
                "ads.json: mobileAds.rewardAmount: expected a number from 0 to 1e9, got -5"},
        BadFile{"NoPlacements", R"({"videoAds": {"placements": {}}})",
                "ads.json: videoAds.placements: expected an object of one or more placements"},
        BadFile{"UnknownDefault", R"({"videoAds": {"defaultPlacement": "nowhere"}})",
                "ads.json: videoAds.defaultPlacement: \"nowhere\" is not one of the placements"},
        BadFile{"KeyTwice", R"({"mobileAds": {"banner": {}, "banner": {}}})",
                "ads.json: /mobileAds: the key \"banner\" is given twice"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AdSettingsFile, AFileThatCannotBeReadIsNamed) {
    ScratchDir folder("ad-settings");
    Result<AdSimSettings> missing = readAdSimSettings(folder / "none.json");
    ASSERT_FALSE(missing);
    // Only the path is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(missing.error().find((folder / "none.json").string()), std::string::npos) << missing.error();
    // The scratch folder itself exists, so this takes a different route from the missing file: a
    // path that is there but holds no text to parse.
    Result<AdSimSettings> directory = readAdSimSettings(folder.path());
    ASSERT_FALSE(directory);
    EXPECT_NE(directory.error().find("directory"), std::string::npos) << directory.error();
}

// Making the host with a bad file does not throw. The host keeps the error, shows it through
// adSettingsStatus, and returns it when a scene is loaded.
TEST(AdSettingsFile, ABadFileStopsTheHostsLoadWithItsMessage) {
    ScratchDir folder("ad-settings-host");
    writeText(folder / "ads.json", R"({"mobileAds": {"banner": {"fill": 3}}})");
    HostOptions options;
    options.gameClasses = false;
    // The path must be in the options before the host is made from them.
    options.adSettingsFile = folder / "ads.json";
    GameHost host(options);
    ASSERT_FALSE(host.adSettingsStatus());
    // The scene name need not exist: the error that comes back is the one from the ad settings,
    // not one about the scene.
    const Status loaded = host.load("anything");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), (folder / "ads.json").string() + ": mobileAds.banner.fill: expected a text, got 3");
}

TEST(AdSettingsRunner, TheGameNamesABadFileAndStops) {
    ScratchDir folder("ad-settings-run");
    writeText(folder / "ads.json", R"({"videoAds": {"placements": {"v": {"loadSeconds": -2}}}})");
    // The settings database is put in the scratch folder as well, so the run leaves nothing behind
    // outside it.
    const GameRun run = runGame({"--headless", "--scene", "MyMenu", "--frames", "1", "--settings",
                                 (folder / "s.db").string(), "--ad-settings", (folder / "ads.json").string()});
    // A bad settings file ends the run with code 2, while a bad script action ends it with 1, so a
    // caller can tell them apart.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find((folder / "ads.json").string() + ": videoAds.placements.v.loadSeconds: -2 seconds"),
              std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace outrigger::testing
