/*
 * Drives one back-end voice for each AudioSource. The fields hold what the scene or script wants,
 * settings() turns them into valid values, and configure() sends those to the voice. The voice is
 * made at the first play or one-shot and released when the component is destroyed; until then,
 * setters just store and queries answer silent. Calls that act on or query a voice bring the
 * back-end's clock up to the frame first.
 */
#include "shared/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {
namespace {

// NaN is no level at all: it reads as the low end.
float clampedLevel(float value, float low, float high) {
    // The test is needed because std::clamp lets NaN through unchanged.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

AudioBackend& backendOf(const Component& source) { return audioBackendOf(source.audio()); }

}  // namespace

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    // Fields bound here can be written without passing through the setters, so settings() limits
    // the values again.
    c.field("clip", &AudioSource::clip_)
        .field("loop", &AudioSource::loop_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("spatial", &AudioSource::spatial_)
        .field("minDistance", &AudioSource::minDistance_)
        .field("maxDistance", &AudioSource::maxDistance_);
    c.operation("Play", &AudioSource::play).operation("Stop", &AudioSource::stop);
    c.readout("playing", &AudioSource::isPlaying)
        .readout("time", &AudioSource::playbackTime)
        .readout("oneShots", &AudioSource::oneShotsPlaying);
}

VoiceSettings AudioSource::settings() const {
    VoiceSettings settings;
    settings.clip = clip_;
    settings.loop = loop_;
    settings.volume = clampedLevel(volume_, 0.0f, 1.0f);
    settings.pitch = clampedLevel(pitch_, 0.0f, kMaxPitch);
    settings.spatial = spatial_;
    settings.minDistance = std::max(0.0f, minDistance_);
    // Never below the minimum distance. With the limit as first argument, std::max also turns a
    // NaN distance into that limit.
    settings.maxDistance = std::max(settings.minDistance, maxDistance_);
    settings.position = transform().position();
    return settings;
}

// Sound plays in real time, so the back-end follows the unscaled clock.
void AudioSource::syncClock() const { audio().advanceTo(time().frameCount(), time().unscaledTime()); }

VoiceId AudioSource::voice() {
    syncClock();
    // Only play() and playOneShot() get here without a voice; the other callers check first, so a
    // source that never sounds takes none.
    if (voice_ == kNoVoice) voice_ = backendOf(*this).createVoice(sceneObject().path(), settings());
    return voice_;
}

// Guards the queries: it never creates a voice, and false means there is nothing to ask about.
bool AudioSource::syncVoice() const {
    if (voice_ == kNoVoice) return false;
    syncClock();
    return true;
}

void AudioSource::configure() {
    // Without a voice there is nothing to update, as play() sends the settings of that moment.
    if (voice_ != kNoVoice) backendOf(*this).configureVoice(voice(), settings());
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    const VoiceId id = voice();
    // Sent before playing, so that fields written since the last lateUpdate() already count, above
    // all the clip.
    backendOf(*this).configureVoice(id, settings());
    backendOf(*this).playVoice(id);
}

void AudioSource::stop() {
    if (voice_ == kNoVoice) return;
    // The voice is kept, so a later play() reuses it.
    backendOf(*this).stopVoice(voice());
}

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
    // A disabled source starts nothing, and an empty clip does not create a voice.
    if (!isActiveAndEnabled() || clip.empty()) return;
    const VoiceId id = voice();
    backendOf(*this).configureVoice(id, settings());
    // The scale can only lower the source's volume: 1.5 is taken as 1.
    backendOf(*this).playOneShot(id, clip, clampedLevel(volumeScale, 0.0f, 1.0f));
}

bool AudioSource::isPlaying() const { return syncVoice() && backendOf(*this).voicePlaying(voice_); }
float AudioSource::playbackTime() const { return syncVoice() ? backendOf(*this).voiceTime(voice_) : 0.0f; }
int AudioSource::oneShotsPlaying() const { return syncVoice() ? backendOf(*this).voiceOneShots(voice_) : 0; }

void AudioSource::setClip(AudioClip clip) {
    clip_ = std::move(clip);
    // While the old clip plays, sending a different one stops it; the new one waits for play().
    configure();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    configure();
}

void AudioSource::setVolume(float volume) {
    volume_ = clampedLevel(volume, 0.0f, 1.0f);
    configure();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = clampedLevel(pitch, 0.0f, kMaxPitch);
    configure();
}

void AudioSource::setSpatial(bool spatial) {
    spatial_ = spatial;
    configure();
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
    minDistance_ = std::max(0.0f, minDistance);
    // The maximum is raised to the minimum if needed: distances 10 and 4 become 10 and 10.
    maxDistance_ = std::max(minDistance_, maxDistance);
    configure();
}

void AudioSource::onEnabled() {
    if (playOnAwake_) play();
}

// Silences one-shots as well as the clip, and keeps the voice for the next enable.
void AudioSource::onDisabled() { stop(); }

void AudioSource::onDestroyed() {
    if (voice_ == kNoVoice) return;
    backendOf(*this).releaseVoice(voice_);
    // Forgets the released id, so that later calls find no voice instead of using a dead one.
    voice_ = kNoVoice;
}

// After every motion of the frame: the voice follows the object, and picks up
// fields that a scene or script wrote directly.
void AudioSource::lateUpdate() { configure(); }

}  // namespace outrigger
