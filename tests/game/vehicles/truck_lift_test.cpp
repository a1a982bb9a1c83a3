// The truck's suspension lift: the wheel colliders' centres move while a lift
// key is held, stop one step past a limit, and the suspension sounds follow
// the keys alone.
#include <gtest/gtest.h>

#include "game/vehicles/vehicle_test_world.hpp"

namespace outrigger::testing {
namespace {

constexpr float kFrame60 = 1.0f / 60.0f;

class TruckLift : public VehicleTest<CarControllerTruck> {
public:
    // The limits and the speed are set before the first frame, so that frame, run with no key
    // down, already uses them. Both limits fall between steps of 0.00833: -0.02 lies between the
    // second and third step below 0, and 0.03 between the third and fourth above it.
    TruckLift() {
        build({0, 50, 0}, true);
        car->minWheelCol = -0.02f;
        car->maxWheelCol = 0.03f;
        car->speedWheelCol = 0.5f;  // 0.5 / 60 = 0.00833 per frame at 60 frames a second
        car->suspension = AudioClip("suspension");
        car->suspensionStop = AudioClip("suspension_stop");
        frame(kFrame60);
    }

    // Leaves the key down on return, so a second hold of the same key carries on the press, and a
    // test must call letGo to end it.
    void hold(KeyCode key, int frameCount) {
        keyDown(key);
        frames(frameCount, kFrame60);
    }
    // The frame after keyUp lets the truck act on the release before the caller checks anything.
    void letGo(KeyCode key) {
        keyUp(key);
        frame(kFrame60);
    }
    // A tolerance of 0 asks for an exact match.
    void expectCentres(float y, float tolerance, const char* what) {
        for (WheelCollider* wheel : colliders) EXPECT_NEAR(wheel->center.y, y, tolerance) << what;
    }
    const HeadlessVoice& suspensionVoice() { return *audio.voiceOf("Truck/SoundSus"); }

    // Repeats the 0.5 given to speedWheelCol in the constructor, so the two must change together.
    static constexpr float kLiftStep = 0.5f * kFrame60;
};

// The four centres start at different heights, so the measured height, 0.01 - 0.00833 = 0.00167,
// can only be that of collider 1, and each wheel must move from its own height instead of being
// set to a common one.
TEST_F(TruckLift, RaisingLowersEveryCentreByOneStepAFrameAndMeasuresTheLastFrontWheel) {
    colliders[0]->center.y = 0.0f;
    colliders[1]->center.y = 0.01f;  // the last front wheel: the one measured
    colliders[2]->center.y = -0.005f;
    colliders[3]->center.y = 0.02f;
    hold(kLiftUpKey, 1);
    EXPECT_NEAR(kLiftStep, 0.0083f, 1e-4f);
    EXPECT_FLOAT_EQ(colliders[0]->center.y, 0.0f - kLiftStep);
    EXPECT_FLOAT_EQ(colliders[1]->center.y, 0.01f - kLiftStep);
    EXPECT_FLOAT_EQ(colliders[2]->center.y, -0.005f - kLiftStep);
    EXPECT_FLOAT_EQ(colliders[3]->center.y, 0.02f - kLiftStep);
    EXPECT_FLOAT_EQ(car->measuredLiftHeight(), 0.01f - kLiftStep);
    EXPECT_TRUE(car->liftRaises());
    EXPECT_EQ(colliders[0]->center.x, 0.0f);
    EXPECT_EQ(colliders[0]->center.z, 0.0f);
}

TEST_F(TruckLift, EachWayStopsOneStepPastItsLimitAndOpensAgainAfterAStepBack) {
    hold(kLiftUpKey, 20);
    // Three steps reach -0.025: past -0.02, so raising is blocked there.
    expectCentres(-3.0f * kLiftStep, 1e-5f, "raised to the limit");
    EXPECT_FALSE(car->raisingOpen());
    EXPECT_TRUE(car->loweringOpen());
    // The measured height is held at the limit while the centres stand past it, at -0.025.
    EXPECT_FLOAT_EQ(car->measuredLiftHeight(), -0.02f);
    letGo(kLiftUpKey);

    hold(kLiftDownKey, 1);
    expectCentres(-2.0f * kLiftStep, 1e-5f, "one step down");
    EXPECT_TRUE(car->raisingOpen());
    EXPECT_FALSE(car->liftRaises());
    // The key is still down from the hold above. Six of these 30 frames take the centres from
    // -0.01667 to 0.0333, and the rest are blocked.
    hold(kLiftDownKey, 30);
    // From -0.025, seven steps are the first to reach 0.03.
    expectCentres(4.0f * kLiftStep, 1e-5f, "lowered to the limit");
    EXPECT_FALSE(car->loweringOpen());
    EXPECT_TRUE(car->raisingOpen());
    EXPECT_FLOAT_EQ(car->measuredLiftHeight(), 0.03f);
    letGo(kLiftDownKey);

    // One step from 0.0333 gives 0.025, back under the 0.03 limit, which opens lowering again.
    hold(kLiftUpKey, 1);
    expectCentres(3.0f * kLiftStep, 1e-5f, "raising again");
    EXPECT_TRUE(car->loweringOpen());
}

// Each of the three frames takes one step down and one step back up, and liftRaises ends false
// because lowering is handled last.
TEST_F(TruckLift, BothKeysHeldRaiseThenLowerInTheSameFrame) {
    keyDown(kLiftUpKey);
    hold(kLiftDownKey, 3);
    expectCentres(0.0f, 1e-6f, "up and down cancel");
    EXPECT_FALSE(car->liftRaises());
}

TEST_F(TruckLift, SwitchedOffTheKeysMoveNothingButStillSound) {
    for (bool liftWorks : {true, false}) {
        car->storUpTruck = liftWorks;
        // Both passes start from exactly 0, because the check below tells a moved wheel from a
        // still one by comparing with 0.0f.
        for (WheelCollider* wheel : colliders) wheel->center.y = 0.0f;
        audio.clearHistory();

        hold(kLiftUpKey, 2);
        EXPECT_EQ(colliders[0]->center.y == 0.0f, !liftWorks) << liftWorks;
        EXPECT_TRUE(suspensionVoice().playing) << liftWorks;
        EXPECT_EQ(suspensionVoice().settings.clip, AudioClip("suspension")) << liftWorks;
        EXPECT_TRUE(suspensionVoice().settings.loop) << "the up key's sound loops";
        letGo(kLiftUpKey);
        EXPECT_FALSE(suspensionVoice().playing) << liftWorks;
        EXPECT_EQ(audio.count(AudioEvent::Kind::OneShot, "suspension_stop"), 1) << liftWorks;

        hold(kLiftDownKey, 2);
        EXPECT_TRUE(suspensionVoice().playing) << liftWorks;
        EXPECT_FALSE(suspensionVoice().settings.loop) << "the down key's sound plays once";
        letGo(kLiftDownKey);
        EXPECT_FALSE(suspensionVoice().playing) << liftWorks;
        EXPECT_EQ(audio.count(AudioEvent::Kind::OneShot, "suspension_stop"), 2) << liftWorks;
        // Each key was held for two frames, so two starts rather than four show that the sound
        // starts once per press.
        EXPECT_EQ(audio.count(AudioEvent::Kind::Play, "suspension"), 2) << liftWorks;
        for (const AudioEvent& event : audio.history()) {
            if (event.kind != AudioEvent::Kind::OneShot) continue;
            EXPECT_EQ(event.volume, 1.0f);
        }
    }
}

TEST_F(TruckLift, AtALimitTheKeysStillSound) {
    hold(kLiftUpKey, 20);
    letGo(kLiftUpKey);
    // If raising were still open the checks below would prove nothing about the limit, so the test
    // ends here.
    ASSERT_FALSE(car->raisingOpen());
    audio.clearHistory();
    hold(kLiftUpKey, 1);
    expectCentres(-3.0f * kLiftStep, 1e-5f, "blocked");
    EXPECT_EQ(audio.count(AudioEvent::Kind::Play, "suspension"), 1);
}

TEST_F(TruckLift, ADisabledTruckNeitherLiftsNorSounds) {
    car->setEnabled(false);
    // Cleared after the truck is disabled, so the empty history at the end speaks for the key
    // press and release alone.
    audio.clearHistory();
    hold(kLiftUpKey, 3);
    letGo(kLiftUpKey);
    expectCentres(0.0f, 0.0f, "disabled");
    EXPECT_TRUE(audio.history().empty());
}

}  // namespace
}  // namespace outrigger::testing
