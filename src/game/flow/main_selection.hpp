#pragma once
// The selection screens' controller: the level buttons that the stored keys
// unlock, the vehicle choice, the coin readout and the loading panel with the
// delayed start of the play scene. It holds the time scale at 1 on these
// screens, so no pause carried over from a level can persist here.
#include <cstdint>
#include <string>
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"
#include "shared/ui/ui_text.hpp"

namespace outrigger {

class Main : public Component {
public:
    Ref<SceneObject> loadingPanl;
    Ref<SceneObject> BtnNext;  // shown once a level is chosen
    // Entry k of both belongs to level k + 2: level 1 is always open.
    std::vector<Ref<SceneObject>> LevelButtons;
    std::vector<Ref<SceneObject>> LevelImages;  // the lock over each of those buttons
    Ref<UiText> Coins;

private:
    std::int32_t temp = 0;  // the coin total last read

public:
    // Web address of a store page listing a publisher's games.
    std::string moreGamesAddress;

    void Update_Coins();
    void SelectLevel(std::int32_t level);
    void load();
    Routine startScene();
    void CharacterSelectFunction(std::int32_t sellectedNum);
    void MoreGames();
    void yes();
    void BackToHome();
    void Onplay() {}
    void back1() {}
    void onClickCarSelect() {}
    void RateUs() {}
    void onQuit() {}
    void No() {}

    std::int32_t coinsRead() const { return temp; }

    static void describe(ClassBuilder<Main>& c);

protected:
    void onStarted() override;
    void update() override;

private:
    void unlockStoredLevels();
};

}  // namespace outrigger
