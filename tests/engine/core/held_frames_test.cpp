// Frames in which an outside source holds the game (a full-screen ad in front
// of it): the source still hears every frame, real time goes on, and no hook,
// fixed step, routine or invocation runs until the hold ends; then the game
// goes on where it stood.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/core_test_world.hpp"
#include "engine/core/frame_events.hpp"

namespace outrigger::testing {
namespace {

long countOf(const Journal& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

class HoldingSource final : public FrameEventSource {
public:
    void deliverEvents(const GameTime& time) override {
        ++deliveries;
        lastUnscaled = time.unscaledTime();
    }
    bool holdsGame() const override { return holding; }

    bool holding = false;
    int deliveries = 0;
    double lastUnscaled = 0.0;
};

class HeldFramesTest : public CoreWorldTest {
protected:
    HeldFramesTest() { world->attachEventSource(source); }
    HoldingSource source;
};

TEST_F(HeldFramesTest, NothingOfTheGameRunsWhileHeldAndItGoesOnWhereItStoodAfter) {
    Recorder& a = recorder("A");
    frames(1);
    a.startRoutine("Steps");  // step 2 after 0.5 s of game time
    a.invoke("Ping", 0.25f);
    take();
    const double gameTime = world->time().time();
    const double realTime = world->time().unscaledTime();
    const long frame = world->time().frameCount();
    recorder("B");  // created and enabled now; its start waits for a frame the game runs

    source.holding = true;
    frames(8);
    EXPECT_EQ(take(), (Journal{"B.created", "B.enabled"}));
    EXPECT_EQ(source.deliveries, 9);
    EXPECT_EQ(world->time().time(), gameTime);
    EXPECT_EQ(world->time().deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(world->time().unscaledTime(), realTime + 8 * 0.25);
    EXPECT_DOUBLE_EQ(source.lastUnscaled, world->time().unscaledTime());
    EXPECT_EQ(world->time().frameCount(), frame + 8);

    source.holding = false;
    frames(1);
    const Journal after = take({"fixedUpdate"});
    EXPECT_EQ(countOf(after, "B.started"), 1);
    EXPECT_EQ(countOf(after, "A.update"), 1);
    EXPECT_EQ(countOf(after, "A.Ping"), 1);  // due 0.25 s of game time after it was asked
    EXPECT_EQ(countOf(after, "A.step 2"), 0);
    frames(1);
    EXPECT_EQ(countOf(take(), "A.step 2"), 1);
}

TEST_F(HeldFramesTest, ADestroyAskedForBeforeTheHoldStillHappensInAHeldFrame) {
    Recorder& a = recorder("A");
    frames(1);
    take();
    a.destroy();
    source.holding = true;
    frames(1);
    EXPECT_EQ(take(), (Journal{"A.disabled", "A.destroyed"}));
}

}  // namespace
}  // namespace outrigger::testing
