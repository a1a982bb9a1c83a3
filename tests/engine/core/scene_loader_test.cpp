// Scenes as data: a good scene file sets every kind of field, a broken one
// gives one line naming the file, the object and the field, and nothing of a
// broken scene ever enters play. Also the scene list that gives scenes their
// build index.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core_test_world.hpp"
#include "engine/core/scene_library.hpp"
#include "engine/core/scene_loader.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

using testing::ScratchFolder;
using testing::writeBytes;

// The sine and cosine of 45 degrees. A quaternion holds half the angle, so a turn of 90 degrees
// about x is {h, 0, 0, h} in x, y, z, w order.
constexpr float h = 0.70710678f;

// One field of every kind a scene can set, each with a default of its own.
class AllKinds : public Component {
public:
    bool flag = false;
    // A default other than zero lets the test tell a field left alone from one that was cleared.
    std::int32_t count = 7;
    float speed = 1.5f;
    std::string label = "default";
    Vec3 offset{1, 1, 1};
    Quat turn;
    Color32 tint = Color32::white();
    KeyCode key = KeyCode::E;
    Ref<SceneObject> target;
    // A Ref to a Transform or a component is written in the file as the path of its object; the
    // field's class decides what is taken from there.
    Ref<Transform> pivot;
    Ref<Marker> marker;
    // Any class fits this field, so the file adds the wanted one after a colon, as in
    // "Trailer:Recorder".
    Ref<Component> anyComponent;
    // Starts with one element to show that a list in the file replaces the default: if it were
    // appended to, the three weights of the good scene would end up as four.
    std::vector<float> weights{1};
    std::vector<Ref<SceneObject>> stops;
    std::vector<KeyCode> keys;
    std::vector<Vec3> points;

    // Ties the names used under "fields" in a scene file to the members. A member not listed here
    // cannot be set from a file, as its name would be refused as an unknown field.
    static void describe(ClassBuilder<AllKinds>& c) {
        c.field("flag", &AllKinds::flag)
            .field("count", &AllKinds::count)
            .field("speed", &AllKinds::speed)
            .field("label", &AllKinds::label)
            .field("offset", &AllKinds::offset)
            .field("turn", &AllKinds::turn)
            .field("tint", &AllKinds::tint)
            .field("key", &AllKinds::key)
            .field("target", &AllKinds::target)
            .field("pivot", &AllKinds::pivot)
            .field("marker", &AllKinds::marker)
            .field("anyComponent", &AllKinds::anyComponent)
            .field("weights", &AllKinds::weights)
            .field("stops", &AllKinds::stops)
            .field("keys", &AllKinds::keys)
            .field("points", &AllKinds::points);
    }
};

// Uses the different spellings a value may have: vectors as a list or with named axes, rotations
// in degrees about x, y and z, keys by name or number, and null for an empty reference. Truck
// refers to Trailer, which comes after it, so references can only be settled once the whole file
// is known.
const char* const kGoodScene = R"({
  "objects": [
    {
      "name": "Truck", "tag": "Vehicle", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "AllKinds", "fields": {
            "flag": true, "count": -42, "speed": 2.25, "label": "Cab \"one\"",
            "offset": {"x": 0.5, "y": -1, "z": 4}, "turn": [90, 0, 0], "tint": "#ff800080", "key": "LeftShift",
            "target": "Trailer", "pivot": "Truck/Cab", "marker": "Truck/Cab", "anyComponent": "Trailer:Recorder",
            "weights": [1, 0.5, -2], "stops": ["Trailer", null, "Truck/Cab"], "keys": ["Space", 97, "JoystickButton3"],
            "points": [[0, 0, 0], {"x": 1, "y": 2, "z": 3}]
        } },
        { "type": "AllKinds" },
        { "type": "Marker", "enabled": false, "fields": { "value": 5 } }
      ],
      "children": [
        { "name": "Cab", "active": false, "components": [ { "type": "Marker", "fields": { "value": 9 } } ] }
      ]
    },
    { "name": "Trailer", "components": [ { "type": "Marker" }, { "type": "Recorder" } ] }
  ]
})";

class SceneLoaderTest : public CoreWorldTest {
protected:
    // The class has to be registered before a scene is staged; otherwise its type name is refused
    // as unknown.
    SceneLoaderTest() { host->classes().add<AllKinds>("AllKinds"); }

    // Stages from text, with no file on disk. The path serves only as the start of error messages,
    // which is why the good scene goes under the same path as the broken ones.
    Result<StagedScene> stage(const std::string& text, const std::string& name = "Good", int index = 0) {
        return stageSceneText(*world, text, "scenes/broken.json", name, index);
    }
};

TEST_F(SceneLoaderTest, GoodSceneSetsEveryKindOfFieldAndLeavesTheRestAtTheirDefaults) {
    Result<StagedScene> staged = stage(kGoodScene, "Good", 3);
    ASSERT_TRUE(staged.ok()) << staged.error();
    EXPECT_EQ(staged.error(), "");
    EXPECT_EQ(take(), Journal{});  // staged, not yet in play
    // The staged scene is moved out of the result, so staged must not be read after this.
    world->enterScene(std::move(staged).value());
    EXPECT_EQ(world->activeSceneName(), "Good");
    EXPECT_EQ(world->activeSceneIndex(), 3);
    // Only Trailer carries a Recorder, so it alone leaves entries, although Truck and Cab enter
    // play as well.
    EXPECT_EQ(take(), (Journal{"Trailer.created", "Trailer.enabled"}));

    SceneObject* truck = world->findPath("Truck");
    SceneObject* cab = world->findPath("Truck/Cab");
    SceneObject* trailer = world->findPath("Trailer");
    ASSERT_TRUE(truck && cab && trailer);
    EXPECT_EQ(truck->tag(), "Vehicle");
    EXPECT_EQ(trailer->tag(), "Untagged");
    EXPECT_TRUE(near(truck->transform().localPosition(), {1, 2, 3}));
    // A yaw of 90 degrees turns forward from +z to +x.
    EXPECT_TRUE(near(truck->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(truck->transform().localScale(), {2, 2, 2}));
    EXPECT_FALSE(cab->activeSelf());
    // Cab gives no position, so it sits at its parent's origin, where Truck's rotation and scale
    // have no effect.
    EXPECT_TRUE(near(cab->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(trailer->transform().localScale(), {1, 1, 1}));

    const auto kinds = truck->getComponents<AllKinds>();
    ASSERT_EQ(kinds.size(), 2u);
    const AllKinds& set = *kinds[0];
    EXPECT_TRUE(set.flag);
    EXPECT_EQ(set.count, -42);
    EXPECT_EQ(set.speed, 2.25f);
    EXPECT_EQ(set.label, "Cab \"one\"");
    EXPECT_EQ(set.offset, (Vec3{0.5f, -1, 4}));
    // The file gives [90, 0, 0] in degrees. The comparison is by rotation, because a quaternion
    // and its negative stand for the same turn.
    EXPECT_TRUE(approxSameRotation(set.turn, {h, 0, 0, h}));
    // "#ff800080" is read in pairs as red, green, blue, alpha: ff = 255, 80 = 128, 00 = 0, 80 =
    // 128.
    EXPECT_EQ(set.tint, (Color32{255, 128, 0, 128}));
    EXPECT_EQ(set.key, KeyCode::LeftShift);
    EXPECT_EQ(set.target.get(), trailer);  // a reference to an object later in the file
    EXPECT_EQ(set.pivot.get(), &cab->transform());
    // The file names just the object "Truck/Cab" here; the field's own class picks the Marker on
    // it.
    EXPECT_EQ(set.marker.get(), cab->getComponent<Marker>());
    // Trailer's first component is a Marker, so this holds only if the class after the colon is
    // respected.
    EXPECT_EQ(set.anyComponent.get(), trailer->getComponent<Recorder>());
    EXPECT_EQ(set.weights, (std::vector<float>{1, 0.5f, -2}));
    ASSERT_EQ(set.stops.size(), 3u);
    EXPECT_EQ(set.stops[0].get(), trailer);
    EXPECT_FALSE(set.stops[1]);
    EXPECT_EQ(set.stops[2].get(), cab);
    // The file mixes names with the number 97, which is KeyCode::A.
    EXPECT_EQ(set.keys, (std::vector<KeyCode>{KeyCode::Space, KeyCode::A, KeyCode::JoystickButton3}));
    EXPECT_EQ(set.points, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}}));

    // The second component has no "fields" at all. It also shows that the values set on the first
    // one did not leak into the class defaults.
    const AllKinds& plain = *kinds[1];
    EXPECT_FALSE(plain.flag);
    EXPECT_EQ(plain.count, 7);
    EXPECT_EQ(plain.speed, 1.5f);
    EXPECT_EQ(plain.label, "default");
    EXPECT_EQ(plain.offset, (Vec3{1, 1, 1}));
    EXPECT_EQ(plain.tint, Color32::white());
    EXPECT_EQ(plain.key, KeyCode::E);
    EXPECT_FALSE(plain.target);
    EXPECT_EQ(plain.weights, std::vector<float>{1});

    const Marker* switchedOff = truck->getComponent<Marker>();
    ASSERT_NE(switchedOff, nullptr);
    // Switching a component off does not keep its fields from being set, and getComponent still
    // finds it.
    EXPECT_FALSE(switchedOff->enabled());
    EXPECT_EQ(switchedOff->value, 5);
    EXPECT_EQ(cab->getComponent<Marker>()->value, 9);
    EXPECT_EQ(trailer->getComponent<Marker>()->value, 0);
    // Components keep the file's order.
    ASSERT_EQ(trailer->components().size(), 2u);
    EXPECT_EQ(trailer->components()[0]->className(), "Marker");
    EXPECT_EQ(trailer->components()[1]->className(), "Recorder");
}

// Compares whole messages, so a change to any wording in the loader has to be made here too. A
// message goes from the outside in: file, path of the object, component, field, then the fault.
TEST_F(SceneLoaderTest, BrokenSceneGivesOneLineNamingFileObjectAndField) {
    struct Case {
        const char* name;
        std::string scene;
        std::string error;
    };
    const std::string file = "scenes/broken.json: ";
    // The start shared by the faults that lie in Truck itself; rows about children or about the
    // file as a whole build theirs from file alone.
    const std::string inTruck = file + R"(object "Truck": )";
    // A scene of one object, Truck, holding the given components.
    auto truckWith = [](const std::string& components) {
        return R"({"objects": [{"name": "Truck", "components": [)" + components + "]}]}";
    };
    // Counting differs by place: components count from 1, so the second one is "component 2",
    // while elements of a list count from 0, so "two" in [1, "two"] is element 1. A bad object
    // name is reported through the level that holds it, such as children of "Truck". The key
    // number 4294967328 is 2^32 + 32 and would turn into 32 if it were cut to 32 bits, so the
    // range must be checked before any narrowing.
    const std::vector<Case> cases = {
        {"unknown component",
         R"({"objects": [{"name": "Truck", "children": [{"name": "Cab", "components": [{"type": "Teleporter"}]}]}]})",
         file + R"(object "Truck/Cab": component Teleporter: unknown component class "Teleporter")"},
        {"unknown field", truckWith(R"({"type": "AllKinds", "fields": {"sped": 1}})"),
         inTruck + R"(component AllKinds: unknown field "sped")"},
        {"wrong type",
         R"({"objects": [{"name": "Truck", "children": [{"name": "Cab",
              "components": [{"type": "AllKinds", "fields": {"count": "many"}}]}]}]})",
         file + R"(object "Truck/Cab": component AllKinds: field "count": expected an integer, got a string)"},
        {"reference to nothing",
         R"({"objects": [{"name": "Truck", "components": [{"type": "AllKinds", "fields": {"target": "Trailer/Hitch"}}]},
                         {"name": "Trailer"}]})",
         inTruck + R"(component AllKinds: field "target": )" +
             R"(refers to "Trailer/Hitch", which is no object of the scene)"},
        {"reference to a component of another class",
         R"({"objects": [{"name": "Truck",
                          "components": [{"type": "AllKinds", "fields": {"marker": "Trailer:Recorder"}}]},
                         {"name": "Trailer", "components": [{"type": "Recorder"}]}]})",
         inTruck + R"(component AllKinds: field "marker": )" +
             R"(object "Trailer" has no component Recorder that this field can take)"},
        {"duplicate path", R"({"objects": [{"name": "Truck", "children": [{"name": "Wheel"}, {"name": "Wheel"}]}]})",
         file + R"(object "Truck/Wheel": duplicate object path (two siblings share the name))"},
        {"duplicate root", R"({"objects": [{"name": "Truck"}, {"name": "Truck"}]})",
         inTruck + "duplicate object path (two siblings share the name)"},
        {"array element", truckWith(R"({"type": "AllKinds", "fields": {"weights": [1, "two"]}})"),
         inTruck + R"(component AllKinds: field "weights": element 1: expected a finite number, got a string)"},
        {"deep field",
         R"({"objects": [{"name": "Truck", "children": [{"name": "Cab", "children": [{"name": "Door",
              "components": [{"type": "Marker", "fields": {"value": 1.5}}]}]}]}]})",
         file + R"(object "Truck/Cab/Door": component Marker: field "value": )" +
             "expected an integer, got a number with a fraction"},
        {"key number past 32 bits", truckWith(R"({"type": "AllKinds", "fields": {"key": 4294967328}})"),
         inTruck + R"(component AllKinds: field "key": )" +
             R"(expected a key name such as "Space" or "A", or a key number, got 4294967328)"},
        {"unknown object key", R"({"objects": [{"name": "Truck", "colour": [1, 2, 3]}]})",
         inTruck + R"(unknown field "colour")"},
        {"bad position", R"({"objects": [{"name": "Truck", "position": [1, 2]}]})",
         inTruck + R"(field "position": expected three numbers [x, y, z], got [1,2])"},
        {"bad rotation", R"({"objects": [{"name": "Truck", "rotation": "north"}]})",
         inTruck + R"(field "rotation": expected three numbers [x, y, z], got "north")"},
        {"active not a bool", R"({"objects": [{"name": "Truck", "active": "yes"}]})",
         inTruck + R"(field "active": expected true or false)"},
        {"tag not a string", R"({"objects": [{"name": "Truck", "tag": 5}]})",
         inTruck + R"(field "tag": expected a string)"},
        {"slash in a name", R"({"objects": [{"name": "Truck/Cab"}]})",
         file + R"(top level: object name "Truck/Cab" may not contain '/' or ':')"},
        {"colon in a name", R"({"objects": [{"name": "Truck", "children": [{"name": "Cab:1"}]}]})",
         file + R"(children of "Truck": object name "Cab:1" may not contain '/' or ':')"},
        {"child without a name", R"({"objects": [{"name": "Truck", "children": [{"tag": "Cab"}]}]})",
         file + R"(children of "Truck": an object without a "name" string)"},
        {"component without a type", truckWith(R"({"type": "Marker"}, {"fields": {}})"),
         inTruck + R"(component 2: missing "type" string)"},
        {"unknown component key", truckWith(R"({"type": "Marker", "enable": false})"),
         inTruck + R"(component Marker: unknown key "enable" (a component holds "type", "enabled" and "fields"))"},
        {"enabled not a bool", truckWith(R"({"type": "Marker", "enabled": "no"})"),
         inTruck + R"(component Marker: field "enabled": expected true or false)"},
        {"fields not an object", truckWith(R"({"type": "Marker", "fields": [5]})"),
         inTruck + R"(component Marker: "fields" must be a JSON object)"},
        {"unknown top-level key", R"({"objects": [], "scenes": []})",
         file + R"(unknown key "scenes" (a scene holds only "objects"))"},
        {"no objects", R"({})", file + R"(missing "objects" array)"},
        {"not an object", R"([])", file + R"(the file must hold a JSON object with an "objects" array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<StagedScene> staged = stage(c.scene);
        EXPECT_FALSE(staged.ok());
        // A comparison of the full text also catches a second fault being added to the line.
        EXPECT_EQ(staged.error(), c.error);
    }
}

TEST_F(SceneLoaderTest, BadJsonNamesTheLineAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"doubled comma", "{\"objects\": [\n  {\"name\": \"Truck\",,}\n]}", "scenes/broken.json:2:20: bad JSON: "},
        {"cut short", "{\"objects\": [\n  {\"name\": \"Truck\"}\n", "scenes/broken.json:3:1: bad JSON: "},
        {"not JSON", "\n\n   nope", "scenes/broken.json:3:5: bad JSON: "},
        {"empty", "", "scenes/broken.json:1:1: bad JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result<StagedScene> staged = stage(c.text);
        EXPECT_FALSE(staged.ok());
        // Only the start is pinned, as the rest is the JSON library's wording.
        EXPECT_EQ(staged.error().rfind(c.where, 0), 0u) << staged.error();
        // The texts themselves contain line breaks, and none of them may reach the message, which
        // has to stay one line.
        EXPECT_EQ(staged.error().find('\n'), std::string::npos) << staged.error();
    }
}

TEST_F(SceneLoaderTest, NothingOfABrokenSceneEntersPlay) {
    Result<StagedScene> first = stage(R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})", "Start");
    ASSERT_TRUE(first.ok()) << first.error();
    world->enterScene(std::move(first).value());
    // Lets Old start, so that the last comparison would show it if the failed load started it
    // afresh.
    frames(1);
    take();
    capture->clear();
    // Keeps the addresses, so the later comparison fails even if an equal-looking object has taken
    // the place of the old one.
    const std::vector<SceneObject*> before = world->objectsInOrder();

    // Good objects and components come first; the fault is in the very last field.
    Result<StagedScene> broken = stage(R"({"objects": [
        {"name": "New", "components": [{"type": "Recorder"}, {"type": "Marker", "fields": {"value": 1}}],
         "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]},
        {"name": "Later", "components": [{"type": "AllKinds", "fields": {"flag": true, "target": "Nowhere"}}]}
    ]})");
    EXPECT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("\"Nowhere\""), std::string::npos) << broken.error();
    EXPECT_EQ(take(), Journal{});  // no hook of the broken scene ran
    // Staging reports through its result alone; nothing is logged here, so a caller that drops the
    // error loses it.
    EXPECT_TRUE(capture->lines().empty());
    EXPECT_EQ(world->objectsInOrder(), before);
    // The one component is Old's Recorder. The sound components that come before the fault in the
    // broken file must not be counted.
    EXPECT_EQ(world->componentCount(), 1u);
    EXPECT_EQ(world->findPath("New"), nullptr);
    EXPECT_EQ(world->activeSceneName(), "Start");
    frames(1);
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Old.update", "Old.lateUpdate"}));
}

// Puts a small scene folder on disk: three listed scenes, one of them broken, and two more in a
// subfolder that the list does not mention. The tests reach them through the library directly or
// through the world's loadScene.
class SceneLibraryTest : public SceneLoaderTest {
protected:
    SceneLibraryTest() {
        writeBytes(folder / "scenes.json", R"({"scenes": ["Start", "Broken", "Next"]})");
        writeBytes(folder / "Start.json", R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]}]})");
        writeBytes(folder / "Next.json", R"({"objects": [{"name": "New", "components": [{"type": "Recorder"}]}]})");
        writeBytes(folder / "Broken.json", R"({"objects": [{"name": "Bad", "components": [{"type": "Teleporter"}]}]})");
        std::filesystem::create_directories(folder / "elsewhere");
        writeBytes(folder / "elsewhere" / "Side.json", R"({"objects": [{"name": "Side"}]})");
        writeBytes(folder / "elsewhere" / "Beside.json", R"({"objects": [{"name": "Beside"}]})");
        // A constructor cannot use the ASSERT macros, so the outcome is kept for a test to check.
        // Reading the list succeeds although Broken.json is faulty, because a scene file is
        // examined only when it is staged.
        problem = library.readList(folder / "scenes.json").error();
        // The world is given a pointer to the library, and loadScene and sceneCount rely on it
        // from here on.
        world->setSceneLibrary(&library);
    }

    // Takes the result by value so it can move the scene out. A failed ASSERT leaves only this
    // helper: the calling test goes on, with the previous scene still active.
    void enter(Result<StagedScene> staged) {
        ASSERT_TRUE(staged.ok()) << staged.error();
        world->enterScene(std::move(staged).value());
    }

    ScratchFolder folder;
    SceneLibrary library;
    std::string problem;
};

TEST_F(SceneLibraryTest, TheListFixesEachScenesBuildIndex) {
    // If the list had not been read, none of the indexes below would mean anything, so the test
    // stops here.
    ASSERT_EQ(problem, "");
    EXPECT_EQ(library.count(), 3);
    EXPECT_EQ(world->sceneCount(), 3);
    // Indexes follow the order in the list and start at 0, and Broken keeps index 1 although it
    // cannot be loaded. A name outside the list gives -1.
    EXPECT_EQ(library.indexOf("Next"), 2);
    EXPECT_EQ(library.indexOf("Side"), -1);

    enter(library.stageByName(*world, "Start"));
    EXPECT_EQ(world->activeSceneName(), "Start");
    EXPECT_EQ(world->activeSceneIndex(), 0);
    enter(library.stageByIndex(*world, 2));
    EXPECT_EQ(world->activeSceneName(), "Next");
    EXPECT_EQ(world->activeSceneIndex(), 2);
    EXPECT_NE(world->findPath("New"), nullptr);

    // A scene run from a path has no build index, and may load the scenes beside it by name.
    enter(library.stageNameOrPath(*world, (folder / "elsewhere" / "Side.json").string()));
    EXPECT_EQ(world->activeSceneName(), "Side");
    EXPECT_EQ(world->activeSceneIndex(), -1);
    // "Beside" is not in the list. It is found because the scene run just before came from a path
    // and its folder is searched too, so this line depends on the one that staged Side.
    enter(library.stageByName(*world, "Beside"));
    EXPECT_EQ(world->activeSceneName(), "Beside");
    EXPECT_EQ(world->activeSceneIndex(), -1);
    // A bare name in the list still gets its build index, even after scenes were run from another
    // folder.
    enter(library.stageNameOrPath(*world, "Next"));
    EXPECT_EQ(world->activeSceneIndex(), 2);
}

// loadScene returns nothing to check, so the outcome shows up as a warning in the log and in what
// the next frame does.
TEST_F(SceneLibraryTest, ALoadAskedForDuringPlayHappensAfterTheFrameOrIsRefusedWithAWarning) {
    enter(library.stageByName(*world, "Start"));
    frames(1);
    take();
    capture->clear();

    // Pairs a request with the one warning it must cause. The request is a function so that it can
    // be made inside the loop, after the log has been cleared.
    struct Refusal {
        std::function<void()> ask;
        std::string warning;
    };
    // Valid indexes are 0 to 2, so 3 and -1 are the nearest misses on either side. For a scene
    // that is listed but broken, the warning is the loader's own message.
    const std::vector<Refusal> refusals = {
        {[this] { world->loadScene("Broken"); },
         (folder / "Broken.json").string() +
             R"(: object "Bad": component Teleporter: unknown component class "Teleporter")"},
        {[this] { world->loadScene("Missing"); }, R"(no scene named "Missing" in the scene list)"},
        {[this] { world->loadScene(3); }, "no scene at build index 3 (the list has 3)"},
        {[this] { world->loadScene(-1); }, "no scene at build index -1 (the list has 3)"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.warning);
        refusal.ask();
        // The request only notes what is wanted; this frame is what carries it out or refuses it.
        frames(1);
        // Comparing the whole list also makes sure that a refusal is reported once and not again
        // in later frames.
        EXPECT_EQ(warnings(), std::vector<std::string>{refusal.warning});
        capture->clear();
        // The current scene goes on as it was.
        EXPECT_EQ(world->activeSceneName(), "Start");
        // The refused request does not cost the current scene its update or late update, and
        // nothing is disabled or started again.
        EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Old.update", "Old.lateUpdate"}));
    }

    // A good one waits for the end of the frame; the last request of a frame wins.
    Recorder& old = *world->findPath("Old")->getComponent<Recorder>();
    // Both requests are made from inside an update, while the scene they would replace is still
    // running. This frame ends Old, so the reference old must not be used once it has run.
    old.reactions["update"] = [this](Recorder&) {
        world->loadScene("Broken");
        world->loadScene(2);
    };
    frames(1);
    // Old still gets its late update before it goes. New is created and enabled in this frame, but
    // it has no started entry yet.
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Old.update", "Old.lateUpdate", "Old.disabled", "Old.destroyed",
                                              "New.created", "New.enabled"}));
    EXPECT_EQ(world->activeSceneName(), "Next");
    // Had the earlier request for "Broken" been tried at all, its fault would have been logged
    // here.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SceneLibraryTest, ABrokenListIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        const char* text;
        std::string problem;
    };
    // The position in scenes[1] counts from 0. The row with a doubled name matters because a name
    // has to lead to a single build index.
    const std::vector<Case> cases = {
        {"not the list's shape", R"(["Start"])", R"(: expected {"scenes": [names...]})"},
        {"empty name", R"({"scenes": ["Start", ""]})", ": scenes[1]: expected a scene name"},
        {"not a name", R"({"scenes": [3]})", ": scenes[0]: expected a scene name"},
        {"twice", R"({"scenes": ["Start", "Next", "Start"]})", R"(: scene "Start" is listed twice)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = folder / "list.json";
        writeBytes(list, c.text);
        // A new library for each row, so nothing from an earlier list can affect the outcome.
        SceneLibrary fresh;
        EXPECT_EQ(fresh.readList(list).error(), list.string() + c.problem);
    }
    SceneLibrary fresh;
    EXPECT_EQ(fresh.readList(folder / "none.json").error(), (folder / "none.json").string() + ": cannot read the scene list");
    writeBytes(folder / "bad.json", "{\"scenes\": [");
    // The text is 12 characters long and the array is never closed, so the fault is placed at
    // column 13, just past the end.
    EXPECT_EQ(fresh.readList(folder / "bad.json").error().rfind((folder / "bad.json").string() + ":1:13: bad JSON: ", 0),
              0u);
    // The list is read as strictly as a scene: a name twice through a doubled key, a directory, nesting.
    writeBytes(folder / "twice.json", R"({"scenes": ["A"], "scenes": ["B"]})");
    // A parser that kept only one of two equal keys would silently drop a whole list; here the
    // file is refused, with "/" standing for the top level.
    EXPECT_EQ(fresh.readList(folder / "twice.json").error(),
              (folder / "twice.json").string() + R"(: /: the key "scenes" is given twice)");
    std::filesystem::create_directory(folder / "dir.json");
    // A directory gets a reason of its own, unlike the missing file above, although neither can be
    // read.
    EXPECT_EQ(fresh.readList(folder / "dir.json").error(),
              (folder / "dir.json").string() + ": cannot read the scene list: it is a directory");
    writeBytes(folder / "huge.json", R"({"scenes": [1e999]})");
    // The number 1e999 is too large for a double and fills columns 13 to 17; the place is its last
    // digit.
    EXPECT_EQ(fresh.readList(folder / "huge.json").error().rfind((folder / "huge.json").string() + ":1:17: bad JSON: ", 0),
              0u);

    // A listed scene whose file is missing.
    std::filesystem::remove(folder / "Next.json");
    Result<StagedScene> missing = library.stageByName(*world, "Next");
    EXPECT_FALSE(missing.ok());
    // The name is still in the list that was read at the start, so the message is about the file
    // and not about an unknown scene.
    EXPECT_EQ(missing.error(), (folder / "Next.json").string() + ": cannot read the scene file");
}

}  // namespace
}  // namespace outrigger::testing
