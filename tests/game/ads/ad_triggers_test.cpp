// The components that ask the ad manager for an ad when they start: once per
// scene load, at the first showing of their object; refused or unready ads
// show only as the manager's lines; the one that asks for nothing; and a
// trigger in a scene that no manager has reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_test_world.hpp"

namespace outrigger::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A hidden panel holding one trigger, after the manager in the menu scene.
std::string panelWith(const std::string& trigger) {
    return R"({"name": "Panel", "active": false, "components": [{"type": ")" + trigger + R"("}]})";
}

// The trigger's scene, "Triggers": a manager, then the panel.
struct AdsTriggerWorld : AdsTestWorld {
    explicit AdsTriggerWorld(const std::string& trigger)
        : AdsTestWorld(
              std::string(kSceneIds) + R"(, "memoryOk": true)", R"("memoryOk": true)",
              {{"Triggers", managerScene(std::string(kSceneIds) + R"(, "memoryOk": true)", panelWith(trigger))}}) {}
    void start() { AdsTestWorld::start("Triggers"); }
    void showPanel(bool shown) { object("Panel").setActive(shown); }
};

struct TriggerCase {
    const char* trigger;
    const char* opened;  // the simulation's line when its ad comes on the screen
};

class AdTriggerShows : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(AdTriggerShows, ItsAdOnceAtTheFirstShowingOfItsObjectAndNeverAgainInThatScene) {
    AdsTriggerWorld t(GetParam().trigger);
    t.start();
    t.seconds(1.0);  // the networks up, every ad loaded
    t.showPanel(true);
    t.step(2);  // asked for as it starts; its opening heard in the next frame
    EXPECT_EQ(t.recordedLine(GetParam().opened), 1);
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.seconds(1.5);  // it ran to its end
    EXPECT_EQ(t.timeScale(), 1.0f);
    t.showPanel(false);
    t.step();
    t.showPanel(true);
    t.seconds(1.0);
    EXPECT_EQ(t.recorded("opened on the screen"), 1);
}

INSTANTIATE_TEST_SUITE_P(EachTrigger, AdTriggerShows,
                         ::testing::Values(TriggerCase{"Adcalling", "interstitial#1 opened on the screen"},
                                           TriggerCase{"MAds", "interstitial#1 opened on the screen"},
                                           TriggerCase{"MAdsU", "video:video opened on the screen"}),
                         [](const ::testing::TestParamInfo<TriggerCase>& c) { return std::string(c.param.trigger); });

TEST(AdTriggers, TheInterstitialTriggersSayCheckInternetWhenThePermissionTestFails) {
    for (const char* trigger : {"Adcalling", "MAds"}) {
        AdsTriggerWorld t(trigger);
        t.platform().setReachability(Reachability::NotReachable);
        t.start();
        t.capture->clear();
        t.showPanel(true);
        t.step();
        EXPECT_THAT(t.lines(), ElementsAre("Interstitial. Check internet connection!")) << trigger;
        EXPECT_EQ(t.recorded("opened on the screen"), 0) << trigger;
    }
}

// The video asks no permission; before the second network is up its placement is not ready.
TEST(AdTriggers, TheVideoTriggerSaysNotReadyBeforeItsPlacementHasLoaded) {
    AdsTriggerWorld t("MAdsU");
    t.start();
    t.capture->clear();
    t.showPanel(true);
    t.step();
    EXPECT_THAT(t.lines(), ElementsAre("Interstitial ad not ready at the moment! Please try again later!"));
    t.seconds(2.0);
    EXPECT_EQ(t.recorded("opened on the screen"), 0);
}

TEST(AdTriggers, TheLevelStartMarkAsksForNothing) {
    AdsTriggerWorld t("LevelStartAdd");
    t.start();
    t.seconds(1.0);
    t.capture->clear();
    const auto recordedBefore = t.ads().history().size();
    t.showPanel(true);
    t.seconds(2.0);
    EXPECT_THAT(t.lines(), IsEmpty());
    EXPECT_EQ(t.ads().history().size(), recordedBefore);
}

// What the triggers see while a level's best run is watched.
class WatchingABestRun final : public BestRuns {
public:
    void levelStarted(std::int32_t, std::int32_t) override {}
    void levelWon(float) override {}
    bool watching() const override { return true; }
    BestRunSummary bestRun(std::int32_t) override { return {}; }
    void watch(std::int32_t) override {}
    void stopWatching() override {}
};

// A watch plays the level as it was: every ad stays away, and the log says which was not asked for.
TEST(AdTriggers, WhileABestRunIsWatchedNoTriggerAsksForAnything) {
    struct Case {
        const char* trigger;
        const char* line;
    };
    for (const Case& c : {Case{"Adcalling", "A best run is being watched: the interstitial is not asked for."},
                          Case{"MAds", "A best run is being watched: the interstitial is not asked for."},
                          Case{"MAdsU", "A best run is being watched: the video ad is not asked for."}}) {
        WatchingABestRun watching;  // outlives the world that reads it
        AdsTriggerWorld t(c.trigger);
        t.host->world().attachBestRuns(&watching);
        t.start();
        t.seconds(1.0);  // the networks up, every ad loaded: only the watch holds the trigger back
        t.capture->clear();
        const auto recordedBefore = t.ads().history().size();
        t.showPanel(true);
        t.seconds(2.0);
        EXPECT_THAT(t.lines(), ElementsAre(c.line)) << c.trigger;
        EXPECT_EQ(t.ads().history().size(), recordedBefore) << c.trigger;
        EXPECT_EQ(t.timeScale(), 1.0f) << c.trigger;
        t.host->world().attachBestRuns(nullptr);
    }
}

// A scene opened on its own, with no manager in it or before it: the trigger skips its ad and says so.
TEST(AdTriggers, WithNoManagerRunningATriggerSkipsItsAdWithAWarning) {
    const std::string bare = R"({"objects": [{"name": "Panel", "components": [{"type": "Adcalling"}]},
                                             {"name": "Video", "components": [{"type": "MAdsU"}]}]})";
    FlowTestWorld t(std::vector<std::pair<std::string, std::string>>{{"Bare", bare}});
    ASSERT_TRUE(t.host->load("Bare"));
    t.frame();
    EXPECT_EQ(t.logged("No ad manager is running: the interstitial is skipped."), 1);
    EXPECT_EQ(t.logged("No ad manager is running: the video ad is skipped."), 1);
    EXPECT_TRUE(t.host->ads().history().empty());
}

}  // namespace
}  // namespace outrigger::testing
