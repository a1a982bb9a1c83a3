#pragma once
// The main menu: the coin readout, play, the quit confirmation, the ad panel
// and the store pages. Its operations are bound to the menu's buttons.
#include <cstdint>
#include <string>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class MyMenu : public Component {
public:
    Ref<SceneObject> Menupanel;
    Ref<SceneObject> Quitpanel;
    Ref<SceneObject> adpanel;
    Ref<UiText> Coins;

private:
    std::int32_t temp = 0;  // the coin total last read

public:
    // Web addresses of the store pages: the maker's games, and this game's own page.
    std::string moreGamesAddress;
    std::string storePageAddress;

    void Update_Coins();
    void PlayGame();
    void QuitGame();
    void Yes();
    void No();
    void Addbtnpnl();
    void NoAdd();
    void MoreGames();
    void Rateus();
    void RetryGame();
    void RewardAd() {}
    void ShowRewardedAd() {}

    std::int32_t coinsRead() const { return temp; }

    static void describe(ClassBuilder<MyMenu>& c);

protected:
    void onStarted() override;
};

}  // namespace outrigger
