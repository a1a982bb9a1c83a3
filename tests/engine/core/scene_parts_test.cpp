// Scenes made of parts: a part file is placed, renamed and overridden by the
// scene that includes it; its own references stay inside it, the including
// scene reaches into it by the path it gave it; parts nest; and every way an
// include can be wrong is refused with the including file and the part named.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/core_test_world.hpp"
#include "engine/core/scene_loader.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

// A component that points at things, to see where references land.
class Link : public Component {
public:
    // This default never shows in the truck tests, whose part file writes 1 or 2 here. An integer
    // field also lets a case below feed it the string "seven" and check the type error.
    std::int32_t value = 0;
    // Scene files give this as a path string such as "Truck/Deck", and loading turns it into the
    // object at that path.
    Ref<SceneObject> target;
    // The path still names an object, but the reference lands on the Marker component of that
    // object: "Yard/Lorry/Deck/Crate" gives the crate's Marker.
    Ref<Marker> marker;

    // The strings given here are the keys that scene files use under "fields", for a component's
    // own values and for overrides alike. A key outside these three is refused, which the "colour"
    // case relies on.
    static void describe(ClassBuilder<Link>& c) {
        c.field("value", &Link::value).field("target", &Link::target).field("marker", &Link::marker);
    }
};

// Shared by all the truck cases, so a change here moves many expected values. The 0.5 lift of the
// root, the Cab 2 ahead of it, and the Link and Marker values are all checked below. References
// are written from the part's own root, "Truck", and Truck points at Deck, which stands later in
// the file. Cab has a Link but no Marker, and there is no Door; the refusal cases need both to
// stay that way.
const char* const kTruckPart = R"({"objects": [{"name": "Truck", "position": [0, 0.5, 0], "tag": "Vehicle",
  "components": [{"type": "Link", "fields": {"value": 1, "target": "Truck/Deck"}}],
  "children": [
    {"name": "Cab", "position": [0, 0, 2], "components": [{"type": "Link", "fields": {"value": 2, "target": "Truck"}}]},
    {"name": "Deck", "position": [0, 0, -1]},
    {"name": "Lamp", "tag": "Light", "components": [{"type": "Marker", "fields": {"value": 3}}]}
  ]}]})";

// Gives each test its own scratch folder with a scenes folder inside, truck.json already under
// scenes/parts, and the Link component registered. Tests add further part files and then stage a
// Level.json that includes them.
class ScenePartsTest : public CoreWorldTest {
protected:
    // Link has to be registered before a scene naming it is staged. The body can use the scenes
    // path because member initialisers run before it.
    ScenePartsTest() {
        host->classes().add<Link>("Link");
        std::filesystem::create_directories(scenes / "parts");
        writeBytes(scenes / "parts" / "truck.json", kTruckPart);
    }

    // Writes the scene as Level.json beside the parts and stages it.
    Result<StagedScene> stageLevel(const std::string& text) {
        // Each call replaces the previous Level.json, so a test can stage many scenes in turn.
        // Part files stay on disk between calls.
        writeBytes(level(), text);
        // Staging only hands back a result. A test that expects success must pass the value to
        // enterScene before it looks for the objects in the world.
        return stageSceneFile(*world, level(), "Level", -1);
    }
    std::filesystem::path level() const { return scenes / "Level.json"; }

    // Throws when the path is missing, because a reference has no empty state to return.
    // GoogleTest reports the exception as a failure of the running test, with the path in its
    // message.
    SceneObject& at(const std::string& path) {
        SceneObject* found = world->findPath(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    // Comparing whole paths in world order checks names, parents and sibling order in one go, and
    // an extra or missing object shows up too.
    std::vector<std::string> pathsInOrder() const {
        std::vector<std::string> paths;
        for (SceneObject* object : world->objectsInOrder()) paths.push_back(object->path());
        return paths;
    }

    // Must stay declared above scenes: members are initialised in declaration order, and the
    // scenes path is built from this folder.
    ScratchFolder folder;
    std::filesystem::path scenes = folder / "scenes";
};

TEST_F(ScenePartsTest, APartIsPlacedRenamedAndOverriddenAndReferencesReachIntoIt) {
    // The box points at "Watcher", which this part does not hold, so the name has to be found in
    // whatever scene includes it. The file is written before staging because the loader reads it
    // from disk.
    writeBytes(scenes / "parts" / "cargo.json", R"({"objects": [{"name": "Box",
      "components": [{"type": "Marker", "fields": {"value": 5}}, {"type": "Link", "fields": {"target": "Watcher"}}]}]})");
    // Two ways of naming the same objects meet here. Overrides use the part's own paths,
    // "Truck/Cab", even though the entry renames the root to Lorry; the rest of the scene uses
    // "Yard/Lorry/Cab". The crate hangs under the deck through "parent", which must name an object
    // earlier in the file, while its reference to Watcher points at one that comes later.
    Result<StagedScene> staged = stageLevel(R"({"objects": [
      {"name": "Yard", "children": [
        {"part": "parts/truck.json", "name": "Lorry", "position": [10, 0, 0], "rotation": [0, 90, 0], "overrides": [
          {"object": "Truck/Cab", "component": "Link", "fields": {"value": 7, "target": "Truck/Cab"}},
          {"object": "Truck/Lamp", "active": false, "tag": "Off"},
          {"object": "Truck", "component": "Link", "enabled": false}
        ]}
      ]},
      {"part": "parts/cargo.json", "name": "Crate", "parent": "Yard/Lorry/Deck"},
      {"name": "Watcher", "components": [{"type": "Link",
        "fields": {"target": "Yard/Lorry/Cab", "marker": "Yard/Lorry/Deck/Crate"}}]}
    ]})");
    // Stops the test here on failure, since the next line takes the value out of the result.
    ASSERT_TRUE(staged.ok()) << staged.error();
    world->enterScene(std::move(staged).value());

    // Objects in the file's order, the part's where its entry stands, the cargo where its parent is.
    EXPECT_EQ(pathsInOrder(), (std::vector<std::string>{"Yard", "Yard/Lorry", "Yard/Lorry/Cab", "Yard/Lorry/Deck",
                                                        "Yard/Lorry/Deck/Crate", "Yard/Lorry/Lamp", "Watcher"}));
    SceneObject& lorry = at("Yard/Lorry");
    SceneObject& cab = at("Yard/Lorry/Cab");
    SceneObject& deck = at("Yard/Lorry/Deck");
    SceneObject& crate = at("Yard/Lorry/Deck/Crate");
    SceneObject& lamp = at("Yard/Lorry/Lamp");
    SceneObject& watcher = at("Watcher");

    // The part's own frame is placed: its root keeps its own lift, turned and moved with the frame.
    EXPECT_TRUE(near(lorry.transform().localPosition(), {10, 0.5f, 0}));
    EXPECT_TRUE(near(lorry.transform().forward(), {1, 0, 0}));
    // The quarter turn about y sends local +z to world +x, so the cab's 2 ahead becomes x = 10 + 2
    // = 12. Its height of 0.5 comes from the root's lift.
    EXPECT_TRUE(near(cab.transform().position(), {12, 0.5f, 0}));
    EXPECT_EQ(lorry.tag(), "Vehicle");

    // References inside the part use its own paths, whatever name it was given.
    EXPECT_EQ(lorry.getComponent<Link>()->target.get(), &deck);
    // The override on this Link sets only "enabled", so the part's value of 1 has to survive it.
    EXPECT_EQ(lorry.getComponent<Link>()->value, 1);
    // Overrides come after the part's own values.
    EXPECT_FALSE(lorry.getComponent<Link>()->enabled());
    // The part file says 2 and "Truck"; the override replaces both, and its "Truck/Cab" resolves
    // inside the part to the cab itself.
    EXPECT_EQ(cab.getComponent<Link>()->value, 7);
    EXPECT_EQ(cab.getComponent<Link>()->target.get(), &cab);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_EQ(lamp.tag(), "Off");
    // Overriding the object's active state and tag leaves its components' fields alone.
    EXPECT_EQ(lamp.getComponent<Marker>()->value, 3);

    // A part's reference that it does not hold resolves in the including scene, forwards too.
    EXPECT_EQ(crate.getComponent<Link>()->target.get(), &watcher);
    // The including scene reaches into its parts by the paths it gave them.
    EXPECT_EQ(watcher.getComponent<Link>()->target.get(), &cab);
    // The path names the crate object, while the field's type picks the Marker on it.
    EXPECT_EQ(watcher.getComponent<Link>()->marker.get(), crate.getComponent<Marker>());
}

TEST_F(ScenePartsTest, NestedPartsKeepTheirOwnReferencesAndAGroupOfObjectsIsPlacedAsOne) {
    // Included twice by the same car below, so a reference resolved by name alone could land on
    // the other wheel's hub.
    writeBytes(scenes / "parts" / "wheel.json", R"({"objects": [{"name": "Wheel",
      "components": [{"type": "Link", "fields": {"target": "Wheel/Hub"}}], "children": [{"name": "Hub"}]}]})");
    // "wheel.json" carries no folder because part paths start from the including file, and
    // car.json sits in the same folder. The car's own reference goes through the name it gave the
    // wheel, "Car/Back/Hub", while the override inside that entry uses the wheel's own
    // "Wheel/Hub".
    writeBytes(scenes / "parts" / "car.json", R"({"objects": [{"name": "Car",
      "components": [{"type": "Link", "fields": {"target": "Car/Back/Hub"}}],
      "children": [
        {"part": "wheel.json", "name": "Front", "position": [0, 0, 1]},
        {"part": "wheel.json", "name": "Back", "position": [0, 0, -1], "overrides": [{"object": "Wheel/Hub", "tag": "Rear"}]}
      ]}]})");
    std::filesystem::create_directories(scenes / "parts" / "props");
    writeBytes(scenes / "parts" / "props" / "cones.json", R"({"objects": [
      {"name": "ConeA", "position": [1, 0, 0]}, {"name": "ConeB", "position": [2, 0, 0], "rotation": [0, 90, 0]}]})");
    // Neither entry gives a name, so the car keeps "Car". For the cones a name would be refused,
    // since that part has two top-level objects.
    Result<StagedScene> staged = stageLevel(R"({"objects": [
      {"part": "parts/car.json", "overrides": [{"object": "Car/Front/Hub", "tag": "Spare"}]},
      {"part": "parts/props/cones.json", "position": [0, 0, 5], "rotation": [0, -90, 0]}
    ]})");
    ASSERT_TRUE(staged.ok()) << staged.error();
    world->enterScene(std::move(staged).value());

    // The cones appear as roots of the scene: the frame that places them adds no object of its
    // own.
    EXPECT_EQ(pathsInOrder(), (std::vector<std::string>{"Car", "Car/Front", "Car/Front/Hub", "Car/Back", "Car/Back/Hub",
                                                        "ConeA", "ConeB"}));
    // Each placed wheel's reference lands on its own hub.
    EXPECT_EQ(at("Car/Front").getComponent<Link>()->target.get(), &at("Car/Front/Hub"));
    EXPECT_EQ(at("Car/Back").getComponent<Link>()->target.get(), &at("Car/Back/Hub"));
    EXPECT_EQ(at("Car").getComponent<Link>()->target.get(), &at("Car/Back/Hub"));
    // The hub has no position of its own, so it sits where the Back entry puts its wheel, at z =
    // -1.
    EXPECT_TRUE(near(at("Car/Back/Hub").transform().position(), {0, 0, -1}));
    // The inner include's override and the outer one into the nested part.
    EXPECT_EQ(at("Car/Back/Hub").tag(), "Rear");
    EXPECT_EQ(at("Car/Front/Hub").tag(), "Spare");
    // Both top-level objects of the group turn and move with its frame.
    EXPECT_TRUE(near(at("ConeA").transform().position(), {0, 0, 6}));
    // A turn of -90 about y sends +x to +z, so ConeB's x of 2 becomes z = 5 + 2 = 7.
    EXPECT_TRUE(near(at("ConeB").transform().position(), {0, 0, 7}));
    // Its own yaw of 90 and the frame's -90 cancel out, which leaves it facing straight ahead.
    EXPECT_TRUE(near(at("ConeB").transform().forward(), {0, 0, 1}));
}

TEST_F(ScenePartsTest, PartsNestUpToTheLimit) {
    // chain1.json includes chain2.json and so on; the last one holds the object.
    auto writeChain = [this](int length) {
        for (int i = 1; i <= length; ++i) {
            // Every file but the last includes its successor. With length 3, chain1 includes
            // chain2, chain2 includes chain3, and chain3 holds Deepest.
            const std::string next =
                i < length ? R"({"part": "chain)" + std::to_string(i + 1) + R"(.json"})" : R"({"name": "Deepest"})";
            writeBytes(scenes / "parts" / ("chain" + std::to_string(i) + ".json"), R"({"objects": [)" + next + "]}");
        }
    };
    // Exactly at the limit must still load. Level.json itself does not count as a level;
    // chain1.json is the first.
    writeChain(kMaxPartDepth);
    Result<StagedScene> deepest = stageLevel(R"({"objects": [{"part": "parts/chain1.json"}]})");
    ASSERT_TRUE(deepest.ok()) << deepest.error();
    world->enterScene(std::move(deepest).value());
    EXPECT_EQ(pathsInOrder(), std::vector<std::string>{"Deepest"});

    // Overwrites the same files, so the one that held Deepest now includes one more and the chain
    // is one level too deep.
    writeChain(kMaxPartDepth + 1);
    std::string expected = level().string() + ": part (parts/chain1.json)";
    // Starts at 2 because chain1 is named with the "parts/" prefix Level.json wrote, while the
    // later ones are named as their neighbours wrote them, without a folder.
    for (int i = 2; i <= kMaxPartDepth + 1; ++i) expected += ": part (chain" + std::to_string(i) + ".json)";
    EXPECT_EQ(stageLevel(R"({"objects": [{"part": "parts/chain1.json"}]})").error(),
              expected + ": parts nest deeper than " + std::to_string(kMaxPartDepth) + " levels");
}

TEST_F(ScenePartsTest, ABrokenIncludeNamesTheIncludingFileAndThePart) {
    // Really exists, one level above the scenes folder, so the cases that reach for it are refused
    // for where it lies and not because it cannot be read.
    writeBytes(folder / "outside.json", R"({"objects": [{"name": "Outside"}]})");
    // Keyed by file name under scenes/parts. In bad.json the second comma is the 20th character of
    // the second line, which is where the expected "2:20" comes from, so its spacing matters. The
    // a and b files include each other, and back.json includes the very scene that includes it.
    const std::map<std::string, std::string> partFiles = {
        {"list.json", R"(["Truck"])"},
        {"scene_list.json", R"({"scenes": ["MyGame"]})"},
        {"empty.json", R"({"objects": []})"},
        {"bad.json", "{\"objects\": [\n  {\"name\": \"Truck\",,}]}"},
        {"a.json", R"({"objects": [{"part": "b.json"}]})"},
        {"b.json", R"({"objects": [{"part": "a.json"}]})"},
        {"back.json", R"({"objects": [{"part": "../Level.json"}]})"},
        {"escape.json", R"({"objects": [{"part": "../../outside.json"}]})"},
        {"two.json", R"({"objects": [{"name": "One"}, {"name": "Two"}]})"},
        {"broken_truck.json", R"({"objects": [{"name": "Truck", "children": [{"name": "Cab",
            "components": [{"type": "Link", "fields": {"target": "Truck/Door"}}]}]}]})"},
        {"outer.json", R"({"objects": [{"name": "Frame", "children": [{"part": "truck.json", "name": "Inner",
            "overrides": [{"object": "Truck/Cab", "component": "Link", "fields": {"value": "seven"}}]}]}]})"},
    };
    for (const auto& [name, text] : partFiles) writeBytes(scenes / "parts" / name, text);

    struct Case {
        // Shown in the trace of a failing case, and also compared in the loop below: renaming
        // "part of bad JSON" would switch that case to an exact match.
        const char* name;
        std::string scene;  // the objects of Level.json
        std::string error;  // after "Level.json: "; only its start for bad JSON
    };
    // Takes the inside of the overrides array, so one call can pass several overrides separated by
    // commas. The name T shows up in the expected errors, while the override paths still start at
    // "Truck".
    auto truckWith = [](const std::string& overrides) {
        return R"({"part": "parts/truck.json", "name": "T", "overrides": [)" + overrides + "]}";
    };
    // Errors chain from the outermost include inwards, each part written as its including file
    // wrote it, with its given name in front if it has one. The override index counts from 0, so a
    // fault in the second override reads overrides[1].
    const std::vector<Case> cases = {
        {"missing part file", R"({"part": "parts/none.json", "name": "X"})",
         R"(part "X" (parts/none.json): cannot read the part file)"},
        {"part not an object tree", R"({"part": "parts/list.json"})",
         R"(part (parts/list.json): a part file must hold a JSON object with an "objects" array)"},
        {"part is another kind of file", R"({"part": "parts/scene_list.json"})",
         R"(part (parts/scene_list.json): unknown key "scenes" (a scene holds only "objects"))"},
        {"part of no objects", R"({"part": "parts/empty.json"})", "part (parts/empty.json): the part holds no objects"},
        {"part of bad JSON", R"({"part": "parts/bad.json"})", "part (parts/bad.json): 2:20: bad JSON: "},
        {"cycle of parts", R"({"part": "parts/a.json"})",
         "part (parts/a.json): part (b.json): part (a.json): parts include each other: "
         "parts/a.json -> parts/b.json -> parts/a.json"},
        {"part including the scene", R"({"part": "parts/back.json"})",
         "part (parts/back.json): part (../Level.json): parts include each other: "
         "Level.json -> parts/back.json -> Level.json"},
        {"path out of the scenes folder", R"({"part": "../outside.json"})",
         R"(part (../outside.json): "../outside.json" leads out of the scenes folder)"},
        {"path out through a folder", R"({"part": "parts/../../outside.json"})",
         R"(part (parts/../../outside.json): "parts/../../outside.json" leads out of the scenes folder)"},
        {"path out from a part", R"({"part": "parts/escape.json"})",
         R"(part (parts/escape.json): part (../../outside.json): "../../outside.json" leads out of the scenes folder)"},
        {"absolute path", R"({"part": ")" + (folder / "outside.json").string() + R"("})",
         "part (" + (folder / "outside.json").string() + "): part paths are relative to the including file, \"" +
             (folder / "outside.json").string() + "\" is absolute"},
        {"override of a missing object", truckWith(R"({"object": "Truck/Door", "active": false})"),
         R"(part "T" (parts/truck.json): overrides[0]: no object "Truck/Door" in the part)"},
        {"override by the given name", truckWith(R"({"object": "T/Cab", "active": false})"),
         R"(part "T" (parts/truck.json): overrides[0]: no object "T/Cab" in the part)"},
        {"override of a missing component", truckWith(R"({"object": "Truck/Cab", "component": "Marker",
            "fields": {"value": 1}})"),
         R"(part "T" (parts/truck.json): overrides[0]: object "Truck/Cab": no component Marker there)"},
        {"override of a missing field",
         truckWith(R"({"object": "Truck/Lamp", "active": true}, {"object": "Truck/Cab", "component": "Link",
            "fields": {"colour": 1}})"),
         R"(part "T" (parts/truck.json): overrides[1]: object "Truck/Cab": component Link: unknown field "colour")"},
        {"override of a bad value", truckWith(R"({"object": "Truck/Cab", "component": "Link",
            "fields": {"target": "Truck/Door"}})"),
         R"(part "T" (parts/truck.json): overrides[0]: object "Truck/Cab": component Link: field "target": )"
         R"(refers to "Truck/Door", which is no object of the scene)"},
        {"override of fields with no component", truckWith(R"({"object": "Truck/Cab", "fields": {"value": 1}})"),
         R"(part "T" (parts/truck.json): overrides[0]: object "Truck/Cab": field "fields" needs a "component")"},
        {"override that sets nothing", truckWith(R"({"object": "Truck/Cab"})"),
         R"(part "T" (parts/truck.json): overrides[0]: object "Truck/Cab": the override sets nothing)"},
        {"override of an unknown kind", truckWith(R"({"object": "Truck/Cab", "position": [0, 0, 0]})"),
         R"(part "T" (parts/truck.json): overrides[0]: object "Truck/Cab": unknown field "position" (an override )"
         R"(holds "object", "active", "tag", "component", "enabled" and "fields"))"},
        {"fault inside the part's own file", R"({"part": "parts/broken_truck.json", "name": "T"})",
         R"(part "T" (parts/broken_truck.json): object "Truck/Cab": component Link: field "target": )"
         R"(refers to "Truck/Door", which is no object of the scene)"},
        {"fault inside a nested part's override", R"({"part": "parts/outer.json"})",
         R"(part (parts/outer.json): part "Inner" (truck.json): overrides[0]: object "Truck/Cab": component Link: )"
         R"(field "value": expected an integer, got a string)"},
        {"name for a part of two objects", R"({"part": "parts/two.json", "name": "Both"})",
         R"(part "Both" (parts/two.json): field "name": names the part's one top-level object, and this part has 2)"},
        {"bad name", R"({"part": "parts/truck.json", "name": "A/B"})",
         R"(part (parts/truck.json): field "name": expected a name without '/' or ':')"},
        {"parent not before it", R"({"part": "parts/truck.json", "parent": "Later"}, {"name": "Later"})",
         R"(part (parts/truck.json): field "parent": no object "Later" before it in the file)"},
        {"parent of a part that has one", R"({"name": "Yard", "children": [{"part": "parts/truck.json",
            "parent": "Yard"}]})",
         R"(part (parts/truck.json): field "parent": this part is already under "Yard")"},
        {"two objects at one path", R"({"name": "Truck"}, {"part": "parts/truck.json"})",
         R"(part (parts/truck.json): duplicate object path "Truck" (two siblings share the name))"},
        {"unknown key", R"({"part": "parts/truck.json", "scale": [2, 2, 2]})",
         R"(part (parts/truck.json): unknown field "scale" (a part holds "part", "name", "position", "rotation", )"
         R"("parent" and "overrides"))"},
        {"not a path", R"({"part": 3})", R"(top level: "part" must be the path of a scene file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case text goes inside the array brackets, so a case may list several top-level
        // objects.
        Result<StagedScene> staged = stageLevel(R"({"objects": [)" + c.scene + "]}");
        ASSERT_FALSE(staged.ok());
        const std::string expected = level().string() + ": " + c.error;
        // The text after "bad JSON: " is left unchecked; rfind with position 0 only tests whether
        // the message starts with the expected text.
        if (std::string_view(c.name) == "part of bad JSON")
            EXPECT_EQ(staged.error().rfind(expected, 0), 0u) << staged.error();
        else
            EXPECT_EQ(staged.error(), expected);
        // A refused scene must leave nothing behind. This holds as a check because no case in this
        // test ever enters a scene.
        EXPECT_TRUE(world->objectsInOrder().empty());
    }

    // A scene given as text has no folder to find parts in.
    EXPECT_EQ(stageSceneText(*world, R"({"objects": [{"part": "parts/truck.json"}]})", "typed", "Typed", -1).error(),
              "typed: part (parts/truck.json): parts can only be included from a scene file");
}

}  // namespace
}  // namespace outrigger::testing
