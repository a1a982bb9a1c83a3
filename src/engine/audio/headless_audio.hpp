#pragma once
// Sound with no device: it keeps the state that a sound card would be given,
// plays clips out with the frame clock (so a clip that does not loop ends once
// its length has played), and records what was played, so that tests and the
// headless runner can check what the game asked for.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace outrigger {

// One entry of the record: a clip started, stopped, played once over a
// source, or run out by itself.
struct AudioEvent {
    enum class Kind { Play, Stop, OneShot, End };
    Kind kind = Kind::Play;
    std::int64_t frame = 0;
    double time = 0.0;  // unscaled seconds
    std::string source; // the source's label: its object path
    AudioClip clip;     // Stop: the clip that was playing, if any
    float volume = 1.0f;  // Play: the source's volume; OneShot: its volume scale
    float pitch = 1.0f;
    bool loop = false;
};

std::string_view audioEventKindName(AudioEvent::Kind kind);
// One line: "frame 12: one-shot Truck/Horn \"horn\" volume 1 pitch 1".
std::string formatAudioEvent(const AudioEvent& event);

struct HeadlessOneShot {
    AudioClip clip;
    float volumeScale = 1.0f;
    double position = 0.0;  // seconds into the clip
};

struct HeadlessVoice {
    std::string source;
    VoiceSettings settings;  // clamped as a device would take them
    bool playing = false;
    double position = 0.0;   // seconds into the clip
    std::vector<HeadlessOneShot> oneShots;

    bool sounding() const { return playing || !oneShots.empty(); }
};
// One line: "Truck/Horn \"horn\" playing looping volume 1 pitch 1 time 0.25 one-shots 0".
std::string formatVoice(const HeadlessVoice& voice);

class HeadlessAudio final : public AudioBackend {
public:
    static constexpr float kDefaultClipLength = 1.0f;

    // Audio
    float globalVolume() const override { return globalVolume_; }
    void setGlobalVolume(float volume) override;
    float clipLength(const AudioClip& clip) const override;
    void advanceTo(std::int64_t frame, double unscaledSeconds) override;
    VoiceId createVoice(std::string label, const VoiceSettings& settings) override;
    void releaseVoice(VoiceId voice) override;
    void configureVoice(VoiceId voice, const VoiceSettings& settings) override;
    void playVoice(VoiceId voice) override;
    void stopVoice(VoiceId voice) override;
    void playOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) override;
    bool voicePlaying(VoiceId voice) const override;
    float voiceTime(VoiceId voice) const override;
    int voiceOneShots(VoiceId voice) const override;

    // Clip lengths, in seconds at pitch 1: clips not set here last the default.
    // Both return false, and change nothing, unless seconds is finite and above 0.
    bool setClipLength(const std::string& name, float seconds);
    bool setDefaultClipLength(float seconds);

    // The voices in the order they were made; released ones are gone.
    const std::map<VoiceId, HeadlessVoice>& voices() const { return voices_; }
    const HeadlessVoice* voice(VoiceId id) const;
    // The first voice made for the source of that label, or nullptr.
    const HeadlessVoice* voiceOf(std::string_view source) const;
    // The source's volume times the global volume: what a listener would hear of the clip.
    float audibleVolume(VoiceId id) const;

    const std::vector<AudioEvent>& history() const { return history_; }
    // Events of one kind for one clip, from any source.
    int count(AudioEvent::Kind kind, std::string_view clip) const;
    void clearHistory() { history_.clear(); }

private:
    HeadlessVoice* find(VoiceId id);
    void record(AudioEvent::Kind kind, const HeadlessVoice& voice, const AudioClip& clip, float volume);
    // Advances every voice by seconds of real time, at its own pitch.
    void playOut(double seconds);
    void silence(HeadlessVoice& voice);

    float globalVolume_ = 1.0f;
    float defaultClipLength_ = kDefaultClipLength;
    std::map<std::string, float, std::less<>> clipLengths_;
    std::map<VoiceId, HeadlessVoice> voices_;
    VoiceId nextVoice_ = 1;
    std::int64_t frame_ = 0;
    double time_ = 0.0;
    std::vector<AudioEvent> history_;
};

}  // namespace outrigger
