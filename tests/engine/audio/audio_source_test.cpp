// The AudioSource component in a running world, seen through the headless
// back-end: what it asks the sound card for, frame by frame.
#include "shared/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_test_world.hpp"
#include "engine/core/field_codec.hpp"

namespace outrigger::testing {
namespace {

using Kind = AudioEvent::Kind;

// A truck whose suspension source waits to be played, and an engine that plays from the start.
constexpr const char* kScene = R"({"objects": [
    {"name": "Truck", "position": [10, 0, 0], "children": [
        {"name": "SoundSus", "position": [0, 1, 0], "components": [{"type": "AudioSource", "fields": {
            "clip": "suspension", "loop": false, "volume": 0.5, "pitch": 1.25, "playOnAwake": false,
            "spatial": true, "minDistance": 2, "maxDistance": 50}}]}]},
    {"name": "Engine", "components": [{"type": "AudioSource", "fields": {"clip": "engine", "loop": true}}]}
]})";

// Enters the scene with both sources and keeps a pointer to each. Tests act on the source and then
// read what reached the back-end, from its record of events and from the settings of its voices. A
// frame is 0.125 s, so the clip lengths come to whole numbers of frames at pitch 1.
class SourceInPlay : public ::testing::Test {
protected:
    // The lengths are set before the scene is entered, because the engine starts playing as the
    // scene comes in.
    void SetUp() override {
        game_.audio.setClipLength("suspension", 0.5f);  // four frames
        game_.audio.setClipLength("horn", 0.25f);        // two frames
        game_.audio.setClipLength("engine", 2.0f);
        ASSERT_EQ(game_.enter(kScene), "");
        sus_ = game_.componentAt<AudioSource>("Truck/SoundSus");
        engine_ = game_.componentAt<AudioSource>("Engine");
        ASSERT_NE(sus_, nullptr);
        ASSERT_NE(engine_, nullptr);
    }
    // Counts over the whole record since the scene was entered, so a test that repeats a step has
    // to compare with an earlier count.
    int count(Kind kind, const std::string& clip) const { return game_.audio.count(kind, clip); }
    // Needs at least one event in the record. The engine's own start, made during SetUp, provides
    // it.
    const AudioEvent& last() const { return game_.audio.history().back(); }

    AudioTestWorld game_;
    // The world owns both components. A pointer must not be used once its object has been
    // destroyed.
    AudioSource* sus_ = nullptr;
    AudioSource* engine_ = nullptr;
};

// Names are compared as ordered lists, so adding, removing or moving a field or operation of the
// component has to be matched here.
TEST_F(SourceInPlay, ListsItsSceneFieldsAndOperations) {
    const ClassInfo* info = game_.classes.find("AudioSource");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> fields, operations;
    for (const auto& field : info->fields()) fields.push_back(field.name);
    for (const auto& operation : info->operations()) operations.push_back(operation.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"clip", "loop", "volume", "pitch", "playOnAwake", "spatial",
                                                "minDistance", "maxDistance"}));
    EXPECT_EQ(info->field("clip")->type->kind, FieldKind::Clip);
    EXPECT_EQ(operations, (std::vector<std::string>{"Play", "Stop"}));

    EXPECT_EQ(sus_->clip().name(), "suspension");
    EXPECT_FALSE(sus_->loop());
    EXPECT_FLOAT_EQ(sus_->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sus_->pitch(), 1.25f);
    EXPECT_FALSE(sus_->playOnAwake());
    EXPECT_TRUE(sus_->spatial());
    EXPECT_FLOAT_EQ(sus_->minDistance(), 2.0f);
    EXPECT_FLOAT_EQ(sus_->maxDistance(), 50.0f);
    // Defaults: a flat sound that plays as soon as its object is in play.
    EXPECT_TRUE(engine_->playOnAwake());
    EXPECT_FALSE(engine_->spatial());
    EXPECT_FLOAT_EQ(engine_->volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine_->pitch(), 1.0f);
}

TEST_F(SourceInPlay, PlayOnAwakeStartsWithTheSceneAndTheOthersWait) {
    EXPECT_TRUE(engine_->isPlaying());
    EXPECT_FALSE(sus_->isPlaying());
    // A single event shows that the waiting source asked the back-end for nothing at all.
    ASSERT_EQ(game_.audio.history().size(), 1u);
    EXPECT_EQ(formatAudioEvent(last()), "frame 0: play Engine \"engine\" volume 1 pitch 1 loop");
    // Operations listed for buttons and scripts reach the same calls.
    sus_->callOperation("Play");
    EXPECT_TRUE(sus_->isPlaying());
    sus_->callOperation("Stop");
    EXPECT_FALSE(sus_->isPlaying());
}

TEST_F(SourceInPlay, PlayRestartsTheClipFromItsStart) {
    sus_->setLoop(true);
    sus_->play();
    game_.frames(3);
    // Playback time is measured in seconds of the clip, not of the clock: 3 frames of 0.125 s at
    // pitch 1.25 give 0.46875, still short of the 0.5 s where the loop would wrap.
    EXPECT_FLOAT_EQ(sus_->playbackTime(), 3 * AudioTestWorld::kFrame * 1.25f);
    sus_->play();
    // No frame has run since the second play, so the restart itself must have put the time back to
    // 0.
    EXPECT_EQ(sus_->playbackTime(), 0.0f);
    EXPECT_TRUE(sus_->isPlaying());
    EXPECT_EQ(count(Kind::Play, "suspension"), 2);
    EXPECT_EQ(formatAudioEvent(last()), "frame 3: play Truck/SoundSus \"suspension\" volume 0.5 pitch 1.25 loop");
}

// The suspension clip lasts half a second: four frames at pitch 1, two at pitch 2.
TEST_F(SourceInPlay, ClipThatDoesNotLoopStopsByItselfAfterItsLength) {
    struct Case {
        float pitch;
        int framesStillPlaying;
    };
    // Each count is one less than the frames the clip needs, 0.5 / (0.125 * pitch): 4 at pitch 1,
    // 2 at pitch 2 and 8 at pitch 0.5. The extra frame run below is then the one that ends it.
    for (const Case c : {Case{1.0f, 3}, Case{2.0f, 1}, Case{0.5f, 7}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        sus_->setPitch(c.pitch);
        sus_->play();
        // The record carries over from one pitch to the next, so the ends already counted are
        // taken first.
        const int ends = count(Kind::End, "suspension");
        game_.frames(c.framesStillPlaying);
        EXPECT_TRUE(sus_->isPlaying());
        game_.frames(1);
        EXPECT_FALSE(sus_->isPlaying());
        EXPECT_EQ(sus_->playbackTime(), 0.0f);
        EXPECT_EQ(count(Kind::End, "suspension"), ends + 1);
    }
}

TEST_F(SourceInPlay, LoopingClipGoesOnPastItsLength) {
    // Replaces the scene's pitch of 1.25, so that ten frames come to exactly 1.25 s of the clip.
    sus_->setPitch(1.0f);
    sus_->setClip(AudioClip("suspension"));
    sus_->play();
    sus_->setLoop(true);  // set after play, as the lift key does
    game_.frames(10);
    EXPECT_TRUE(sus_->isPlaying());
    EXPECT_FLOAT_EQ(sus_->playbackTime(), 0.25f);  // 1.25 s into a 0.5 s loop
    // Going back to the start of a loop is not an end and leaves no event.
    EXPECT_EQ(count(Kind::End, "suspension"), 0);
}

TEST_F(SourceInPlay, OneShotPlaysOverTheClipAndLeavesTheClipAsItIs) {
    sus_->setLoop(true);
    sus_->play();
    game_.frames(1);
    // The one-shot takes its pitch from the source, 1.25. Its recorded volume is the 1 passed
    // here, not that number scaled by the source's own 0.5.
    sus_->playOneShot(AudioClip("horn"), 1.0f);
    EXPECT_EQ(sus_->clip().name(), "suspension");
    EXPECT_TRUE(sus_->isPlaying());
    EXPECT_EQ(sus_->oneShotsPlaying(), 1);
    EXPECT_EQ(formatAudioEvent(last()), "frame 1: one-shot Truck/SoundSus \"horn\" volume 1 pitch 1.25");
    EXPECT_EQ(game_.voiceOf("Truck/SoundSus")->settings.clip.name(), "suspension");

    game_.frames(2);  // 0.3125 s of a 0.25 s horn at pitch 1.25
    EXPECT_EQ(sus_->oneShotsPlaying(), 0);
    EXPECT_TRUE(sus_->isPlaying());
    EXPECT_EQ(count(Kind::OneShot, "horn"), 1);
    EXPECT_EQ(count(Kind::Stop, "suspension"), 0);
}

// The lift key's release: the source stops, then the stop sound plays once.
TEST_F(SourceInPlay, StopThenOneShotSoundsOnlyTheOneShot) {
    sus_->play();
    sus_->playOneShot(AudioClip("horn"), 0.5f);
    // Stopping silences the one-shots too, not just the clip, so the release sound has to be
    // started after it.
    sus_->stop();
    EXPECT_EQ(sus_->oneShotsPlaying(), 0);
    sus_->playOneShot(AudioClip("suspensionStop"), 1.0f);
    // Being in play refers to the source's clip alone; a sounding one-shot does not count.
    EXPECT_FALSE(sus_->isPlaying());
    EXPECT_EQ(sus_->oneShotsPlaying(), 1);
    // Clip and horn were cut off together, yet the record holds one stop for the clip.
    EXPECT_EQ(count(Kind::Stop, "suspension"), 1);
    EXPECT_EQ(count(Kind::OneShot, "suspensionStop"), 1);
    // Nothing of no clip is played.
    sus_->playOneShot(AudioClip(), 1.0f);
    EXPECT_EQ(sus_->oneShotsPlaying(), 1);
}

TEST_F(SourceInPlay, ANewClipStopsTheOldOneAndPlayStartsIt) {
    engine_->setClip(AudioClip("engine"));  // the same clip: it plays on
    EXPECT_TRUE(engine_->isPlaying());
    engine_->setClip(AudioClip("horn"));
    // A different clip stops the old one at once but does not start by itself; that takes another
    // play.
    EXPECT_FALSE(engine_->isPlaying());
    EXPECT_EQ(formatAudioEvent(last()), "frame 0: stop Engine \"engine\"");
    engine_->play();
    EXPECT_EQ(count(Kind::Play, "horn"), 1);
    engine_->setClip(AudioClip());
    engine_->play();  // no clip: nothing plays
    EXPECT_FALSE(engine_->isPlaying());
}

TEST_F(SourceInPlay, SwitchedOffSourceStopsAndPlaysNothingUntilSwitchedOn) {
    struct Way {
        const char* name;
        std::function<void(bool)> switchTo;
    };
    const Way ways[] = {
        {"object", [&](bool on) { game_.world.findPath("Engine")->setActive(on); }},
        {"component", [&](bool on) { engine_->setEnabled(on); }},
    };
    // The second way starts from the state the first one leaves: switched on again, with the
    // engine playing.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        game_.frames(1);
        ASSERT_TRUE(engine_->isPlaying());
        engine_->playOneShot(AudioClip("horn"), 1.0f);
        // Taken after the one-shot, so that only what switching off adds is counted below.
        const std::size_t before = game_.audio.history().size();

        way.switchTo(false);
        EXPECT_FALSE(engine_->isPlaying());
        EXPECT_EQ(engine_->oneShotsPlaying(), 0);
        // One stop covers both the clip and the horn that was sounding over it.
        ASSERT_EQ(game_.audio.history().size(), before + 1);
        EXPECT_EQ(last().kind, Kind::Stop);
        // While the source is off, calls to play are dropped rather than kept for later, and the
        // back-end never hears of them: the record is the same length after the next frame.
        engine_->play();
        engine_->playOneShot(AudioClip("horn"), 1.0f);
        game_.frames(1);
        EXPECT_FALSE(engine_->isPlaying());
        EXPECT_EQ(engine_->oneShotsPlaying(), 0);
        EXPECT_EQ(game_.audio.history().size(), before + 1);

        way.switchTo(true);  // plays on awake again
        EXPECT_TRUE(engine_->isPlaying());
        EXPECT_EQ(last().kind, Kind::Play);
    }
}

TEST_F(SourceInPlay, DeactivatingAParentStopsTheSourceBelowIt) {
    sus_->play();
    // Only the parent is switched off. The child's own setting is not touched, so the source has
    // to react to its parent's state.
    game_.world.findPath("Truck")->setActive(false);
    EXPECT_FALSE(sus_->isPlaying());
    EXPECT_EQ(count(Kind::Stop, "suspension"), 1);
}

TEST_F(SourceInPlay, DestroyingTheObjectReleasesItsVoice) {
    sus_->play();
    ASSERT_NE(game_.voiceOf("Truck/SoundSus"), nullptr);
    game_.world.destroy(*game_.world.findPath("Truck"));
    // The voice is looked for after a full frame, not straight after the call to destroy. From
    // here on sus_ must not be used, since its object went with the truck.
    game_.frames(1);
    EXPECT_EQ(game_.voiceOf("Truck/SoundSus"), nullptr);
    EXPECT_NE(game_.voiceOf("Engine"), nullptr);
    // Releasing a voice that is playing is recorded as a stop, and only once.
    EXPECT_EQ(count(Kind::Stop, "suspension"), 1);
}

TEST_F(SourceInPlay, SettersClampAndGlobalVolumeScalesWhatIsHeard) {
    struct Case {
        float set, volume;
    };
    // Values outside 0 to 1 go to the nearer end. A NaN becomes 0; it compares false with every
    // number, so a clamp has to be written with it in mind.
    for (const Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        engine_->setVolume(c.set);
        EXPECT_FLOAT_EQ(engine_->volume(), c.volume) << c.set;
        EXPECT_FLOAT_EQ(game_.voiceOf("Engine")->settings.volume, c.volume) << c.set;
    }
    // The second number is the expected pitch here, although the member is called volume.
    for (const Case c : {Case{1.89f, 1.89f}, Case{5.0f, AudioSource::kMaxPitch}, Case{-1.0f, 0.0f}}) {
        engine_->setPitch(c.set);
        EXPECT_FLOAT_EQ(engine_->pitch(), c.volume) << c.set;
        EXPECT_FLOAT_EQ(game_.voiceOf("Engine")->settings.pitch, c.volume) << c.set;
    }
    engine_->setVolume(0.8f);
    game_.world.audio().setGlobalVolume(0.5f);
    // The suspension source has not played yet and has no voice, so a voice is made when it is
    // first needed.
    ASSERT_EQ(game_.audio.voices().size(), 1u);
    const VoiceId voice = game_.audio.voices().begin()->first;  // the engine's: the only one made
    // The global volume multiplies the source's own: 0.8 * 0.5 = 0.4. Set to 3 it is held at 1,
    // which gives 0.8 again and not 2.4.
    EXPECT_FLOAT_EQ(game_.audio.audibleVolume(voice), 0.4f);
    game_.world.audio().setGlobalVolume(3.0f);
    EXPECT_FLOAT_EQ(game_.audio.audibleVolume(voice), 0.8f);
}

// Scripts and the scene write fields directly; the voice takes them up at the frame's end.
TEST_F(SourceInPlay, FieldsWrittenDirectlyReachTheVoiceAfterTheFrame) {
    const ClassInfo& info = engine_->classInfo();
    // Writes through the field's address, going round the setters and their clamping. The result
    // is the error text, empty when the value was accepted.
    auto write = [&](const char* field, const nlohmann::json& value) {
        return readField(*info.field(field)->type, info.field(field)->address(*engine_), value, {}).error();
    };
    ASSERT_EQ(write("pitch", 1.5), "");
    ASSERT_EQ(write("volume", 7), "");
    // Nothing has reached the voice yet; the source passes its fields on only during the next
    // frame.
    EXPECT_FLOAT_EQ(game_.voiceOf("Engine")->settings.pitch, 1.0f);
    game_.frames(1);
    EXPECT_FLOAT_EQ(game_.voiceOf("Engine")->settings.pitch, 1.5f);
    EXPECT_FLOAT_EQ(game_.voiceOf("Engine")->settings.volume, 1.0f);  // clamped on the way
    // A clip written this way has the same effect as setClip, one frame later: the old one stops
    // and the new one waits for a play.
    ASSERT_EQ(write("clip", "horn"), "");
    game_.frames(1);
    EXPECT_FALSE(engine_->isPlaying());
    EXPECT_EQ(count(Kind::Stop, "engine"), 1);
}

TEST_F(SourceInPlay, VoiceFollowsItsObjectThroughTheWorld) {
    sus_->play();
    // The same pointer is read after the frame and after setDistances, so these changes must
    // update the voice in place and not replace it.
    const HeadlessVoice* voice = game_.voiceOf("Truck/SoundSus");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->settings.spatial);
    // The voice gets the position in the world: the truck's (10, 0, 0) plus the child's own (0, 1,
    // 0).
    EXPECT_EQ(voice->settings.position, (Vec3{10, 1, 0}));
    EXPECT_FLOAT_EQ(voice->settings.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(voice->settings.maxDistance, 50.0f);
    game_.world.findPath("Truck")->transform().setPosition({20, 0, 5});
    game_.frames(1);
    EXPECT_EQ(voice->settings.position, (Vec3{20, 1, 5}));
    // Setters reach the voice at once, without a frame. Given 10 and 4, the near distance is kept
    // and the far one raised to 10.
    sus_->setDistances(10.0f, 4.0f);  // the far end is never nearer than the near one
    EXPECT_FLOAT_EQ(voice->settings.minDistance, 10.0f);
    EXPECT_FLOAT_EQ(voice->settings.maxDistance, 10.0f);
}

// Sound plays in real time: a paused game still hears its clips run out.
TEST_F(SourceInPlay, ClipsPlayOnWhileTheTimeScaleIsZero) {
    game_.world.time().setTimeScale(0.0f);
    sus_->setPitch(1.0f);
    sus_->play();
    game_.frames(4);
    EXPECT_FALSE(sus_->isPlaying());
    EXPECT_TRUE(engine_->isPlaying());
    // Four frames of 0.125 s at pitch 1 have moved the engine on by 0.5 s, although game time
    // stood still.
    EXPECT_FLOAT_EQ(engine_->playbackTime(), 0.5f);
}

}  // namespace
}  // namespace outrigger::testing
