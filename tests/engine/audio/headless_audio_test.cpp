// The headless sound back-end on its own: voices as a sound card would keep
// them, clips played out by the clock, and the record of what was played.
#include "engine/audio/headless_audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace outrigger::testing {
namespace {

using Kind = AudioEvent::Kind;

// The defaults describe a clip played once, at full volume and its own speed, so a test spells out
// only what it is about.
VoiceSettings settingsFor(const std::string& clip, bool loop = false, float volume = 1.0f, float pitch = 1.0f) {
    VoiceSettings settings;
    settings.clip = AudioClip(clip);
    settings.loop = loop;
    settings.volume = volume;
    settings.pitch = pitch;
    return settings;
}

class HeadlessVoices : public ::testing::Test {
protected:
    void SetUp() override {
        // The timing checks rest on these two lengths, so a failure here ends the test at once.
        // Both lengths, and the quarter-second steps used below, are exact in binary, so clips end
        // exactly on a step.
        ASSERT_TRUE(audio_.setClipLength("horn", 0.5f));
        ASSERT_TRUE(audio_.setClipLength("engine", 2.0f));
    }
    // One frame per call, the clock moving by seconds.
    void advance(double seconds) { audio_.advanceTo(++frame_, now_ += seconds); }

    HeadlessAudio audio_;
    // Running totals, because advanceTo takes the absolute frame and time rather than a step. The
    // frame is raised before the call, so the first advance reports frame 1.
    std::int64_t frame_ = 0;
    double now_ = 0.0;
};

TEST_F(HeadlessVoices, PlayRecordsWhatWasAskedAndPlaysOutAtThePitch) {
    const VoiceId voice = audio_.createVoice("Truck/Engine", settingsFor("engine", false, 0.8f, 1.5f));
    // Creating a voice only sets it up; it sounds after playVoice. The play event then carries the
    // frame of the latest advance along with the voice's volume, pitch and looping at that moment.
    EXPECT_FALSE(audio_.voicePlaying(voice));
    advance(0.25);
    audio_.playVoice(voice);
    ASSERT_EQ(audio_.history().size(), 1u);
    const AudioEvent& play = audio_.history()[0];
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.frame, 1);
    EXPECT_EQ(play.source, "Truck/Engine");
    EXPECT_EQ(play.clip.name(), "engine");
    EXPECT_FLOAT_EQ(play.volume, 0.8f);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(formatAudioEvent(play), "frame 1: play Truck/Engine \"engine\" volume 0.8 pitch 1.5 once");

    advance(0.5);
    EXPECT_TRUE(audio_.voicePlaying(voice));
    EXPECT_FLOAT_EQ(audio_.voiceTime(voice), 0.75f);  // half a second at pitch 1.5
}

// A clip that does not loop ends by itself once its length has played at the voice's pitch.
TEST_F(HeadlessVoices, ClipThatDoesNotLoopEndsAfterItsLength) {
    struct Case {
        float pitch;
        double seconds;  // after the start
        bool playing;
    };
    // The 2 s clip lasts 2 / pitch seconds: 2 s at pitch 1, 1 s at pitch 2 and 4 s at pitch 0.5.
    // Each of these pitches is tried one quarter-second step before the end and right on it, so
    // reaching the length already counts as the end.
    const Case cases[] = {
        {1.0f, 1.75, true}, {1.0f, 2.0, false}, {2.0f, 0.75, true}, {2.0f, 1.0, false},
        {0.5f, 3.75, true}, {0.5f, 4.0, false}, {0.0f, 100.0, true},  // pitch 0 holds the clip still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", " + std::to_string(c.seconds) + " s");
        // Each case gets its own back-end, so its clock starts at zero and the end events of
        // earlier cases are not counted.
        HeadlessAudio audio;
        ASSERT_TRUE(audio.setClipLength("engine", 2.0f));
        const VoiceId voice = audio.createVoice("Engine", settingsFor("engine", false, 1.0f, c.pitch));
        audio.playVoice(voice);
        // Steps of 0.25 add up without rounding, so t meets c.seconds exactly and the last step is
        // included. The frame is t * 4, giving 1, 2, 3 and so on.
        for (double t = 0.25; t <= c.seconds; t += 0.25) audio.advanceTo(static_cast<std::int64_t>(t * 4), t);
        EXPECT_EQ(audio.voicePlaying(voice), c.playing);
        EXPECT_EQ(audio.count(Kind::End, "engine"), c.playing ? 0 : 1);
        // A clip that has ended leaves its voice at position 0, not at the clip's length.
        if (!c.playing) {
            EXPECT_EQ(audio.voiceTime(voice), 0.0f);
        }
    }
}

TEST_F(HeadlessVoices, LoopingClipWrapsAroundAndNeverEnds) {
    const VoiceId voice = audio_.createVoice("Engine", settingsFor("engine", true));
    audio_.playVoice(voice);
    for (int i = 0; i < 10; ++i) advance(0.5);  // 5 s of a 2 s clip
    EXPECT_TRUE(audio_.voicePlaying(voice));
    // 5 s less two full passes of 2 s leaves the position at 1 s. Passing the loop point records
    // no end event.
    EXPECT_FLOAT_EQ(audio_.voiceTime(voice), 1.0f);
    EXPECT_EQ(audio_.count(Kind::End, "engine"), 0);

    // Looping switched off while it plays: it ends at the end of the pass it is in.
    audio_.configureVoice(voice, settingsFor("engine", false));
    // Configuring keeps the position at 1 s, so the clip reaches 1.5 s here and its end at 2 s one
    // step later. Had it gone back to the start, it would still be playing then.
    advance(0.5);
    EXPECT_TRUE(audio_.voicePlaying(voice));
    advance(0.5);
    EXPECT_FALSE(audio_.voicePlaying(voice));
    EXPECT_EQ(audio_.count(Kind::End, "engine"), 1);
}

TEST_F(HeadlessVoices, OneShotPlaysOverTheClipWithoutTouchingIt) {
    const VoiceId voice = audio_.createVoice("Truck/SoundSus", settingsFor("engine", true));
    audio_.playVoice(voice);
    advance(0.25);
    // A one-shot runs beside the voice's own clip and is counted apart from it; the clip, its
    // position and its playing state stay as they were.
    audio_.playOneShot(voice, AudioClip("horn"), 1.0f);
    EXPECT_EQ(audio_.voice(voice)->settings.clip.name(), "engine");
    EXPECT_TRUE(audio_.voicePlaying(voice));
    EXPECT_FLOAT_EQ(audio_.voiceTime(voice), 0.25f);
    EXPECT_EQ(audio_.voiceOneShots(voice), 1);
    EXPECT_EQ(formatAudioEvent(audio_.history().back()), "frame 1: one-shot Truck/SoundSus \"horn\" volume 1 pitch 1");

    // The horn started at 0.25 s and lasts 0.5 s, so it still sounds at 0.5 s and is gone at 0.75
    // s.
    advance(0.25);
    EXPECT_EQ(audio_.voiceOneShots(voice), 1);
    advance(0.25);  // the horn's half second is over
    EXPECT_EQ(audio_.voiceOneShots(voice), 0);
    EXPECT_TRUE(audio_.voicePlaying(voice));
    EXPECT_EQ(audio_.count(Kind::OneShot, "horn"), 1);
}

TEST_F(HeadlessVoices, OneShotOnASilentVoiceLeavesItNotPlaying) {
    const VoiceId voice = audio_.createVoice("Horn", settingsFor(""));
    audio_.playOneShot(voice, AudioClip("horn"), 2.0f);
    // voicePlaying speaks only of the voice's own clip, so a caller that wants to know whether
    // anything sounds must ask voiceOneShots as well.
    EXPECT_FALSE(audio_.voicePlaying(voice));
    EXPECT_EQ(audio_.voiceOneShots(voice), 1);
    EXPECT_FLOAT_EQ(audio_.history().back().volume, 1.0f);  // the scale is clamped to 1
    audio_.playOneShot(voice, AudioClip(), 1.0f);           // no clip: nothing
    // Still one event: a one-shot without a clip is not even recorded.
    EXPECT_EQ(audio_.history().size(), 1u);
}

TEST_F(HeadlessVoices, StopSilencesClipAndOneShotsAndIsRecordedOnlyWhenSomethingSounded) {
    const VoiceId voice = audio_.createVoice("Sus", settingsFor("engine", true));
    // Stopping a voice that is not sounding leaves no event.
    audio_.stopVoice(voice);
    EXPECT_TRUE(audio_.history().empty());

    audio_.playVoice(voice);
    audio_.playOneShot(voice, AudioClip("horn"), 1.0f);
    advance(0.25);
    // One call ends both the clip and the horn laid over it, and sets the position back to 0. The
    // event names the voice's own clip, not the one-shot's.
    audio_.stopVoice(voice);
    EXPECT_FALSE(audio_.voicePlaying(voice));
    EXPECT_EQ(audio_.voiceOneShots(voice), 0);
    EXPECT_EQ(audio_.voiceTime(voice), 0.0f);
    EXPECT_EQ(formatAudioEvent(audio_.history().back()), "frame 1: stop Sus \"engine\"");
    audio_.stopVoice(voice);
    EXPECT_EQ(audio_.count(Kind::Stop, "engine"), 1);

    // Play again restarts from the clip's start.
    audio_.playVoice(voice);
    advance(0.75);
    // Playing a voice that already plays starts it over and records another play, which makes
    // three with the two before.
    audio_.playVoice(voice);
    EXPECT_EQ(audio_.voiceTime(voice), 0.0f);
    EXPECT_EQ(audio_.count(Kind::Play, "engine"), 3);
}

TEST_F(HeadlessVoices, NewClipStopsThePlayingOneAndPlayStartsIt) {
    const VoiceId voice = audio_.createVoice("Sus", settingsFor("engine", true));
    audio_.playVoice(voice);
    // Only a change of clip interrupts a voice; new volume and pitch take effect on the playing
    // clip.
    audio_.configureVoice(voice, settingsFor("engine", true, 0.5f, 1.2f));  // same clip: goes on
    EXPECT_TRUE(audio_.voicePlaying(voice));
    // The stop event carries the old clip's name, and the new clip waits for its own playVoice
    // call.
    audio_.configureVoice(voice, settingsFor("horn"));
    EXPECT_FALSE(audio_.voicePlaying(voice));
    EXPECT_EQ(audio_.count(Kind::Stop, "engine"), 1);
    audio_.playVoice(voice);
    EXPECT_EQ(audio_.count(Kind::Play, "horn"), 1);
}

TEST_F(HeadlessVoices, ReleasingASoundingVoiceStopsItAndForgetsIt) {
    const VoiceId kept = audio_.createVoice("Kept", settingsFor("engine", true));
    const VoiceId gone = audio_.createVoice("Gone", settingsFor("engine", true));
    audio_.playVoice(gone);
    audio_.releaseVoice(gone);
    // A released id looks up as null, so a kept id must be checked before its voice is used.
    EXPECT_EQ(audio_.voice(gone), nullptr);
    EXPECT_EQ(audio_.voices().size(), 1u);
    EXPECT_EQ(audio_.voiceOf("Kept"), audio_.voice(kept));
    EXPECT_EQ(audio_.history().back().kind, Kind::Stop);
    EXPECT_EQ(audio_.history().back().source, "Gone");
    // Calls on a released voice are ignored.
    audio_.playVoice(gone);
    EXPECT_FALSE(audio_.voicePlaying(gone));
    // The two events are Gone's play and the stop made by releasing it. Kept never played, and the
    // play asked of the released voice added nothing.
    EXPECT_EQ(audio_.history().size(), 2u);
}

TEST_F(HeadlessVoices, GlobalVolumeClampsAndScalesEveryVoice) {
    struct Case {
        float set;
        float expected;
    };
    // Levels outside 0 to 1 are pulled to the nearer end, infinity included. What is heard is the
    // product of both volumes, so a voice at 0.8 under a global 0.5 gives 0.4.
    const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    const VoiceId voice = audio_.createVoice("Engine", settingsFor("engine", true, 0.8f));
    for (const Case& c : cases) {
        audio_.setGlobalVolume(c.set);
        EXPECT_FLOAT_EQ(audio_.globalVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio_.audibleVolume(voice), 0.8f * c.expected) << c.set;
    }
    audio_.setGlobalVolume(0.25f);
    audio_.setGlobalVolume(std::nanf(""));  // not a level: ignored
    EXPECT_FLOAT_EQ(audio_.globalVolume(), 0.25f);
}

TEST_F(HeadlessVoices, VoiceLevelsAreTakenAsADeviceWouldTakeThem) {
    // Volume is held to 0 to 1 and a negative pitch becomes 0, which keeps the clip still instead
    // of playing it backwards.
    const VoiceId voice = audio_.createVoice("Engine", settingsFor("engine", true, 3.0f, -1.0f));
    EXPECT_FLOAT_EQ(audio_.voice(voice)->settings.volume, 1.0f);
    EXPECT_FLOAT_EQ(audio_.voice(voice)->settings.pitch, 0.0f);
    // A volume that is not a number silences the voice, unlike the global volume, which ignores
    // such a value and keeps its old level.
    audio_.configureVoice(voice, settingsFor("engine", true, std::nanf(""), 2.0f));
    EXPECT_FLOAT_EQ(audio_.voice(voice)->settings.volume, 0.0f);
    EXPECT_FLOAT_EQ(audio_.voice(voice)->settings.pitch, 2.0f);
}

TEST_F(HeadlessVoices, ClipLengthsComeFromTheTableOrTheDefault) {
    EXPECT_FLOAT_EQ(audio_.clipLength(AudioClip("horn")), 0.5f);
    EXPECT_FLOAT_EQ(audio_.clipLength(AudioClip("unknown")), HeadlessAudio::kDefaultClipLength);
    // The empty clip has length 0 and does not take the default, which is for names without an
    // entry.
    EXPECT_EQ(audio_.clipLength(AudioClip()), 0.0f);
    EXPECT_TRUE(audio_.setDefaultClipLength(3.0f));
    EXPECT_FLOAT_EQ(audio_.clipLength(AudioClip("unknown")), 3.0f);

    // A length must be finite and above zero, both for one clip and for the default. Refused calls
    // change nothing, so the horn stays at 0.5 s and unknown clips at 3 s.
    for (float bad : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(audio_.setClipLength("horn", bad)) << bad;
        EXPECT_FALSE(audio_.setDefaultClipLength(bad)) << bad;
    }
    EXPECT_FALSE(audio_.setClipLength("", 1.0f));
    EXPECT_FLOAT_EQ(audio_.clipLength(AudioClip("horn")), 0.5f);
    EXPECT_FLOAT_EQ(audio_.clipLength(AudioClip("unknown")), 3.0f);
}

TEST_F(HeadlessVoices, LengthIsLookedUpAsTheClipPlaysSoALaterEntryCounts) {
    // "lift" has no entry yet, so it starts out under the default length. The entry added at 0.5 s
    // makes it 0.75 s long, and the next quarter second brings it to its end. A length fixed at
    // the start would miss that.
    const VoiceId voice = audio_.createVoice("Sus", settingsFor("lift"));
    audio_.playVoice(voice);
    advance(0.5);
    ASSERT_TRUE(audio_.setClipLength("lift", 0.75f));
    advance(0.25);
    EXPECT_FALSE(audio_.voicePlaying(voice));
}

TEST_F(HeadlessVoices, ClockThatGoesBackPlaysNothingOut) {
    const VoiceId voice = audio_.createVoice("Engine", settingsFor("engine", true));
    advance(10.0);
    audio_.playVoice(voice);
    audio_.advanceTo(1, 10.0);  // the same time again: nothing
    audio_.advanceTo(1, 1.0);   // a new world's clock starting over
    EXPECT_EQ(audio_.voiceTime(voice), 0.0f);
    // The step back from 10 to 1 played nothing but still became the new base, so this call plays
    // 1.5 - 1.0 = 0.5 s. Had the base stayed at 10, the voice would stand still until the new
    // clock passed it.
    audio_.advanceTo(2, 1.5);
    EXPECT_FLOAT_EQ(audio_.voiceTime(voice), 0.5f);
}

}  // namespace
}  // namespace outrigger::testing
