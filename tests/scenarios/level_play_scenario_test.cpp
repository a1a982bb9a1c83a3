// The play scene's level flow run headless through its own interface: pause
// and resume by the buttons and by the back key, the crate in the target zone
// winning the level, the back key going home and asking to quit in the menu;
// and the countdown run out failing the level once. Each prints the same
// bytes twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

GameRun runLevelScript(const std::string& script, const std::string& scratchName) {
    ScratchDir settings(scratchName);
    return runGame({"--headless", "--scene", "MyGame", "--script", dataFile("scenarios/" + script), "--settings",
                    (settings / "settings.db").string()});
}

void expectPrinted(const GameRun& run, const std::vector<const char*>& lines) {
    for (const char* line : lines)
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << run.out;
}

TEST(LevelPlayScenario, PauseResumeAndTheCrateInTheZoneWinTheLevel) {
    const GameRun run = runLevelScript("level_play.script", "level-play-1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    expectPrinted(run, {
                           "[2] print $instance.GameHandler.instance = \"LevelFlow:GameHandler\"",
                           // Level 2 shown, with its countdown and instructions.
                           "[2] print LevelCanvas/Readouts/TimerText:UiText.text = \"150\"",
                           "[2] print LevelCanvas/Readouts/Coins:UiText.text = \"0\"",
                           "[2] print Levels/Level01.active = false",
                           "[2] print Levels/Level02.active = true",
                           "[100] print Levels/Level02/Instructions/InstructionPanel.active = true",
                           // PAUSE: time stops, the controls go, the countdown holds, the sound stays.
                           "[142] print $time.scale = 0",
                           "[142] print LevelCanvas/PausePanel.active = true",
                           "[142] print Controls.active = false",
                           "[200] print $audio.volume = 1",
                           "[203] print $time.scale = 1",
                           "[203] print LevelCanvas/PausePanel.active = false",
                           "[203] print Controls.active = true",
                           // The back key: pause, then resume from the pause panel; no question to quit.
                           "[211] print $time.scale = 0",
                           "[211] print LevelCanvas/PausePanel.active = true",
                           "[211] print Controls.active = false",
                           "[221] print $time.scale = 1",
                           "[221] print LevelCanvas/PausePanel.active = false",
                           "[221] print $ui.quitQuestion = closed",
                           // Reported after frame 230's physics step, won 0.5 s of game time later.
                           "[255] print LevelCanvas/CompletePanel.active = false",
                           "[260] info: Stored coin count read after the win: 200",
                           "[265] print LevelCanvas/CompletePanel.active = true",
                           "[265] print $time.scale = 0",
                           "[265] print $audio.volume = 0",
                           "[265] print Controls.active = false",
                           "[265] print LevelCanvas/Readouts/Coins:UiText.text = \"200\"",
                           "[265] print $settings.Coincount = 200",
                           "[265] print $settings.Level3 = 1",
                           // The back key on the complete panel is HOME.
                           "[310] info: scene \"MyMenu\" loaded",
                           "[312] print $time.scale = 1",
                           "[312] print $audio.volume = 1",
                           "[321] print $ui.quitQuestion = open",
                           "[331] print $ui.quitQuestion = closed",
                       });
    // The countdown held still while paused, and stands still under the complete panel.
    const std::string prefix = "[142] print Levels/Level02/Countdown:Timerr.currentTime = ";
    const auto held = run.out.find(prefix);
    ASSERT_NE(held, std::string::npos);
    const auto from = held + prefix.size();
    const std::string value = run.out.substr(from, run.out.find('\n', from) - from);
    EXPECT_NE(run.out.find("[200] print Levels/Level02/Countdown:Timerr.currentTime = " + value + "\n"),
              std::string::npos)
        << run.out;
    // Only the progress keys: one win stored once, nothing else.
    EXPECT_NE(
        run.out.find("[331] setting Coincount = 200\n[331] setting Level3 = 1\n[331] setting LevelSelected = 2\n"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("setting count1"), std::string::npos);

    EXPECT_EQ(runLevelScript("level_play.script", "level-play-2").out, run.out)
        << "the same run printed different bytes";
}

TEST(LevelPlayScenario, TheCountdownRunOutFailsTheLevelOnce) {
    const GameRun run = runLevelScript("level_timeout.script", "level-timeout-1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
    expectPrinted(run, {
                           "[2] print LevelCanvas/Readouts/TimerText:UiText.text = \"2\"",
                           "[120] print LevelCanvas/FailedPanel.active = false",
                           "[122] print LevelCanvas/FailedPanel.active = true",
                           "[122] print Levels/Level01/Countdown:Timerr._execOnce = true",
                           "[122] print Levels/Level01/Countdown:Timerr.currentTime = 0",
                           "[122] print $time.scale = 0",
                           "[122] print $audio.volume = 0",
                           "[122] print Controls.active = true",
                           "[123] print LevelCanvas/Readouts/TimerText:UiText.text = \"0\"",
                           "[150] print LevelCanvas/Readouts/TimerText:UiText.text = \"0\"",
                           "[162] print LevelCanvas/VideoPanel.active = true",
                           "[162] print $time.scale = 0",
                           "[172] print LevelCanvas/VideoPanel.active = false",
                           "[172] print LevelCanvas/FailedPanel.active = true",
                           // Time running again under the panel: the countdown goes on and fails no more.
                           "[240] print LevelCanvas/FailedPanel.active = false",
                           "[240] print LevelCanvas/Readouts/TimerText:UiText.text = \"-1\"",
                           "[251] info: scene \"MyGame\" loaded",
                           "[253] print $time.scale = 1",
                           "[253] print $audio.volume = 1",
                           "[253] print LevelCanvas/FailedPanel.active = false",
                           "[253] print LevelCanvas/Readouts/TimerText:UiText.text = \"45\"",
                       });
    EXPECT_EQ(run.out.find("setting "), std::string::npos) << "a fail stores nothing";

    EXPECT_EQ(runLevelScript("level_timeout.script", "level-timeout-2").out, run.out)
        << "the same run printed different bytes";
}

}  // namespace
}  // namespace outrigger::testing
