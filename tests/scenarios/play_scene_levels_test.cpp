// Every level of the play scene, as the scene file holds it: hidden until
// chosen, with a countdown of its own, a completion zone of one of the three
// kinds on a trigger, a marker that points at something, and an instruction
// that says what to do in one or two readable lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_host.hpp"
#include "flow/completion_zones.hpp"
#include "flow/level_load.hpp"
#include "flow/timerr.hpp"
#include "shared/physics/colliders.hpp"
#include "shared/ui/ui_text.hpp"
#include "vehicles/point.hpp"

namespace outrigger::testing {
namespace {

constexpr std::size_t kLevels = 20;

TEST(PlaySceneLevels, EachLevelHasItsZoneMarkerCountdownAndATwoLineInstruction) {
    HeadlessGame game;
    ASSERT_EQ(game.load("MyGame").error(), "");
    SceneObject* holder = game.world().findPath("Levels");
    ASSERT_NE(holder, nullptr);
    const LevelLoad* load = holder->getComponent<LevelLoad>();
    ASSERT_NE(load, nullptr);
    EXPECT_LE(load->LevelsArray.size(), kLevels);
    for (std::size_t i = 0; i < load->LevelsArray.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        SceneObject* level = load->LevelsArray[i].get();
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->activeSelf()) << "a level is shown before it is chosen";
        const std::string path = "Levels/" + level->name();

        const SceneObject* countdown = game.world().findPath(path + "/Countdown");
        ASSERT_NE(countdown, nullptr);
        ASSERT_NE(countdown->getComponent<Timerr>(), nullptr);
        EXPECT_GT(countdown->getComponent<Timerr>()->currentTime, 0.0f);

        const SceneObject* zone = game.world().findPath(path + "/TargetZone/Zone");
        ASSERT_NE(zone, nullptr);
        EXPECT_NE(zone->getComponent<CompletionZone>(), nullptr) << "no completion zone";
        const BoxCollider* trigger = zone->getComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);

        const SceneObject* marker = game.world().findPath(path + "/TargetZone/Marker");
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(marker->getComponent<Point>(), nullptr);
        EXPECT_NE(marker->getComponent<Point>()->target.get(), nullptr) << "the marker points at nothing";

        const SceneObject* words = game.world().findPath(path + "/Instructions/InstructionPanel/Text");
        ASSERT_NE(words, nullptr);
        const std::string said = words->getComponent<UiText>()->text;
        EXPECT_FALSE(said.empty());
        EXPECT_EQ(said.find('\\'), std::string::npos) << "an escape left in: " << said;
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
        std::size_t longest = 0;
        for (std::size_t from = 0; from <= said.size();) {
            const std::size_t end = std::min(said.find('\n', from), said.size());
            longest = std::max(longest, end - from);
            from = end + 1;
        }
        EXPECT_LE(longest, 48u) << "a line too long for the band: " << said;
    }
}

}  // namespace
}  // namespace outrigger::testing
