// The crane controller's motions on the rig: what each key group moves and
// when, the first-wins pairs, telescoping towards the targets, luffing's clamp
// and kept angle, the winch's stop below zero, the hook's release and stow,
// the engine pitch, the cables and the luffing cylinder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/crane/crane_test_world.hpp"

namespace outrigger::testing {
namespace {

using CraneMotion = CraneTest;

// Repeats the controller's own step: one raise closes a fixed fraction of the gap left to the
// working pitch. The pitch therefore tells how many raises took place, and zero raises give the
// pitch back unchanged. It fits only frames of kStepFrame, because the fraction contains the frame
// length.
float pitchAfter(float pitch, int raises) {
    for (int i = 0; i < raises; ++i)
        pitch = lerp(pitch, CraneController::kWorkingPitch, CraneController::kPitchRate * kStepFrame);
    return pitch;
}

TEST_F(CraneMotion, WithTheHookStowedOnlyTheOutriggersMove) {
    // The switch is on but the hook stays stowed, so the stowed hook is the one thing that can
    // hold the motions back.
    crane->onOffCrane_Bool = true;
    frame();
    const Quat turn = superstructure->transform().rotation();
    const Quat luff = boom->transform().localRotation();
    const Vec3 section = sections[0]->transform().localPosition();
    // Telescope and winch get their enabling keys too, otherwise their standing still would prove
    // nothing. The last two keys are the front-left rack's enabling key and its second direction.
    for (KeyCode code : {keys.slewLeft, keys.luffUp, keys.telescopeOut, keys.telescopeEnable, keys.winchOut,
                         keys.winchEnable, outriggerKeys[0], outriggerKeys[2]})
        hold(code);
    const float pitch = engineSound->pitch();
    frames(10);
    EXPECT_EQ(superstructure->transform().rotation(), turn);
    EXPECT_EQ(boom->transform().localRotation(), luff);
    EXPECT_EQ(sections[0]->transform().localPosition(), section);
    EXPECT_EQ(crane->limitHook, 0.0f);
    // The panel must stand still with the crane: held keys alone may not turn its dial or run its
    // two counters.
    EXPECT_EQ(panel->rotZ, 0.0f);
    EXPECT_EQ(panel->meterArrowPos1, 0);
    EXPECT_EQ(panel->meterArrowPos2, 0);
    EXPECT_FALSE(crane->motionsAllowed());
    // The front-left rack went down (its second key), and only it raised the pitch.
    EXPECT_NEAR(racks[0]->transform().localPosition().y, 1.0f - 10 * 0.5f * kStepFrame, 1e-5f);
    // Ten frames with one rack moving give exactly ten raises. If a refused motion raised the
    // pitch as well, the value would lie closer to the working pitch than this.
    EXPECT_NEAR(engineSound->pitch(), pitchAfter(pitch, 10), 1e-5f);
}

// Which way each paired motion goes for the keys held; +1 first direction, -1 second, 0 none.
struct PairCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    std::string name;
    // A function rather than a list of keys, because the bindings belong to the fixture, which
    // does not exist yet when the cases are set up.
    std::function<std::vector<KeyCode>(const Bindings&)> held;
    int direction;
};

class PairedMotion : public CraneTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // The change of each motion over one frame, as a sign.
    struct Signs {
        int slew, luff, telescope, winch;
    };
    // Runs one frame from a start where each of the four motions can go either way, then reads the
    // outcome from the parts themselves. The keys are let go before the comparison; that runs no
    // further frame, so the measured change is that of a single step.
    Signs oneFrameWith(const std::vector<KeyCode>& held) {
        switchOnAndRelease();
        // Away from zero, since the winch refuses to shorten below it. One frame changes the
        // length by 2 * 0.02 = 0.04, so 1.0 leaves room both ways.
        crane->limitHook = 1.0f;
        // The other sections stay at their back ends, where telescoping in could not move them, so
        // this section alone is measured.
        sections[0]->transform().setLocalPosition({0, 0, 3.0f});  // between its two ends
        const float yawBefore = superstructure->transform().eulerAngles().y;
        const float luffBefore = crane->luffingAngles().x;
        const float sectionBefore = sections[0]->transform().localPosition().z;
        const float limitBefore = crane->limitHook;
        for (KeyCode code : held) hold(code);
        frame();
        releaseAll();
        // The dead zone hides rounding only. The smallest real step is the telescope's, 0.5 * 0.02
        // = 0.01, far above 1e-6.
        auto signOf = [](float change) { return change > 1e-6f ? 1 : change < -1e-6f ? -1 : 0; };
        // Yaw wraps at 360, so a turn to the right from 0 may read as 359.8. deltaAngle gives -0.2
        // for it, where plain subtraction would report a large turn the other way.
        return {signOf(deltaAngle(yawBefore, superstructure->transform().eulerAngles().y)),
                signOf(crane->luffingAngles().x - luffBefore),
                signOf(sections[0]->transform().localPosition().z - sectionBefore),
                signOf(crane->limitHook - limitBefore)};
    }
};

TEST_P(PairedMotion, FirstKeyWinsAndGroupsNeedTheirEnablingKey) {
    const PairCase& c = GetParam();
    const Signs signs = oneFrameWith(c.held(keys));
    const int moved = (signs.slew != 0) + (signs.luff != 0) + (signs.telescope != 0) + (signs.winch != 0);
    // This bound is what makes the sum below meaningful: two motions with opposite signs would add
    // up to 0 and pass for a case in which nothing moves.
    EXPECT_LE(moved, 1) << "one motion per case";
    // Slewing left turns by +speed (a yaw to the right); luffing up raises the kept angle;
    // telescoping forward moves the sections to their forward positions; hook up lengthens the travel.
    EXPECT_EQ(signs.slew + signs.luff + signs.telescope + signs.winch, c.direction);
}

// Each case names the keys held and the one direction expected. A direction of 0 marks keys that
// do nothing alone: an enabling key without a direction, or a direction without its enabling key.
INSTANTIATE_TEST_SUITE_P(
    Keys, PairedMotion,
    ::testing::Values(PairCase{"SlewLeft", [](const Bindings& k) { return std::vector{k.slewLeft}; }, 1},
                      PairCase{"SlewRight", [](const Bindings& k) { return std::vector{k.slewRight}; }, -1},
                      PairCase{"SlewBothLeftWins",
                               [](const Bindings& k) {
                                   return std::vector{k.slewLeft, k.slewRight};
                               },
                               1},
                      PairCase{"LuffUp", [](const Bindings& k) { return std::vector{k.luffUp}; }, 1},
                      PairCase{"LuffDown", [](const Bindings& k) { return std::vector{k.luffDown}; }, -1},
                      PairCase{"LuffBothUpWins",
                               [](const Bindings& k) {
                                   // The losing key goes down first, so the result shows that the
                                   // controller's order of checks decides and not the order of
                                   // pressing. The telescope and winch pairs below are listed the
                                   // same way.
                                   return std::vector{k.luffDown, k.luffUp};
                               },
                               1},
                      PairCase{"TelescopeEnableAlone", [](const Bindings& k) { return std::vector{k.telescopeEnable}; },
                               0},
                      PairCase{"TelescopeOutAlone", [](const Bindings& k) { return std::vector{k.telescopeOut}; }, 0},
                      PairCase{"TelescopeOut",
                               [](const Bindings& k) {
                                   return std::vector{k.telescopeOut, k.telescopeEnable};
                               },
                               1},
                      PairCase{"TelescopeIn",
                               [](const Bindings& k) {
                                   return std::vector{k.telescopeIn, k.telescopeEnable};
                               },
                               -1},
                      PairCase{"TelescopeBothOutWins",
                               [](const Bindings& k) {
                                   return std::vector{k.telescopeIn, k.telescopeOut, k.telescopeEnable};
                               },
                               1},
                      PairCase{"WinchEnableAlone", [](const Bindings& k) { return std::vector{k.winchEnable}; }, 0},
                      PairCase{"WinchInAlone", [](const Bindings& k) { return std::vector{k.winchIn}; }, 0},
                      PairCase{"WinchOut",
                               [](const Bindings& k) {
                                   return std::vector{k.winchOut, k.winchEnable};
                               },
                               1},
                      PairCase{"WinchIn",
                               [](const Bindings& k) {
                                   return std::vector{k.winchIn, k.winchEnable};
                               },
                               -1},
                      PairCase{"WinchBothOutWins",
                               [](const Bindings& k) {
                                   return std::vector{k.winchIn, k.winchOut, k.winchEnable};
                               },
                               1}),
    [](const auto& param) { return param.param.name; });

TEST_F(CraneMotion, EachMotionThatRunsRaisesThePitchOnce) {
    switchOnAndRelease();
    crane->limitHook = 1.0f;
    engineSound->setPitch(1.0f);
    // The last two keys send the front-left rack up, where it already stands. It has no way left
    // to go, yet it counts as the fifth raise beside slewing, luffing, telescoping and the winch.
    for (KeyCode code : {keys.slewLeft, keys.luffDown, keys.telescopeOut, keys.telescopeEnable, keys.winchIn,
                         keys.winchEnable, outriggerKeys[0], outriggerKeys[1]})
        hold(code);
    frame();
    EXPECT_NEAR(engineSound->pitch(), pitchAfter(1.0f, 5), 1e-5f);
    // Held long enough, it settles at the working pitch.
    frames(1000);
    // After 20 seconds the boom has long reached its lower end, 30 degrees away at 5 a second, and
    // the winch its stop. Slewing has no end and keeps the raises coming.
    EXPECT_NEAR(engineSound->pitch(), CraneController::kWorkingPitch, 1e-3f);
}

TEST_F(CraneMotion, TelescopingMovesEverySectionTowardsItsTargetAndReversesAtOnce) {
    switchOnAndRelease();
    hold(keys.telescopeEnable);
    hold(keys.telescopeOut);
    frames(150);  // 3 s at 0.5 a second: 1.5 towards every forward position
    // Positions are local to the section before, so the strokes do not add up in these numbers:
    // this one went from 2 to 2 + 1.5 whatever the others did.
    EXPECT_NEAR(sections[0]->transform().localPosition().z, 3.5f, 1e-4f);    // a stroke of 2: still on its way
    // Compared exactly on purpose. A section that would pass its target in the last step has to be
    // set on it, with no overshoot or rounding left.
    EXPECT_EQ(sections[1]->transform().localPosition(), crane->forArrow_1);  // strokes of 1 and 0.5: landed exactly
    EXPECT_EQ(sections[2]->transform().localPosition(), crane->forArrow_2);
    EXPECT_EQ(sections[3]->transform().localPosition(), (Vec3{0, 0, 2.0f})) << "equal targets: it never moves";
    EXPECT_TRUE(crane->telescopingForward());

    release(keys.telescopeOut);
    hold(keys.telescopeIn);
    frame();
    // The latch turns in the same frame in which the sections start back. Each goes from where it
    // stands, so the one still on its way need not finish its stroke first.
    EXPECT_FALSE(crane->telescopingForward());
    EXPECT_NEAR(sections[0]->transform().localPosition().z, 3.5f - 0.01f, 1e-4f);
    EXPECT_NEAR(sections[1]->transform().localPosition().z, 3.0f - 0.01f, 1e-4f);
    // 400 frames allow 8 * 0.5 = 4 units of travel, more than the longest way back of about 1.5,
    // so the sections land exactly on their back positions.
    frames(400);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(sections[n]->transform().localPosition(), (Vec3{0, 0, 2.0f})) << n;
}

struct LuffCase {
    std::string name;
    float startX;  // arrow0's local Euler x when the crane starts
    // True holds the luff-up key, which moves the angle towards 355; false holds luff-down, which
    // moves it towards 300.
    bool up;
    // At 5 degrees a second one frame is worth 0.1 degree, so 50 frames take 330 to 335 or 325 if
    // no end is in the way.
    int frames;
    float expectedX;  // the kept angle afterwards
};

class Luffing : public CraneTest, public ::testing::WithParamInterface<LuffCase> {};

TEST_P(Luffing, TheKeptAngleMovesWithinItsClampOnly) {
    const LuffCase& c = GetParam();
    // Has to be set before the first frame runs, because the controller takes its kept angle when
    // it starts.
    boom->transform().setLocalEulerAngles({c.startX, 0, 0});
    switchOnAndRelease();
    // The transform is never read back after the start.
    boom->transform().setLocalEulerAngles({10, 20, 30});
    hold(c.up ? keys.luffUp : keys.luffDown);
    frames(c.frames);
    EXPECT_NEAR(crane->luffingAngles().x, c.expectedX, 1e-3f);
    // The 20 and 30 written to y and z above must be gone: a luffing step writes the whole kept
    // angle, with both at 0, over whatever the transform holds.
    EXPECT_TRUE(approxSameRotation(boom->transform().localRotation(), fromEuler(c.expectedX, 0, 0), 1e-5f));
}

// The clamp treats the angle as a plain number between 300 and 355. From 354, fifty steps would
// give 359 and end at 355. From 10, one step gives 10.1 or 9.9, both below 300, so the angle
// becomes 300 for either key.
INSTANTIATE_TEST_SUITE_P(Angles, Luffing,
                         ::testing::Values(LuffCase{"Up", 330.0f, true, 50, 335.0f},
                                           LuffCase{"Down", 330.0f, false, 50, 325.0f},
                                           LuffCase{"UpToTheMaximum", 354.0f, true, 50, 355.0f},
                                           LuffCase{"DownToTheMinimum", 301.0f, false, 50, 300.0f},
                                           // A start outside the range jumps to the nearer end at the first step.
                                           LuffCase{"StartBelowTheRange", 10.0f, false, 1, 300.0f},
                                           LuffCase{"StartAboveTheRangeUp", 10.0f, true, 1, 300.0f}),
                         [](const auto& param) { return param.param.name; });

TEST_F(CraneMotion, LuffingAtItsStopStillCountsMovesTheMarkerAndRaisesThePitch) {
    boom->transform().setLocalEulerAngles({355, 0, 0});
    switchOnAndRelease();
    // The panel reacts to the key and not to the boom's actual movement: one frame of luff-up
    // lowers the counter by one and the marker by 5 * 0.02 = 0.1, although the boom stands at its
    // end.
    panel->meterArrowPos2 = 10;
    panel->arrowPos2 = 50.0f;
    const Quat luff = boom->transform().localRotation();
    const float pitch = engineSound->pitch();
    hold(keys.luffUp);
    frame();
    EXPECT_EQ(boom->transform().localRotation(), luff);
    EXPECT_EQ(panel->meterArrowPos2, 9);
    EXPECT_NEAR(panel->arrowPos2, 50.0f - 5.0f * kStepFrame, 1e-5f);
    EXPECT_GT(engineSound->pitch(), pitch);
}

TEST_F(CraneMotion, TheWinchStopsBelowZeroAndLengthensAgainAtOnce) {
    switchOnAndRelease();
    // One frame is now worth 0.02, so a start of 0.01 crosses zero in a single step. The check
    // comes before the step: 0.01 still allows shortening and ends at -0.01, and only the next
    // frame is refused.
    crane->speedHoock = 1.0f;
    crane->limitHook = 0.01f;
    hold(keys.winchEnable);
    hold(keys.winchIn);
    frame();
    EXPECT_NEAR(crane->limitHook, -0.01f, 1e-6f);
    auto* joint = hook->getComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->linearLimit, crane->limitHook) << "the joint takes the value at once";
    EXPECT_EQ(hook->getComponent<ConstantForce>()->force, CraneController::kWinchForce);
    frame();
    EXPECT_NEAR(crane->limitHook, -0.01f, 1e-6f) << "shortening refused";
    EXPECT_FALSE(crane->shorteningAllowed());
    release(keys.winchIn);
    hold(keys.winchOut);
    frame();
    // Lengthening is not held back by the refusal, so the first frame leads from -0.01 to 0.01.
    // The flag is looked at after one more frame, when the length is 0.03.
    EXPECT_NEAR(crane->limitHook, 0.01f, 1e-6f);
    EXPECT_EQ(joint->linearLimit, crane->limitHook);
    frame();
    EXPECT_TRUE(crane->shorteningAllowed());
}

TEST_F(CraneMotion, ReleaseHangsTheHookOnANewJointAndStowPutsItBack) {
    crane->onOffCrane_Bool = true;
    // Differs from the 2.0 expected after the release, so the test can tell a drag that was set
    // from one that was already there.
    hookBody->drag = 0.3f;
    frame();
    press(keys.hookSwitch);
    EXPECT_FALSE(crane->onHook_Bool);
    EXPECT_TRUE(crane->motionsAllowed());
    EXPECT_FALSE(dopCable->activeSelf());
    EXPECT_FALSE(hookBody->isKinematic);
    EXPECT_EQ(hookBody->drag, 2.0f);
    // The hub's flag follows the hook one frame later: still true in the frame of the release,
    // false in the next. After the stow the test likewise gives it a frame before expecting true.
    EXPECT_TRUE(hub->checkOoOffCraneTruck) << "read before the release, in the same frame";
    auto* joint = hook->getComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.get(), boomHeadBody);
    EXPECT_EQ(joint->anchor, (Vec3{0, 0.62f, 0}));
    // Together the six settings make a rope: the hook may travel along y within the limit, swing
    // about x and z, but not drift sideways or twist about y.
    EXPECT_EQ(joint->xMotion, toInt(ConfigurableJointMotion::Locked));
    EXPECT_EQ(joint->yMotion, toInt(ConfigurableJointMotion::Limited));
    EXPECT_EQ(joint->zMotion, toInt(ConfigurableJointMotion::Locked));
    EXPECT_EQ(joint->angularXMotion, toInt(ConfigurableJointMotion::Free));
    EXPECT_EQ(joint->angularYMotion, toInt(ConfigurableJointMotion::Locked));
    EXPECT_EQ(joint->angularZMotion, toInt(ConfigurableJointMotion::Free));
    EXPECT_EQ(joint->linearLimit, 0.0f) << "the winch's value comes with its first use";
    ASSERT_NE(hook->getComponent<ConstantForce>(), nullptr);
    EXPECT_EQ(hook->getComponent<ConstantForce>()->force, Vec3{});
    // The stowed hook is a child of the boom head and would be carried along with it. Released, it
    // has no parent, so the joint is its only tie to the boom.
    EXPECT_EQ(hook->parent(), nullptr) << "a body of its own while it hangs";
    frame();
    EXPECT_FALSE(hub->checkOoOffCraneTruck);

    // Paid out and swinging; the panel reads zero, so the next press stows it.
    crane->limitHook = 3.0f;
    // No winch key is held, so the new length has to be handed over by calling the hook directly.
    // The hook then has two seconds to move away from its resting place before it is stowed.
    hookScript->UpDownHook();
    frames(100);
    // Refreshes the flag that the stow depends on. Without it the next press would do nothing,
    // which is why the test stops if it is not set.
    panel->OnOffHoohIndicator();
    ASSERT_TRUE(panel->OnOffHoohIndicator_Bool);
    press(keys.hookSwitch);
    EXPECT_TRUE(crane->onHook_Bool);
    EXPECT_FALSE(crane->motionsAllowed());
    EXPECT_TRUE(dopCable->activeSelf());
    EXPECT_TRUE(hookBody->isKinematic);
    EXPECT_EQ(hookBody->drag, 2.0f) << "the drag set at release stays";
    EXPECT_EQ(hook->getComponent<ConfigurableJoint>(), nullptr);
    EXPECT_EQ(hook->getComponent<ConstantForce>(), nullptr);
    EXPECT_EQ(hook->parent(), boomHead);
    // Both place and turn are compared, because the hook was hanging and swinging before: a stow
    // that only restored the parent would leave it where it was.
    EXPECT_TRUE(approxEqual(hook->transform().position(), hookPoint->transform().position(), 1e-4f));
    EXPECT_TRUE(approxSameRotation(hook->transform().rotation(), hookPoint->transform().rotation(), 1e-5f));
    frame();
    EXPECT_TRUE(hub->checkOoOffCraneTruck);

    // Stowed, it moves with the boom head.
    press(keys.hookSwitch);
    press(keys.hookSwitch);  // released and stowed again in the next frame: the panel still reads zero
    ASSERT_TRUE(crane->onHook_Bool);
    const Vec3 before = hook->transform().position();
    // The boom is turned by hand from 330 to 320. The head lies 10 units from the boom's pivot, so
    // the hook point moves by about 1.75, well over the 0.5 asked for, and a stowed hook must
    // follow.
    boom->transform().setLocalEulerAngles({320, 0, 0});
    frame();
    EXPECT_GT(distance(hook->transform().position(), before), 0.5f);
    EXPECT_TRUE(approxEqual(hook->transform().position(), hookPoint->transform().position(), 1e-4f));
}

TEST_F(CraneMotion, StowingWaitsForThePanelToReadZero) {
    switchOnAndRelease();
    hold(keys.luffDown);
    frames(2);  // the counter is 2, the number shows 1
    release(keys.luffDown);
    // Without a luffing key the number stays as it was last written: it still shows 1 although the
    // counter stands at 2.
    frame();
    ASSERT_EQ(panel->textPosition2->text, "1");
    press(keys.hookSwitch);
    // An early press is dropped, not remembered. Were it carried out once the number reached zero,
    // the press at the end would release the hook again and the last check would fail.
    EXPECT_FALSE(crane->onHook_Bool) << "the press is lost";
    hold(keys.luffUp);
    frames(3);  // shows 2 - 1, 1 - 1, then 0
    release(keys.luffUp);
    ASSERT_EQ(panel->textPosition2->text, "0");
    frame();
    press(keys.hookSwitch);
    EXPECT_TRUE(crane->onHook_Bool);
}

TEST_F(CraneMotion, AHookWithALoadFixedToItIsNotStowed) {
    switchOnAndRelease();
    SceneObject& load = world->createObject("Load");
    // The load hangs clear of the hook: 1.5 between centres, less half heights of 0.4 and 0.5,
    // leaves a gap of 0.6, so the joint alone connects them.
    load.transform().setPosition(hook->transform().position() + Vec3{0, -1.5f, 0});
    load.addComponent<BoxCollider>().size = {1, 1, 1};
    load.addComponent<Rigidbody>().mass = 2000;
    // The joint belongs to the load and only points at the hook's body. Looking through the hook's
    // own components would therefore not find the load.
    FixedJoint& sling = load.addComponent<FixedJoint>();
    sling.connectedBody = hookBody;
    frame();  // the joint is made in the step
    // Rules out the other reason for a refusal, so what follows can only come from the load.
    ASSERT_EQ(panel->textPosition2->text, "0");
    // Counts the captured messages anew at each call, by their exact wording. A changed text in
    // the crane has to be changed here too.
    const auto said = [&] {
        const auto& lines = game.capture->lines();
        return std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.second == "the hook carries a load: set it down and let it go before the hook is stowed";
        });
    };
    press(keys.hookSwitch);
    EXPECT_FALSE(crane->onHook_Bool) << "the stow would throw the load with the hook";
    EXPECT_EQ(said(), 1);
    // Only the joint goes; the load itself stays in the world. The frame after it lets the removal
    // take effect before the next press.
    sling.destroy();
    frame();
    press(keys.hookSwitch);
    EXPECT_TRUE(crane->onHook_Bool) << "let go, the hook is stowed";
    EXPECT_EQ(said(), 1);
}

TEST_F(CraneMotion, ANewReleaseKeepsTheOldWinchLengthForItsFirstStep) {
    switchOnAndRelease();
    // Stowing does not reset this length. The second release gets a fresh joint with a limit of 0,
    // while the crane still remembers 4.
    crane->limitHook = 4.0f;
    frame();
    press(keys.hookSwitch);  // stowed: the panel reads zero
    ASSERT_TRUE(crane->onHook_Bool);
    press(keys.hookSwitch);
    auto* joint = hook->getComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->linearLimit, 0.0f);
    hold(keys.winchEnable);
    hold(keys.winchOut);
    frame();
    // The joint jumps from 0 to 4 + 2 * 0.02 = 4.04 in one frame, because a winch step hands over
    // the crane's whole length and not just the change.
    EXPECT_NEAR(joint->linearLimit, 4.0f + 2.0f * kStepFrame, 1e-5f);
}

TEST_F(CraneMotion, NothingMovesWhileSwitchedOffAndTheReleaseNeedsTheSwitch) {
    // The rig starts switched off, so this press is ignored and the hook stays stowed and
    // kinematic.
    press(keys.hookSwitch);
    EXPECT_TRUE(crane->onHook_Bool);
    EXPECT_TRUE(hookBody->isKinematic);
    // Hanging, with the crane switched off by the hub: nothing until it is switched on again.
    crane->onOffCrane_Bool = true;
    press(keys.hookSwitch);
    // Switching off does not stow the hook: it goes on hanging and keeps its released state, and
    // both motions and hook switch stay dead.
    crane->onOffCrane_Bool = false;
    const Quat turn = superstructure->transform().rotation();
    hold(keys.slewLeft);
    hold(outriggerKeys[0]);
    hold(outriggerKeys[1]);
    frames(5);
    EXPECT_EQ(superstructure->transform().rotation(), turn);
    EXPECT_EQ(racks[0]->transform().localPosition(), (Vec3{0, 1.0f, 0}));
    releaseAll();
    press(keys.hookSwitch);
    EXPECT_FALSE(crane->onHook_Bool) << "no stow while switched off";
}

TEST_F(CraneMotion, SlewingLeftThenRightReturnsATiltedCarrierToItsStart) {
    // With a level carrier the two possible axes would be the same. Tilted, they differ: a turn
    // about the carrier's own up would leave the superstructure's up vector unchanged, while a
    // turn about the world's swings it round.
    world->findPath("Carrier")->transform().setEulerAngles({8, 0, -5});
    switchOnAndRelease();
    const Quat start = superstructure->transform().rotation();
    hold(keys.slewLeft);
    frames(100);
    // 100 frames are 2 seconds at 10 degrees a second. The same time to the right must undo it, on
    // the crane and on the panel's dial.
    EXPECT_NEAR(angleBetween(start, superstructure->transform().rotation()), 20.0f, 1e-2f);
    // About the world's up, not the carrier's.
    EXPECT_TRUE(
        approxEqual(superstructure->transform().up(), angleAxis(20.0f, Vec3::up()) * (start * Vec3::up()), 1e-4f));
    release(keys.slewLeft);
    hold(keys.slewRight);
    frames(100);
    EXPECT_LT(angleBetween(start, superstructure->transform().rotation()), 0.01f);
    EXPECT_NEAR(panel->rotZ, 0.0f, 1e-4f);
    EXPECT_EQ(panel->textRotation->text, "0");
}

TEST_F(CraneMotion, TheOutriggersMoveEachRowOnItsOwnLatch) {
    crane->onOffCrane_Bool = true;
    // Row r: keys 3r enabling, 3r+1 first, 3r+2 second. Racks go up (first) or down, supports forward or back.
    std::vector<SceneObject*> parts(racks.begin(), racks.end());
    // Racks first, then supports, in the order of the key rows, so that one row number picks both
    // the part and its three keys.
    parts.insert(parts.end(), supports.begin(), supports.end());
    for (std::size_t row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const bool rack = row < 4;
        const float speed = rack ? 0.5f : 1.0f;
        const Vec3 start = parts[row]->transform().localPosition();
        // Positions of the eight parts as this row begins. At the end of the row the other seven
        // must match it exactly; the row's own part is left out, since a support finishes 0.04
        // forward of its start.
        const std::vector<Vec3> others = [&] {
            std::vector<Vec3> at;
            for (SceneObject* part : parts) at.push_back(part->transform().localPosition());
            return at;
        }();
        // Second direction, then both together (first wins), then the keys without their enabling key.
        hold(outriggerKeys[3 * row]);
        hold(outriggerKeys[3 * row + 2]);
        frame();
        // A rack goes down by 0.5 * 0.02 = 0.01. A support is already at its back target, so its
        // second direction leaves it in place.
        const Vec3 second =
            rack ? Vec3{start.x, start.y - speed * kStepFrame, 0} : start;  // supports start at the back
        EXPECT_TRUE(approxEqual(parts[row]->transform().localPosition(), second, 1e-5f));
        // The second key is still down, so from here both directions are held and the first has to
        // win.
        hold(outriggerKeys[3 * row + 1]);
        frames(2);
        // A rack is back up after one of the two frames and stays on its target.
        const Vec3 first = rack ? start : Vec3{start.x, start.y, 2 * speed * kStepFrame};
        EXPECT_TRUE(approxEqual(parts[row]->transform().localPosition(), first, 1e-5f));
        // Only the enabling key is let go. The two direction keys stay down and must have no
        // effect without it.
        release(outriggerKeys[3 * row]);
        frame();
        EXPECT_TRUE(approxEqual(parts[row]->transform().localPosition(), first, 1e-5f));
        releaseAll();
        for (std::size_t other = 0; other < 8; ++other)
            if (other != row) {
                EXPECT_EQ(parts[other]->transform().localPosition(), others[other]) << other;
            }
    }
    // Each latch holds its own row's last direction.
    EXPECT_TRUE(crane->rackFLUp());
    EXPECT_TRUE(crane->supportBRForward());
}

TEST_F(CraneMotion, CablesAreDrawnFromWhereTheirEndsWereAtTheFrameStart) {
    frame();  // switched off, hook stowed: drawn all the same
    // Anchors come in pairs: cable i runs from end 2i to end 2i + 1.
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_EQ(cables[i]->positionCount(), 2) << i;
        EXPECT_EQ(cables[i]->getPosition(0), cableEnds[2 * i]->transform().position()) << i;
        EXPECT_EQ(cables[i]->getPosition(1), cableEnds[2 * i + 1]->transform().position()) << i;
        // Only the third cable is given a width by the crane. The other four keep the 0.5 the rig
        // set, which shows that they are left alone.
        EXPECT_EQ(cables[i]->widthMultiplier, i == 2 ? 0.017f : 0.5f) << i;
    }
    switchOnAndRelease();
    frame();
    const Vec3 boomEndBefore = cableEnds[1]->transform().position();
    hold(keys.slewLeft);
    frame();
    // The line gets its points before the boom turns in the same frame, so it shows where the end
    // was beforehand.
    EXPECT_EQ(cables[0]->getPosition(1), boomEndBefore) << "one step behind the boom";
    // Guards the check above, which would also pass if the boom had not turned at all.
    EXPECT_NE(cableEnds[1]->transform().position(), boomEndBefore);
    // Two ends at one place: a line of zero length.
    releaseAll();
    cableEnds[1]->transform().setPosition(cableEnds[0]->transform().position());
    frame();
    EXPECT_TRUE(approxEqual(cables[0]->getPosition(0), cables[0]->getPosition(1), 1e-5f));
}

TEST_F(CraneMotion, TheCylinderHalvesFaceEachOtherAfterEveryFrame) {
    switchOnAndRelease();
    hold(keys.luffUp);
    frames(20);
    const Vec3 a = cylinderBarrel->transform().position();
    const Vec3 b = cylinderRod->transform().position();
    // Each half looks along the line to the other's position, so the two forward directions are
    // exactly opposite.
    EXPECT_TRUE(approxEqual(cylinderBarrel->transform().forward(), normalized(b - a), 1e-5f));
    EXPECT_TRUE(approxEqual(cylinderRod->transform().forward(), normalized(a - b), 1e-5f));

    // With one half unset neither turns.
    crane->pisB = nullptr;
    // The luff key is still down and the boom keeps moving. The barrel is fixed to the
    // superstructure and must keep its turn, while the rod changes only because its parent does.
    const Quat barrel = cylinderBarrel->transform().rotation();
    const Quat rod = cylinderRod->transform().rotation();
    frames(20);
    EXPECT_TRUE(approxSameRotation(cylinderBarrel->transform().rotation(), barrel, 1e-6f));
    EXPECT_NE(cylinderRod->transform().rotation(), rod) << "the rod rides on the luffing boom, unturned";
}

}  // namespace
}  // namespace outrigger::testing
