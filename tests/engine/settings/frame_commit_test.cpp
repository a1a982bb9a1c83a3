// The world commits the settings store when a frame ends, when focus is lost
// and at shutdown, and at no other time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/ads/ad_simulation.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log_hub.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/settings/sqlite_settings.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

class ProgressWriter : public Component {
protected:
    void update() override {
        settings().setInt("Coincount", settings().getInt("Coincount") + 200);
        settings().setInt("Level" + std::to_string(settings().getInt("Coincount") / 200 + 1), 1);
    }
    void onApplicationFocus(bool focused) override { settings().setInt("paused", focused ? 0 : 1); }
    void onDestroyed() override { settings().setInt("closed", 1); }
};

class FrameCommit : public ::testing::Test {
protected:
    FrameCommit() {
        classes_.add<ProgressWriter>("ProgressWriter");
        store_ = SqliteSettings::open(folder_ / "settings.db", log_);
        world_ = std::make_unique<World>(
            EngineServices{log_, *store_, audio_, platform_, classes_, ads_.mobileAds(), ads_.videoAds()});
        world_->createObject("Progress").addComponent<ProgressWriter>();
    }

    // What another process would read from the file now.
    std::optional<int> onDisk(const std::string& key) {
        LogHub quiet;
        auto reader = SqliteSettings::open(folder_ / "settings.db", quiet);
        return reader->hasKey(key) ? std::optional<int>(reader->getInt(key)) : std::nullopt;
    }

    testing::ScratchFolder folder_;
    LogHub log_;
    HeadlessAudio audio_;
    HeadlessPlatform platform_;
    ClassRegistry classes_;
    AdSimulation ads_;
    std::unique_ptr<Settings> store_;
    std::unique_ptr<World> world_;
};

TEST_F(FrameCommit, EachFrameReachesTheDiskWhenItEnds) {
    world_->runFrame(0.02f);
    EXPECT_EQ(onDisk("Coincount"), 200);
    EXPECT_EQ(onDisk("Level2"), 1);

    store_->setInt("Coincount", 1000);  // between frames: held for the next frame's end
    EXPECT_EQ(onDisk("Coincount"), 200);
    world_->runFrame(0.02f);
    EXPECT_EQ(onDisk("Coincount"), 1200);
    EXPECT_EQ(onDisk("Level7"), 1);
}

TEST_F(FrameCommit, LosingFocusCommitsAtOnce) {
    world_->runFrame(0.02f);
    store_->setInt("Coincount", 5000);
    world_->postFocus(true);
    EXPECT_EQ(onDisk("Coincount"), 200);
    world_->postFocus(false);  // the phone may stop the app before another frame
    EXPECT_EQ(onDisk("Coincount"), 5000);
    world_->runFrame(0.02f);  // the components hear of it at the frame's start
    EXPECT_EQ(onDisk("paused"), 1);
}

TEST_F(FrameCommit, ShutdownCommitsWhatTheLastHooksWrote) {
    world_->runFrame(0.02f);
    world_->shutdown();
    EXPECT_EQ(onDisk("closed"), 1);
}

}  // namespace
}  // namespace outrigger::testing
