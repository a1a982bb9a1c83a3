// Sound data by clip name: WAV files under the assets folder before the made
// sounds, silence (said once) for a name with neither, and the WAV reader
// and writer behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/log/log_hub.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

using namespace std::string_literals;

// Left and right differ in sign and slope, so swapped or dropped channels show up: frame 10 holds
// 1000 and -500. From frame 328 on, 100 * i no longer fits 16 bits and the cast wraps, so tests
// that work out a sample by formula should use an early frame.
WavAudio stereoRamp(int rate, int frames) {
    WavAudio audio{rate, 2, {}};
    for (int i = 0; i < frames; ++i) {
        audio.samples.push_back(static_cast<std::int16_t>(100 * i));
        audio.samples.push_back(static_cast<std::int16_t>(-50 * i));
    }
    return audio;
}

struct ClipLibraryFiles : ::testing::Test {
    testing::ScratchFolder assets;
    LogHub log;
    std::shared_ptr<CaptureLogSink> lines = std::make_shared<CaptureLogSink>();
    ClipLibraryFiles() {
        log.addSink(lines);
        // The folder must exist before a test writes a WAV file into it, because the writer fails
        // when the folder is missing.
        std::filesystem::create_directories(assets / "sounds");
    }
    // Counts only warnings that contain the fragment. Lines of other levels are left out, so tests
    // that expect no further output also check the total number of captured lines.
    int warningsWith(const std::string& fragment) const {
        int count = 0;
        for (const auto& [level, text] : lines->lines())
            if (level == LogLevel::Warning && text.find(fragment) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(ClipLibraryFiles, FilesUnderSoundsComeBeforeTheMadeSoundsAndAddNewNames) {
    // There is a made horn too, so the file's rate of 22050 instead of 44100 tells which of the
    // two was found. The beep exists only as a file.
    ASSERT_TRUE(writeWavFile(assets / "sounds" / "horn.wav", stereoRamp(22050, 5513)));
    ASSERT_TRUE(writeWavFile(assets / "sounds" / "beep.wav", WavAudio{8000, 1, std::vector<std::int16_t>(4000, 7)}));
    ClipLibrary library(log, assets.path());

    const std::shared_ptr<const ClipSamples> horn = library.find("horn");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->sampleRate, 22050);
    // Mixing leaves one sample per frame: 5513, not the 11026 values stored in the stereo file.
    ASSERT_EQ(horn->samples.size(), 5513u);
    // Stereo comes in as the mean of its two channels.
    EXPECT_EQ(horn->samples[10], (1000 - 500) / 2);
    // Length is frames divided by rate, at the file's own rate: the beep's 4000 frames at 8000 Hz
    // give 0.5 s.
    EXPECT_FLOAT_EQ(*library.length("horn"), 5513.0f / 22050.0f);
    EXPECT_FLOAT_EQ(*library.length("beep"), 0.5f);
    // A name ending in .wav is a file under the assets folder itself.
    EXPECT_FLOAT_EQ(*library.length("sounds/beep.wav"), 0.5f);
    // Names with no file are the made sounds.
    ASSERT_TRUE(library.find("engine"));
    EXPECT_EQ(library.find("engine")->sampleRate, 44100);
    EXPECT_TRUE(lines->lines().empty());
}

TEST_F(ClipLibraryFiles, NamesWithNoSoundWarnOnceAndBrokenFilesFallBackToTheMadeSound) {
    // The RIFF and WAVE marks stand where the reader looks for them, so it gets past the first
    // check and fails on the absent format chunk instead.
    testing::writeBytes(assets / "sounds" / "engine.wav", "RIFF....WAVEjunk");
    ClipLibrary library(log, assets.path());
    // Repeating the lookups shows that a warning belongs to the name, not to the call: "tuba" is
    // asked for six times, by find and by length, and is warned about once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library.find("tuba"), nullptr);
        EXPECT_FALSE(library.length("tuba").has_value());
        ASSERT_TRUE(library.find("engine"));
    }
    EXPECT_EQ(library.find("engine")->sampleRate, 44100);
    EXPECT_EQ(warningsWith("no sound for the clip \"tuba\": it plays as silence"), 1);
    EXPECT_EQ(warningsWith("engine.wav: no format chunk"), 1);
    // Two lines in all, one for the unknown name and one for the broken file; falling back to the
    // made engine sound adds none of its own.
    EXPECT_EQ(lines->lines().size(), 2u);
}

TEST_F(ClipLibraryFiles, ClipNamesReachOnlyFilesUnderTheAssetsFolder) {
    ClipLibrary library(log, assets.path());
    EXPECT_EQ(library.fileFor("horn"), assets / "sounds" / "horn.wav");
    EXPECT_EQ(library.fileFor("sounds/suspension stop.wav"), assets / "sounds" / "suspension stop.wav");
    // Parent steps and absolute paths give an empty path. "../horn" is refused although, joined
    // below the sounds folder, it would still end inside the assets folder.
    for (const char* name : {"../secret.wav", "sounds/../../secret.wav", "/etc/secret.wav", "../horn"})
        EXPECT_EQ(library.fileFor(name), std::filesystem::path()) << name;
    // Without an assets folder no name maps to a file, yet the made sounds can still be found.
    EXPECT_EQ(ClipLibrary(log, {}).fileFor("horn"), std::filesystem::path());
    EXPECT_TRUE(ClipLibrary(log, {}).find("horn"));
}

// Puts the lowest byte first and drops what does not fit: 0x1234 in 2 bytes becomes 34 12.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A file with the given format chunk body, an odd-sized chunk before it, and two frames of data.
std::string wavWithFormat(const std::string& format, const std::string& data) {
    std::string body = "WAVE";
    // RIFF chunks start on even offsets, so the 3-byte body is followed by a pad byte that its
    // size does not count. A reader that skips only 3 bytes would look for the format chunk one
    // byte too early. The pad is built by count because a plain "\0" literal would append nothing.
    body += "LIST" + littleEndian(3, 4) + "abc" + std::string(1, '\0');
    body += "fmt " + littleEndian(static_cast<std::uint32_t>(format.size()), 4) + format;
    body += "data" + littleEndian(static_cast<std::uint32_t>(data.size()), 4) + data;
    // The outer size counts everything after itself, including the WAVE mark, which is why the
    // mark is part of the body.
    return "RIFF" + littleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string formatChunk(int tag, int channels, int rate, int bits, int subFormat = 0) {
    std::string chunk = littleEndian(static_cast<std::uint32_t>(tag), 2) +
                        littleEndian(static_cast<std::uint32_t>(channels), 2) +
                        littleEndian(static_cast<std::uint32_t>(rate), 4) +
                        littleEndian(static_cast<std::uint32_t>(rate * channels * bits / 8), 4) +
                        littleEndian(static_cast<std::uint32_t>(channels * bits / 8), 2) +
                        littleEndian(static_cast<std::uint32_t>(bits), 2);
    // The extensible form adds a 2-byte extension size and 22 bytes: 2 for the valid bits, 4 for
    // the channel mask and 16 for the sub-format. Only the first two bytes of the sub-format carry
    // the format number; the rest is filler.
    if (tag == 0xFFFE)
        chunk += littleEndian(22, 2) + littleEndian(static_cast<std::uint32_t>(bits), 2) + littleEndian(3, 4) +
                 littleEndian(static_cast<std::uint32_t>(subFormat), 2) + std::string(14, 'g');
    return chunk;
}

TEST(WavFile, WritesWhatItReadsAndReadsPlainAndExtensiblePcmPastOtherChunks) {
    const WavAudio ramp = stereoRamp(48000, 300);
    const Result<WavAudio> back = parseWav(encodeWav(ramp));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->sampleRate, 48000);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, ramp.samples);
    // Seconds count frames, not samples: 600 samples in 2 channels are 300 frames, or 0.00625 s.
    EXPECT_DOUBLE_EQ(back->seconds(), 300.0 / 48000.0);

    // 0x1234 would show swapped bytes, and 0xFFFF must come back as -1 because samples are signed.
    const std::string data = littleEndian(0x1234, 2) + littleEndian(0xFFFF, 2);
    for (const std::string& format : {formatChunk(1, 1, 44100, 16), formatChunk(0xFFFE, 1, 44100, 16, 1)}) {
        const Result<WavAudio> read = parseWav(wavWithFormat(format, data));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->samples, (std::vector<std::int16_t>{0x1234, -1}));
    }
}

TEST(WavFile, SaysWhyItCannotReadAFile) {
    const std::string twoFrames(4, '\0');
    // Literals with zero bytes inside need the s suffix, or they would end at the first zero. For
    // the extensible header the message names the sub-format, 3, rather than the outer tag.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "not a RIFF WAVE file"},
        {"RIFF\4\0\0\0AVI "s, "not a RIFF WAVE file"},
        {wavWithFormat(formatChunk(1, 1, 44100, 8), twoFrames), "only 16-bit PCM is read (format 1, 8 bits)"},
        {wavWithFormat(formatChunk(3, 1, 44100, 32), twoFrames), "only 16-bit PCM is read (format 3, 32 bits)"},
        {wavWithFormat(formatChunk(0xFFFE, 1, 44100, 32, 3), twoFrames), "only 16-bit PCM is read (format 3, 32 bits)"},
        {wavWithFormat(formatChunk(1, 0, 44100, 16), twoFrames), "no channels or no sample rate"},
        {wavWithFormat("short", twoFrames), "format chunk too short"},
        {"RIFF\4\0\0\0WAVE"s, "no format chunk"},
    };
    for (const auto& [bytes, problem] : cases) {
        const Result<WavAudio> read = parseWav(bytes);
        EXPECT_FALSE(read) << problem;
        EXPECT_EQ(read.error(), problem);
    }
    const Result<WavAudio> missing = readWavFile("/nonexistent/outrigger.wav");
    EXPECT_FALSE(missing);
    // The reader's message leaves out the path, while the writer's message below includes it.
    EXPECT_EQ(missing.error(), "cannot be read");
    const Status unwritten = writeWavFile("/nonexistent/outrigger.wav", stereoRamp(8000, 4));
    EXPECT_FALSE(unwritten);
    EXPECT_EQ(unwritten.error(), "cannot write /nonexistent/outrigger.wav");
}

}  // namespace
}  // namespace outrigger::testing
