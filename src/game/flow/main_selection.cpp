/*
 * Turns stored progress into open level buttons, and the player's choices into stored settings
 * that the play scene reads when it starts. Starting refreshes the coin readout and then opens the
 * unlocked levels. Choosing a level stores it and reveals the next button; load then shows the
 * loading panel, requests a video ad and starts the routine that changes scene.
 */
#include "flow/main_selection.hpp"

#include <stdexcept>

#include "ads/ad_triggers.hpp"
#include "ads/zelo_ads_plugin.hpp"
#include "flow/stored_keys.hpp"
#include "shared/ui/ui_button.hpp"

namespace outrigger {

void Main::describe(ClassBuilder<Main>& c) {
    c.field("loadingPanl", &Main::loadingPanl)
        .field("BtnNext", &Main::BtnNext)
        .field("LevelButtons", &Main::LevelButtons)
        .field("LevelImages", &Main::LevelImages)
        .field("Coins", &Main::Coins)
        .field("moreGamesAddress", &Main::moreGamesAddress);
    c.readout("temp", &Main::coinsRead);
    c.operation("Update_Coins", &Main::Update_Coins)
        .operation("SelectLevel", &Main::SelectLevel)
        .operation("load", &Main::load)
        .operation("CharacterSelectFunction", &Main::CharacterSelectFunction)
        .operation("MoreGames", &Main::MoreGames)
        .operation("yes", &Main::yes)
        .operation("BackToHome", &Main::BackToHome)
        .operation("Onplay", &Main::Onplay)
        .operation("back1", &Main::back1)
        .operation("onClickCarSelect", &Main::onClickCarSelect)
        .operation("RateUs", &Main::RateUs)
        .operation("onQuit", &Main::onQuit)
        .operation("No", &Main::No);
    c.routine("startScene", &Main::startScene);
}

void Main::onStarted() {
    Update_Coins();
    time().setTimeScale(1.0f);
    unlockStoredLevels();
}

void Main::update() { time().setTimeScale(1.0f); }

void Main::Update_Coins() {
    temp = settings().getInt(stored_keys::kCoins);
    Coins->text = std::to_string(temp);
}

// Opens each level whose key holds exactly 1; the pass never locks a button.
void Main::unlockStoredLevels() {
    for (std::size_t entry = 0; entry < LevelButtons.size(); ++entry) {
        // Entry 0 is level 2 and reads the key "Level2"; entry 3 reads "Level5".
        const auto level = static_cast<std::int32_t>(entry) + 2;
        if (settings().getInt(stored_keys::levelUnlocked(level)) != 1) continue;
        auto* button = LevelButtons[entry]->getComponent<UiButton>();
        // Ends the pass here: unlocked levels before this entry are already open, and later ones
        // stay as the scene set them.
        if (!button) throw std::runtime_error("LevelButtons entry " + std::to_string(entry) + " has no UiButton");
        button->interactable = true;
        // The two lists must stay paired, since at() throws when an unlocked level has no entry in
        // LevelImages.
        LevelImages.at(entry)->setActive(false);
    }
}

// Stores the number as passed, without comparing it with the unlock keys or the size of
// LevelButtons.
void Main::SelectLevel(std::int32_t level) {
    BtnNext->setActive(true);
    settings().setInt(stored_keys::kSelectedLevel, level);
}

void Main::load() {
    loadingPanl->setActive(true);
    if (auto* ads = adManagerFor(*this, "the video ad")) ads->ShowVideoAd();
    // Started under the name registered in describe, whether or not an ad manager was found.
    startRoutine("startScene");
}

Routine Main::startScene() {
    // Equal to the loading bar's default fill time.
    co_await WaitSeconds{1.0f};
    scenes().loadScene("MyGame");
}

void Main::CharacterSelectFunction(std::int32_t sellectedNum) {
    settings().setInt(stored_keys::kVehicle, sellectedNum);
}

void Main::MoreGames() { platform().openUrl(moreGamesAddress); }

void Main::yes() { platform().quit(); }

void Main::BackToHome() { scenes().loadScene("MyMenu"); }

}  // namespace outrigger
