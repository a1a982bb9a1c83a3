/*
 * Plays voices and one-shots through OpenAL Soft while state_, a HeadlessAudio, keeps the answers
 * that game code sees. Calls that change a voice go to the state first, and the device is then
 * brought into line with what the state kept; without a device the state's part still runs. The
 * voice calls check live() before they issue device commands, and the private helpers rely on
 * that. advanceTo does the work that depends on time: it notices a lost device, takes back
 * finished one-shot sources and stops sources whose fade is over. A stop on a playing source
 * merely mutes it and notes a deadline, so the clock must go on advancing for that source to be
 * stopped.
 */
#include "engine/audio/openal_audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/openal_drivers.hpp"

namespace outrigger {
namespace {

constexpr const char* kNoDeviceMessage = "no sound device: the game runs silent";
// OpenAL takes no pitch of 0; such a source is paused instead, so this is never heard.
constexpr float kLowestDevicePitch = 0.001f;
// Full volume within the first distance: a first distance of 0 would mean no fading at all to OpenAL.
constexpr float kLowestReferenceDistance = 0.01f;

// The world is left-handed (z forward) and OpenAL right-handed (-z forward):
// turning z round keeps right on the right.
void toDevice(const Vec3& v, ALfloat out[3]) {
    // Forward (0, 0, 1) becomes (0, 0, -1), while x and y stay as they are. Positions and
    // directions must both go through here, or the listener and the sources would disagree about
    // front and back.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The bound is on the squared length, so a direction must be longer than about 1e-6. A NaN or
// infinite component is refused before the length is looked at.
bool usableDirection(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x * v.x + v.y * v.y + v.z * v.z > 1e-12f;
}

template <class Function>
Function extension(ALCdevice* device, const char* name) {
    // Gives null when the driver does not have the function, so the result must be checked before
    // it is called.
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

}  // namespace

// Owns the device and its context, but its destructor does not delete the sources and buffers
// named in the maps: releaseDevice does that first, while the context still exists. A voice that
// got no source has no entry in voices, so every lookup must allow for a miss.
struct OpenALAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback devices only
    bool reportsDisconnect = false;
    std::map<VoiceId, ALuint> voices;
    // Voices stopped while they sounded, fading out until the clock reaches the time given.
    std::map<VoiceId, double> fading;
    // Buffer by clip name; 0 for a name with no sound.
    std::map<std::string, ALuint, std::less<>> buffers;

    ~Device() {
        if (context) {
            // A context has to stop being current before it is destroyed, and it must be gone
            // before its device can be closed.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Returns null on failure at any step; the half-filled Device is then destroyed on the way
    // out, which gives back whatever had been opened so far.
    static std::unique_ptr<Device> open(const OpenALOptions& options) {
        // This has to come before the first OpenAL call, because the driver list is read once,
        // when the library starts up. A loopback device mixes into memory and needs no driver.
        if (!options.loopback) chooseQuietOpenALDrivers();
        auto opened = std::make_unique<Device>();
        const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
        std::vector<ALCint> attributes;
        if (options.loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
            auto openLoopback = extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
            opened->renderSamples = extension<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
            if (!openLoopback || !opened->renderSamples) return nullptr;
            opened->device = openLoopback(name);
            // Plain stereo panning in floats, nothing that would shape the level.
            attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,  // channels
                          ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,   // sample type
                          ALC_FREQUENCY,            options.loopbackRate,
                          ALC_HRTF_SOFT,            ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                          0};
        } else {
            opened->device = alcOpenDevice(name);
        }
        if (!opened->device) return nullptr;
        // The attribute list is pairs of key and value closed by a 0. Without loopback it is
        // empty, and null asks for the device's defaults.
        opened->context = alcCreateContext(opened->device, attributes.empty() ? nullptr : attributes.data());
        if (!opened->context || !alcMakeContextCurrent(opened->context)) return nullptr;
        // ALC_CONNECTED may be asked for only where this extension exists, so advanceTo looks at
        // this flag first.
        opened->reportsDisconnect = alcIsExtensionPresent(opened->device, "ALC_EXT_disconnect") == ALC_TRUE;
        return opened;
    }
};

OpenALAudio::OpenALAudio(Log& log, ClipLibrary clips, OpenALOptions options)
    : log_(log), clips_(std::move(clips)), device_(Device::open(options)) {
    // freeOneShotSource returns pointers into this vector. With room for the whole pool set aside
    // here, adding a slot never moves the others.
    oneShots_.reserve(kOneShotSources);  // slots are handed out by address
    if (!device_) {
        goSilent();
        return;
    }
    // With this model a spatial source's level is reference / (reference + rolloff * (distance -
    // reference)), with the distance held between the reference and the maximum. At reference 2,
    // rolloff 1 and distance 8 that is 2 / (2 + 6) = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, state_.globalVolume());
    setListener(Vec3::zero(), Vec3::forward(), Vec3::up());
    // Filling the buffer cache now spares the first play of each clip the cost of making and
    // uploading it.
    if (options.preloadClips)
        for (const std::string& name : clip_synth::names()) bufferFor(AudioClip(name));
}

OpenALAudio::~OpenALAudio() { releaseDevice(); }

bool OpenALAudio::hasDevice() const { return device_ != nullptr; }

std::string OpenALAudio::deviceName() const {
    if (!device_) return "";
    const ALCchar* name = alcGetString(device_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

bool OpenALAudio::live() const {
    if (!device_) return false;
    // Another back-end may have made its own context current since.
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
    return true;
}

void OpenALAudio::releaseDevice() {
    if (!live()) return;
    // Sources go before buffers: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    for (const auto& [voice, source] : device_->voices) alDeleteSources(1, &source);
    for (const OneShotSource& slot : oneShots_) alDeleteSources(1, &slot.source);
    for (const auto& [name, buffer] : device_->buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
    oneShots_.clear();
    device_.reset();
}

void OpenALAudio::goSilent() {
    // After this device_ is null and later calls change the state alone. It also serves the
    // constructor, where there is nothing to release and only the warning is left to do.
    releaseDevice();
    if (!warnedSilent_) log_.warning(kNoDeviceMessage);
    warnedSilent_ = true;
}

void OpenALAudio::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    const bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
    // A bad vector drops the whole update, so position and orientation never come from different
    // calls.
    if (!finite || !usableDirection(forward) || !usableDirection(up) || !live()) return;
    ALfloat at[3];
    toDevice(position, at);
    alListenerfv(AL_POSITION, at);
    // OpenAL takes the orientation as six floats in one array, forward first and then up.
    ALfloat orientation[6];
    toDevice(forward, orientation);
    toDevice(up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

std::vector<float> OpenALAudio::render(int frames) {
    if (frames <= 0 || !live() || !device_->renderSamples) return {};
    // Two floats for each frame: 512 frames give 1024 values. renderSamples is set for loopback
    // devices alone, so an ordinary device gets an empty result above.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    device_->renderSamples(device_->device, out.data(), frames);
    return out;
}

void OpenALAudio::setGlobalVolume(float volume) {
    state_.setGlobalVolume(volume);
    // The global volume is the listener's gain and scales every source at once, so applySettings
    // must not multiply it in again.
    if (live()) alListenerf(AL_GAIN, state_.globalVolume());
}

float OpenALAudio::clipLength(const AudioClip& clip) const {
    if (clip.empty()) return 0.0f;
    // A clip with no sound lasts as long as the headless twin says, in silence.
    return clips_.length(clip.name()).value_or(HeadlessAudio::kDefaultClipLength);
}

// Callers do this before the state takes the clip. A clip with no known length is not reported, so
// the state falls back on its own default.
void OpenALAudio::learnLength(const AudioClip& clip) {
    if (clip.empty()) return;
    if (std::optional<float> seconds = clips_.length(clip.name())) state_.setClipLength(clip.name(), *seconds);
}

void OpenALAudio::advanceTo(std::int64_t frame, double unscaledSeconds) {
    state_.advanceTo(frame, unscaledSeconds);
    // Nothing here reads what was played; the record would only grow.
    state_.clearHistory();
    // Further calls with the same time do no device work. The state has already been advanced
    // above, device or not.
    if (unscaledSeconds == advancedTo_ || !live()) return;
    advancedTo_ = unscaledSeconds;
    if (device_->reportsDisconnect) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(device_->device, ALC_CONNECTED, 1, &connected);
        if (connected != ALC_TRUE) {
            goSilent();
            // The device is gone here, and stopFadedSources would reach through a null device_.
            return;
        }
    }
    // Paused one-shots are not finished, so a slot held still at pitch 0 stays with its voice.
    reclaimFinishedOneShots();
    stopFadedSources();
}

void OpenALAudio::fadeOut(std::uint32_t source) const {
    // The device moves to a new level over a short ramp rather than at once.
    alSourcef(source, AL_GAIN, 0.0f);
}

void OpenALAudio::stopFadedSources() {
    for (auto it = device_->fading.begin(); it != device_->fading.end();) {
        // A voice stopped at clock 2.0 is due at 2.06: an advance to 2.05 leaves it ramping down,
        // and one to 2.07 stops it and drops the entry.
        if (it->second > advancedTo_) {
            ++it;
            continue;
        }
        auto found = device_->voices.find(it->first);
        if (found != device_->voices.end()) alSourceStop(found->second);
        it = device_->fading.erase(it);
    }
    for (OneShotSource& slot : oneShots_) {
        // A negative silentAt means that the slot is not fading. Setting it back to -1 below is
        // what makes the slot count as idle again.
        if (slot.silentAt < 0.0 || slot.silentAt > advancedTo_) continue;
        alSourceStop(slot.source);
        slot.silentAt = -1.0;
    }
}

// Uploads a clip on first use and then answers from the cache. A failure is cached too, as 0, so a
// refused clip is neither uploaded nor warned about again; 0 as a source's buffer means no sound.
std::uint32_t OpenALAudio::bufferFor(const AudioClip& clip) {
    if (clip.empty() || !live()) return 0;
    auto known = device_->buffers.find(clip.name());
    if (known != device_->buffers.end()) return known->second;
    ALuint buffer = 0;
    const std::shared_ptr<const ClipSamples> samples = clips_.find(clip.name());
    if (samples && !samples->samples.empty()) {
        // Clears an error left by an earlier call, which would otherwise be blamed on this upload.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples->samples.data(),
                     static_cast<ALsizei>(samples->samples.size() * sizeof(std::int16_t)), samples->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            log_.warning("the sound device refused the clip \"" + clip.name() + "\": it plays as silence");
            buffer = 0;
        }
    }
    device_->buffers.emplace(clip.name(), buffer);
    return buffer;
}

// Sets level, pitch and place, but not the buffer, looping or play state. gainScale is the
// one-shot's own scale, 1 for a voice, or 0 to hold a fading voice silent: volume 0.5 with scale
// 0.5 gives a gain of 0.25.
void OpenALAudio::applySettings(std::uint32_t source, const VoiceSettings& settings, float gainScale) const {
    alSourcef(source, AL_GAIN, settings.volume * gainScale);
    alSourcef(source, AL_PITCH, std::max(settings.pitch, kLowestDevicePitch));
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    if (settings.spatial) toDevice(settings.position, position);
    // A source that is not spatial sits on the listener, at full volume.
    alSourcei(source, AL_SOURCE_RELATIVE, settings.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, position);
    const float reference = std::max(settings.minDistance, kLowestReferenceDistance);
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    // The maximum may not fall below the reference, or the distance clamp would be upside down:
    // minimum 5 with maximum 2 gives 5 for both.
    alSourcef(source, AL_MAX_DISTANCE, std::max(settings.maxDistance, reference));
    alSourcef(source, AL_ROLLOFF_FACTOR, settings.spatial ? 1.0f : 0.0f);
}

// Acts only on a source that is playing or paused, so a change of pitch never starts one that was
// stopped or has run out. Playing a paused source resumes it where it stood.
void OpenALAudio::followPitch(std::uint32_t source, float pitch) const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (pitch <= 0.0f && state == AL_PLAYING)
        alSourcePause(source);
    else if (pitch > 0.0f && state == AL_PAUSED)
        alSourcePlay(source);
}

VoiceId OpenALAudio::createVoice(std::string label, const VoiceSettings& settings) {
    learnLength(settings.clip);
    const VoiceId id = state_.createVoice(std::move(label), settings);
    // The id is valid even with no device or no source; later calls for this voice then find no
    // entry and leave the device alone.
    if (!live()) return id;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // The voice goes on in the state, unheard.
        if (!warnedNoSources_) log_.warning("the sound device has no more sources: some sounds are not heard");
        warnedNoSources_ = true;
        return id;
    }
    device_->voices[id] = source;
    // Read back from the state rather than from the argument, since the state clamps settings as
    // it takes them.
    const VoiceSettings& taken = state_.voice(id)->settings;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(taken.clip)));
    alSourcei(source, AL_LOOPING, taken.loop ? AL_TRUE : AL_FALSE);
    applySettings(source, taken, 1.0f);
    return id;
}

void OpenALAudio::releaseVoice(VoiceId voice) {
    state_.releaseVoice(voice);
    if (!live()) return;
    // Unlike stopVoice this cuts the sound at once, with no fade, because the source is deleted
    // right below.
    stopOneShots(voice);
    device_->fading.erase(voice);
    auto found = device_->voices.find(voice);
    if (found == device_->voices.end()) return;
    alSourceStop(found->second);
    alDeleteSources(1, &found->second);
    device_->voices.erase(found);
}

void OpenALAudio::configureVoice(VoiceId voice, const VoiceSettings& settings) {
    const HeadlessVoice* before = state_.voice(voice);
    if (!before) return;
    // A copy is needed: before points into the state, and configureVoice is about to overwrite
    // those settings.
    const AudioClip oldClip = before->settings.clip;
    learnLength(settings.clip);
    state_.configureVoice(voice, settings);
    if (!live()) return;
    const VoiceSettings& taken = state_.voice(voice)->settings;
    auto found = device_->voices.find(voice);
    if (found != device_->voices.end()) {
        const ALuint source = found->second;
        if (taken.clip != oldClip) {
            // A new clip stops the old one; the device takes a buffer only on a source that is still.
            alSourceStop(source);
            // The fading sound has just been stopped, so its deadline must go as well. Left in
            // place, it would mute the new clip below and later stop it.
            device_->fading.erase(voice);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(taken.clip)));
        }
        alSourcei(source, AL_LOOPING, taken.loop ? AL_TRUE : AL_FALSE);
        // A voice fading out stays silent whatever its settings say.
        applySettings(source, taken, device_->fading.count(voice) ? 0.0f : 1.0f);
        followPitch(source, taken.pitch);
    }
    // One-shots go on with their voice's level, pitch and place.
    for (const OneShotSource& slot : oneShots_) {
        if (slot.owner != voice) continue;
        applySettings(slot.source, taken, slot.volumeScale);
        followPitch(slot.source, taken.pitch);
    }
}

void OpenALAudio::playVoice(VoiceId voice) {
    state_.playVoice(voice);
    // The state decides whether the voice plays; when it says no, the device is left as it is.
    if (!state_.voicePlaying(voice) || !live()) return;
    auto found = device_->voices.find(voice);
    if (found == device_->voices.end()) return;
    if (device_->fading.erase(voice)) {
        // Stopped and played again before its fade was over: a fresh start at its own level.
        alSourceStop(found->second);
        applySettings(found->second, state_.voice(voice)->settings, 1.0f);
    }
    // From the start, whether it was playing, paused at pitch 0 or still.
    alSourceRewind(found->second);
    alSourcePlay(found->second);
    // A voice started at pitch 0 is paused right away and goes on once configureVoice brings a
    // pitch above 0.
    followPitch(found->second, state_.voice(voice)->settings.pitch);
}

void OpenALAudio::stopVoice(VoiceId voice) {
    state_.stopVoice(voice);
    if (!live()) return;
    auto found = device_->voices.find(voice);
    if (found != device_->voices.end()) {
        ALint state = AL_STOPPED;
        alGetSourcei(found->second, AL_SOURCE_STATE, &state);
        // A second stop during a fade matches neither branch, so the first deadline stands.
        if (state == AL_PLAYING && !device_->fading.count(voice)) {
            fadeOut(found->second);
            device_->fading.emplace(voice, advancedTo_ + kStopFadeSeconds);
        } else if (state != AL_PLAYING) {
            // A source paused at pitch 0 is already silent and needs no fade, but it must leave
            // the paused state, or followPitch would start it again when the pitch comes back.
            alSourceStop(found->second);
        }
    }
    for (OneShotSource& slot : oneShots_) {
        if (slot.owner != voice) continue;
        fadeOut(slot.source);
        // With no owner the slot is skipped by configureVoice, which would otherwise raise its
        // level again during the fade.
        slot.owner = kNoVoice;
        slot.silentAt = advancedTo_ + kStopFadeSeconds;
    }
}

void OpenALAudio::playOneShot(VoiceId voice, const AudioClip& clip, float volumeScale) {
    learnLength(clip);
    // The state gives no answer on whether it took the one-shot, so the count before and after
    // tells: if it has not changed, the device plays nothing either.
    const int before = state_.voiceOneShots(voice);
    state_.playOneShot(voice, clip, volumeScale);
    if (state_.voiceOneShots(voice) == before || !live()) return;
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return;
    OneShotSource* slot = freeOneShotSource();
    if (!slot) return;
    const HeadlessVoice& owner = *state_.voice(voice);
    slot->owner = voice;
    // The entry the state has just added, with the volume scale as the state keeps it.
    slot->volumeScale = owner.oneShots.back().volumeScale;
    slot->started = ++oneShotsStarted_;
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);
    applySettings(slot->source, owner.settings, slot->volumeScale);
    alSourcePlay(slot->source);
    followPitch(slot->source, owner.settings.pitch);
}

// Tries an idle slot, then a new source, then a slot that is fading, and last the oldest one-shot
// still playing. Null comes back only when the device has not given the pool a single source. The
// state is not told when a one-shot gives way, so voiceOneShots still counts it.
OpenALAudio::OneShotSource* OpenALAudio::freeOneShotSource() {
    for (OneShotSource& slot : oneShots_)
        if (slot.owner == kNoVoice && slot.silentAt < 0.0) return &slot;
    if (oneShots_.size() < static_cast<std::size_t>(kOneShotSources)) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            oneShots_.push_back({source, kNoVoice, 1.0f, 0, -1.0});
            return &oneShots_.back();
        }
    }
    // Then one that is fading out: it has had most of its ramp.
    for (OneShotSource& slot : oneShots_) {
        if (slot.owner != kNoVoice) continue;
        alSourceStop(slot.source);
        // Without this the old deadline would stop the new one-shot as soon as the clock reached
        // it.
        slot.silentAt = -1.0;
        return &slot;
    }
    if (oneShots_.empty()) return nullptr;
    // Every source is busy: the one-shot that started first gives way.
    auto oldest =
        std::min_element(oneShots_.begin(), oneShots_.end(),
                         [](const OneShotSource& a, const OneShotSource& b) { return a.started < b.started; });
    alSourceStop(oldest->source);
    oldest->owner = kNoVoice;
    return &*oldest;
}

void OpenALAudio::reclaimFinishedOneShots() {
    for (OneShotSource& slot : oneShots_) {
        if (slot.owner == kNoVoice) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) slot.owner = kNoVoice;
    }
}

void OpenALAudio::stopOneShots(VoiceId voice) {
    for (OneShotSource& slot : oneShots_) {
        if (slot.owner != voice) continue;
        alSourceStop(slot.source);
        slot.owner = kNoVoice;
    }
}

}  // namespace outrigger
