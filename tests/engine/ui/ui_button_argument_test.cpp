// A button passes its whole-number argument to an operation that takes one
// (a level button passes its level); operations without a parameter, timed
// invocations and calls by name are as before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_test_world.hpp"
#include "shared/core/reflect.hpp"
#include "shared/ui/ui_button.hpp"

namespace outrigger::testing {
namespace {

// Records every call it gets, with the number it was given.
class ChoiceRecorder : public Component {
public:
    std::vector<std::int32_t> chosen;
    // Counted apart from the numbers, so a call to the wrong operation shows up in one place or
    // the other.
    int plainCalls = 0;

    void Choose(std::int32_t number) { chosen.push_back(number); }
    void Plain() { ++plainCalls; }

    // Gives the operations the names that scenes and callOperation use. The signature of the
    // registered method decides whether the entry takes a number.
    static void describe(ClassBuilder<ChoiceRecorder>& c) {
        c.operation("Choose", &ChoiceRecorder::Choose).operation("Plain", &ChoiceRecorder::Plain);
    }
};

// The members depend on their order: host is built first, world refers into it and ui is built on
// world. On destruction ui goes first, while the world it uses still exists.
struct ArgumentWorld {
    GameHost host{options()};
    World& world = host.world();
    UiSystem ui{world, uiFontFile()};

    static HostOptions options() {
        HostOptions o;
        // Registers the test's own class with the host, so that scene text can name it as a
        // component type.
        o.extraClasses = [](ClassRegistry& r) { r.add<ChoiceRecorder>("ChoiceRecorder"); };
        return o;
    }
    ArgumentWorld() { ui.setScreen(1280, 720, 96.0f); }
    void frame() { world.runFrame(1.0f / 60.0f); }
    // Needs a scene holding a Recorder object; the result of findPath is used without a null
    // check.
    ChoiceRecorder* recorder() { return world.findPath("Recorder")->getComponent<ChoiceRecorder>(); }
    // Presses and lifts at the button's centre without running a frame. The path must exist in the
    // entered scene.
    void tap(const std::string& path) {
        const auto r = ui.rectOf(*world.findPath(path));
        ui.pointerDown(1, r->centreX(), r->centreY());
        ui.pointerUp(1, r->centreX(), r->centreY());
    }
};

std::string buttonsScene() {
    // name, x, operation, argument (JSON, or "" for none given)
    struct Button {
        const char* name;
        float x;
        const char* operation;
        const char* argument;
    };
    const std::vector<Button> buttons = {
        {"Four", 10, "Choose", "4"},
        {"Minus", 200, "Choose", "-3"},
        {"Unset", 400, "Choose", ""},
        {"Plain", 600, "Plain", "9"},
    };
    std::string children;
    for (const Button& b : buttons) {
        // The target is written as object name, colon, component type.
        std::string fields = R"("target": "Recorder:ChoiceRecorder", "operation": ")" + std::string(b.operation) + "\"";
        // The number goes in as bare JSON, without quotes. Unset leaves the whole field out, so
        // the button falls back on its default.
        if (*b.argument) fields += R"(, "argument": )" + std::string(b.argument);
        if (!children.empty()) children += ", ";
        children += element(b.name, b.x, 300, 150, 80,
                            R"({"type": "UiImage"}, {"type": "UiButton", "fields": {)" + fields + "}}");
    }
    // The recorder is an object beside the canvas, which is why it is found as plain Recorder.
    return canvasScene(children, R"({"name": "Recorder", "components": [{"type": "ChoiceRecorder"}]})");
}

// Reads only the registered class entries, so no scene is entered.
TEST(ButtonArgument, TheClassEntrySaysWhichOperationsTakeANumber) {
    ArgumentWorld world;
    const ClassInfo* info = world.host.classes().find("ChoiceRecorder");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->operation("Choose"), nullptr);
    EXPECT_TRUE(info->operation("Choose")->takesInt);
    EXPECT_FALSE(info->operation("Plain")->takesInt);
    const FieldInfo* argument = world.host.classes().find("UiButton")->field("argument");
    ASSERT_NE(argument, nullptr);
    EXPECT_EQ(argument->type->kind, FieldKind::Int);
}

TEST(ButtonArgument, EachButtonPassesItsOwnNumberAndZeroWhenTheSceneGivesNone) {
    ArgumentWorld world;
    ASSERT_TRUE(world.host.enterText(buttonsScene()));
    world.frame();
    ChoiceRecorder* recorder = world.recorder();
    for (const char* button : {"Canvas/Four", "Canvas/Minus", "Canvas/Unset", "Canvas/Four", "Canvas/Plain"})
        world.tap(button);
    // Clicks run their operation at once, with no frame after the taps. Four appears twice because
    // it was tapped twice; Plain's 9 must not appear.
    EXPECT_EQ(recorder->chosen, (std::vector<std::int32_t>{4, -3, 0, 4}));
    EXPECT_EQ(recorder->plainCalls, 1) << "an operation without a parameter still runs, the number ignored";
}

TEST(ButtonArgument, CallsByNameAndTimedInvocationsPassZero) {
    ArgumentWorld world;
    ASSERT_TRUE(world.host.enterText(buttonsScene()));
    world.frame();
    ChoiceRecorder* recorder = world.recorder();
    ASSERT_TRUE(recorder->callOperation("Choose", 12));
    ASSERT_TRUE(recorder->callOperation("Choose"));
    // The delay of 0.01 seconds is shorter than the frame of 1/60, about 0.0167, so the single
    // frame below is enough to run it.
    recorder->invoke("Choose", 0.01f);
    world.frame();
    EXPECT_EQ(recorder->chosen, (std::vector<std::int32_t>{12, 0, 0}));
}

}  // namespace
}  // namespace outrigger::testing
