/*
 * Turns clip names into samples and keeps them. find() is the way in: the first request for a name
 * reads a sound file under the assets folder or, failing that, asks clip_synth to make the sound,
 * and later requests share the stored result.
 */
#include "engine/audio/clip_library.hpp"

#include "engine/audio/wav_file.hpp"

namespace outrigger {
namespace {

bool endsWith(const std::string& text, const std::string& end) {
    // The size is compared first, as otherwise the subtraction would wrap round for a short text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ClipLibrary::ClipLibrary(Log& log, std::filesystem::path assetsFolder) : log_(log), assets_(std::move(assetsFolder)) {}

std::filesystem::path ClipLibrary::fileFor(const std::string& name) const {
    if (assets_.empty() || name.empty()) return {};
    // A bare name means a file in sounds: "horn" becomes sounds/horn.wav, while "music/theme.wav"
    // is used as it is.
    const std::filesystem::path relative =
        endsWith(name, ".wav") ? std::filesystem::path(name) : std::filesystem::path("sounds") / (name + ".wav");
    // A clip name reaches files under assets/ only.
    if (relative.is_absolute() || relative.has_root_name()) return {};
    // Refuses a parent step anywhere in the path, since it could climb out of the assets folder.
    for (const auto& part : relative)
        if (part == "..") return {};
    return assets_ / relative;
}

std::shared_ptr<const ClipSamples> ClipLibrary::load(const std::string& name) const {
    const std::filesystem::path file = fileFor(name);
    std::error_code ignored;
    // The error_code form reports a file that cannot be examined as absent instead of throwing.
    if (!file.empty() && std::filesystem::is_regular_file(file, ignored)) {
        Result<WavAudio> wav = readWavFile(file);
        if (wav) {
            auto clip = std::make_shared<ClipSamples>();
            clip->sampleRate = wav->sampleRate;
            clip->samples = wav->mono();
            return clip;
        }
        // An unreadable file is not the end: the synthesizer below still gets its chance.
        log_.warning("sound file " + file.string() + ": " + wav.error());
    }
    if (std::optional<ClipSamples> made = clip_synth::make(name))
        return std::make_shared<const ClipSamples>(std::move(*made));
    log_.warning("no sound for the clip \"" + name + "\": it plays as silence");
    return nullptr;
}

std::shared_ptr<const ClipSamples> ClipLibrary::find(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto known = loaded_.find(name);
    // A null result is stored too, so a missing sound is searched for and warned about once, not
    // at each play.
    if (known == loaded_.end()) known = loaded_.emplace(name, load(name)).first;
    return known->second;
}

std::optional<float> ClipLibrary::length(const std::string& name) const {
    const std::shared_ptr<const ClipSamples> clip = find(name);
    // A clip without samples counts as having no length, the same as an unknown one.
    if (!clip || clip->samples.empty()) return std::nullopt;
    return clip->seconds();
}

void ClipLibrary::preload() const {
    // Goes through find() for its side effect of storing each clip, so the first play need not
    // wait.
    for (const std::string& name : clip_synth::names()) find(name);
}

}  // namespace outrigger
