/*
 * Checks the key binding component through its registered fields: their order and type, their
 * unbound default, and their values after loading from scene text and from the desktop bindings
 * file. kBindingNames is the expected table, and readBinding lets the tests loop over the fields
 * instead of naming each one. The DesktopBindings fixture parses the bindings file directly as
 * JSON, apart from the scene loader, so that what was loaded can be compared with what was
 * written.
 */
#include "controls/key_controller.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/controls/control_test_world.hpp"
#include "support/run_game.hpp"

namespace outrigger::testing {
namespace {

// The bindings table, in the order every scene and reader relies on.
const std::vector<std::string> kBindingNames = {
    "cameraOnMouse",     "cameraCraneA_B",    "beepSound",         "handBrake",         "headlinghts",
    "turning",           "uPTruckLift",       "downTruckLift",     "rotationCraneLeft", "rotationCraneRight",
    "arrowUp",           "arrowDown",         "arrowForward_A",    "arrowBack_B",       "arrow_AB",
    "hookUp_A",          "hookDown_B",        "hook_AB",           "onOffHook",         "cargoCapture",
    "rotationHookLeft",  "rotationHookRight", "onOffCrane",        "supportsFL_A",      "supportsFL_B",
    "supportsFL_AB",     "supportsFR_A",      "supportsFR_B",      "supportsFR_AB",     "supportsBL_A",
    "supportsBL_B",      "supportsBL_AB",     "supportsBR_A",      "supportsBR_B",      "supportsBR_AB",
    "supportsLiftFL_A",  "supportsLiftFL_B",  "supportsLiftFL_AB", "supportsLiftFR_A",  "supportsLiftFR_B",
    "supportsLiftFR_AB", "supportsLiftBL_A",  "supportsLiftBL_B",  "supportsLiftBL_AB", "supportsLiftBR_A",
    "supportsLiftBR_B",  "supportsLiftBR_AB", "joinTrailer",       "openTrailer",
};

// Throws when the class is missing, so callers get a reference they need not check and googletest
// reports the exception as a failure.
const ClassInfo& keyControllerClass(const ClassRegistry& classes) {
    const ClassInfo* info = classes.find("KeyController");
    if (!info) throw std::runtime_error("KeyController is not registered");
    return *info;
}

// The cast is valid only for a field that really holds a KeyCode. The first test checks that kind
// for each registered field.
KeyCode readBinding(const FieldInfo& field, Component& component) {
    return *static_cast<KeyCode*>(field.address(component));
}

TEST(KeyController, ListsEveryBindingAsAKeyCodeInTableOrder) {
    ControlTestWorld game;
    const ClassInfo& info = keyControllerClass(game.classes);
    std::vector<std::string> names;
    for (const auto& field : info.fields()) {
        names.push_back(field.name);
        EXPECT_EQ(field.type->kind, FieldKind::Key) << field.name;
    }
    // Compares names and order together: a field added, removed, renamed or moved fails until the
    // table above is changed to match.
    EXPECT_EQ(names, kBindingNames);
    EXPECT_TRUE(info.operations().empty());
    EXPECT_TRUE(info.routines().empty());
}

TEST(KeyController, EveryBindingStartsAsNoKey) {
    ControlTestWorld game;
    const ClassInfo& info = keyControllerClass(game.classes);
    // Built in memory full of junk, so that a field without an initialiser shows.
    alignas(KeyController) unsigned char storage[sizeof(KeyController)];
    // Untouched stack memory may happen to be zero, which could pass for an initialised field; a
    // nonzero fill rules that out.
    std::memset(storage, 0x5A, sizeof storage);
    // Written without parentheses on purpose: KeyController() could zero the storage first and so
    // hide a missing initialiser.
    auto* bindings = ::new (storage) KeyController;
    for (const auto& field : info.fields()) EXPECT_EQ(readBinding(field, *bindings), KeyCode::None) << field.name;
    // The object lives in a local array, so its destructor is called by hand and nothing is
    // deleted.
    bindings->~KeyController();
}

TEST(KeyController, SceneSetsBindingsByNameOrNumberAndLeavesTheRestUnbound) {
    ControlTestWorld game;
    // Covers both spellings of a key: "L" and "LeftShift" by name, and 106 by number, which must
    // load as KeyCode::J.
    const std::string error = game.enterText(R"({"objects": [{"name": "Bindings", "components": [
        {"type": "KeyController", "fields": {"headlinghts": "L", "hookDown_B": 106, "supportsLiftBR_AB": "LeftShift"}}
    ]}]})");
    ASSERT_EQ(error, "");
    auto* bindings = game.componentAt<KeyController>("Bindings");
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->headlinghts, KeyCode::L);
    EXPECT_EQ(bindings->hookDown_B, KeyCode::J);
    EXPECT_EQ(bindings->supportsLiftBR_AB, KeyCode::LeftShift);
    // The fields the scene does not mention must keep their default, so setting three bindings may
    // not disturb the others.
    for (const auto& field : keyControllerClass(game.classes).fields()) {
        if (field.name == "headlinghts" || field.name == "hookDown_B" || field.name == "supportsLiftBR_AB") continue;
        EXPECT_EQ(readBinding(field, *bindings), KeyCode::None) << field.name;
    }
}

// The desktop bindings of the play scene, as docs/controls.md lists them.
class DesktopBindings : public ::testing::Test {
protected:
    // Expects the bindings component to be the first component of the first object, with each key
    // written as a string. A missing level or a numeric key makes the JSON library throw, and a
    // file that cannot be opened stops the test before parsing.
    void SetUp() override {
        std::ifstream in(file_);
        ASSERT_TRUE(in) << file_;
        const auto scene = nlohmann::json::parse(in);
        for (const auto& [name, key] : scene.at("objects").at(0).at("components").at(0).at("fields").items())
            keyNames_[name] = key.get<std::string>();
    }

    const std::string file_ = dataFile("controls/key_bindings.json");
    std::map<std::string, std::string> keyNames_;
};

TEST_F(DesktopBindings, LoadIntoEveryField) {
    ControlTestWorld game;
    ASSERT_EQ(game.enter(stageSceneFile(game.world, file_, "Bindings", -1)), "");
    auto* bindings = game.componentAt<KeyController>("KeyController");
    ASSERT_NE(bindings, nullptr);
    // Equal counts, together with the lookup of each field below, mean that the file has no name
    // the class lacks.
    EXPECT_EQ(keyNames_.size(), kBindingNames.size());
    for (const auto& field : keyControllerClass(game.classes).fields()) {
        // Must come before the operator[] below, which would insert an empty entry for a missing
        // name.
        ASSERT_TRUE(keyNames_.contains(field.name)) << field.name << " is not bound";
        const KeyCode code = readBinding(field, *bindings);
        EXPECT_NE(code, KeyCode::None) << field.name;
        // Turns the loaded code back into a name, so the file has to use the same spelling that
        // keyCodeName returns.
        EXPECT_EQ(keyCodeName(code), keyNames_[field.name]) << field.name;
    }
}

// Inverts the map from binding to key, then looks at keys with several bindings. Two _AB bindings
// may share LeftShift, but if an _A binding joined them the check would fail for that name. The
// suffix test is exact: cameraCraneA_B does not count as an _AB name.
TEST_F(DesktopBindings, ShareKeysOnlyBetweenEnablingKeysAndLeaveTheAxesTheirKeys) {
    const std::set<std::string> axisKeys = {"W", "A", "S", "D", "UpArrow", "DownArrow", "LeftArrow", "RightArrow"};
    std::map<std::string, std::vector<std::string>> bindingsOfKey;
    for (const auto& [name, key] : keyNames_) {
        EXPECT_FALSE(axisKeys.contains(key)) << name << " takes " << key << ", a key of the driving axes";
        bindingsOfKey[key].push_back(name);
    }
    for (const auto& [key, names] : bindingsOfKey) {
        // A key with a single binding is free to have any suffix.
        if (names.size() < 2) continue;
        for (const auto& name : names)
            EXPECT_TRUE(name.ends_with("_AB")) << key << " is shared by " << ::testing::PrintToString(names);
    }
}

}  // namespace
}  // namespace outrigger::testing
