#pragma once
// A sound-emitting component: it plays one clip at a time, looping or not,
// and one-shots over it, at its object's position. Scenes set its fields;
// game code drives it with the operations below. It sounds only while it is
// active and enabled: deactivating its object or disabling it stops it, and
// playing a source that is off does nothing.
#include <cstdint>

#include "shared/audio/audio.hpp"
#include "shared/core/component.hpp"
#include "shared/core/reflect.hpp"

namespace outrigger {

struct VoiceSettings;

class AudioSource : public Component {
public:
    // Plays the clip from its start (restarting it if it plays); one-shots go on.
    void play();
    // Stops the clip and the one-shots.
    void stop();
    // Plays clip once over whatever the source plays, leaving the source's clip as it is.
    void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Whether the source's own clip is playing (one-shots aside).
    bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    float playbackTime() const;
    // One-shots still sounding.
    int oneShotsPlaying() const;

    const AudioClip& clip() const { return clip_; }
    // A different clip stops the one playing; play() starts the new one.
    void setClip(AudioClip clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch);    // clamped to [0, kMaxPitch]
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool spatial() const { return spatial_; }
    void setSpatial(bool spatial);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void setDistances(float minDistance, float maxDistance);

    static constexpr float kMaxPitch = 3.0f;

    static void describe(ClassBuilder<AudioSource>& c);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    void lateUpdate() override;

private:
    VoiceSettings settings() const;
    void syncClock() const;
    // The voice, made on first use, with the back-end's clock brought to this frame.
    std::uint32_t voice();
    // Brings the back-end's clock to this frame; false if there is no voice to ask about.
    bool syncVoice() const;
    void configure();

    // Scene fields; the scene may set them out of range, so settings() clamps.
    AudioClip clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = true;
    bool spatial_ = false;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;

    std::uint32_t voice_ = 0;  // the back-end's voice; 0: none yet
};

}  // namespace outrigger
