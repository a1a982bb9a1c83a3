// Scene objects as nodes of the world: names and paths, tags, activity of an
// object and of its hierarchy, reparenting, objects kept across scene loads,
// and destruction at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/core_test_world.hpp"

namespace outrigger::testing {
namespace {

using SceneGraphTest = CoreWorldTest;

// Compares addresses, not names, so a second root of the same name cannot pass for the object
// asked about.
bool isRoot(const World& world, const SceneObject& object) {
    const auto& roots = world.roots();
    return std::find(roots.begin(), roots.end(), &object) != roots.end();
}

TEST_F(SceneGraphTest, PathsJoinNamesFromTheRootAndFindTheirObjects) {
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    SceneObject& door = object("Door", &cab);
    SceneObject& trailer = object("Trailer");

    EXPECT_EQ(door.name(), "Door");
    EXPECT_EQ(door.path(), "Truck/Cab/Door");
    EXPECT_EQ(trailer.path(), "Trailer");
    EXPECT_EQ(world->findPath("Truck/Cab/Door"), &door);
    EXPECT_EQ(world->findPath("Truck"), &truck);
    EXPECT_EQ(truck.findChild("Cab/Door"), &door);
    EXPECT_EQ(truck.findChild("Cab"), &cab);
    EXPECT_EQ(cab.parent(), &truck);
    EXPECT_EQ(truck.children(), std::vector<SceneObject*>{&cab});

    // The misses differ in kind: a child's name without its root, a path that skips a level, one
    // that runs on past a leaf, a real name under the wrong root, an empty path, and a trailing
    // slash that leaves an empty last name.
    for (const char* missing : {"Cab", "Truck/Door", "Truck/Cab/Door/Handle", "Trailer/Cab", "", "Truck/"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(world->findPath(missing), nullptr);
    }
    EXPECT_EQ(truck.findChild(""), nullptr);

    // Two siblings of one name: the path finds the first; a renamed one is found by its new name.
    SceneObject& secondCab = object("Cab", &truck);
    // Both children answer to "Truck/Cab" here, and the one added first wins. Names need not be
    // unique among siblings at run time, so code that must tell such objects apart needs the id
    // checked below.
    EXPECT_EQ(world->findPath("Truck/Cab"), &cab);
    secondCab.setName("Sleeper");
    EXPECT_EQ(world->findPath("Truck/Sleeper"), &secondCab);
    EXPECT_EQ(secondCab.path(), "Truck/Sleeper");
    EXPECT_NE(secondCab.id(), cab.id());
}

TEST_F(SceneGraphTest, EachObjectCarriesOneTag) {
    SceneObject& crate = object("Crate");
    EXPECT_EQ(crate.tag(), "Untagged");
    EXPECT_TRUE(crate.compareTag("Untagged"));
    crate.setTag("Cargo");
    EXPECT_EQ(crate.tag(), "Cargo");
    EXPECT_TRUE(crate.compareTag("Cargo"));
    EXPECT_FALSE(crate.compareTag("cargo"));  // tags compare exactly
    EXPECT_FALSE(crate.compareTag("Untagged"));
}

// Three objects share the tag, in the order Sleeping, Cab (under Truck), Later. Each step below
// changes one condition and so moves the answer to another of them.
TEST_F(SceneGraphTest, FindWithTagGivesTheFirstActiveObjectInSceneOrder) {
    SceneObject& sleeping = object("Sleeping");
    sleeping.setTag("Player");
    sleeping.setActive(false);
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    cab.setTag("Player");
    SceneObject& later = object("Later");
    later.setTag("Player");
    Scenes& scenes = *world;

    // Cab is found before Later because scene order goes down into Truck's children before it
    // reaches the next root.
    EXPECT_EQ(scenes.findWithTag("Player"), &cab);  // an inactive object never counts
    truck.setActive(false);                          // nor one under an inactive parent
    EXPECT_EQ(scenes.findWithTag("Player"), &later);
    sleeping.setActive(true);
    EXPECT_EQ(scenes.findWithTag("Player"), &sleeping);
    // No frame runs after this call, so Sleeping still exists and is still active; the pending
    // destruction alone hides it from the lookup.
    world->destroy(sleeping);  // nor one that is going at the end of the frame
    EXPECT_EQ(scenes.findWithTag("Player"), &later);
    later.setTag("Untagged");
    EXPECT_EQ(scenes.findWithTag("Player"), nullptr);
    EXPECT_EQ(scenes.findWithTag("Nobody"), nullptr);
}

// The Recorder sits on the child, so the journal shows what a change to the parent does further
// down. Hooks follow the combined state of the hierarchy, not the object's own flag.
TEST_F(SceneGraphTest, ActiveInHierarchyNeedsTheObjectAndEveryParentActive) {
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    cab.addComponent<Recorder>();
    // Empties the journal of the entries made by adding the component, so that the later
    // comparisons see only what setActive causes.
    take();

    truck.setActive(false);
    EXPECT_FALSE(truck.activeSelf());
    EXPECT_TRUE(cab.activeSelf());
    EXPECT_FALSE(cab.activeInHierarchy());
    EXPECT_EQ(take(), Journal{"Cab.disabled"});

    cab.setActive(false);  // already out of play: nothing runs
    EXPECT_EQ(take(), Journal{});
    truck.setActive(true);  // the child's own flag still holds it back
    EXPECT_TRUE(truck.activeInHierarchy());
    EXPECT_FALSE(cab.activeInHierarchy());
    EXPECT_EQ(take(), Journal{});

    // With the parent active again, the child's own flag was the last thing holding it back, so
    // this call is the one that runs the enabled hook.
    cab.setActive(true);
    EXPECT_TRUE(cab.activeInHierarchy());
    EXPECT_EQ(take(), Journal{"Cab.enabled"});
    cab.setActive(true);  // no change, no hook
    EXPECT_EQ(take(), Journal{});
}

// The crane is moved, turned and scaled at once, so a mistake in any of the three parts of the
// conversion shows up in the hook's local values.
TEST_F(SceneGraphTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    SceneObject& crane = object("Crane");
    crane.transform().setLocalPosition({10, 0, 0});
    crane.transform().setLocalEulerAngles({0, 90, 0});
    crane.transform().setLocalScale({2, 2, 2});

    SceneObject& hook = object("Hook");
    hook.transform().setLocalPosition({10, 0, -2});
    hook.setParent(&crane);
    EXPECT_EQ(hook.parent(), &crane);
    EXPECT_FALSE(isRoot(*world, hook));
    EXPECT_TRUE(near(hook.transform().position(), {10, 0, -2}, 1e-5f));
    // The hook is (0, 0, -2) away from the crane. A yaw of 90 degrees turns the crane's local x
    // axis to world -z, and its scale of 2 doubles lengths, so local (1, 0, 0) lands exactly
    // there.
    EXPECT_TRUE(near(hook.transform().localPosition(), {1, 0, 0}, 1e-5f));
    EXPECT_TRUE(near(hook.transform().forward(), {0, 0, 1}));
    EXPECT_TRUE(near(hook.transform().lossyScale(), {1, 1, 1}));
    // A world scale of 1 under a parent of scale 2 needs a local scale of 1 / 2.
    EXPECT_TRUE(near(hook.transform().localScale(), {0.5f, 0.5f, 0.5f}));

    hook.setParent(nullptr);  // back to a root, still where it was
    EXPECT_TRUE(isRoot(*world, hook));
    EXPECT_TRUE(crane.children().empty());
    EXPECT_TRUE(near(hook.transform().localPosition(), {10, 0, -2}, 1e-5f));
    EXPECT_TRUE(near(hook.transform().localScale(), {1, 1, 1}));

    SceneObject& cable = object("Cable");
    cable.transform().setLocalPosition({0, 0, 1});
    cable.setParent(&crane, false);  // local values stay, so it moves with its new parent
    EXPECT_TRUE(near(cable.transform().localPosition(), {0, 0, 1}));
    // Local (0, 0, 1) is doubled to 2 by the crane's scale and turned onto world x by its yaw,
    // then added to the crane's x of 10, which gives 12.
    EXPECT_TRUE(near(cable.transform().position(), {12, 0, 0}, 1e-5f));
}

TEST_F(SceneGraphTest, ReparentingKeepsWorldScaleUnderAParentOfUnequalScale) {
    SceneObject& boom = object("Boom");
    boom.transform().setLocalScale({2, 1, 1});
    SceneObject& arm = object("Arm");
    arm.transform().setLocalEulerAngles({0, 90, 0});  // its z axis will lie along the boom's x axis
    arm.setParent(&boom);
    EXPECT_TRUE(near(arm.transform().lossyScale(), {1, 1, 1}, 1e-5f));
    // The arm's z axis lies along the boom's stretched x axis, so it is z that must shrink: 0.5 *
    // 2 = 1. Dividing the scales axis by axis without regard to the rotation would shrink x
    // instead.
    EXPECT_TRUE(near(arm.transform().localScale(), {1, 1, 0.5f}, 1e-5f));
    // Sends a real vector through the transform as well, so the result does not rest on lossyScale
    // alone.
    EXPECT_NEAR(length(arm.transform().transformVector({0, 0, 1})), 1.0f, 1e-5f);
}

TEST_F(SceneGraphTest, ReparentingUnderAnInactiveObjectTakesItOutOfPlay) {
    SceneObject& shed = object("Shed");
    shed.setActive(false);
    SceneObject& tool = object("Tool");
    tool.addComponent<Recorder>();
    take();

    // The tool's own flag is not touched; the new parent's inactivity is enough to run the
    // disabled hook, and leaving that parent runs the enabled one.
    tool.setParent(&shed);
    EXPECT_FALSE(tool.activeInHierarchy());
    EXPECT_EQ(take(), Journal{"Tool.disabled"});
    tool.setParent(nullptr);
    EXPECT_TRUE(tool.activeInHierarchy());
    EXPECT_EQ(take(), Journal{"Tool.enabled"});
}

TEST_F(SceneGraphTest, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    SceneObject& door = object("Door", &cab);
    // Accepting this would close a loop of parents, and a walk up to the root, as a path needs,
    // would never end. An object as its own parent is the shortest such loop.
    EXPECT_THROW(truck.setParent(&door), std::logic_error);
    EXPECT_THROW(truck.setParent(&truck), std::logic_error);
    // Nothing moved.
    EXPECT_EQ(truck.parent(), nullptr);
    EXPECT_TRUE(isRoot(*world, truck));
    EXPECT_EQ(door.path(), "Truck/Cab/Door");
}

TEST_F(SceneGraphTest, ComponentsAreFoundByClassOnTheObjectItsChildrenAndItsParents) {
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    SceneObject& door = object("Door", &cab);
    Marker& first = cab.addComponent<Marker>();
    Marker& second = cab.addComponent<Marker>();
    Recorder& recorder = door.addComponent<Recorder>();

    EXPECT_EQ(cab.getComponent<Marker>(), &first);
    EXPECT_EQ(cab.getComponents<Marker>(), (std::vector<Marker*>{&first, &second}));
    EXPECT_EQ(cab.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(truck.getComponentInChildren<Recorder>(), &recorder);
    // The door has no Marker of its own yet, so the search climbs to the cab. It has to come
    // before the door is given a Marker below, which would then be the nearest one.
    EXPECT_EQ(door.getComponentInParent<Marker>(), &first);
    EXPECT_EQ(door.getComponentInParent<Recorder>(), &recorder);  // its own object counts
    EXPECT_EQ(&recorder.sceneObject(), &door);
    EXPECT_EQ(&recorder.transform(), &door.transform());
    EXPECT_EQ(recorder.className(), "Recorder");
    ASSERT_NE(door.addComponent("Marker"), nullptr);  // by class name too
    // An unregistered class name gives null rather than an exception, so callers that add by name
    // must check the result.
    EXPECT_EQ(door.addComponent("Teleporter"), nullptr);

    cab.setActive(false);
    EXPECT_EQ(truck.getComponentInChildren<Recorder>(), nullptr);  // inactive ones only on request
    EXPECT_EQ(truck.getComponentInChildren<Recorder>(true), &recorder);

    first.destroy();  // a component on its way out is no longer found
    // The cab is inactive at this point and is still searched: the activity filter belongs to the
    // search through children, not to a lookup on the object itself.
    EXPECT_EQ(cab.getComponent<Marker>(), &second);
}

// Covers two ways of being kept: a root named directly, whose child comes along, and a child whose
// root comes along because of it. Leaver is the control that must go.
TEST_F(SceneGraphTest, KeptObjectsSurviveASceneLoadAndTheRestEnds) {
    SceneObject& keeper = object("Keeper");
    keeper.addComponent<Recorder>();
    SceneObject& pocket = object("Pocket", &keeper);
    pocket.addComponent<Recorder>();
    SceneObject& leaver = object("Leaver");
    leaver.addComponent<Recorder>();
    SceneObject& holder = object("Holder");
    SceneObject& held = object("Held", &holder);
    // Runs the first frame before the load, so the kept recorders have already started and a
    // second start would show in the journal afterwards.
    frames(1, 0.01f);
    world->keepAcrossLoads(keeper);
    world->keepAcrossLoads(held);  // keeping a child keeps its whole root
    // A Ref turns false once its object is gone, so it can be tested after the load, when the
    // plain reference to leaver may no longer be used.
    Ref<SceneObject> leaverRef(leaver), keeperRef(keeper), heldRef(held);
    take();

    StagedScene next;
    next.name = "Next";
    next.buildIndex = 2;
    // The object is made outside the scene tree and handed to the staged scene; the world takes it
    // in when the whole scene is moved into enterScene.
    next.objects.push_back(world->makeDetachedObject("Newcomer"));
    next.objects.back()->addComponent<Recorder>();
    EXPECT_EQ(take(), Journal{});  // nothing of a staged scene runs before it enters
    world->enterScene(std::move(next));

    // The old scene is taken down completely before the new one's first hook runs, so a created
    // hook never meets objects that are about to leave.
    EXPECT_EQ(take(), (Journal{"Leaver.disabled", "Leaver.destroyed", "Newcomer.created", "Newcomer.enabled"}));
    EXPECT_FALSE(leaverRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(heldRef);
    EXPECT_EQ(world->findPath("Keeper/Pocket"), &pocket);
    EXPECT_EQ(world->findPath("Holder/Held"), &held);
    EXPECT_EQ(world->findPath("Leaver"), nullptr);
    EXPECT_EQ(world->activeSceneName(), "Next");
    EXPECT_EQ(world->activeSceneIndex(), 2);

    // The kept ones go on without being started again; the newcomer starts.
    frames(1, 0.01f);
    // Kept objects come before the newcomer in update order. Newcomer alone has a started entry,
    // ahead of all updates of the frame.
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Newcomer.started", "Keeper.update", "Pocket.update", "Newcomer.update",
                               "Keeper.lateUpdate", "Pocket.lateUpdate", "Newcomer.lateUpdate"}));

    // A second load keeps them again.
    StagedScene empty;
    empty.name = "Empty";
    world->enterScene(std::move(empty));
    // Being present during the first load does not make Newcomer a kept object, so the next load
    // ends it. The keepers add no entry at all.
    EXPECT_EQ(take(), (Journal{"Newcomer.disabled", "Newcomer.destroyed"}));
    EXPECT_TRUE(keeperRef);
}

TEST_F(SceneGraphTest, DestroyedObjectGoesWithItsChildrenAtTheEndOfTheFrame) {
    SceneObject& truck = object("Truck");
    truck.addComponent<Recorder>();
    SceneObject& cab = object("Cab", &truck);
    cab.addComponent<Recorder>();
    SceneObject& wrecker = object("Wrecker");
    Recorder& wreck = wrecker.addComponent<Recorder>();
    // Gets the started hooks out of the way, so the frame under test holds only updates and the
    // destruction.
    frames(1, 0.01f);
    take();
    Ref<SceneObject> truckRef(truck), cabRef(cab);
    Ref<Recorder> cabRecorder(cab.getComponent<Recorder>());

    // The wrecker updates after the truck: the truck has had its update, its late update is cancelled.
    wreck.reactions["update"] = [this, target = Ref<SceneObject>(truck)](Recorder&) {
        // The Ref guards against a later update of the wrecker, when the truck no longer exists.
        if (target) world->destroy(*target);
    };
    frames(1, 0.01f);
    // Cab has no late update either: marking the truck takes its children out of the rest of the
    // frame. At the end the parent's hooks run before the child's.
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Truck.update", "Cab.update", "Wrecker.update", "Wrecker.lateUpdate",
                                              "Truck.disabled", "Truck.destroyed", "Cab.disabled", "Cab.destroyed"}));
    EXPECT_FALSE(truckRef);
    EXPECT_FALSE(cabRef);
    EXPECT_FALSE(cabRecorder);
    EXPECT_EQ(world->findPath("Truck"), nullptr);
    EXPECT_EQ(world->roots(), std::vector<SceneObject*>{&wrecker});
    // The one component left is the wrecker's Recorder.
    EXPECT_EQ(world->componentCount(), 1u);
}

TEST_F(SceneGraphTest, DestroyMarksAtOnceAndRemovesAChildFromItsParent) {
    SceneObject& truck = object("Truck");
    SceneObject& cab = object("Cab", &truck);
    cab.addComponent<Recorder>();
    SceneObject& bed = object("Bed", &truck);
    take();

    Scenes& scenes = *world;
    // No frame is running when this is called, so the mark has to last until the next frame ends.
    scenes.destroy(cab);
    EXPECT_TRUE(cab.destroyPending());
    EXPECT_EQ(world->findPath("Truck/Cab"), nullptr);  // gone for lookups at once
    EXPECT_EQ(take(), Journal{});                      // its hooks wait for the end of the frame
    scenes.destroy(cab);                               // twice is once
    frames(1, 0.01f);
    // One pair of hooks after two requests shows that the second request was not queued again.
    EXPECT_EQ(take(), (Journal{"Cab.disabled", "Cab.destroyed"}));
    EXPECT_EQ(truck.children(), std::vector<SceneObject*>{&bed});
    EXPECT_EQ(world->objectsInOrder(), (std::vector<SceneObject*>{&truck, &bed}));
}

// The creation order is mixed on purpose: A2 is made after B1 and still listed before B, because
// its parent's place decides.
TEST_F(SceneGraphTest, ObjectsInOrderListsRootsThenChildrenDepthFirst) {
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    SceneObject& a1 = object("A1", &a);
    SceneObject& a1x = object("A1x", &a1);
    SceneObject& b1 = object("B1", &b);
    SceneObject& a2 = object("A2", &a);
    EXPECT_EQ(world->objectsInOrder(), (std::vector<SceneObject*>{&a, &a1, &a1x, &a2, &b, &b1}));
    a1.setParent(&b);
    // A1 brings A1x along and goes behind B1, at the end of its new parent's children.
    EXPECT_EQ(world->objectsInOrder(), (std::vector<SceneObject*>{&a, &a2, &b, &b1, &a1, &a1x}));
}

}  // namespace
}  // namespace outrigger::testing
