// The menus run headless from the game's own start: the main menu, the level
// selection, level 4 chosen, the loading panel, and the play scene. It prints
// the scene names, log lines and stored keys, the same bytes twice.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.hpp"
#include "support/scenario_readings.hpp"

namespace outrigger::testing {
namespace {

GameRun playThroughTheMenus(const std::string& name) {
    ScratchDir settings(name);
    // No --scene: the game starts where a player's does.
    return runGame({"--headless", "--script", dataFile("scenarios/menu_to_play.script"), "--frames", "75", "--settings",
                    (settings / "settings.db").string()});
}

bool printed(const GameRun& run, const std::string& line) { return run.out.find(line + "\n") != std::string::npos; }

TEST(MenuFlowScenario, FromTheMainMenuToLevelFourInPlay) {
    const GameRun run = playThroughTheMenus("menu-flow-1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    for (const char* line : {
             "[0] info: scene \"MyMenu\" loaded",
             "[1] info: Stored coin count read: 0",
             "[2] print $scene.name = \"MyMenu\"",
             "[2] print $scene.index = 0",
             "[2] print Canvas/CoinCounter/Coins:UiText.text = \"0\"",
             // PLAY clicked before frame 4: the load takes effect after it.
             "[4] info: scene \"LevelSelection\" loaded",
             "[6] print $scene.name = \"LevelSelection\"",
             "[6] print Canvas/Grid/Level4:UiButton.interactable = true",
             "[6] print Canvas/Grid/Level5:UiButton.interactable = false",
             "[6] print Canvas/Next.active = false",
             "[9] print Canvas/Next.active = true",
             "[9] print $settings.LevelSelected = 4",
             "[12] print Canvas/Loading.active = true",
             "[12] print $scene.name = \"LevelSelection\"",
             // Clicked before frame 11: after the routine's 1 s of game time, at the end of frame 70.
             "[70] print $scene.name = \"LevelSelection\"",
             "[70] info: scene \"MyGame\" loaded",
             "[73] print $scene.name = \"MyGame\"",
             "[73] print $scene.index = 3",
             "[73] print $settings.LevelSelected = 4",
             "[75] print $settings.Level4 = 1",
             "[75] setting Level4 = 1",
             "[75] setting LevelSelected = 4",
         })
        EXPECT_TRUE(printed(run, line)) << line << "\n" << run.out;
    // The bar has filled for the 49 frames since the click (state printed before frame 60).
    const ScenarioReadings readings = readingsOf(run.out);
    EXPECT_NEAR(readings.number(60, "Canvas/Loading/Bar/Track/Fill:LoadingBar.fraction"), 49.0f / 60.0f, 1e-4f);
    // Nothing else was stored on the way.
    EXPECT_EQ(run.out.find("setting Player"), std::string::npos);
    EXPECT_EQ(run.out.find("setting Coincount"), std::string::npos);

    const GameRun again = playThroughTheMenus("menu-flow-2");
    EXPECT_EQ(again.out, run.out) << "the same run printed different bytes";
}

// A script's call gives an operation that takes a number its number, and is refused one for an operation without.
TEST(MenuFlowScenario, AScriptCallPassesItsNumberOnlyToAnOperationThatTakesOne) {
    ScratchDir scratch("menu-flow-call");
    writeText(scratch / "choose.script",
              "at 2 call Flow:Main SelectLevel 9\nat 3 print $settings.LevelSelected\n"
              "at 4 call Flow:Main BackToHome 1\n");
    const GameRun run =
        runGame({"--headless", "--scene", "LevelSelection", "--script", (scratch / "choose.script").string(),
                 "--settings", (scratch / "settings.db").string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_TRUE(printed(run, "[3] print $settings.LevelSelected = 9")) << run.out;
    EXPECT_NE(run.err.find("choose.script:3: Main.BackToHome takes no number"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("scene \"MyMenu\" loaded"), std::string::npos) << "the refused call did nothing";
}

// The chosen level's button is ringed once the choice shows NEXT, and the ring follows a new choice; a level
// stored from an earlier game rings nothing before the player chooses.
TEST(MenuFlowScenario, TheChosenLevelsButtonIsRinged) {
    ScratchDir scratch("menu-flow-ring");
    writeText(scratch / "choose.script",
              "at 1 store LevelSelected 3\nat 1 store Level3 1\n"
              "at 3 print Canvas/Grid/Level3/Chosen.active\n"
              "at 4 call Flow:Main SelectLevel 3\n"
              "at 6 print Canvas/Grid/Level3/Chosen.active\nat 6 print Canvas/Grid/Level1/Chosen.active\n"
              "at 7 call Flow:Main SelectLevel 1\n"
              "at 9 print Canvas/Grid/Level3/Chosen.active\nat 9 print Canvas/Grid/Level1/Chosen.active\n");
    const GameRun run =
        runGame({"--headless", "--scene", "LevelSelection", "--script", (scratch / "choose.script").string(),
                 "--settings", (scratch / "settings.db").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* line :
         {"[3] print Canvas/Grid/Level3/Chosen.active = false", "[6] print Canvas/Grid/Level3/Chosen.active = true",
          "[6] print Canvas/Grid/Level1/Chosen.active = false", "[9] print Canvas/Grid/Level3/Chosen.active = false",
          "[9] print Canvas/Grid/Level1/Chosen.active = true"})
        EXPECT_TRUE(printed(run, line)) << line << "\n" << run.out;
}

}  // namespace
}  // namespace outrigger::testing
