/*
 * Runs tables of key states through the two functions that turn a pair of keys into a direction.
 * Each row is replayed by frameWith into a fresh one-frame Input, which is then passed to
 * enabledGroupDirection or firstHeldDirection. The first needs a third, enabling key to be held as
 * well; the second looks at the pair alone. In both, the first key wins over the second, and only
 * held keys count.
 */
#include "controls/key_pairing.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input_system.hpp"

namespace outrigger::testing {

// Spells directions by name, so that a failure can read as A or B instead of a raw value. A value
// outside the three cases writes nothing.
void PrintTo(PairDirection direction, std::ostream* out) {
    switch (direction) {
        case PairDirection::None: *out << "None"; return;
        case PairDirection::A: *out << "A"; return;
        case PairDirection::B: *out << "B"; return;
    }
}

namespace {

// The snapshot of one frame in which `held` are down, and `tapped` went down
// and up again since the last frame (pressed and released, but not held).
Input frameWith(const std::vector<KeyCode>& held, const std::vector<KeyCode>& tapped = {}) {
    // The input system is bound to this snapshot and fills it; the snapshot is then returned by
    // value, so it outlives the source.
    Input snapshot;
    InputSystem source(snapshot);
    for (KeyCode code : held) source.keyDown(code);
    // Both events come before the sample, so the key is already up again when the frame is taken.
    for (KeyCode code : tapped) {
        source.keyDown(code);
        source.keyUp(code);
    }
    // Sampled once, after all the events, so that they fall into the same frame.
    source.sample();
    return snapshot;
}

constexpr KeyCode kForward = KeyCode::I;   // _A
constexpr KeyCode kBack = KeyCode::K;      // _B
constexpr KeyCode kMode = KeyCode::LeftShift;  // _AB
constexpr KeyCode kOtherGroupA = KeyCode::U;  // another group's _A, sharing the same enabling key
// Plays the part of a binding the scene never set.
constexpr KeyCode kNone = KeyCode::None;

// Rows are filled by position, so the member order must match them: the two keys and the enabling
// key, then the held list, the tapped list and the result.
struct GroupCase {
    std::string label;
    KeyCode keyA, keyB, enabling;
    std::vector<KeyCode> held;
    std::vector<KeyCode> tapped;
    PairDirection expected;
};

// With I, K and LeftShift as the group, holding K and LeftShift gives B, while K alone gives None.
// Holding all three gives A, because A is preferred. An unbound key counts as not held, so an
// unbound enabling key switches the whole group off, whereas an unbound A still lets B through.
TEST(EnabledGroupDirection, FollowsThePairingRule) {
    const std::vector<GroupCase> cases = {
        {"nothing held", kForward, kBack, kMode, {}, {}, PairDirection::None},
        {"only the enabling key", kForward, kBack, kMode, {kMode}, {}, PairDirection::None},
        {"only A", kForward, kBack, kMode, {kForward}, {}, PairDirection::None},
        {"only B", kForward, kBack, kMode, {kBack}, {}, PairDirection::None},
        {"A and B without the enabling key", kForward, kBack, kMode, {kForward, kBack}, {}, PairDirection::None},
        {"A with the enabling key", kForward, kBack, kMode, {kForward, kMode}, {}, PairDirection::A},
        {"B with the enabling key", kForward, kBack, kMode, {kBack, kMode}, {}, PairDirection::B},
        {"A, B and the enabling key: A wins", kForward, kBack, kMode, {kForward, kBack, kMode}, {}, PairDirection::A},
        {"another group's key with the shared enabling key", kForward, kBack, kMode, {kOtherGroupA, kMode}, {},
         PairDirection::None},
        {"A tapped between frames is not held", kForward, kBack, kMode, {kMode}, {kForward}, PairDirection::None},
        {"enabling key tapped between frames is not held", kForward, kBack, kMode, {kForward}, {kMode},
         PairDirection::None},
        // Bindings the scene left at 0 never read as held.
        {"unbound enabling key", kForward, kBack, kNone, {kForward}, {}, PairDirection::None},
        {"unbound enabling key, everything else held", kForward, kBack, kNone, {kForward, kBack, kMode}, {},
         PairDirection::None},
        {"unbound A does not block B", kNone, kBack, kMode, {kBack, kMode}, {}, PairDirection::B},
        {"unbound A and B", kNone, kNone, kMode, {kForward, kBack, kMode}, {}, PairDirection::None},
        // The three keys are independent codes: a scene may bind _A to the enabling key itself.
        {"A bound to the enabling key", kMode, kBack, kMode, {kMode}, {}, PairDirection::A},
    };
    for (const auto& c : cases) {
        // Each row gets its own input system, so keys held in one case cannot leak into the next.
        const Input input = frameWith(c.held, c.tapped);
        EXPECT_EQ(enabledGroupDirection(input, c.keyA, c.keyB, c.enabling), c.expected) << c.label;
    }
}

// The shorter row for the function without an enabling key; its cases use held keys only.
struct PairCase {
    std::string label;
    KeyCode first, second;
    std::vector<KeyCode> held;
    PairDirection expected;
};

// Holding Q and E together gives A. With the first key unbound the same two held keys give B,
// since None never reads as held.
TEST(FirstHeldDirection, FirstKeyWinsWhenBothAreHeld) {
    constexpr KeyCode kLeft = KeyCode::Q;
    constexpr KeyCode kRight = KeyCode::E;
    const std::vector<PairCase> cases = {
        {"nothing held", kLeft, kRight, {}, PairDirection::None},
        {"first only", kLeft, kRight, {kLeft}, PairDirection::A},
        {"second only", kLeft, kRight, {kRight}, PairDirection::B},
        {"both: the first wins", kLeft, kRight, {kLeft, kRight}, PairDirection::A},
        {"an unrelated key", kLeft, kRight, {KeyCode::LeftShift}, PairDirection::None},
        {"unbound first does not block the second", kNone, kRight, {kLeft, kRight}, PairDirection::B},
        {"both unbound", kNone, kNone, {kLeft, kRight}, PairDirection::None},
    };
    for (const auto& c : cases) {
        const Input input = frameWith(c.held);
        EXPECT_EQ(firstHeldDirection(input, c.first, c.second), c.expected) << c.label;
    }
}

TEST(FirstHeldDirection, ReadsHeldKeysNotTaps) {
    // A tap between frames is pressed and released in the next frame but never held there.
    const Input input = frameWith({}, {KeyCode::Q});
    // Makes sure the tap did reach the frame; otherwise the None below would also pass on an empty
    // snapshot.
    ASSERT_TRUE(input.pressed(KeyCode::Q));
    EXPECT_EQ(firstHeldDirection(input, KeyCode::Q, KeyCode::E), PairDirection::None);
}

}  // namespace
}  // namespace outrigger::testing
