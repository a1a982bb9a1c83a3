/*
 * Plays sound without a device: it keeps voices in memory, moves their positions along with a
 * clock and writes what happens into a history. Callers create a voice, then configure, play or
 * stop it by id; an id that is not found is ignored or reads as silent. Time passes only in
 * advanceTo, which hands the elapsed seconds to playOut, where clips loop or end and one-shots run
 * out. Starts, stops and ends go through record, which stamps them with the frame and time last
 * set there.
 */
#include "engine/audio/headless_audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"

namespace outrigger {
namespace {

// The JSON dump adds the quotes and escapes special characters, so a name with a quote or line
// break stays on one line of text.
std::string quoted(const AudioClip& clip) { return nlohmann::json(clip.name()).dump(); }

// What a device would take of a level: NaN reads as silence.
float level(float value, float high) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, high); }

// Negative values become 0, so a clip cannot run backwards; an infinite pitch comes down to the
// largest float, which keeps positions finite.
VoiceSettings asDeviceTakesThem(VoiceSettings settings) {
    settings.volume = level(settings.volume, 1.0f);
    settings.pitch = level(settings.pitch, std::numeric_limits<float>::max());
    return settings;
}

}  // namespace

std::string_view audioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::OneShot: return "one-shot";
        case AudioEvent::Kind::End: return "end";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

std::string formatAudioEvent(const AudioEvent& event) {
    std::string text = "frame " + std::to_string(event.frame) + ": " + std::string(audioEventKindName(event.kind)) +
                       " " + event.source;
    // A Stop for a voice that had only one-shots sounding carries no clip, so its line ends after
    // the source.
    if (!event.clip.empty()) text += " " + quoted(event.clip);
    if (event.kind == AudioEvent::Kind::Play || event.kind == AudioEvent::Kind::OneShot)
        text += " volume " + formatFloat(event.volume) + " pitch " + formatFloat(event.pitch);
    if (event.kind == AudioEvent::Kind::Play) text += event.loop ? " loop" : " once";
    return text;
}

std::string formatVoice(const HeadlessVoice& voice) {
    const VoiceSettings& settings = voice.settings;
    std::string text = voice.source + " " + quoted(settings.clip) + (voice.playing ? " playing" : " stopped") +
                       (settings.loop ? " loop" : " once") + " volume " + formatFloat(settings.volume) + " pitch " +
                       formatFloat(settings.pitch) + " time " +
                       formatFloat(voice.playing ? static_cast<float>(voice.position) : 0.0f) + " one-shots " +
                       std::to_string(voice.oneShots.size());
    if (settings.spatial) text += " at " + formatVec3(settings.position);
    return text;
}

void HeadlessAudio::setGlobalVolume(float volume) {
    // std::clamp would let NaN through, so the old volume stays instead.
    if (std::isnan(volume)) return;
    globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float HeadlessAudio::clipLength(const AudioClip& clip) const {
    if (clip.empty()) return 0.0f;
    auto known = clipLengths_.find(clip.name());
    return known != clipLengths_.end() ? known->second : defaultClipLength_;
}

bool HeadlessAudio::setClipLength(const std::string& name, float seconds) {
    // playOut divides by the length through fmod, and a zero length would turn a loop's position
    // into NaN.
    if (name.empty() || !std::isfinite(seconds) || seconds <= 0.0f) return false;
    clipLengths_[name] = seconds;
    return true;
}

bool HeadlessAudio::setDefaultClipLength(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return false;
    defaultClipLength_ = seconds;
    return true;
}

void HeadlessAudio::advanceTo(std::int64_t frame, double unscaledSeconds) {
    frame_ = frame;
    // A clock that went back is a new world's: take it up from there.
    const double elapsed = unscaledSeconds - time_;
    // Set before playOut, so that End events carry the new time.
    time_ = unscaledSeconds;
    if (elapsed > 0.0) playOut(elapsed);
}

void HeadlessAudio::playOut(double seconds) {
    for (auto& [id, voice] : voices_) {
        // Pitch stretches time: 2 seconds at pitch 1.5 use up 3 seconds of clip, and pitch 0 holds
        // the position still.
        const double played = seconds * voice.settings.pitch;
        if (voice.playing) {
            const double length = clipLength(voice.settings.clip);
            voice.position += played;
            if (voice.position >= length) {
                if (voice.settings.loop) {
                    // Keeps the overshoot, however many rounds were passed: in a 2 second clip,
                    // position 4.5 becomes 0.5. No event is recorded for a wrap.
                    voice.position = std::fmod(voice.position, length);
                } else {
                    voice.playing = false;
                    voice.position = 0.0;
                    record(AudioEvent::Kind::End, voice, voice.settings.clip, voice.settings.volume);
                }
            }
        }
        // One-shots move at the voice's present pitch even when its own clip is stopped, and they
        // run out without an End event.
        for (auto& shot : voice.oneShots) shot.position += played;
        std::erase_if(voice.oneShots,
                      [this](const HeadlessOneShot& shot) { return shot.position >= clipLength(shot.clip); });
    }
}

VoiceId HeadlessAudio::createVoice(std::string label, const VoiceSettings& settings) {
    const VoiceId id = nextVoice_++;
    HeadlessVoice& voice = voices_[id];
    voice.source = std::move(label);
    voice.settings = asDeviceTakesThem(settings);
    return id;
}

HeadlessVoice* HeadlessAudio::find(VoiceId id) {
    auto found = voices_.find(id);
    return found == voices_.end() ? nullptr : &found->second;
}

const HeadlessVoice* HeadlessAudio::voice(VoiceId id) const {
    auto found = voices_.find(id);
    return found == voices_.end() ? nullptr : &found->second;
}

const HeadlessVoice* HeadlessAudio::voiceOf(std::string_view source) const {
    // If several voices share a label, the first in the container's order is returned.
    for (const auto& [id, voice] : voices_)
        if (voice.source == source) return &voice;
    return nullptr;
}

float HeadlessAudio::audibleVolume(VoiceId id) const {
    const HeadlessVoice* found = voice(id);
    return found ? found->settings.volume * globalVolume_ : 0.0f;
}

// Clip and volume are passed in because a one-shot has its own; pitch and loop come from the
// voice.
void HeadlessAudio::record(AudioEvent::Kind kind, const HeadlessVoice& voice, const AudioClip& clip, float volume) {
    history_.push_back({kind, frame_, time_, voice.source, clip, volume, voice.settings.pitch, voice.settings.loop});
}

void HeadlessAudio::silence(HeadlessVoice& voice) {
    if (!voice.sounding()) return;
    // Recorded before the state is cleared, since the playing flag decides which clip is named.
    // One Stop covers the clip and its one-shots.
    record(AudioEvent::Kind::Stop, voice, voice.playing ? voice.settings.clip : AudioClip(), voice.settings.volume);
    voice.playing = false;
    voice.position = 0.0;
    voice.oneShots.clear();
}

void HeadlessAudio::releaseVoice(VoiceId id) {
    if (HeadlessVoice* found = find(id)) {
        // Must come before the erase, as the Stop event is built from the voice.
        silence(*found);
        voices_.erase(id);
    }
}

void HeadlessAudio::configureVoice(VoiceId id, const VoiceSettings& settings) {
    HeadlessVoice* found = find(id);
    if (!found) return;
    // A new clip stops the old one and waits for playVoice; one-shots sound on. With the same
    // clip, new volume, pitch or loop settings apply without moving the position.
    if (found->playing && settings.clip != found->settings.clip) {
        record(AudioEvent::Kind::Stop, *found, found->settings.clip, found->settings.volume);
        found->playing = false;
        found->position = 0.0;
    }
    found->settings = asDeviceTakesThem(settings);
}

void HeadlessAudio::playVoice(VoiceId id) {
    HeadlessVoice* found = find(id);
    if (!found || found->settings.clip.empty()) return;
    // Playing again restarts from the beginning, with no Stop recorded for the interrupted run.
    found->playing = true;
    found->position = 0.0;
    record(AudioEvent::Kind::Play, *found, found->settings.clip, found->settings.volume);
}

void HeadlessAudio::stopVoice(VoiceId id) {
    if (HeadlessVoice* found = find(id)) silence(*found);
}

void HeadlessAudio::playOneShot(VoiceId id, const AudioClip& clip, float volumeScale) {
    HeadlessVoice* found = find(id);
    if (!found || clip.empty()) return;
    // The event holds this scale alone, not multiplied by the voice's volume.
    const float scale = level(volumeScale, 1.0f);
    found->oneShots.push_back({clip, scale, 0.0});
    record(AudioEvent::Kind::OneShot, *found, clip, scale);
}

bool HeadlessAudio::voicePlaying(VoiceId id) const {
    const HeadlessVoice* found = voice(id);
    return found && found->playing;
}

float HeadlessAudio::voiceTime(VoiceId id) const {
    const HeadlessVoice* found = voice(id);
    return found && found->playing ? static_cast<float>(found->position) : 0.0f;
}

int HeadlessAudio::voiceOneShots(VoiceId id) const {
    const HeadlessVoice* found = voice(id);
    return found ? static_cast<int>(found->oneShots.size()) : 0;
}

int HeadlessAudio::count(AudioEvent::Kind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(history_.begin(), history_.end(), [&](const AudioEvent& event) {
        return event.kind == kind && event.clip.name() == clip;
    }));
}

}  // namespace outrigger
