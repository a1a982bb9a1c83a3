#pragma once
// Sound data by clip name, for a sound back-end. A clip is the file
// assets/sounds/NAME.wav if there is one (a name ending in .wav is a file
// under assets/ itself), else the sound made for that name (clip_synth.hpp).
// A name with neither plays as silence; it is reported once in the log.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/clip_synth.hpp"
#include "shared/core/log.hpp"

namespace outrigger {

class ClipLibrary {
public:
    // assetsFolder may be empty: then only the made sounds are there.
    ClipLibrary(Log& log, std::filesystem::path assetsFolder);

    // The clip's samples, or nullptr for a name with no sound.
    std::shared_ptr<const ClipSamples> find(const std::string& name) const;
    // Seconds that the clip lasts at pitch 1, or nothing for a name with no sound.
    std::optional<float> length(const std::string& name) const;
    // Loads every made sound now, so that the first horn does not wait for it.
    void preload() const;

    // Where the file for the clip would be; empty for a name that may not name a file.
    std::filesystem::path fileFor(const std::string& name) const;

private:
    std::shared_ptr<const ClipSamples> load(const std::string& name) const;

    Log& log_;
    std::filesystem::path assets_;
    // Found once, kept for the game's life: nullptr marks a name with no sound.
    mutable std::map<std::string, std::shared_ptr<const ClipSamples>, std::less<>> loaded_;
};

}  // namespace outrigger
