// The play scene on the OpenAL back-end with no sound device: the game runs
// on, silent, says so once, and its sources answer frame by frame as they do
// on the headless twin.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_host.hpp"
#include "controls/key_controller.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/audio/openal_audio.hpp"
#include "shared/audio/audio_source.hpp"

namespace outrigger::testing {
namespace {

// The play scene's world on the OpenAL back-end, its device asked for by a name that no device has.
HostOptions withoutSoundDevice(std::shared_ptr<CaptureLogSink> lines) {
    HostOptions options;
    options.sceneList = builtAssetsFolder() / "scenes" / "scenes.json";
    options.logSinks = {std::move(lines)};
    options.soundDevice = [](Log& log) {
        OpenALOptions device;
        device.deviceName = "no such sound device";
        return std::make_unique<OpenALAudio>(log, ClipLibrary(log, builtAssetsFolder()), device);
    };
    return options;
}

struct SilentGame {
    std::shared_ptr<CaptureLogSink> lines = std::make_shared<CaptureLogSink>();
    GameHost host{withoutSoundDevice(lines)};
    World* world = &host.world();
    OpenALAudio* audio = &dynamic_cast<OpenALAudio&>(host.audio());

    Status load(const std::string& scene) { return host.load(scene); }
};

AudioSource& sourceAt(World& world, const std::string& path) {
    SceneObject* object = world.findPath(path);
    if (!object || !object->getComponent<AudioSource>()) throw std::runtime_error("no audio source at " + path);
    return *object->getComponent<AudioSource>();
}

TEST(OpenALAudioWithNoDevice, ThePlaySceneRunsSilentWithTheSoundStateOfTheHeadlessTwin) {
    SilentGame silent;
    ASSERT_EQ(silent.load("MyGame").error(), "");
    HeadlessGame headless;
    // The twin is told the made clips' lengths, which the device back-end takes from the sounds.
    for (const std::string& name : clip_synth::names())
        ASSERT_TRUE(headless.headlessAudio().setClipLength(name, clip_synth::make(name)->seconds()));
    ASSERT_EQ(headless.load("MyGame").error(), "");
    EXPECT_FALSE(silent.audio->hasDevice());

    World* worlds[] = {silent.world, &headless.world()};
    const KeyCode horn = silent.world->findPath("KeyController")->getComponent<KeyController>()->beepSound;
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (World* world : worlds) {
            if (frame == 30) world->inputSystem().setAxis("Vertical", 1.0f);
            if (frame == 120) world->inputSystem().keyDown(horn);
            if (frame == 122) world->inputSystem().keyUp(horn);
            world->runFrame(1.0f / 60.0f);
        }
        AudioSource& engine = sourceAt(*silent.world, "Crane");
        AudioSource& twinEngine = sourceAt(headless.world(), "Crane");
        EXPECT_EQ(engine.isPlaying(), twinEngine.isPlaying());
        EXPECT_FLOAT_EQ(engine.pitch(), twinEngine.pitch());
        EXPECT_FLOAT_EQ(engine.playbackTime(), twinEngine.playbackTime());
        EXPECT_EQ(sourceAt(*silent.world, "Crane/SoundSus").oneShotsPlaying(),
                  sourceAt(headless.world(), "Crane/SoundSus").oneShotsPlaying());
    }
    // The engine ran up under the throttle, and the horn is still sounding.
    EXPECT_GT(sourceAt(*silent.world, "Crane").pitch(), 1.2f);
    EXPECT_EQ(sourceAt(*silent.world, "Crane/SoundSus").oneShotsPlaying(), 1);
    int warnings = 0;
    for (const auto& [level, text] : silent.lines->lines()) warnings += level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(silent.lines->contains(LogLevel::Warning, {"no sound device: the game runs silent"}));
}

}  // namespace
}  // namespace outrigger::testing
