/*
 * Moves the level in play between running, paused, failed and won by opening panels and setting
 * the time scale, the global volume and the on-screen controls. Pausing, failing and winning stop
 * time; resuming, retrying and leaving start it again. Failing and winning also mute the sound,
 * which retrying or leaving restores. A win writes coins and the next level's unlock to the store
 * before its panel opens, while LevelCompleted keeps a separate count of levels passed.
 */
#include "flow/game_handler.hpp"

#include <cstdint>
#include <string>

#include "controls/cntrl_on_off.hpp"
#include "flow/level_handler.hpp"
#include "flow/stored_keys.hpp"
#include "flow/timerr.hpp"

namespace outrigger {

namespace {
// Stored values come from a file: a total at the top of the range stays there rather than wrapping.
std::int32_t plusSaturated(std::int32_t value, std::int32_t add) {
    // Added in 64 bits so the sum itself cannot overflow: INT32_MAX plus 1 gives INT32_MAX. Only
    // the upper end is held, which is enough for the positive amounts added here.
    const std::int64_t sum = static_cast<std::int64_t>(value) + add;
    return sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
}
}  // namespace

void GameHandler::describe(ClassBuilder<GameHandler>& c) {
    c.field("PausePanel", &GameHandler::PausePanel)
        .field("CompletePanel", &GameHandler::CompletePanel)
        .field("FailedPanel", &GameHandler::FailedPanel)
        .field("VdeoAdpanel", &GameHandler::VdeoAdpanel)
        .field("instructionpanel", &GameHandler::instructionpanel)
        .field("cinstance", &GameHandler::cinstance);
    c.operation("instructionss", &GameHandler::instructionss)
        .operation("LevelPaused", &GameHandler::LevelPaused)
        .operation("LevelResume", &GameHandler::LevelResume)
        .operation("Levelfailed", &GameHandler::Levelfailed)
        .operation("LevelRetry", &GameHandler::LevelRetry)
        .operation("BackHome", &GameHandler::BackHome)
        .operation("NextLevel", &GameHandler::NextLevel)
        .operation("WinLevel", &GameHandler::WinLevel)
        .operation("LevelCompleted", &GameHandler::LevelCompleted)
        .operation("VdeoADInstuction", &GameHandler::VdeoADInstuction)
        .operation("SkipNOAddVideo", &GameHandler::SkipNOAddVideo)
        .operation("WatchVdeoOnFailed", &GameHandler::WatchVdeoOnFailed)
        .operation("LevelSelections", &GameHandler::LevelSelections);
    c.instanceSlot("instance", &GameHandler::instance);
}

void GameHandler::onStarted() {
    instance = this;
    // The level may have been entered with time stopped, and the instructions' delay is scheduled
    // right after this.
    time().setTimeScale(1.0f);
    invoke("instructionss", kInstructionSeconds);
}

// A scene whose levels bring and hide their own instructions gives the controller none.
void GameHandler::instructionss() {
    if (instructionpanel) instructionpanel->setActive(false);
}

void GameHandler::LevelPaused() {
    time().setTimeScale(0.0f);
    PausePanel->setActive(true);
    Cntrl_OnOff::_instance->Off_CF();
}

void GameHandler::LevelResume() {
    time().setTimeScale(1.0f);
    PausePanel->setActive(false);
    Cntrl_OnOff::_instance->ON_CF();
}

// The on-screen controls stay: the failed panel covers them.
void GameHandler::Levelfailed() {
    audio().setGlobalVolume(0.0f);
    FailedPanel->setActive(true);
    time().setTimeScale(0.0f);
}

void GameHandler::LevelRetry() {
    time().setTimeScale(1.0f);
    // onStarted resets the time scale but not the volume, so a retry after a failure has to unmute
    // here.
    audio().setGlobalVolume(1.0f);
    scenes().loadScene(scenes().activeSceneIndex());
    Cntrl_OnOff::_instance->ON_CF();
}

void GameHandler::leaveLevelTo(const char* scene) {
    time().setTimeScale(1.0f);
    audio().setGlobalVolume(1.0f);
    scenes().loadScene(scene);
}

void GameHandler::BackHome() { leaveLevelTo("MyMenu"); }

void GameHandler::NextLevel() { leaveLevelTo("LevelSelection"); }

// Every write here lands in the same frame, so the store commits them together.
void GameHandler::WinLevel() {
    // If no counter has loaded the total in this run, Coincount is still 0, and adding to it would
    // overwrite the player's stored coins with the reward alone.
    if (!COINcOUNTER::totalLoaded()) COINcOUNTER::Coincount = settings().getInt(stored_keys::kCoins);
    settings().setInt(stored_keys::kCoins, plusSaturated(COINcOUNTER::Coincount, kCoinsForAWin));
    log().info("Stored coin count read after the win: " + std::to_string(settings().getInt(stored_keys::kCoins)));
    // Winning with level 3 selected unlocks level 4; the selection itself stays at 3.
    const std::int32_t next = plusSaturated(settings().getInt(stored_keys::kSelectedLevel), 1);
    settings().setInt(stored_keys::levelUnlocked(next), 1);
    CompletePanel->setActive(true);
    // Must follow the write of the coins: the counter reloads from the store, so the text and the
    // class-wide total both take the raised value.
    cinstance->UpdateCoins();
    audio().setGlobalVolume(0.0f);
    time().setTimeScale(0.0f);
    Cntrl_OnOff::_instance->Off_CF();
    // A scene with no timer counting reports 0 as its time.
    bestRuns().levelWon(Timerr::counting ? Timerr::counting->currentTime : 0.0f);
}

// The count scheme's step: a level above the levels passed raises them by one.
void GameHandler::LevelCompleted() {
    time().setTimeScale(0.0f);
    CompletePanel->setActive(true);
    const std::int32_t passed = settings().getInt(stored_keys::kLevelsPassed);
    // With 3 passed, playing level 4 or any higher one gives 4, while level 3 or lower leaves 3,
    // so replays do not add up.
    settings().setInt(stored_keys::kLevelsPassed, passed < LevelHandler::levelNo1 ? passed + 1 : passed);
}

void GameHandler::VdeoADInstuction() {
    // Time stops but the sound stays on; skipping the video then goes through Levelfailed, which
    // mutes it.
    time().setTimeScale(0.0f);
    VdeoAdpanel->setActive(true);
}

void GameHandler::SkipNOAddVideo() {
    VdeoAdpanel->setActive(false);
    Levelfailed();
}

}  // namespace outrigger
