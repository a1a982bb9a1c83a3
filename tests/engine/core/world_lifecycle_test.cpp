// The frame loop as components see it: the order of their hooks, fixed steps,
// late updates, components added and removed while running, timed
// invocations, routines, and hooks that throw.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/core_test_world.hpp"

namespace outrigger::testing {
namespace {

using WorldLifecycleTest = CoreWorldTest;

// Frames of 0.01 s: the first gets no fixed step, so a first frame shows the hooks alone.
constexpr float kShortFrame = 0.01f;

// Matches whole entries such as "A.update", so "B.update" or "A.lateUpdate" never adds to the
// count.
long countOf(const Journal& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

// Gives the position of the first match, or -1 when there is none. Since -1 is below every real
// position, an ordering check also needs a count showing that the earlier entry is present.
long indexOf(const Journal& journal, const std::string& entry) {
    auto found = std::find(journal.begin(), journal.end(), entry);
    return found == journal.end() ? -1 : found - journal.begin();
}

// Each take() hands over the entries since the one before and empties the journal, so the second
// frame shows that started does not come back.
TEST_F(WorldLifecycleTest, CreatedAndEnabledRunAtOnceAndStartedOnceBeforeTheFirstUpdate) {
    recorder("A");
    EXPECT_EQ(take(), (Journal{"A.created", "A.enabled"}));

    // 0.02 s is exactly one default fixed step, so each of these frames carries one fixedUpdate.
    frames(1, 0.02f);
    EXPECT_EQ(take(), (Journal{"A.started", "A.fixedUpdate", "A.update", "A.lateUpdate"}));
    frames(1, 0.02f);
    EXPECT_EQ(take(), (Journal{"A.fixedUpdate", "A.update", "A.lateUpdate"}));
}

TEST_F(WorldLifecycleTest, ReactivationRunsEnabledAgainButStartedNever) {
    Recorder& a = recorder("A");
    frames(1, kShortFrame);
    take();

    // The disabled hook runs inside setActive itself, with no frame needed; the same goes for
    // enabled on the way back.
    a.sceneObject().setActive(false);
    EXPECT_EQ(take(), Journal{"A.disabled"});
    frames(3, 0.02f);
    EXPECT_EQ(take(), Journal{});  // no hooks at all while out of play
    a.sceneObject().setActive(true);
    EXPECT_EQ(take(), Journal{"A.enabled"});
    frames(1, 0.02f);
    EXPECT_EQ(take(), (Journal{"A.fixedUpdate", "A.update", "A.lateUpdate"}));

    // Switching the component itself off and on again does the same.
    a.setEnabled(false);
    EXPECT_FALSE(a.isActiveAndEnabled());
    // This frame leaves no entry, which is why disabled and enabled stand side by side in the
    // journal below.
    frames(1, 0.02f);
    a.setEnabled(true);
    EXPECT_TRUE(a.isActiveAndEnabled());
    frames(1, 0.02f);
    EXPECT_EQ(take(), (Journal{"A.disabled", "A.enabled", "A.fixedUpdate", "A.update", "A.lateUpdate"}));
}

TEST_F(WorldLifecycleTest, StartedRunsTheFirstTimeTheComponentIsBothEnabledAndActive) {
    // On an inactive object: nothing until the object is switched on.
    SceneObject& parked = object("Parked");
    // The object is switched off before the component is added, so even created is held back until
    // activation.
    parked.setActive(false);
    parked.addComponent<Recorder>();
    frames(2, kShortFrame);
    EXPECT_EQ(take(), Journal{});
    parked.setActive(true);
    EXPECT_EQ(take(), (Journal{"Parked.created", "Parked.enabled"}));
    frames(1, kShortFrame);
    // Passing hook names to take() leaves their entries out. Whether a short frame has a fixed
    // step depends on the time left by earlier frames, which is not the point here.
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"Parked.started", "Parked.update", "Parked.lateUpdate"}));

    // Switched off before its first frame: started waits for it to be switched on again.
    Recorder& early = recorder("Early");
    // created and enabled have already run by now, as the object was active when the recorder was
    // added; only started is still owed.
    early.setEnabled(false);
    frames(2, kShortFrame);
    EXPECT_EQ(countOf(take({"fixedUpdate"}), "Early.started"), 0);
    early.setEnabled(true);
    frames(1, kShortFrame);
    const Journal afterEnable = take({"fixedUpdate"});
    EXPECT_EQ(countOf(afterEnable, "Early.started"), 1);
    // Both entries come from the same frame: started is caught up just ahead of the first update,
    // not a frame earlier.
    EXPECT_LT(indexOf(afterEnable, "Early.started"), indexOf(afterEnable, "Early.update"));

    // Switched off on an inactive object: activation creates it, enabling it starts it.
    SceneObject& shed = object("Shed");
    shed.setActive(false);
    // Two switches are off here. Activating the object releases created alone, and enabled and
    // started wait for the component's own switch.
    shed.addComponent<Recorder>().setEnabled(false);
    shed.setActive(true);
    // Parked and Early are still running in this world, so their per-frame hooks are left out to
    // keep the journal down to Shed.
    EXPECT_EQ(take({"fixedUpdate", "update", "lateUpdate"}), Journal{"Shed.created"});
    frames(2, kShortFrame);
    EXPECT_EQ(take({"fixedUpdate", "update", "lateUpdate"}), Journal{});
    shed.getComponent<Recorder>()->setEnabled(true);
    frames(1, kShortFrame);
    EXPECT_EQ(take({"fixedUpdate", "update", "lateUpdate"}), (Journal{"Shed.enabled", "Shed.started"}));
}

TEST_F(WorldLifecycleTest, DisabledComponentGetsNoUpdateNorFixedStepNorLateUpdate) {
    recorder("A");
    Recorder& b = recorder("B");
    b.setEnabled(false);
    frames(1, kShortFrame);
    // Drops the setup entries, among them B's created, enabled and disabled, so that the loop
    // below can reject every entry of B.
    take();

    // The short frame left 0.01 s over; with 0.1 s more that makes 0.11 s, which is five steps of
    // 0.02 s and 0.01 s left again.
    frames(1, 0.1f);
    const Journal frame = take();
    EXPECT_EQ(countOf(frame, "A.fixedUpdate"), 5);
    EXPECT_EQ(countOf(frame, "A.update"), 1);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix "B.".
    for (const auto& entry : frame) EXPECT_EQ(entry.rfind("B.", 0), std::string::npos) << entry;
}

TEST_F(WorldLifecycleTest, ComponentSwitchedOffDuringTheFrameMissesTheRestOfIt) {
    Recorder& a = recorder("A");
    Recorder& b = recorder("B");
    frames(1, kShortFrame);
    take();
    // A was made first, so its update comes before B's in the same phase. B is switched off while
    // its own update is still ahead, and its disabled hook runs inside that call.
    a.reactions["update"] = [&b](Recorder&) { b.setEnabled(false); };
    frames(1, kShortFrame);
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"A.update", "B.disabled", "A.lateUpdate"}));
}

TEST_F(WorldLifecycleTest, FixedStepsAreAccumulatedScaledAndCapped) {
    // One row of the table: the real length of the frame, the time scale set for it, and the
    // number of fixed steps expected in that frame alone.
    struct Frame {
        float seconds;
        float timeScale;
        int steps;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // At 1/60 s the first frame falls short of 0.02 s; the second reaches 0.0333 s, giving one
    // step and leaving 0.0133 s. The sixth brings the total to 0.1 s, five steps, so it lands on a
    // step boundary and must still count despite rounding.
    const float sixtieth = 1.0f / 60.0f;
    // Time left below one step carries into the next frame. At time scale one half, a 0.02 s frame
    // adds 0.01 s: no step the first time, one the second. In the capped fast case the second
    // frame adds 0.03 s for one step; had the surplus been kept, it would again show many.
    const std::vector<Case> cases = {
        {"one step a 0.02 s frame", {{0.02f, 1, 1}, {0.02f, 1, 1}}},
        {"short frames add up", {{0.01f, 1, 0}, {0.01f, 1, 1}, {0.01f, 1, 0}, {0.03f, 1, 2}}},
        {"sixty frames a second give fifty steps",
         {{sixtieth, 1, 0}, {sixtieth, 1, 1}, {sixtieth, 1, 1}, {sixtieth, 1, 1}, {sixtieth, 1, 1}, {sixtieth, 1, 1}}},
        {"a long frame", {{0.1f, 1, 5}}},
        {"none at time scale 0", {{0.1f, 0, 0}, {0.5f, 0, 0}, {0.02f, 1, 1}}},
        {"time scale 2 doubles them", {{0.02f, 2, 2}, {0.1f, 2, 10}}},
        {"time scale one half halves them", {{0.02f, 0.5f, 0}, {0.02f, 0.5f, 1}}},
        // The frame is cut to 1/3 s: 16 steps, and the 0.0133 s left over carries on.
        {"a frame over 1/3 s", {{1.0f, 1, 16}, {0.01f, 1, 1}}},
        // A third of a second at time scale 3 would be 50 steps: still 16, and nothing carries on.
        {"a capped fast frame", {{5.0f, 3, 16}, {0.01f, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected counts assume that no time is left over from the case before, so each case
        // begins afresh and makes its own recorder.
        restart();
        recorder("A");
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // The scale has to be set before the frame runs, since it applies to the time that
            // frame adds.
            world->time().setTimeScale(c.frames[i].timeScale);
            world->runFrame(c.frames[i].seconds);
            EXPECT_EQ(countOf(take(), "A.fixedUpdate"), c.frames[i].steps) << "frame " << i + 1;
        }
    }
}

TEST_F(WorldLifecycleTest, FixedStepSeesTheStepLengthAndFrameTimeIsCut) {
    Recorder& a = recorder("A");
    EXPECT_FLOAT_EQ(world->time().fixedDeltaTime(), 0.02f);
    std::vector<float> seen;
    // Both hooks read the same deltaTime() call. The clock answers with the step length during a
    // fixed step and with the frame's length during update.
    a.reactions["fixedUpdate"] = [&seen](Recorder& self) { seen.push_back(self.time().deltaTime()); };
    a.reactions["update"] = [&seen](Recorder& self) { seen.push_back(self.time().deltaTime()); };
    frames(1, 0.05f);
    // 0.05 s holds two steps of 0.02 s, and the fixed steps come before the update. The comparison
    // is exact, so the lengths must arrive unrounded.
    EXPECT_EQ(seen, (std::vector<float>{0.02f, 0.02f, 0.05f}));

    // The new step length holds from the next frame: 0.1 s then gives two steps of 0.05 s.
    world->time().setFixedDeltaTime(0.05f);
    seen.clear();
    frames(1, 0.1f);
    EXPECT_EQ(seen, (std::vector<float>{0.05f, 0.05f, 0.1f}));

    const double before = world->time().time();
    world->runFrame(2.0f);
    // A 2 s frame counts as 1/3 s, both in the delta and in the game time it adds.
    EXPECT_FLOAT_EQ(world->time().deltaTime(), 1.0f / 3.0f);
    EXPECT_NEAR(world->time().time() - before, 1.0 / 3.0, 1e-6);

    world->time().setTimeScale(0.0f);
    world->runFrame(0.25f);
    EXPECT_EQ(world->time().deltaTime(), 0.0f);
    // The unscaled delta ignores the time scale. 0.25 s is under the 1/3 s limit, so it comes
    // through whole.
    EXPECT_FLOAT_EQ(world->time().unscaledDeltaTime(), 0.25f);
    EXPECT_NEAR(world->time().time() - before, 1.0 / 3.0, 1e-6);  // game time stood still
}

// Order follows creation and not the object tree: walking the tree would put C, a child of A,
// ahead of B.
TEST_F(WorldLifecycleTest, LateUpdatesComeAfterEveryUpdateInCreationOrder) {
    SceneObject& a = object("A");
    a.addComponent<Recorder>();
    recorder("B");
    recorder("C", &a);  // a child of A, but made last: it runs last
    frames(1, kShortFrame);
    EXPECT_EQ(take({"created", "enabled", "started"}),
              (Journal{"A.update", "B.update", "C.update", "A.lateUpdate", "B.lateUpdate", "C.lateUpdate"}));
}

TEST_F(WorldLifecycleTest, ComponentAddedWhileRunningIsCreatedAtOnceAndStartedBeforeItsFirstUpdate) {
    Recorder& a = recorder("A");
    SceneObject& target = object("Target");
    frames(1, kShortFrame);
    take();
    // The reaction runs in both frames; without this flag the second would add another recorder
    // and upset the counts.
    bool added = false;
    a.reactions["update"] = [&](Recorder&) {
        if (!added) target.addComponent<Recorder>();
        added = true;
    };
    // Two frames are needed: the first adds the component during A's update, the second gives it
    // its first update.
    frames(2, kShortFrame);
    const Journal run = take({"fixedUpdate"});
    // Its created and enabled hooks ran inside the call that added it.
    EXPECT_EQ(indexOf(run, "Target.created"), indexOf(run, "A.update") + 1);
    EXPECT_EQ(indexOf(run, "Target.enabled"), indexOf(run, "A.update") + 2);
    EXPECT_EQ(countOf(run, "Target.started"), 1);
    EXPECT_LT(indexOf(run, "Target.started"), indexOf(run, "Target.update"));
    EXPECT_EQ(countOf(run, "Target.update"), 1);  // not in the frame it was added in, which had begun its updates
}

TEST_F(WorldLifecycleTest, RemovedComponentGetsNoMoreHooksAndGoesAtTheEndOfTheFrame) {
    Recorder& a = recorder("A");
    Recorder& b = recorder("B");
    recorder("C");
    frames(1, kShortFrame);
    take();
    EXPECT_EQ(world->componentCount(), 3u);

    // The reaction runs again in a later frame, when B's component is gone. A Ref then tests
    // false, where a plain C++ reference would dangle.
    a.reactions["update"] = [target = Ref<Recorder>(b)](Recorder&) {
        if (target) target->destroy();
    };
    world->runFrame(kShortFrame);  // the second short frame has one fixed step
    // B still has its fixed step, which came before the removal. It then misses update and late
    // update, and its disabled and destroyed hooks wait until the late updates are over.
    EXPECT_EQ(take(), (Journal{"A.fixedUpdate", "B.fixedUpdate", "C.fixedUpdate", "A.update", "C.update",
                               "A.lateUpdate", "C.lateUpdate", "B.disabled", "B.destroyed"}));
    EXPECT_EQ(world->componentCount(), 2u);
    EXPECT_EQ(world->findPath("B")->getComponent<Recorder>(), nullptr);
    EXPECT_NE(world->findPath("B"), nullptr);  // the object stays

    // One that destroys itself misses its own late update; one added and removed at once never starts.
    Recorder& c = *world->findPath("C")->getComponent<Recorder>();
    c.reactions["update"] = [](Recorder& self) { self.destroy(); };
    Recorder& brief = recorder("Brief");
    brief.destroy();
    // The component is only marked at this point, so the reference stays usable until the end of
    // the next frame.
    EXPECT_TRUE(brief.destroyPending());
    // This is the third short frame. The second used up the stored time, so there is no fixed step
    // and nothing to leave out of the journal.
    frames(1, kShortFrame);
    // They go in the order they were removed.
    EXPECT_EQ(take(), (Journal{"Brief.created", "Brief.enabled", "A.update", "C.update", "A.lateUpdate",
                               "Brief.disabled", "Brief.destroyed", "C.disabled", "C.destroyed"}));
}

TEST_F(WorldLifecycleTest, InvokeCallsTheOperationOnceAfterTheDelayInTheUpdatePhase) {
    Recorder& a = recorder("A");
    // Quarter seconds are exact in binary floating point, so the sums below meet the due time
    // without rounding.
    frames(1, 0.25f);
    take();
    a.invoke("Ping", 0.5f);
    EXPECT_TRUE(a.isInvoking("Ping"));
    EXPECT_FALSE(a.isInvoking("Pong"));
    frames(1, 0.25f);
    EXPECT_EQ(countOf(take(), "A.Ping"), 0);
    // Game time is now exactly 0.5 s past the request, and reaching the due time is enough. Ping
    // runs after A's update and before the late updates.
    frames(1, 0.25f);
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"A.update", "A.Ping", "A.lateUpdate"}));
    EXPECT_FALSE(a.isInvoking("Ping"));
    frames(4, 0.25f);
    EXPECT_EQ(countOf(take(), "A.Ping"), 0);  // once only
}

TEST_F(WorldLifecycleTest, InvocationsRunByDueTimeThenAskingOrderAndCanBeCancelled) {
    Recorder& a = recorder("A");
    Recorder& b = recorder("B");
    frames(1, 0.25f);
    take();
    // A's Pong and B's Ping fall due together at 0.5 s, so the order of asking settles it: Pong
    // first.
    a.invoke("Pong", 0.5f);
    b.invoke("Ping", 0.5f);
    a.invoke("Ping", 0.25f);  // asked last, due first
    frames(2, 0.25f);
    const Journal both = take({"fixedUpdate", "update", "lateUpdate"});
    EXPECT_EQ(both, (Journal{"A.Ping", "A.Pong", "B.Ping"}));

    a.invoke("Ping", 0.5f);
    a.invoke("Pong", 0.5f);
    b.invoke("Ping", 0.5f);
    // Cancelling by name touches only this component's invocations: B's Ping stays queued.
    a.cancelInvoke("Ping");
    EXPECT_FALSE(a.isInvoking("Ping"));
    EXPECT_TRUE(a.isInvoking("Pong"));
    frames(2, 0.25f);
    EXPECT_EQ(take({"fixedUpdate", "update", "lateUpdate"}), (Journal{"A.Pong", "B.Ping"}));

    a.invoke("Ping", 0.5f);
    a.invoke("Pong", 0.75f);
    b.invoke("Pong", 0.5f);
    a.cancelInvoke();  // all of A's, none of B's
    EXPECT_FALSE(a.isInvoking("Pong"));
    // Four frames make one second, past the 0.75 s at which A's Pong would have run, so its
    // absence shows the cancellation held.
    frames(4, 0.25f);
    EXPECT_EQ(take({"fixedUpdate", "update", "lateUpdate"}), Journal{"B.Pong"});
}

TEST_F(WorldLifecycleTest, InvocationDelayStandsStillAtTimeScaleZero) {
    Recorder& a = recorder("A");
    frames(1, 0.25f);
    a.invoke("Ping", 0.5f);
    // Uses up half of the delay. The twenty frames at time scale 0 add nothing, so a single
    // quarter second is still owed afterwards.
    frames(1, 0.25f);
    world->time().setTimeScale(0.0f);
    frames(20, 0.25f);
    EXPECT_EQ(countOf(take(), "A.Ping"), 0);
    world->time().setTimeScale(1.0f);
    frames(1, 0.25f);
    EXPECT_EQ(countOf(take(), "A.Ping"), 1);
}

TEST_F(WorldLifecycleTest, InvocationOfAGoneComponentOrAMissingOperationDoesNotRun) {
    Recorder& a = recorder("A");
    Recorder& b = recorder("B");
    a.invoke("Ping", 0.25f);
    // Ping falls due in the first frame, while A is marked for removal but not yet gone; the mark
    // alone must keep it from running.
    a.destroy();
    b.invoke("Nope", 0.25f);
    frames(2, 0.25f);
    EXPECT_EQ(countOf(take(), "A.Ping"), 0);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "B: Recorder has no operation \"Nope\" to invoke");
}

TEST_F(WorldLifecycleTest, RoutineRunsItsFirstStepInsideTheStartingCall) {
    Recorder& a = recorder("A");
    frames(1, 0.25f);
    take();
    // The two notes bracket the call, so the journal shows whether step 1 ran inside it or later.
    a.note("before");
    a.startRoutine("Steps");
    a.note("after");
    EXPECT_EQ(take(), (Journal{"A.before", "A.step 1", "A.after"}));
    EXPECT_TRUE(world->routines().running(a, "Steps"));

    // Half a second of game time later, in the routine phase between updates and late updates.
    frames(1, 0.25f);
    EXPECT_EQ(countOf(take(), "A.step 2"), 0);
    frames(1, 0.25f);
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"A.update", "A.step 2", "A.lateUpdate"}));
    // Step 3 comes one frame after step 2 and is the last: the routine then leaves the list by
    // itself.
    frames(1, 0.25f);
    EXPECT_EQ(take({"fixedUpdate"}), (Journal{"A.update", "A.step 3", "A.lateUpdate"}));
    EXPECT_FALSE(world->routines().running(a, "Steps"));
    EXPECT_EQ(world->routines().count(), 0u);
}

TEST_F(WorldLifecycleTest, RoutineWaitsStandStillAtTimeScaleZero) {
    Recorder& a = recorder("A");
    frames(1, 0.25f);
    a.startRoutine("Steps");
    world->time().setTimeScale(0.0f);
    frames(30, 0.25f);
    EXPECT_EQ(countOf(take(), "A.step 2"), 0);
    world->time().setTimeScale(1.0f);
    // The frozen frames used up none of the half second, so it still takes two full quarter-second
    // frames to reach step 2.
    frames(1, 0.25f);
    EXPECT_EQ(countOf(take(), "A.step 2"), 0);
    frames(1, 0.25f);
    EXPECT_EQ(countOf(take(), "A.step 2"), 1);
}

TEST_F(WorldLifecycleTest, RoutinesEndWhenTheirObjectOrAParentIsDeactivated) {
    SceneObject& truck = object("Truck");
    Recorder& cab = recorder("Cab", &truck);
    Recorder& bed = recorder("Bed", &truck);
    frames(1, kShortFrame);
    cab.startRoutine("Forever");
    bed.startRoutine("Forever");
    frames(2, kShortFrame);
    // Tick 1 ran inside startRoutine and each frame added one more, so two frames bring it to tick
    // 3.
    EXPECT_EQ(countOf(take(), "Cab.tick 3"), 1);

    cab.sceneObject().setActive(false);
    EXPECT_FALSE(world->routines().running(cab, "Forever"));
    EXPECT_TRUE(world->routines().running(bed, "Forever"));
    // Bed's own object is never switched off; losing its parent is enough to end its routine.
    truck.setActive(false);
    EXPECT_FALSE(world->routines().running(bed, "Forever"));
    truck.setActive(true);
    cab.sceneObject().setActive(true);
    // Everything is active again, yet no tick may appear: deactivation ends a routine for good and
    // does not pause it.
    frames(5, kShortFrame);
    const Journal later = take();
    for (const auto& entry : later) EXPECT_EQ(entry.find(".tick"), std::string::npos) << entry;
    EXPECT_EQ(world->routines().count(), 0u);

    // An inactive object starts none.
    truck.setActive(false);
    cab.startRoutine("Forever");
    // A started routine would have left a tick after these two entries, since its first step runs
    // inside the call.
    EXPECT_EQ(take(), (Journal{"Cab.disabled", "Bed.disabled"}));
    EXPECT_EQ(world->routines().count(), 0u);
}

TEST_F(WorldLifecycleTest, RoutinesCanBeStoppedByNameOrAll) {
    Recorder& a = recorder("A");
    frames(1, kShortFrame);
    a.startRoutine("Forever");
    a.startRoutine("Steps");
    a.stopRoutine("Forever");
    EXPECT_FALSE(world->routines().running(a, "Forever"));
    EXPECT_TRUE(world->routines().running(a, "Steps"));
    a.stopAllRoutines();
    EXPECT_EQ(world->routines().count(), 0u);
    // Throws away the first tick and step, which ran inside the starting calls before the routines
    // were stopped.
    take();
    // 0.75 s is longer than the half-second wait in Steps, so step 2 would show up if the routine
    // were still alive.
    frames(3, 0.25f);
    const Journal later = take();
    for (const auto& entry : later) EXPECT_EQ(entry.find("tick"), std::string::npos) << entry;
    EXPECT_EQ(countOf(later, "A.step 2"), 0);

    // An unknown name gives a warning and no exception, so the caller carries on.
    a.startRoutine("Nope");
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "A: Recorder has no routine \"Nope\"");
}

TEST_F(WorldLifecycleTest, RoutinesEndWithTheirSceneButNotOnAKeptObject) {
    Recorder& leaver = recorder("Leaver");
    Recorder& keeper = recorder("Keeper");
    frames(1, kShortFrame);
    leaver.startRoutine("Forever");
    keeper.startRoutine("Forever");
    // Keeping is asked for the whole object, and it has to happen before the next scene is
    // entered.
    world->keepAcrossLoads(keeper.sceneObject());
    take();

    StagedScene next;
    next.name = "Next";
    world->enterScene(std::move(next));
    // Leaver is torn down inside enterScene, without waiting for the end of a frame, and Keeper
    // gets no hooks at all from the change.
    EXPECT_EQ(take(), (Journal{"Leaver.disabled", "Leaver.destroyed"}));
    EXPECT_EQ(world->routines().count(), 1u);
    frames(2, kShortFrame);
    const Journal later = take({"fixedUpdate", "update", "lateUpdate"});
    // The numbers go on from tick 1, so this is the same routine carried over and not one started
    // again.
    EXPECT_EQ(later, (Journal{"Keeper.tick 2", "Keeper.tick 3"}));
}

TEST_F(WorldLifecycleTest, ExceptionsEscapingHooksBecomeWarningsAndTheFrameGoesOn) {
    const std::vector<std::string> hooks = {"created",    "enabled",  "started",  "update",
                                            "fixedUpdate", "lateUpdate", "disabled", "destroyed"};
    for (const auto& hook : hooks) {
        SCOPED_TRACE(hook);
        // The warnings of the round before must go, because the last check compares the whole
        // list.
        capture->clear();
        SceneObject& faulty = object("Faulty");
        faulty.setActive(false);  // so that the field is set before the first hook
        faulty.addComponent<Recorder>().throwIn = hook;
        Recorder& neighbour = recorder("Neighbour");
        faulty.setActive(true);
        frames(1, 0.02f);
        // Deactivating before the destruction makes the disabled hook run on its own, so every
        // hook in the list gets its turn in each round.
        faulty.setActive(false);
        world->destroy(faulty);
        world->destroy(neighbour.sceneObject());
        // Carries out both destructions. The frame is long enough for a fixed step, but objects
        // marked for removal get none, so Neighbour's counts stay at one.
        frames(1, 0.02f);

        const Journal run = take();
        for (const char* expected : {"Neighbour.started", "Neighbour.fixedUpdate", "Neighbour.update",
                                     "Neighbour.lateUpdate", "Neighbour.destroyed"})
            EXPECT_EQ(countOf(run, expected), 1) << expected;
        // The faulty one goes on with its later hooks too.
        EXPECT_EQ(countOf(run, "Faulty.destroyed"), 1);
        // This holds even in the round where lateUpdate itself throws, so the recorder must write
        // its entry before throwing.
        EXPECT_EQ(countOf(run, "Faulty.lateUpdate"), 1);
        // Exactly one warning per round, naming object, component type and hook. For update it
        // reads "Faulty: Recorder update failed: update broke".
        EXPECT_EQ(warnings(), (std::vector<std::string>{"Faulty: Recorder " + hook + " failed: " + hook + " broke"}));
    }
}

TEST_F(WorldLifecycleTest, FailuresInRoutinesInvocationsAndMissingReferencesAreWarnedAbout) {
    Recorder& a = recorder("A");
    frames(1, kShortFrame);
    Ref<Marker> unset;
    // Using an unset Ref throws, so it is reported like any other exception that leaves a hook.
    a.reactions["update"] = [&unset](Recorder&) { unset->value = 1; };
    frames(1, kShortFrame);
    // Without this the update would fail again in each later frame and add warnings beyond the
    // three expected.
    a.reactions.clear();
    a.startRoutine("Failing");
    frames(1, kShortFrame);
    a.throwIn = "Ping";
    a.invoke("Ping", 0.0f);
    frames(1, kShortFrame);

    const auto found = warnings();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], "A: Recorder update failed: a reference that is not set, or whose target is gone, was used");
    EXPECT_EQ(found[1], "A: Recorder routine Failing failed: the routine broke");
    EXPECT_EQ(found[2], "A: Recorder invoke failed: Ping broke");
    // A routine that throws is dropped from the list and not resumed.
    EXPECT_EQ(world->routines().count(), 0u);
}

}  // namespace
}  // namespace outrigger::testing
