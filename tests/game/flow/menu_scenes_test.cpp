// The menu scenes as the game ships them: every button calls an operation its
// target lists, with the number it should pass; the level selection starts
// with level 1 open and the others locked; the main menu's quit confirmation
// works through its buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_host.hpp"
#include "engine/ui/ui_system.hpp"
#include "flow/level_handler.hpp"
#include "flow/main_selection.hpp"
#include "flow/my_menu.hpp"
#include "shared/ui/ui_button.hpp"

namespace outrigger::testing {
namespace {

// Runs one shipped scene without a window and drives its UI by pointer. `game` must stay declared
// before `ui`: members are built in that order, and `ui` is constructed from the game's world.
struct ShippedScene {
    HeadlessGame game;
    UiSystem ui{game.world(), builtAssetsFolder() / "fonts" / "DejaVuSans.ttf"};

    // Sets the screen size before the first frame so that the layout has something to work with,
    // then runs one frame to let the components start. It throws on failure because the ASSERT
    // macros return from their function and cannot be used in a constructor.
    explicit ShippedScene(const std::string& name) {
        ui.setScreen(1280, 720, 96.0f);
        const Status loaded = game.load(name);
        if (!loaded) throw std::runtime_error(loaded.error());
        frame();
    }
    void frame() {
        ui.beginFrame();
        game.world().runFrame(1.0f / 60.0f);
    }
    SceneObject& object(const std::string& path) {
        SceneObject* found = game.world().findPath(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    // Presses and releases at the centre of the object's rectangle. Going through the UI, and not
    // calling the operation directly, lets `interactable` count, as the locked level button shows.
    // The operation has run by the time this returns, so callers check without a frame.
    void tap(const std::string& path) {
        const auto rect = ui.rectOf(object(path));
        if (!rect) throw std::runtime_error(path + " is not laid out");
        ui.pointerDown(1, rect->centreX(), rect->centreY());
        ui.pointerUp(1, rect->centreX(), rect->centreY());
    }
    std::vector<UiButton*> buttons() {
        std::vector<UiButton*> found;
        for (SceneObject* o : game.world().objectsInOrder())
            for (UiButton* b : o->getComponents<UiButton>()) found.push_back(b);
        return found;
    }
};

TEST(ShippedMenus, EveryButtonCallsAnOperationItsTargetListsAndNumbersGoWhereTheyAreTaken) {
    for (const char* name : {"MyMenu", "LevelSelection", "CarSelection"}) {
        SCOPED_TRACE(name);
        ShippedScene scene(name);
        const auto buttons = scene.buttons();
        // Without this a scene that lost its buttons would pass, since the loop below would have
        // nothing to check.
        EXPECT_FALSE(buttons.empty());
        for (UiButton* button : buttons) {
            const std::string where = button->sceneObject().path();
            ASSERT_NE(button->target.get(), nullptr) << where;
            // Looks the name up in the class entry of the target's actual class, so a misspelt or
            // removed operation gives null and fails with the button's path.
            const OperationInfo* operation = button->target->classInfo().operation(button->operation);
            ASSERT_NE(operation, nullptr) << where << ": " << button->operation;
            // A number set on a button whose operation takes none would be a mistake in the scene.
            // For operations that do take one, the right values are checked in the level and
            // vehicle tests below.
            if (!operation->takesInt) {
                EXPECT_EQ(button->argument, 0) << where << " passes a number nothing takes";
            }
        }
    }
}

TEST(ShippedMenus, TheLevelSelectionOpensLevelOneAndLocksTheRestUnderTheirLocks) {
    ShippedScene scene("LevelSelection");
    auto& main = *scene.object("Flow").getComponent<Main>();
    // 19 entries for 20 levels: level 1 is open from the start and has neither an entry nor a
    // lock.
    ASSERT_EQ(main.LevelButtons.size(), 19u);
    ASSERT_EQ(main.LevelImages.size(), 19u);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SceneObject& buttonObject = scene.object("Canvas/Grid/Level" + std::to_string(level));
        auto* button = buttonObject.getComponent<UiButton>();
        EXPECT_EQ(button->operation, "SelectLevel");
        EXPECT_EQ(button->argument, level);
        EXPECT_EQ(button->interactable, level == 1);
        // Level 1 has to be skipped here because `level - 2` would give index -1. Level 2 is entry
        // 0 and level 20 is entry 18.
        if (level == 1) continue;
        EXPECT_EQ(main.LevelButtons[level - 2].get(), &buttonObject);
        EXPECT_EQ(main.LevelImages[level - 2].get(), &scene.object(buttonObject.path() + "/Lock"));
        EXPECT_TRUE(main.LevelImages[level - 2]->activeSelf());
    }
    EXPECT_FALSE(main.BtnNext->activeSelf());
    EXPECT_FALSE(main.loadingPanl->activeSelf());
    EXPECT_NE(scene.object("Flow").getComponent<LevelHandler>(), nullptr);

    // A locked level takes no click; level 1 does.
    scene.tap("Canvas/Grid/Level2");
    // The locked level is tapped first, while nothing has been chosen yet, so a click that got
    // through would show the next button or leave a stored key.
    EXPECT_FALSE(main.BtnNext->activeSelf());
    EXPECT_FALSE(scene.game.settings().hasKey("LevelSelected"));
    scene.tap("Canvas/Grid/Level1");
    EXPECT_TRUE(main.BtnNext->activeSelf());
    EXPECT_EQ(scene.game.settings().getInt("LevelSelected"), 1);
}

TEST(ShippedMenus, TheVehicleButtonsStoreOneAndTwo) {
    ShippedScene scene("CarSelection");
    // The crane card comes first so that the second tap has to replace a stored 2 with 1, which
    // shows that a vehicle choice can be changed.
    scene.tap("Canvas/CraneCard/Select");
    EXPECT_EQ(scene.game.settings().getInt("Player"), 2);
    scene.tap("Canvas/TruckCard/Select");
    EXPECT_EQ(scene.game.settings().getInt("Player"), 1);
}

TEST(ShippedMenus, QuitAsksFirstNoGoesBackAndYesQuits) {
    ShippedScene scene("MyMenu");
    auto& menu = *scene.object("Flow").getComponent<MyMenu>();
    EXPECT_FALSE(menu.moreGamesAddress.empty());
    EXPECT_FALSE(menu.storePageAddress.empty());
    // Two different addresses rule out one page having been entered for both buttons.
    EXPECT_NE(menu.moreGamesAddress, menu.storePageAddress);
    scene.tap("Canvas/Menupanel/Quit");
    EXPECT_TRUE(menu.Quitpanel->activeSelf());
    EXPECT_FALSE(menu.Menupanel->activeSelf());
    scene.tap("Canvas/Quitpanel/Dialog/No");
    EXPECT_FALSE(menu.Quitpanel->activeSelf());
    EXPECT_TRUE(menu.Menupanel->activeSelf());
    scene.tap("Canvas/Menupanel/Sponsored");
    EXPECT_TRUE(menu.adpanel->activeSelf());
    scene.tap("Canvas/adpanel/Dialog/Close");
    EXPECT_FALSE(menu.adpanel->activeSelf());
    // By now the quit and sponsor panels have each been opened and closed through their buttons,
    // and none of that may have asked to quit.
    EXPECT_FALSE(scene.game.headlessPlatform().quitRequested());
    scene.tap("Canvas/Menupanel/Quit");
    scene.tap("Canvas/Quitpanel/Dialog/Yes");
    EXPECT_TRUE(scene.game.headlessPlatform().quitRequested());
}

}  // namespace
}  // namespace outrigger::testing
