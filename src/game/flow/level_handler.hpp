#pragma once
// The level grid of the count scheme: twenty buttons that remember their
// level in the class-wide levelNo1 and load the scene at build index 3, and
// the lock images that the stored "count1" hides.
#include <cstdint>
#include <vector>

#include "shared/core/reflect.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {

class LevelHandler : public Component {
public:
    static constexpr std::int32_t kGridLevels = 20;
    static constexpr int kGridTargetScene = 3;  // build index the grid loads

    Ref<SceneObject> MainLoading;
    // The level picked in the grid: 0 until a grid button sets it; lasts for the run.
    static inline std::int32_t levelNo1 = 0;
    std::vector<Ref<SceneObject>> lockImages;

    // Level_1 ... Level_20: alike but for their number.
    template <std::int32_t Level>
    void Level_() {
        chooseLevel(Level);
    }
    void BackCarSelections();

    std::int32_t pickedLevel() const { return levelNo1; }

    static void describe(ClassBuilder<LevelHandler>& c);

protected:
    void onStarted() override;

private:
    void chooseLevel(std::int32_t level);
};

}  // namespace outrigger
