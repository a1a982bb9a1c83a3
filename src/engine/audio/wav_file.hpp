#pragma once
// RIFF WAVE files of 16-bit PCM: what sound files under assets/ are, and what
// OpenAL Soft's wave writer records.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/result.hpp"

namespace outrigger {

struct WavAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved, channels per frame

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    // The channels averaged into one.
    std::vector<std::int16_t> mono() const;
};

// Reads 16-bit PCM (plain or extensible format), or says why not.
Result<WavAudio> parseWav(std::string_view bytes);
Result<WavAudio> readWavFile(const std::filesystem::path& file);

std::string encodeWav(const WavAudio& audio);
Status writeWavFile(const std::filesystem::path& file, const WavAudio& audio);

}  // namespace outrigger
