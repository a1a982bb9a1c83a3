// The graphics quality: its names, the device's default, the choice between
// the command line, the stored key and the default, and what each level costs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/capture_log_sink.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/settings/memory_settings.hpp"

namespace outrigger::testing {
namespace {

// Follows the quality level from its text name and the device's facts to the stored choice and the
// settings a level expands to. The name and default tests feed tables to plain functions. The
// fixture's tests go through one helper over a shared settings store and log, so what one call
// stores is what the next call reads. The last test compares the three profiles with one another.
TEST(GraphicsQualityNames, ReadBackWhatTheyPrint) {
    for (GraphicsQuality quality : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        EXPECT_EQ(parseGraphicsQuality(graphicsQualityName(quality)), quality);
    // Parsing is exact: a capital, a trailing space or the empty string gives no level, and
    // neither does "0", although the store keeps levels as numbers.
    for (const char* bad : {"", "Low", "ultra", "0", "low "}) EXPECT_FALSE(parseGraphicsQuality(bad)) << bad;
}

TEST(GraphicsQualityDefault, ASoftwareRasteriserOrFewCoresGetLow) {
    struct Case {
        const char* renderer;
        unsigned cores;
        GraphicsQuality expected;
    };
    // The llvmpipe row has 16 cores, so only its renderer string can bring it down to Low. For the
    // hardware names the core count decides: 2 gives Low, 3 and 4 give Medium, 8 gives High.
    const Case cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)", 16, GraphicsQuality::Low},
        {"SwiftShader Device", 8, GraphicsQuality::Low},
        {"Adreno (TM) 640", 1, GraphicsQuality::Low},
        {"Adreno (TM) 640", 2, GraphicsQuality::Low},
        {"Mali-G76", 3, GraphicsQuality::Medium},
        {"Mali-G76", 4, GraphicsQuality::Medium},
        {"Mali-G76", 8, GraphicsQuality::High},
        {"", 0, GraphicsQuality::Low},  // nothing known: the safe end
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultGraphicsQuality(c.renderer, c.cores), c.expected) << c.renderer << ", " << c.cores;
}

class GraphicsQualityChoice : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the store and the captured lines start
    // empty.
    void SetUp() override { log.addSink(logged); }
    GraphicsQuality choose(std::optional<GraphicsQuality> override, GraphicsQuality deviceDefault) {
        return chooseGraphicsQuality(settings, override, deviceDefault, log);
    }
    MemorySettings settings;
    LogHub log;
    std::shared_ptr<CaptureLogSink> logged = std::make_shared<CaptureLogSink>();
};

TEST_F(GraphicsQualityChoice, WithNothingStoredTheDevicesDefaultIsUsedAndKept) {
    EXPECT_EQ(choose(std::nullopt, GraphicsQuality::Medium), GraphicsQuality::Medium);
    // The fallback of -1 is no level, so a key that was never written cannot pass for Medium,
    // which is stored as 1.
    EXPECT_EQ(settings.getInt(kGraphicsQualityKey, -1), 1);
    // Kept: a later run on a device that would default otherwise reads it back.
    EXPECT_EQ(choose(std::nullopt, GraphicsQuality::High), GraphicsQuality::Medium);
    // A missing key is the normal first run, not a fault, so nothing is logged.
    EXPECT_TRUE(logged->lines().empty());
}

TEST_F(GraphicsQualityChoice, AStoredLevelWinsOverTheDevice) {
    for (int stored : {0, 1, 2}) {
        settings.setInt(kGraphicsQualityKey, stored);
        EXPECT_EQ(choose(std::nullopt, GraphicsQuality::High), static_cast<GraphicsQuality>(stored));
        EXPECT_EQ(settings.getInt(kGraphicsQualityKey), stored);
    }
}

TEST_F(GraphicsQualityChoice, TheOverrideWinsForTheRunWithoutBeingStored) {
    settings.setInt(kGraphicsQualityKey, 2);
    EXPECT_EQ(choose(GraphicsQuality::Low, GraphicsQuality::Medium), GraphicsQuality::Low);
    EXPECT_EQ(settings.getInt(kGraphicsQualityKey), 2);
    // With the key gone, the second half shows that an override does not create one either.
    settings.deleteKey(kGraphicsQualityKey);
    EXPECT_EQ(choose(GraphicsQuality::High, GraphicsQuality::Low), GraphicsQuality::High);
    EXPECT_FALSE(settings.hasKey(kGraphicsQualityKey));
}

TEST_F(GraphicsQualityChoice, AStoredNumberOutOfRangeIsReportedAndReplacedByTheDefault) {
    // The values just outside 0 to 2 on both sides, and one far away.
    for (int bad : {-1, 3, 1000}) {
        // Without this, lines logged for the previous number would still be there when this one is
        // checked.
        logged->clear();
        settings.setInt(kGraphicsQualityKey, bad);
        EXPECT_EQ(choose(std::nullopt, GraphicsQuality::Medium), GraphicsQuality::Medium) << bad;
        EXPECT_EQ(settings.getInt(kGraphicsQualityKey), 1) << bad;
        EXPECT_TRUE(logged->contains(LogLevel::Warning, {"GraphicsQuality", std::to_string(bad), "medium"})) << bad;
    }
}

TEST(GraphicsQualityProfiles, EachLevelSpendsMoreThanTheOneBelow) {
    const QualityProfile low = qualityProfile(GraphicsQuality::Low);
    const QualityProfile medium = qualityProfile(GraphicsQuality::Medium);
    const QualityProfile high = qualityProfile(GraphicsQuality::High);
    // Low and Medium may share a render scale; only the step up to High must be a strict one.
    EXPECT_LE(low.renderScale, medium.renderScale);
    EXPECT_LT(medium.renderScale, high.renderScale);
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_FALSE(low.shadows);
    EXPECT_FALSE(low.perPixelLighting);
    EXPECT_TRUE(medium.shadows);
    EXPECT_TRUE(medium.perPixelLighting);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LT(medium.shadowTaps, high.shadowTaps);
    EXPECT_EQ(low.samples, 0);
    EXPECT_EQ(medium.samples, 0);
    EXPECT_GT(high.samples, 1) << "high multisamples";
}

}  // namespace
}  // namespace outrigger::testing
