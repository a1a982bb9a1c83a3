// The main menu's panels, store pages and quitting; the level grid's count
// scheme; the play scene's level choice; the self-hiding instruction panel;
// and what each class lists in its class entry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/instruction.hpp"
#include "flow/level_handler.hpp"
#include "flow/level_load.hpp"
#include "flow/loading_bar.hpp"
#include "flow/my_menu.hpp"
#include "game/flow/flow_test_world.hpp"
#include "shared/ui/ui_rect.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger::testing {
namespace {

using Names = std::vector<std::string>;
// Collects the `name` of each item in listed order. Comparing the result with a literal Names
// value therefore checks spelling, order and count together: a member that is added, dropped or
// moved fails the test.
template <class Items>
Names namesOf(const Items& items) {
    Names names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
}

// Panel and text fields are given as object paths from the scene root. Quit and Ad start inactive,
// so the menu begins with just its Menu panel showing, the state that `atMenu` stands for below.
const char* kMenuScene = R"({"objects": [
    {"name": "Canvas", "children": [
        {"name": "Menu"}, {"name": "Quit", "active": false}, {"name": "Ad", "active": false},
        {"name": "Coins", "components": [{"type": "UiText"}]}]},
    {"name": "Flow", "components": [{"type": "MyMenu", "fields": {
        "Menupanel": "Canvas/Menu", "Quitpanel": "Canvas/Quit", "adpanel": "Canvas/Ad", "Coins": "Canvas/Coins",
        "moreGamesAddress": "https://example.com/maker", "storePageAddress": "https://example.com/this-game"}}]}]})";

// Twenty lock images and a loading panel, with the grid.
std::string gridScene() {
    std::string locks;
    // The separator goes before each entry except the first, which keeps the JSON list free of a
    // leading or trailing comma.
    for (int i = 1; i <= 20; ++i) locks += (i > 1 ? ", " : "") + plainObjects({"Lock" + std::to_string(i)});
    // The "!" after Loading is a mark for `plainObjects` and not part of the name: the path used
    // for MainLoading is "Grid/Loading". The comma before `locks` needs at least one lock to
    // follow it, which the fixed count of 20 gives.
    return R"({"objects": [{"name": "Grid", "children": [)" + plainObjects({"Loading!"}) + ", " + locks +
           R"(]}, {"name": "Flow", "components": [{"type": "LevelHandler", "fields": {
               "MainLoading": "Grid/Loading", "lockImages": )" +
           numberedPaths("Grid/Lock", 1, 20) + "}}]}]}";
}

// The play scene stand-in with `levels` entries of level content.
std::string playScene(int levels) {
    std::string content;
    // With `levels` at 0 the loop adds nothing and the children array stays empty, which is the
    // scene that the test without level content needs.
    for (int i = 1; i <= levels; ++i) content += (i > 1 ? ", " : "") + plainObjects({"L" + std::to_string(i) + "!"});
    return R"({"objects": [{"name": "Levels", "children": [)" + content +
           R"(]}, {"name": "Loader", "components": [{"type": "LevelLoad", "fields": {"LevelsArray": )" +
           numberedPaths("Levels/L", 1, levels) + "}}]}]}";
}

// The order of the pairs sets the build indices: MyMenu 0, LevelSelection 1, CarSelection 2,
// MyGame 3. The grid test expects index 3 for MyGame, so keep the order. Tests with a scene of
// their own pass it in the MyMenu slot and load it under that name.
std::unique_ptr<FlowTestWorld> flowWorld(const std::string& menu = kMenuScene, const std::string& game = playScene(4)) {
    return std::make_unique<FlowTestWorld>(
        std::vector<std::pair<std::string, std::string>>{{"MyMenu", menu},
                                                         {"LevelSelection", gridScene()},
                                                         {"CarSelection", R"({"objects": [{"name": "Garage"}]})"},
                                                         {"MyGame", game}});
}

// The class entries are read from the host's registry without loading a scene, so this checks what
// the classes declare and not what an instance holds.
TEST(FlowClasses, EachClassListsItsFieldsOperationsAndRoutineInTheirOrder) {
    auto world = flowWorld();
    const ClassRegistry& classes = world->host->classes();
    const ClassInfo& menu = *classes.find("MyMenu");
    EXPECT_EQ(namesOf(menu.fields()),
              (Names{"Menupanel", "Quitpanel", "adpanel", "Coins", "moreGamesAddress", "storePageAddress"}));
    EXPECT_EQ(namesOf(menu.readouts()), (Names{"temp"}));
    EXPECT_EQ(namesOf(menu.operations()),
              (Names{"Update_Coins", "PlayGame", "QuitGame", "Yes", "No", "Addbtnpnl", "NoAdd", "MoreGames", "Rateus",
                     "RetryGame", "RewardAd", "ShowRewardedAd"}));
    const ClassInfo& main = *classes.find("Main");
    // The spelling is part of the contract: scene files use these names as keys, as the selection
    // screen's scene does with "loadingPanl". Correcting a name here means changing the scenes as
    // well.
    EXPECT_EQ(namesOf(main.fields()),
              (Names{"loadingPanl", "BtnNext", "LevelButtons", "LevelImages", "Coins", "moreGamesAddress"}));
    EXPECT_EQ(namesOf(main.readouts()), (Names{"temp"}));
    EXPECT_EQ(namesOf(main.operations()),
              (Names{"Update_Coins", "SelectLevel", "load", "CharacterSelectFunction", "MoreGames", "yes", "BackToHome",
                     "Onplay", "back1", "onClickCarSelect", "RateUs", "onQuit", "No"}));
    EXPECT_EQ(namesOf(main.routines()), (Names{"startScene"}));
    // Compares in both directions: the two operations named here must take a number, and the other
    // eleven must not. The message names the operation that differs.
    for (const auto& operation : main.operations())
        EXPECT_EQ(operation.takesInt, operation.name == "SelectLevel" || operation.name == "CharacterSelectFunction")
            << operation.name;

    const ClassInfo& grid = *classes.find("LevelHandler");
    EXPECT_EQ(namesOf(grid.fields()), (Names{"MainLoading", "lockImages"}));
    EXPECT_EQ(namesOf(grid.readouts()), (Names{"levelNo1"}));
    // Builds the expected list of 21 names, Level_1 to Level_20 in number order and then
    // BackCarSelections, so an operation listed out of sequence fails.
    Names gridOperations;
    for (int i = 1; i <= 20; ++i) gridOperations.push_back("Level_" + std::to_string(i));
    gridOperations.push_back("BackCarSelections");
    EXPECT_EQ(namesOf(grid.operations()), gridOperations);

    EXPECT_EQ(namesOf(classes.find("LevelLoad")->fields()), (Names{"LevelsArray"}));
    EXPECT_EQ(namesOf(classes.find("LevelLoad")->operations()), (Names{"onClick"}));
    EXPECT_EQ(namesOf(classes.find("Instruction")->fields()), (Names{"instrctioPanel"}));
    EXPECT_EQ(namesOf(classes.find("Instruction")->operations()), (Names{"InstructionPanelOff"}));
}

TEST(MainMenu, ShowsAndLogsTheStoredCoinsWhenItStarts) {
    for (int coins : {0, 600}) {
        auto world = flowWorld();
        // For 0 the key is not written at all, so that round shows what a player with no stored
        // coins sees: the text "0".
        if (coins) world->settings().setInt("Coincount", coins);
        ASSERT_TRUE(world->host->load("MyMenu"));
        world->frame();
        EXPECT_EQ(world->component<UiText>("Canvas/Coins").text, std::to_string(coins));
        EXPECT_EQ(world->component<MyMenu>("Flow").coinsRead(), coins);
        // `logged` counts matching lines, so the value must be reported exactly once by the end of
        // the first frame.
        EXPECT_EQ(world->logged("Stored coin count read: " + std::to_string(coins)), 1);
    }
}

TEST(MainMenu, QuitThenNoReturnsToTheMenuAndYesQuits) {
    auto world = flowWorld();
    ASSERT_TRUE(world->host->load("MyMenu"));
    world->frame();
    auto& menu = world->component<MyMenu>("Flow");
    // Reads the three panels' own active flags in the order Menu, Quit, Ad. The panels change as
    // soon as an operation is called, so no frame runs between a call and its check.
    auto shown = [&] {
        return std::vector<bool>{world->object("Canvas/Menu").activeSelf(), world->object("Canvas/Quit").activeSelf(),
                                 world->object("Canvas/Ad").activeSelf()};
    };
    const std::vector<bool> atMenu = {true, false, false};
    menu.QuitGame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    menu.No();
    EXPECT_EQ(shown(), atMenu);
    menu.Addbtnpnl();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    menu.NoAdd();
    EXPECT_EQ(shown(), atMenu);
    // Called by name because the point is that the class still lists them: `callOperation` has to
    // return true, and the panels must stay as they were.
    for (const char* nothing : {"RewardAd", "ShowRewardedAd"}) ASSERT_TRUE(menu.callOperation(nothing));
    EXPECT_EQ(shown(), atMenu);
    // Checked before Yes is called, so a quit request caused by No or one of the panel operations
    // would show up here.
    EXPECT_FALSE(world->platform().quitRequested());

    menu.QuitGame();
    menu.Yes();
    EXPECT_TRUE(world->platform().quitRequested());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false})) << "Yes quits and does nothing else";
    // The whole round through the panels, including Yes, must leave the settings without a single
    // key.
    EXPECT_TRUE(world->settings().all().empty());
}

TEST(MainMenu, StorePagesPlayAndRetry) {
    auto world = flowWorld();
    ASSERT_TRUE(world->host->load("MyMenu"));
    world->frame();
    auto& menu = world->component<MyMenu>("Flow");
    menu.MoreGames();
    menu.Rateus();
    EXPECT_EQ(world->platform().openedUrls(),
              (std::vector<std::string>{"https://example.com/maker", "https://example.com/this-game"}));

    // Shows the quit panel as a marker. The scene text has it inactive, so finding it hidden after
    // RetryGame proves that the scene was built again and not just kept.
    menu.Quitpanel->setActive(true);
    menu.RetryGame();
    world->frame();
    EXPECT_EQ(world->world().activeSceneName(), "MyMenu");
    EXPECT_FALSE(world->object("Canvas/Quit").activeSelf()) << "the scene was loaded afresh";
    // The component is looked up again because `menu` refers to the one from before the reload.
    world->component<MyMenu>("Flow").PlayGame();
    world->frame();
    EXPECT_EQ(world->world().activeSceneName(), "LevelSelection");
}

TEST(LevelGrid, HidesTheFirstCount1LockImagesAndNoMore) {
    // Each pair is the stored count and the number of locks it should hide. A negative count hides
    // none, as 0 does, and 25 stops at the 20 images there are.
    for (const auto& [count, hidden] :
         std::vector<std::pair<int, int>>{{0, 0}, {-4, 0}, {1, 1}, {7, 7}, {20, 20}, {25, 20}}) {
        SCOPED_TRACE("count1 = " + std::to_string(count));
        auto world = flowWorld();
        if (count) world->settings().setInt("count1", count);
        ASSERT_TRUE(world->host->load("LevelSelection"));
        world->frame();
        // With a count of 7, locks 1 to 7 must be inactive and locks 8 to 20 still active, so both
        // sides of the boundary are checked.
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(world->object("Grid/Lock" + std::to_string(i)).activeSelf(), i > hidden) << "lock " << i;
    }
}

TEST(LevelGrid, Level7LoadsBuildIndex3AndLeavesLevelNo1AtSevenThereWithoutChangingTheChosenLevel) {
    auto world = flowWorld();
    // Level 2 is chosen beforehand so that it differs from the 7 of the grid operation. The
    // content that appears in the play scene then tells which of the two numbers it went by.
    world->settings().setInt("LevelSelected", 2);
    ASSERT_TRUE(world->host->load("LevelSelection"));
    world->frame();
    // The number belongs to the class and outlives a world, so an earlier test may have left a
    // value in it. Clearing it makes sure that the 7 comes from this call.
    LevelHandler::levelNo1 = 0;
    auto& grid = world->component<LevelHandler>("Flow");
    ASSERT_TRUE(grid.callOperation("Level_7"));
    // The loading panel and the number are set during the call itself; the scene change waits for
    // the next frame.
    EXPECT_TRUE(world->object("Grid/Loading").activeSelf());
    EXPECT_EQ(LevelHandler::levelNo1, 7);
    world->frame();
    EXPECT_EQ(world->world().activeSceneName(), "MyGame");
    EXPECT_EQ(world->world().activeSceneIndex(), 3);
    EXPECT_EQ(LevelHandler::levelNo1, 7) << "class-wide: it outlives the load";
    EXPECT_EQ(world->settings().getInt("LevelSelected"), 2);
    // The frame before this one ended with the new scene active. Its loader needs a frame of its
    // own before its choice of content can be seen.
    world->frame();
    EXPECT_TRUE(world->object("Levels/L2").activeSelf()) << "the play scene picks by LevelSelected";
    // LevelSelected, as the test wrote it, is the sole key: the grid's number is not stored.
    EXPECT_EQ(world->settings().all(), (std::vector<std::pair<std::string, std::int32_t>>{{"LevelSelected", 2}}));
}

TEST(LevelGrid, EveryGridOperationSetsItsOwnNumberAndBackGoesToTheVehicleChoice) {
    auto world = flowWorld();
    ASSERT_TRUE(world->host->load("LevelSelection"));
    world->frame();
    auto& grid = world->component<LevelHandler>("Flow");
    // No frame runs inside the loop, so the twenty load requests stay pending, the scene remains
    // in place and `grid` stays valid throughout.
    for (int level = 1; level <= 20; ++level) {
        ASSERT_TRUE(grid.callOperation("Level_" + std::to_string(level)));
        EXPECT_EQ(LevelHandler::levelNo1, level);
    }
    grid.BackCarSelections();
    world->frame();
    EXPECT_EQ(world->world().activeSceneName(), "CarSelection") << "the last request of the frame wins";
}

TEST(LevelLoad, ShowsTheStoredLevelsContentOrLevelOneWithALogLine) {
    struct Case {
        int stored;
        int shown;  // 1-based entry shown
        bool saysSo;
    };
    // Covers both ends of the range and the values just outside: 1 and 20 are shown as stored,
    // while 0, 21 and -3 fall back to level 1 and log a line. A stored 1 also shows level 1 but
    // must not log it.
    const std::vector<Case> cases = {{0, 1, true},  {1, 1, false}, {20, 20, false},
                                     {21, 1, true}, {-3, 1, true}, {7, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LevelSelected = " + std::to_string(c.stored));
        auto world = flowWorld(kMenuScene, playScene(20));
        world->settings().setInt("LevelSelected", c.stored);
        // Stops game time before the scene loads, so the scale of 1 checked at the end must have
        // been set by the play scene.
        world->world().time().setTimeScale(0.0f);
        ASSERT_TRUE(world->host->load("MyGame"));
        world->frame();
        for (int i = 1; i <= 20; ++i)
            EXPECT_EQ(world->object("Levels/L" + std::to_string(i)).activeSelf(), i == c.shown) << "entry " << i;
        EXPECT_EQ(world->logged("LevelLoad: stored level " + std::to_string(c.stored) +
                                " is not one of levels 1 to 20; showing level 1"),
                  c.saysSo ? 1 : 0);
        EXPECT_EQ(world->logged("Car On"), 1);
        EXPECT_EQ(world->world().time().timeScale(), 1.0f);
    }
}

TEST(LevelLoad, WithNoContentItSaysSoAndStillStartsPlay) {
    auto world = flowWorld(kMenuScene, playScene(0));
    world->settings().setInt("LevelSelected", 1);
    ASSERT_TRUE(world->host->load("MyGame"));
    world->frame();
    EXPECT_EQ(world->logged("LevelLoad: no level content to show for stored level 1"), 1);
    EXPECT_EQ(world->logged("Car On"), 1);
    // Missing content is reported as an ordinary log line and does not count as a warning.
    EXPECT_EQ(world->warnings(), 0);
    // Stops time again and checks right after the call, with no frame between, so the restored
    // scale is the work of `onClick` and not of a frame step.
    world->world().time().setTimeScale(0.0f);
    world->component<LevelLoad>("Loader").onClick();
    EXPECT_EQ(world->world().time().timeScale(), 1.0f);
}

TEST(InstructionPanel, HidesAfterFiveSecondsOfGameTimeAndLaterWhenPaused) {
    const std::string scene = R"({"objects": [{"name": "Panel"},
        {"name": "Flow", "components": [{"type": "Instruction", "fields": {"instrctioPanel": "Panel"}}]}]})";
    // The second round adds 90 paused frames, 1.5 s at 60 frames a second. A timer that ignored
    // the time scale would hide the panel too early in that round and fail the first check.
    for (int pausedFrames : {0, 90}) {
        SCOPED_TRACE("paused frames " + std::to_string(pausedFrames));
        auto world = flowWorld(scene);
        ASSERT_TRUE(world->host->load("MyMenu"));
        world->frames(120);  // started in frame 1: 2 s in
        world->world().time().setTimeScale(0.0f);
        world->frames(pausedFrames);
        world->world().time().setTimeScale(1.0f);
        // 120 + 178 = 298 running frames make about 4.97 s. The 4 frames that follow bring it to
        // 302, about 5.03 s, so the limit is crossed between the two checks.
        world->frames(178);  // just under 5 s of game time
        EXPECT_TRUE(world->object("Panel").activeSelf());
        world->frames(4);
        EXPECT_FALSE(world->object("Panel").activeSelf());
    }
}

TEST(LoadingBarFill, FillsFromItsParentsLeftEdgeOverItsSecondsOfGameTime) {
    // The anchors start at 0.3 and 0.7 so that the zeros expected later must have been set by the
    // bar. It starts inactive so that the test decides when filling begins.
    const std::string scene = R"({"objects": [{"name": "Bar", "active": false, "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0.3, 0, 0], "anchorMax": [0.7, 1, 0]}},
        {"type": "LoadingBar", "fields": {"seconds": 1}}]}]})";
    auto world = flowWorld(scene);
    ASSERT_TRUE(world->host->load("MyMenu"));
    world->frame();
    // The anchors are checked without running a frame, so activation itself must empty the bar;
    // otherwise the scene's own width would show for a moment.
    world->object("Bar").setActive(true);
    auto& rect = world->component<UiRect>("Bar");
    EXPECT_EQ(rect.anchorMin.x, 0.0f);
    EXPECT_EQ(rect.anchorMax.x, 0.0f) << "empty when shown";
    // 30 frames are half of the bar's one second, hence 0.5. The tolerance of 0.02 leaves room for
    // about one frame, which is worth 1/60 or 0.017.
    world->frames(30);
    EXPECT_NEAR(rect.anchorMax.x, 0.5f, 0.02f);
    world->world().time().setTimeScale(0.0f);
    world->frames(30);
    EXPECT_NEAR(rect.anchorMax.x, 0.5f, 0.02f) << "game time: stands still while paused";
    world->world().time().setTimeScale(1.0f);
    // 30 + 40 running frames are about 1.17 s, past the full second, so the exact 1 shows that the
    // fill stops at its parent's right edge.
    world->frames(40);
    EXPECT_EQ(rect.anchorMax.x, 1.0f);
    EXPECT_EQ(world->component<LoadingBar>("Bar").fraction(), 1.0f);
}

}  // namespace
}  // namespace outrigger::testing
