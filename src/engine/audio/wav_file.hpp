#pragma once
// RIFF WAVE files of 16-bit PCM: what sound files under assets/ are, and what
// OpenAL Soft's wave writer records.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads 16-bit PCM (plain or extensible format); error says why not.
std::optional<WavAudio> parseWav(std::string_view bytes, std::string& error);
std::optional<WavAudio> readWavFile(const std::filesystem::path& file, std::string& error);

std::string encodeWav(const WavAudio& audio);
bool writeWavFile(const std::filesystem::path& file, const WavAudio& audio);

}  // namespace outrigger
