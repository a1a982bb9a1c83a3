/*
 * Turns 16-bit PCM WAVE bytes into samples and back. parseWav walks the chunks, takes the layout
 * from the format chunk and returns at the first data chunk, so the format has to come first.
 * encodeWav writes one fixed header followed by the samples, in a form that parseWav reads. The
 * two file functions add only the disk access, and failures come back as results with a message.
 */
#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace outrigger {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian, from the highest byte down: 10 00 00 00 in hex gives 16. The caller must make
// sure that four bytes exist at this place. The cast to unsigned char keeps bytes above 0x7F from
// turning negative.
std::uint32_t readU32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t readU16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

// Averages the channels of each frame, rounding toward zero: -3 and 0 give -1. The int sum has
// room even for the 65535 channels a format chunk can name.
std::vector<std::int16_t> WavAudio::mono() const {
    if (channels <= 1) return samples;
    std::vector<std::int16_t> mixed(frames());
    for (std::size_t frame = 0; frame < mixed.size(); ++frame) {
        int sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
        mixed[frame] = static_cast<std::int16_t>(sum / channels);
    }
    return mixed;
}

Result<WavAudio> parseWav(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return fail("not a RIFF WAVE file");
    }
    WavAudio audio;
    int bitsPerSample = 0;
    bool haveFormat = false;
    // The first chunk follows the RIFF tag, the overall size and the WAVE tag. That overall size
    // is not checked.
    std::size_t at = 12;
    // A chunk header takes eight bytes; a shorter tail ends the search.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = readU32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A writer that stopped early leaves the data size too large: take what is there.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk.
            if (available < 16) {
                return fail("format chunk too short");
            }
            std::uint16_t format = readU16(bytes, body);
            audio.channels = readU16(bytes, body + 2);
            // A rate of 2^31 or more turns negative in this cast and is refused by the check
            // below.
            audio.sampleRate = static_cast<int>(readU32(bytes, body + 4));
            bitsPerSample = readU16(bytes, body + 14);
            // Extensible: the real format is the first two bytes of the sub-format GUID.
            if (format == kFormatExtensible && available >= 26) format = readU16(bytes, body + 24);
            if (format != kFormatPcm || bitsPerSample != 16) {
                return fail("only 16-bit PCM is read (format " + std::to_string(format) + ", " +
                            std::to_string(bitsPerSample) + " bits)");
            }
            if (audio.channels < 1 || audio.sampleRate < 1) {
                return fail("no channels or no sample rate");
            }
            haveFormat = true;
        } else if (id == "data") {
            // The channel count is needed to divide the bytes into frames.
            if (!haveFormat) {
                return fail("data before the format chunk");
            }
            const std::size_t frameBytes = 2 * static_cast<std::size_t>(audio.channels);
            // Whole frames only: 10 bytes of stereo hold two frames of 4 bytes, so 4 samples are
            // read and the last 2 bytes are dropped.
            const std::size_t count = available / frameBytes * static_cast<std::size_t>(audio.channels);
            audio.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                audio.samples[i] = static_cast<std::int16_t>(readU16(bytes, body + 2 * i));
            return audio;
        }
        // Steps by the declared size, not the available one. A chunk of 5 bytes takes 8 + 5 + 1 =
        // 14. Chunks of other kinds are passed over this way.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

Result<WavAudio> readWavFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail("cannot be read");
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseWav(bytes);
}

std::string encodeWav(const WavAudio& audio) {
    const auto dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(audio.channels);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Two samples give 40, in a file of 48 bytes.
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, kFormatPcm);
    putU16(out, channels);
    putU32(out, static_cast<std::uint32_t>(audio.sampleRate));
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    putU32(out, static_cast<std::uint32_t>(audio.sampleRate) * 2u * channels);
    putU16(out, static_cast<std::uint16_t>(2 * channels));
    putU16(out, 16);
    out += "data";
    putU32(out, dataBytes);
    for (std::int16_t sample : audio.samples) putU16(out, static_cast<std::uint16_t>(sample));
    return out;
}

Status writeWavFile(const std::filesystem::path& file, const WavAudio& audio) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = encodeWav(audio);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check has to come after it to catch a late
    // write error. A file that could not be opened also ends up there.
    out.close();
    if (!out) return fail("cannot write " + file.string());
    return Status::success();
}

}  // namespace outrigger
