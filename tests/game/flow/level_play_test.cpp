// The level in play: the win's steps and stored progress, the count scheme's
// completion, pause, resume, fail, retry, home and next with their time scale
// and volume, the countdown and the three completion zones.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/cntrl_on_off.hpp"
#include "flow/coin_counter.hpp"
#include "flow/completion_zones.hpp"
#include "flow/game_handler.hpp"
#include "flow/level_handler.hpp"
#include "flow/timerr.hpp"
#include "game/flow/flow_test_world.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger::testing {
namespace {

using Stored = std::vector<std::pair<std::string, std::int32_t>>;

// The play scene's level flow, small: the controls' switch, the panels, the
// readouts, the handler tagged "Win", a countdown, the three zones and what enters them.
std::string levelScene(float seconds = 300.0f) {
    // The text is split in two so that the countdown's start value can be spliced in. Panels start
    // hidden except the instructions, which the handler is to hide later. Two tests find an exact
    // fragment of this text and replace it, so a change in spacing or field order there makes
    // find() return npos and replace() throw. Crate, Truck and Rock need no colliders, because the
    // tests queue their entries by hand; what tells them apart is the tag, "Cargo", "Reach" or
    // none.
    return R"({"objects": [
    {"name": "Controls"},
    {"name": "Switch", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": "Controls"}}]},
    {"name": "Level", "children": [
        {"name": "Pause", "active": false}, {"name": "Complete", "active": false},
        {"name": "Failed", "active": false}, {"name": "Video", "active": false}, {"name": "Instructions"},
        {"name": "Coins", "components": [{"type": "UiText"}, {"type": "COINcOUNTER"}]},
        {"name": "Clock", "components": [{"type": "UiText"}]}]},
    {"name": "Handler", "tag": "Win", "components": [{"type": "GameHandler", "fields": {
        "PausePanel": "Level/Pause", "CompletePanel": "Level/Complete", "FailedPanel": "Level/Failed",
        "VdeoAdpanel": "Level/Video", "instructionpanel": "Level/Instructions", "cinstance": "Level/Coins"}}]},
    {"name": "Countdown", "components": [{"type": "Timerr", "fields": {"currentTime": )" +
           std::to_string(seconds) + R"(, "TimerText": "Level/Clock"}}]},
    {"name": "Zone", "components": [{"type": "Complt_Wth_LOad"}]},
    {"name": "Bridge", "components": [{"type": "Lvl_Cmplt_Bridge", "fields": {
        "PieceOne": "BridgeUp", "PieceTwo": "BridgeDown"}}]},
    {"name": "BridgeUp", "active": false}, {"name": "BridgeDown"},
    {"name": "Goal", "components": [{"type": "Lvl_Cmplt_Reached"}]},
    {"name": "Crate", "tag": "Cargo"}, {"name": "Truck", "tag": "Reach"}, {"name": "Rock"}]})";
}

// Notes, at the moment the complete panel it sits on is shown, what the win has done so far.
class PanelWitness : public Component {
public:
    Ref<SceneObject> controls;
    Ref<UiText> readout;
    struct Seen {
        std::int32_t coins = -1, unlocked = -1;
        std::string readout;
        float volume = -1, scale = -1;
        bool controls = false;
    };
    // One entry for each time the panel is enabled, so its size also tells how often the panel was
    // shown. A panel that starts hidden adds none at load.
    std::vector<Seen> seen;

    // The names registered here are the ones the scene text uses to fill the two references.
    static void describe(ClassBuilder<PanelWitness>& c) {
        c.field("controls", &PanelWitness::controls).field("readout", &PanelWitness::readout);
    }

protected:
    void onEnabled() override {
        // The values must stand in the order of Seen's members. "Level2" is fixed here, so the
        // test has to play level 1 for the unlock to show up.
        seen.push_back({settings().getInt("Coincount"), settings().getInt("Level2"), readout->text,
                        audio().globalVolume(), time().timeScale(), controls->activeSelf()});
    }
};

// A level in play, built afresh for each test or case: its own settings, log and host, with MyGame
// loaded and one frame run. The helpers look objects up by path on each call, so they also work
// after a retry has loaded the scene again.
struct Level {
    std::unique_ptr<FlowTestWorld> flow;

    explicit Level(const Stored& stored = {}, float seconds = 300.0f, const std::string& scene = "") {
        // The coin total is static and outlives a world; without this, coins won in an earlier
        // test would count in this one.
        COINcOUNTER::forgetTotal();
        // The order of this list is the build order: MyGame comes fourth, so its scene index is 3.
        flow = std::make_unique<FlowTestWorld>(
            std::vector<std::pair<std::string, std::string>>{{"MyMenu", R"({"objects": [{"name": "Menu"}]})"},
                                                             {"LevelSelection", R"({"objects": [{"name": "Grid"}]})"},
                                                             {"CarSelection", R"({"objects": [{"name": "Garage"}]})"},
                                                             {"MyGame", scene.empty() ? levelScene(seconds) : scene}},
            [](ClassRegistry& registry) { registry.add<PanelWitness>("PanelWitness"); });
        // Stored before the load, so that components starting with the scene already find these
        // values.
        for (const auto& [key, value] : stored) flow->settings().setInt(key, value);
        // An exception, because gtest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        if (!flow->host->load("MyGame")) throw std::runtime_error("the level scene does not load");
        // Lets the components start and update once. Each test therefore begins one frame in, with
        // 1/60 s already off the countdown.
        flow->frame();
    }
    GameHandler& handler() { return flow->component<GameHandler>("Handler"); }
    bool shown(const std::string& path) { return flow->object(path).activeSelf(); }
    float scale() { return flow->world().time().timeScale(); }
    float volume() { return flow->world().audio().globalVolume(); }
    std::string coinsShown() { return flow->component<UiText>("Level/Coins").text; }
    std::string clock() { return flow->component<UiText>("Level/Clock").text; }
    float timeLeft() { return flow->component<Timerr>("Countdown").currentTime; }
    // Only queues the entry; the zone hears of it when a following frame runs.
    void enter(const std::string& zone, const std::string& other) {
        flow->world().queueTrigger(flow->object(zone), flow->object(other), true);
    }
    // Frames of 1/60 s until `seconds` of game time have passed.
    void run(float seconds) { flow->frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The total is part of the logged text, so a win that reached 200 and one that reached 400 are
    // counted apart.
    long coinLines(std::int32_t coins) {
        return flow->logged("Stored coin count read after the win: " + std::to_string(coins));
    }
};

TEST(LevelPlayClasses, ListTheirFieldsOperationsAndSlotsInTheirOrder) {
    Level level;
    const ClassRegistry& classes = level.flow->host->classes();
    // Works for fields, operations, readouts and slots alike, since each item has a name. The
    // order is kept, so the comparisons below fail on a reordering as well as on a missing name.
    auto names = [](const auto& items) {
        std::vector<std::string> out;
        for (const auto& item : items) out.push_back(item.name);
        return out;
    };
    using Names = std::vector<std::string>;
    const ClassInfo& handler = *classes.find("GameHandler");
    EXPECT_EQ(names(handler.fields()),
              (Names{"PausePanel", "CompletePanel", "FailedPanel", "VdeoAdpanel", "instructionpanel", "cinstance"}));
    EXPECT_EQ(names(handler.operations()),
              (Names{"instructionss", "LevelPaused", "LevelResume", "Levelfailed", "LevelRetry", "BackHome",
                     "NextLevel", "WinLevel", "LevelCompleted", "VdeoADInstuction", "SkipNOAddVideo",
                     "WatchVdeoOnFailed", "LevelSelections"}));
    EXPECT_EQ(names(handler.instanceSlots()), (Names{"instance"}));
    EXPECT_EQ(names(classes.find("COINcOUNTER")->operations()), (Names{"UpdateCoins"}));
    EXPECT_EQ(names(classes.find("COINcOUNTER")->readouts()), (Names{"Coincount"}));
    EXPECT_EQ(names(classes.find("Timerr")->fields()), (Names{"currentTime", "TimerText"}));
    EXPECT_EQ(names(classes.find("Timerr")->readouts()), (Names{"_execOnce"}));
    EXPECT_EQ(names(classes.find("Lvl_Cmplt_Bridge")->fields()), (Names{"PieceOne", "PieceTwo"}));
    for (const char* zone : {"Lvl_Cmplt_Reached", "Lvl_Cmplt_Bridge", "Complt_Wth_LOad"})
        EXPECT_EQ(names(classes.find(zone)->operations()), (Names{"completecall"})) << zone;
}

TEST(LevelPlay, StartsAtTimeScale1FillsTheInstanceAndHidesTheInstructionsAfter2Seconds) {
    Level level;
    EXPECT_EQ(GameHandler::instance.get(), &level.handler());
    EXPECT_EQ(level.scale(), 1.0f);
    // With the constructor's frame this makes 115 frames, about 1.92 s. The paused second adds
    // nothing, and the 12 frames after the resume bring it to 127, about 2.12 s, past the 2 s at
    // which the panel goes.
    level.run(1.9f);
    EXPECT_TRUE(level.shown("Level/Instructions"));
    level.handler().LevelPaused();
    level.run(1.0f);
    EXPECT_TRUE(level.shown("Level/Instructions")) << "a pause delays it";
    level.handler().LevelResume();
    level.run(0.2f);
    EXPECT_FALSE(level.shown("Level/Instructions"));
}

TEST(LevelPlay, WithNoInstructionPanelOfItsOwnTheHandlerHidesNothingAndGoesOn) {
    // A scene whose levels bring their own instructions gives the handler none to hide.
    std::string scene = levelScene();
    const std::string field = R"("instructionpanel": "Level/Instructions")";
    // Null in place of the path: the panel is still in the scene, but the handler holds no
    // reference to it.
    scene.replace(scene.find(field), field.size(), R"("instructionpanel": null)");
    Level level({}, 300.0f, scene);
    // Long enough for the 2 s call to have come due. The handler must come through it enabled and
    // without a warning, and the win that follows shows that it still works.
    level.run(2.5f);
    EXPECT_TRUE(level.shown("Level/Instructions"));
    EXPECT_TRUE(level.handler().enabled());
    EXPECT_EQ(level.flow->warnings(), 0) << "the timed call failed";
    level.enter("Zone", "Crate");
    level.run(0.6f);
    EXPECT_TRUE(level.shown("Level/Complete"));
}

TEST(LevelWin, StoresCoinsAndTheNextLevelAndShowsTheNewTotal) {
    struct Case {
        const char* name;
        Stored stored;
        Stored after;
        const char* readout;
    };
    // A win adds 200 coins and sets the key "Level" plus the selected number plus one:
    // LevelSelected 3 gives Level4, and with nothing stored the number counts as 0 and gives
    // Level1. In the last case adding 200 would overflow 32 bits, so the total has to stay at the
    // maximum. The expected lists stand in key order, with Coincount first.
    const std::vector<Case> cases = {
        {"fresh install", {}, {{"Coincount", 200}, {"Level1", 1}}, "200"},
        {"level 1 chosen", {{"LevelSelected", 1}}, {{"Coincount", 200}, {"Level2", 1}, {"LevelSelected", 1}}, "200"},
        {"1000 stored",
         {{"Coincount", 1000}, {"LevelSelected", 3}},
         {{"Coincount", 1200}, {"Level4", 1}, {"LevelSelected", 3}},
         "1200"},
        {"the last level", {{"LevelSelected", 20}}, {{"Coincount", 200}, {"Level21", 1}, {"LevelSelected", 20}}, "200"},
        {"a total at the top stays there",
         {{"Coincount", INT32_MAX}},
         {{"Coincount", INT32_MAX}, {"Level1", 1}},
         "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level(c.stored);
        level.handler().WinLevel();
        // Compares the whole store, so a key written by mistake fails the case just as a wrong
        // value does.
        EXPECT_EQ(level.flow->settings().all(), c.after);
        EXPECT_EQ(level.coinsShown(), c.readout);
        // The first expected entry is Coincount in each case, which lets it serve as the expected
        // total for the static value and the log line too.
        EXPECT_EQ(COINcOUNTER::Coincount, c.after.front().second);
        EXPECT_EQ(level.coinLines(c.after.front().second), 1);
        EXPECT_TRUE(level.shown("Level/Complete"));
        EXPECT_FALSE(level.shown("Controls"));
        EXPECT_EQ(level.scale(), 0.0f);
        EXPECT_EQ(level.volume(), 0.0f);
    }
}

TEST(LevelWin, StoresBeforeShowingThePanelAndStopsPlayAfterIt) {
    std::string scene = levelScene();
    const std::string complete = R"({"name": "Complete", "active": false})";
    // Puts the witness on the complete panel itself, so that it is enabled at the very step of the
    // win whose surroundings are to be recorded.
    scene.replace(scene.find(complete), complete.size(),
                  R"({"name": "Complete", "active": false, "components": [{"type": "PanelWitness", "fields": {
                      "controls": "Controls", "readout": "Level/Coins"}}]})");
    Level level({{"LevelSelected", 1}}, 300.0f, scene);
    level.handler().WinLevel();
    const auto& seen = level.flow->component<PanelWitness>("Level/Complete").seen;
    // Exactly one record: none from loading the scene, one from the win.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].coins, 200) << "1: the coins are stored first";
    EXPECT_EQ(seen[0].unlocked, 1) << "3: the next level is unlocked before the panel";
    EXPECT_EQ(seen[0].readout, "0") << "5: the readout follows the panel";
    EXPECT_EQ(seen[0].volume, 1.0f) << "6: sound stops after the panel";
    EXPECT_EQ(seen[0].scale, 1.0f) << "7: time stops after the panel";
    EXPECT_TRUE(seen[0].controls) << "8: the controls go last";
    EXPECT_EQ(level.coinLines(200), 1) << "2: the read-back after the store";
    EXPECT_EQ(level.coinsShown(), "200");
}

TEST(LevelWin, TakesTheTotalFromStoreWhenNoCounterLoadedItInThisRun) {
    // An earlier test in the same process may have loaded the static total, and then the check
    // below that none is loaded would fail.
    COINcOUNTER::forgetTotal();
    FlowTestWorld flow({{"MyMenu", R"({"objects": [{"name": "Menu"}]})"},
                        {"Level", R"({"objects": [{"name": "Readout", "components": [{"type": "UiText"},
                             {"type": "COINcOUNTER", "enabled": false}]},
                             {"name": "Controls"},
                             {"name": "Switch", "components": [{"type": "Cntrl_OnOff", "fields": {"Controls_Canvass": "Controls"}}]},
                             {"name": "Done", "active": false},
                             {"name": "Handler", "components": [{"type": "GameHandler", "fields": {
                             "CompletePanel": "Done", "cinstance": "Readout"}}]}]})"}});
    flow.settings().setInt("Coincount", 1000);
    ASSERT_TRUE(flow.host->load("Level"));
    flow.frame();
    ASSERT_FALSE(COINcOUNTER::totalLoaded()) << "the counter is switched off, so it has not started";
    // With no counter started, the win has to read the stored 1000 itself. Counting from zero
    // would write 200 over it instead of 1200.
    flow.component<GameHandler>("Handler").WinLevel();
    EXPECT_EQ(flow.settings().getInt("Coincount"), 1200);
    EXPECT_EQ(flow.component<UiText>("Readout").text, "1200");
}

// Each operation's panels, time scale, volume and on-screen controls, from play.
TEST(LevelFlow, EachOperationSetsItsPanelsTimeScaleVolumeAndControls) {
    struct Case {
        const char* operation;
        std::vector<std::string> shownAfter;  // of Pause, Complete, Failed, Video
        float scale, volume;
        bool controls;
        const char* sceneAfter;
    };
    const std::vector<Case> cases = {
        {"LevelPaused", {"Pause"}, 0, 0.5f, false, "MyGame"},
        {"Levelfailed", {"Failed"}, 0, 0, true, "MyGame"},
        {"VdeoADInstuction", {"Video"}, 0, 0.5f, true, "MyGame"},
        {"SkipNOAddVideo", {"Failed"}, 0, 0, true, "MyGame"},
        {"LevelCompleted", {"Complete"}, 0, 0.5f, true, "MyGame"},
        {"WinLevel", {"Complete"}, 0, 0, false, "MyGame"},
        {"WatchVdeoOnFailed", {}, 1, 0.5f, true, "MyGame"},
        {"LevelSelections", {}, 1, 0.5f, true, "MyGame"},
        {"LevelRetry", {}, 1, 1, true, "MyGame"},
        {"BackHome", {}, 1, 1, true, "MyMenu"},
        {"NextLevel", {}, 1, 1, true, "LevelSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Level level;
        // Half volume tells three outcomes apart: 0.5 afterwards means the operation left the
        // sound alone, 0 that it muted it, 1 that it restored it. Starting from full volume, the
        // first and the last would look the same.
        level.flow->world().audio().setGlobalVolume(0.5f);
        ASSERT_TRUE(level.handler().callOperation(c.operation));
        EXPECT_EQ(level.scale(), c.scale);
        EXPECT_EQ(level.volume(), c.volume);
        EXPECT_EQ(level.shown("Controls"), c.controls);
        for (const char* panel : {"Pause", "Complete", "Failed", "Video"}) {
            // A case with an empty list expects all four panels to be hidden.
            const bool expected = std::ranges::find(c.shownAfter, panel) != c.shownAfter.end();
            EXPECT_EQ(level.shown(std::string("Level/") + panel), expected) << panel;
        }
        // A scene change takes effect in the next frame, so the checks above still see the scene
        // the operation was called in and the name is read only after this one.
        level.flow->frame();
        EXPECT_EQ(level.flow->world().activeSceneName(), c.sceneAfter);
    }
}

TEST(LevelFlow, ResumeAndRetryBringBackWhatPauseAndWinTookAway) {
    Level level;
    level.handler().LevelPaused();
    level.handler().LevelResume();
    EXPECT_EQ(level.scale(), 1.0f);
    EXPECT_FALSE(level.shown("Level/Pause"));
    EXPECT_TRUE(level.shown("Controls"));
    // Pausing is no mute: the volume is still the 1 it started at. The win below does set it to 0,
    // so there the retry has something to restore.
    EXPECT_EQ(level.volume(), 1.0f) << "a pause leaves the volume alone";

    level.handler().WinLevel();
    level.handler().LevelRetry();
    EXPECT_EQ(level.scale(), 1.0f);
    EXPECT_EQ(level.volume(), 1.0f);
    EXPECT_TRUE(level.shown("Controls"));
    level.flow->frame();
    // Index 3 is MyGame, the scene that was left, so the hidden panel checked next must come from
    // a new load.
    EXPECT_EQ(level.flow->world().activeSceneIndex(), 3);
    EXPECT_FALSE(level.shown("Level/Complete")) << "the scene was loaded afresh";
}

TEST(LevelCompleted, RaisesCount1OnlyBelowTheLevelPickedInTheGrid) {
    struct Case {
        std::int32_t count1, levelNo1, stored;
    };
    // The stored count goes up by one only while it is below levelNo1: 3 with 5 gives 4, 3 with 3
    // stays 3, and 19 with 20 gives 20.
    for (const Case& c : std::vector<Case>{{3, 5, 4}, {3, 3, 3}, {3, 0, 3}, {0, 1, 1}, {0, 0, 0}, {19, 20, 20}}) {
        SCOPED_TRACE("count1 " + std::to_string(c.count1) + ", levelNo1 " + std::to_string(c.levelNo1));
        // A count of 0 is set up by leaving the key out. Even then the key must exist afterwards,
        // with value 0 when nothing was raised.
        Level level(c.count1 ? Stored{{"count1", c.count1}} : Stored{});
        // Static, so it is set for each case and put back to 0 after the loop; otherwise the last
        // pick, 20, would carry over into later tests.
        LevelHandler::levelNo1 = c.levelNo1;
        level.handler().LevelCompleted();
        EXPECT_EQ(level.flow->settings().all(), (Stored{{"count1", c.stored}})) << "no coins, no Level key";
        EXPECT_TRUE(level.shown("Controls"));
        EXPECT_EQ(level.volume(), 1.0f);
    }
    LevelHandler::levelNo1 = 0;
}

TEST(Countdown, ShowsWholeSecondsRoundedHalfAwayFromZero) {
    // 2.5 must give 3, which rules out rounding halves to even, and -0.5 must give -1. Both -0.4
    // and -0.0 show "0" without a minus sign. 3e9 is beyond a 32-bit integer, so the conversion
    // may not pass through one.
    const std::vector<std::pair<float, std::string>> cases = {
        {59.983f, "60"}, {0.5f, "1"}, {0.49f, "0"}, {1.5f, "2"},     {2.5f, "3"},         {-0.4f, "0"},
        {-0.5f, "-1"},   {0.0f, "0"}, {-0.0f, "0"}, {300.0f, "300"}, {3e9f, "3000000000"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Timerr::wholeSeconds(seconds), text) << seconds;
    }
}

TEST(Countdown, From60ShowsSixtyFailsOnceAndShowsZeroAfter) {
    Level level({}, 60.0f);
    EXPECT_EQ(level.clock(), "60") << "the first frame has taken one frame off";
    int fails = 0;
    int failFrame = -1;
    // Starts at 2 because the constructor ran frame 1. At 60 frames a second, 60 s take 3600
    // frames, so the fail is due near frame 3600, and 3700 leaves about a hundred frames in which
    // a second one would show.
    for (int frame = 2; frame <= 3700; ++frame) {
        const bool before = level.shown("Level/Failed");
        level.flow->frame();
        // Counts changes from hidden to shown; the panel staying up is not another fail.
        if (!before && level.shown("Level/Failed")) {
            ++fails;
            failFrame = frame;
        }
        if (failFrame > 0 && frame > failFrame) {
            EXPECT_EQ(level.clock(), "0") << "frame " << frame;
        }
    }
    EXPECT_EQ(fails, 1);
    EXPECT_NEAR(failFrame, 3601, 1) << "60 s of frames after the first";
    // Compared exactly: the countdown has to stand at 0 itself, not at the small remainder that
    // repeated subtraction of 1/60 can leave.
    EXPECT_EQ(level.timeLeft(), 0.0f);
    EXPECT_TRUE(level.flow->component<Timerr>("Countdown").failReported());
    EXPECT_EQ(level.scale(), 0.0f);
    EXPECT_EQ(level.volume(), 0.0f);
}

TEST(Countdown, RunsOnUnderTheCompletePanelWhenTimeRunsAgainAndStillFailsOnce) {
    Level level({}, 2.0f);
    level.handler().WinLevel();
    // The win has set the time scale to 0, so these 300 frames take nothing off the two seconds.
    level.run(5.0f);
    EXPECT_FALSE(level.shown("Level/Failed")) << "stands still at time scale 0";
    level.flow->world().time().setTimeScale(1.0f);  // as a closing ad does
    level.run(2.5f);
    EXPECT_TRUE(level.shown("Level/Failed"));
    // The fail has stopped time again. Restarting time and hiding the panel by hand means a second
    // report would show the panel again, while two more seconds take the clock from 0 to -2.
    level.flow->world().time().setTimeScale(1.0f);
    level.flow->object("Level/Failed").setActive(false);
    level.run(2.0f);
    EXPECT_FALSE(level.shown("Level/Failed")) << "the fail is reported once";
    EXPECT_EQ(level.clock(), "-2") << "and the clock goes on below zero when time runs";
}

TEST(Countdown, PauseStopsItAndResumeGoesOnFromTheSameValue) {
    Level level({}, 60.0f);
    level.run(1.0f);
    level.handler().LevelPaused();
    const float held = level.timeLeft();
    level.run(5.0f);
    // Exact equality is right here, since nothing is subtracted while time stands still.
    EXPECT_EQ(level.timeLeft(), held);
    level.handler().LevelResume();
    level.flow->frame();
    EXPECT_FLOAT_EQ(level.timeLeft(), held - 1.0f / 60.0f);
}

TEST(CompletionZones, CargoInTheLoadZoneWinsHalfASecondLaterAndOtherObjectsDoNot) {
    Level level({{"LevelSelected", 1}});
    level.enter("Zone", "Rock");
    // The truck carries a tag, but "Reach" rather than "Cargo", so this covers a wrong tag where
    // the rock covers none.
    level.enter("Zone", "Truck");
    level.run(1.0f);
    EXPECT_FALSE(level.shown("Level/Complete")) << "only the tag \"Cargo\" counts";
    level.enter("Zone", "Crate");
    // 27 frames, short of the half second; the 6 that follow make 33, about 0.55 s, which is past
    // it.
    level.run(0.45f);
    EXPECT_FALSE(level.shown("Level/Complete"));
    level.run(0.1f);
    EXPECT_TRUE(level.shown("Level/Complete"));
    EXPECT_EQ(level.flow->settings().getInt("Coincount"), 200);
    EXPECT_EQ(level.flow->settings().getInt("Level2"), 1);
    EXPECT_EQ(level.flow->logged("Level COmpleter With Load Bridge"), 0);
}

TEST(CompletionZones, ASecondEntryWaitsWhileTheWinHoldsTimeAndWinsAgainWhenItRuns) {
    Level level({{"LevelSelected", 1}});
    level.enter("Zone", "Crate");
    // The second entry comes 0.3 s after the first, so when the first win stops time the second
    // call still has about 0.2 s to wait. It keeps that remainder through the 3 s at scale 0 and
    // comes due once time runs. It then wins in full, adding another 200.
    level.run(0.3f);
    level.enter("Zone", "Crate");
    level.run(0.3f);
    ASSERT_EQ(level.coinLines(200), 1) << "the first call has won";
    level.run(3.0f);
    EXPECT_EQ(level.flow->settings().getInt("Coincount"), 200) << "the second call waits at time scale 0";
    level.flow->world().time().setTimeScale(1.0f);
    level.run(0.5f);
    EXPECT_EQ(level.flow->settings().getInt("Coincount"), 400);
    EXPECT_EQ(level.coinsShown(), "400");
}

TEST(CompletionZones, TheBridgeSwapsAtEntryAndWinsTwoSecondsOfGameTimeLater) {
    Level level;
    level.enter("Bridge", "Truck");
    level.run(3.0f);
    EXPECT_TRUE(level.shown("BridgeDown")) << "only the cargo moves the bridge";
    level.enter("Bridge", "Crate");
    level.flow->frame();
    level.flow->frame();
    EXPECT_FALSE(level.shown("BridgeDown"));
    EXPECT_TRUE(level.shown("BridgeUp"));
    EXPECT_EQ(level.flow->logged("Level COmpleter With Load Bridge"), 1);
    // Two frames have run since the entry was queued, and these 60 make 62. The pause adds none,
    // the next 54 reach 116, about 1.93 s, and the last 12 reach 128, about 2.13 s, so the win
    // falls between the last two checks.
    level.run(1.0f);
    level.handler().LevelPaused();
    level.run(5.0f);
    EXPECT_FALSE(level.shown("Level/Complete")) << "a pause delays it";
    level.handler().LevelResume();
    level.run(0.9f);
    EXPECT_FALSE(level.shown("Level/Complete"));
    level.run(0.2f);
    EXPECT_TRUE(level.shown("Level/Complete"));
}

TEST(CompletionZones, TheReachZoneWantsTheReachTagAndLogsItsLine) {
    Level level;
    // The crate wins in the other two zones, so its failure here shows that this zone looks for a
    // different tag.
    level.enter("Goal", "Crate");
    level.run(1.0f);
    EXPECT_FALSE(level.shown("Level/Complete"));
    level.enter("Goal", "Truck");
    level.flow->frame();
    level.flow->frame();
    // The same text that the bridge zone logs; a count of this line alone does not tell which of
    // the two zones was entered.
    EXPECT_EQ(level.flow->logged("Level COmpleter With Load Bridge"), 1);
    level.run(0.6f);
    EXPECT_TRUE(level.shown("Level/Complete"));
}

TEST(CompletionZones, WithNoActiveWinObjectTheLevelIsNotWonAndSaysWhy) {
    Level level;
    // An inactive handler is not found by its tag, although it is still in the scene.
    level.flow->object("Handler").setActive(false);
    level.enter("Zone", "Crate");
    level.run(1.0f);
    EXPECT_FALSE(level.shown("Level/Complete"));
    // The store began empty and must stay so: without a handler no coins are added and no level is
    // unlocked.
    EXPECT_TRUE(level.flow->settings().all().empty());
    EXPECT_EQ(level.flow->logged("Complt_Wth_LOad on \"Zone\": no active object tagged \"Win\" with a GameHandler; "
                                 "the level is not won"),
              1);
}

}  // namespace
}  // namespace outrigger::testing
