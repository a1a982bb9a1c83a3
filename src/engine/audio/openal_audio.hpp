#pragma once
// Sound through OpenAL Soft. Every source's voice has a device source of its
// own, and one-shots borrow sources from a shared pool; clips are made or
// loaded by the clip library and handed to the device once each. What a voice
// is doing (playing, how far into its clip, its one-shots) is kept exactly as
// the headless twin keeps it, on the frame clock, so that game code sees the
// same answers with a sound card, without one, and headless. With no sound
// device the game runs silent on that state alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/audio/audio_backend.hpp"
#include "shared/core/log.hpp"
#include "shared/math/vec3.hpp"

namespace outrigger {

struct OpenALOptions {
    // The device to open by its OpenAL name; empty for the system's default.
    std::string deviceName;
    // Mixes only when render() asks, into memory (OpenAL Soft's loopback
    // device), at this rate: the same output every run, for tests.
    bool loopback = false;
    int loopbackRate = 44100;
    // Makes every clip of the game and hands it to the device at once,
    // rather than at its first play.
    bool preloadClips = true;
};

class OpenALAudio final : public AudioBackend {
public:
    // Clock seconds from a stop until its faded source is stopped: past the device's level ramp,
    // whichever mixing period the stop falls in.
    static constexpr double kStopFadeSeconds = 0.06;
    // Sources that one-shots share; the oldest one-shot gives way when all are busy.
    static constexpr int kOneShotSources = 32;

    OpenALAudio(Log& log, ClipLibrary clips, OpenALOptions options = {});
    ~OpenALAudio() override;
    OpenALAudio(const OpenALAudio&) = delete;
    OpenALAudio& operator=(const OpenALAudio&) = delete;

    // False when no device could be opened (or it went away): the game runs silent.
    bool hasDevice() const;
    // The opened device's name, or "".
    std::string deviceName() const;

    // Where the player hears from, in world space: the rendering camera's
    // position and its forward and up directions. Spatial sources are placed
    // around it. A zero or non-finite direction leaves the listener as it was.
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up);

    // Loopback only: mixes the next frames of output, interleaved left and
    // right in [-1, 1]. Empty without a loopback device.
    std::vector<float> render(int frames);

    const ClipLibrary& clips() const { return clips_; }

    // Audio
    float globalVolume() const override { return state_.globalVolume(); }
    void setGlobalVolume(float volume) override;
    float clipLength(const AudioClip& clip) const override;
    void advanceTo(std::int64_t frame, double unscaledSeconds) override;
    VoiceId createVoice(std::string label, const VoiceSettings& settings) override;
    void releaseVoice(VoiceId voice) override;
    void configureVoice(VoiceId voice, const VoiceSettings& settings) override;
    void playVoice(VoiceId voice) override;
    void stopVoice(VoiceId voice) override;
    void playOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) override;
    bool voicePlaying(VoiceId voice) const override { return state_.voicePlaying(voice); }
    float voiceTime(VoiceId voice) const override { return state_.voiceTime(voice); }
    int voiceOneShots(VoiceId voice) const override { return state_.voiceOneShots(voice); }

private:
    struct Device;
    struct OneShotSource {
        std::uint32_t source = 0;
        VoiceId owner = kNoVoice;  // kNoVoice: free
        float volumeScale = 1.0f;
        std::uint64_t started = 0;
        double silentAt = -1.0;  // >= 0: fading out after its voice stopped, and free once the clock is there
    };

    // Whether there is a device to talk to, with its context current.
    bool live() const;
    void releaseDevice();
    // Drops the device and says once that the game runs silent.
    void goSilent();
    // Tells the state the clip's length, so that it ends the clip when the device does.
    void learnLength(const AudioClip& clip);
    std::uint32_t bufferFor(const AudioClip& clip);
    void applySettings(std::uint32_t source, const VoiceSettings& settings, float gainScale) const;
    // Sources stand still at pitch 0 and go on when the pitch comes back.
    void followPitch(std::uint32_t source, float pitch) const;
    void stopOneShots(VoiceId voice);
    // Stopping: the device ramps the source's level down and the source is stopped a little later,
    // so that a sound stopped at its loudest goes out without a click.
    void fadeOut(std::uint32_t source) const;
    void stopFadedSources();
    OneShotSource* freeOneShotSource();
    void reclaimFinishedOneShots();

    Log& log_;
    ClipLibrary clips_;
    HeadlessAudio state_;
    std::unique_ptr<Device> device_;
    std::vector<OneShotSource> oneShots_;
    std::uint64_t oneShotsStarted_ = 0;
    double advancedTo_ = -1.0;
    bool warnedSilent_ = false;
    bool warnedNoSources_ = false;
};

}  // namespace outrigger
