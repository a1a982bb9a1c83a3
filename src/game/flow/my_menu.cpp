/*
 * Runs the main menu by swapping panels and changing scenes in answer to its buttons. Starting
 * copies the stored coin total into the readout and then asks for a banner. The quit panel and the
 * ad panel each trade places with the menu panel, and No or NoAdd swaps it back. Ads are optional
 * throughout: when no manager is found the request is skipped and the rest of the operation still
 * runs.
 */
#include "flow/my_menu.hpp"

#include "ads/ad_triggers.hpp"
#include "ads/zelo_ads_plugin.hpp"
#include "flow/stored_keys.hpp"

namespace outrigger {

void MyMenu::describe(ClassBuilder<MyMenu>& c) {
    c.field("Menupanel", &MyMenu::Menupanel)
        .field("Quitpanel", &MyMenu::Quitpanel)
        .field("adpanel", &MyMenu::adpanel)
        .field("Coins", &MyMenu::Coins)
        .field("moreGamesAddress", &MyMenu::moreGamesAddress)
        .field("storePageAddress", &MyMenu::storePageAddress);
    c.readout("temp", &MyMenu::coinsRead);
    c.operation("Update_Coins", &MyMenu::Update_Coins)
        .operation("PlayGame", &MyMenu::PlayGame)
        .operation("QuitGame", &MyMenu::QuitGame)
        .operation("Yes", &MyMenu::Yes)
        .operation("No", &MyMenu::No)
        .operation("Addbtnpnl", &MyMenu::Addbtnpnl)
        .operation("NoAdd", &MyMenu::NoAdd)
        .operation("MoreGames", &MyMenu::MoreGames)
        .operation("Rateus", &MyMenu::Rateus)
        .operation("RetryGame", &MyMenu::RetryGame)
        .operation("RewardAd", &MyMenu::RewardAd)
        .operation("ShowRewardedAd", &MyMenu::ShowRewardedAd);
}

void MyMenu::onStarted() {
    Update_Coins();
    if (auto* ads = adManagerFor(*this, "the main menu's banner")) ads->ShowSmallBannerTL();
}

// The readout is a copy taken at this moment, so it has to be called again after the stored total
// changes; being a registered operation, it can be bound for that.
void MyMenu::Update_Coins() {
    temp = settings().getInt(stored_keys::kCoins);
    log().info("Stored coin count read: " + std::to_string(settings().getInt(stored_keys::kCoins)));
    Coins->text = std::to_string(temp);
}

// The interstitial shows over the level selection, which loads behind it.
void MyMenu::PlayGame() {
    if (auto* ads = adManagerFor(*this, "the interstitial")) ads->ShowAdmobInterstitial();
    scenes().loadScene("LevelSelection");
}

// Quitting takes two steps: this one only asks, Yes ends the program and No undoes the swap.
void MyMenu::QuitGame() {
    Menupanel->setActive(false);
    Quitpanel->setActive(true);
}

void MyMenu::Yes() { platform().quit(); }

void MyMenu::No() {
    Quitpanel->setActive(false);
    Menupanel->setActive(true);
}

void MyMenu::Addbtnpnl() {
    adpanel->setActive(true);
    Menupanel->setActive(false);
}

void MyMenu::NoAdd() {
    adpanel->setActive(false);
    Menupanel->setActive(true);
}

void MyMenu::MoreGames() { platform().openUrl(moreGamesAddress); }

void MyMenu::Rateus() { platform().openUrl(storePageAddress); }

// Uses the active scene's index instead of a fixed name, so it reloads whichever scene it is
// called in.
void MyMenu::RetryGame() { scenes().loadScene(scenes().activeSceneIndex()); }

}  // namespace outrigger
