// The selection screens' Main: the unlock pass over the stored "Level" keys,
// the coin readout, the level and vehicle choice, and the delayed start of play.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flow/main_selection.hpp"
#include "game/flow/flow_test_world.hpp"
#include "shared/ui/ui_button.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger::testing {
namespace {

// Buttons for levels 2 .. buttons + 1, all locked, and as many lock images (or more).
std::string selectionScene(int buttons, int images) {
    std::string children = plainObjects({"Next!", "Loading!"});
    children += R"(, {"name": "Coins", "components": [{"type": "UiText", "fields": {"text": "?"}}]})";
    // Button names start at 2 because level 1 has no lock: `buttons` = 4 gives Level2 to Level5.
    // Each starts not interactable, so an open one was opened by the screen.
    for (int level = 2; level < buttons + 2; ++level)
        children += R"(, {"name": "Level)" + std::to_string(level) +
                    R"(", "components": [{"type": "UiButton", "fields": {"interactable": false}}]})";
    // Counted apart from the buttons so that a test can supply more lock images than buttons.
    for (int level = 2; level < images + 2; ++level) children += ", " + plainObjects({"Lock" + std::to_string(level)});
    return R"({"objects": [{"name": "Screen", "children": [)" + children +
           R"(]}, {"name": "Flow", "components": [{"type": "Main", "fields": {
               "loadingPanl": "Screen/Loading", "BtnNext": "Screen/Next", "Coins": "Screen/Coins",
               "moreGamesAddress": "https://example.com/publisher",
               "LevelButtons": )" +
           numberedPaths("Screen/Level", 2, buttons) + R"(, "LevelImages": )" +
           numberedPaths("Screen/Lock", 2, images) + "}}]}]}";
}

// The play scene stand-in: a level loader over four levels' content.
const char* kPlayScene = R"({"objects": [
    {"name": "Levels", "children": [{"name": "L1", "active": false}, {"name": "L2", "active": false},
                                    {"name": "L3", "active": false}, {"name": "L4", "active": false}]},
    {"name": "Loader", "components": [{"type": "LevelLoad", "fields": {
        "LevelsArray": ["Levels/L1", "Levels/L2", "Levels/L3", "Levels/L4"]}}]}]})";

class SelectionScreen : public ::testing::Test {
protected:
    // Builds a new world with the stored keys and enters the level selection. The keys must be
    // written before the load, as the screen reads them when it starts. Each call replaces the
    // world, so references into the previous one end here; `main_` is fetched again for that
    // reason.
    void enter(int buttons = 4, int images = 4) {
        world_ = std::make_unique<FlowTestWorld>(
            std::vector<std::pair<std::string, std::string>>{{"MyMenu", R"({"objects": [{"name": "Menu"}]})"},
                                                             {"LevelSelection", selectionScene(buttons, images)},
                                                             {"CarSelection", R"({"objects": [{"name": "Garage"}]})"},
                                                             {"MyGame", kPlayScene}});
        for (const auto& [key, value] : stored_) world_->settings().setInt(key, value);
        ASSERT_TRUE(world_->host->load("LevelSelection"));
        main_ = &world_->component<Main>("Flow");
        world_->frame();
    }
    // Valid for levels that have a button, 2 to `buttons` + 1. `locked` likewise needs the level
    // to have a lock image.
    bool open(int level) { return world_->component<UiButton>("Screen/Level" + std::to_string(level)).interactable; }
    bool locked(int level) { return world_->object("Screen/Lock" + std::to_string(level)).activeSelf(); }

    // Fill this before calling `enter`; changing it afterwards has no effect on the running world.
    std::map<std::string, int> stored_;
    std::unique_ptr<FlowTestWorld> world_;
    Main* main_ = nullptr;
};

TEST_F(SelectionScreen, TheUnlockPassOpensExactlyTheLevelsWhoseKeyHoldsOne) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        std::vector<int> openLevels;  // of levels 2 to 5
    };
    // The stored values include 0, 2 and -1 to show that a level opens for exactly 1 and not for
    // any value other than zero. The keys of levels 6 and 1 have no button and must change
    // nothing.
    const std::vector<Case> cases = {
        {"a fresh install", {}, {}},
        {"after a win of level 3", {{"LevelSelected", 3}, {"Level4", 1}}, {4}},
        {"gaps: level 5 alone", {{"Level3", 0}, {"Level4", 0}, {"Level5", 1}}, {5}},
        {"a value of 2 does not unlock", {{"Level2", 2}, {"Level3", 1}}, {3}},
        {"a negative value does not unlock", {{"Level2", -1}}, {}},
        {"a key beyond the buttons is not read", {{"Level6", 1}, {"Level1", 1}}, {}},
        {"several", {{"Level2", 1}, {"Level3", 1}, {"Level5", 1}}, {2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored_ = c.stored;
        enter();
        for (int level = 2; level <= 5; ++level) {
            // A level's button and its lock must agree: open with the lock hidden, or closed with
            // the lock showing.
            const bool expected = std::ranges::find(c.openLevels, level) != c.openLevels.end();
            EXPECT_EQ(open(level), expected) << "level " << level;
            EXPECT_EQ(locked(level), !expected) << "lock of level " << level;
        }
        EXPECT_EQ(world_->warnings(), 0);
    }
}

TEST_F(SelectionScreen, ThePassNeverLocksAndLeavesLockImagesBeyondTheButtons) {
    stored_ = {{"Level3", 1}, {"Level6", 1}};
    // Three buttons (levels 2-4), five lock images: the images of levels 5 and 6 belong to no button.
    world_ = nullptr;
    enter(3, 5);
    EXPECT_TRUE(open(3));
    EXPECT_FALSE(locked(3));
    EXPECT_TRUE(locked(5));
    EXPECT_TRUE(locked(6)) << "level 6 has a key but no button: nothing reads it";

    // A button the scene itself opened stays open although its key is 0.
    stored_ = {};
    // `enter` generates its own scene text, so this part edits a copy and builds the world itself.
    // `main_` is not fetched again and still refers to the world before, hence the checks go
    // through `world_`.
    std::string scene = selectionScene(3, 3);
    // `find` returns the first match, which is the button of level 2. 21 is the length of the text
    // being replaced, `"interactable": false`; the new text is one character shorter, which
    // `replace` allows.
    scene.replace(scene.find(R"("interactable": false)"), 21, R"("interactable": true)");
    world_ =
        std::make_unique<FlowTestWorld>(std::vector<std::pair<std::string, std::string>>{{"LevelSelection", scene}});
    ASSERT_TRUE(world_->host->load("LevelSelection"));
    world_->frame();
    EXPECT_TRUE(open(2));
    EXPECT_TRUE(locked(2)) << "the pass only hides locks of keys holding 1";
}

TEST_F(SelectionScreen, TheCoinReadoutShowsTheStoredTotalAndTheScreenHoldsTimeScaleOne) {
    // The total is shown as stored, so a negative number keeps its sign and is not raised to 0.
    for (const auto& [stored, shown] : std::vector<std::pair<int, std::string>>{{0, "0"}, {1400, "1400"}, {-7, "-7"}}) {
        stored_ = {{"Coincount", stored}};
        enter();
        EXPECT_EQ(world_->component<UiText>("Screen/Coins").text, shown);
        EXPECT_EQ(main_->coinsRead(), stored);
    }
    world_->world().time().setTimeScale(0.0f);  // a pause carried over from a level
    // One ordinary frame has to be enough to undo the pause, long after the screen started.
    world_->frame();
    EXPECT_EQ(world_->world().time().timeScale(), 1.0f) << "set again in every frame";
}

TEST_F(SelectionScreen, ChoosingLevelFourShowsNextThenLoadShowsTheLoadingPanelAndPlayStartsOneSecondLater) {
    enter();
    EXPECT_FALSE(world_->object("Screen/Next").activeSelf());
    // The choice is stored and the next button shown during the call, before any frame runs. The
    // play scene later reads the stored 4.
    ASSERT_TRUE(main_->callOperation("SelectLevel", 4));
    EXPECT_TRUE(world_->object("Screen/Next").activeSelf());
    EXPECT_EQ(world_->settings().getInt("LevelSelected"), 4);

    main_->callOperation("load");
    EXPECT_TRUE(world_->object("Screen/Loading").activeSelf()) << "at once";
    // 1 s of game time is 60 frames of 1/60 s; the load takes effect after the frame the routine asks in.
    world_->frames(59);
    EXPECT_EQ(world_->world().activeSceneName(), "LevelSelection");
    world_->frames(2);
    ASSERT_EQ(world_->world().activeSceneName(), "MyGame");
    // The loader starts in the first frame after the scene change, so the content can be checked
    // only after this one.
    world_->frame();
    EXPECT_TRUE(world_->object("Levels/L4").activeSelf()) << "the play scene shows entry 3";
    for (const char* other : {"Levels/L1", "Levels/L2", "Levels/L3"}) EXPECT_FALSE(world_->object(other).activeSelf());
}

TEST_F(SelectionScreen, VehicleChoiceStoreAndPageAndQuit) {
    enter();
    ASSERT_TRUE(main_->callOperation("CharacterSelectFunction", 2));
    EXPECT_EQ(world_->settings().getInt("Player"), 2);
    main_->MoreGames();
    EXPECT_EQ(world_->platform().openedUrls(), (std::vector<std::string>{"https://example.com/publisher"}));
    // These six are listed and can be called, but do nothing. "onQuit" is among them, so the check
    // that follows makes sure that it does not quit.
    for (const char* nothing : {"Onplay", "back1", "onClickCarSelect", "RateUs", "onQuit", "No"})
        ASSERT_TRUE(main_->callOperation(nothing));
    EXPECT_FALSE(world_->platform().quitRequested());
    main_->yes();
    EXPECT_TRUE(world_->platform().quitRequested());
    // Only the keys of the choice were stored.
    EXPECT_EQ(world_->settings().all(), (std::vector<std::pair<std::string, std::int32_t>>{{"Player", 2}}));
}

TEST_F(SelectionScreen, BackToHomeLoadsTheMainMenu) {
    enter();
    main_->BackToHome();
    // BackToHome only asks for the scene; the change happens in this frame.
    world_->frame();
    EXPECT_EQ(world_->world().activeSceneName(), "MyMenu");
}

}  // namespace
}  // namespace outrigger::testing
