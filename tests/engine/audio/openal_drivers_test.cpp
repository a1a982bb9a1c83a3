// The OpenAL Soft back-ends chosen for the sound hardware found: with a sound
// card OpenAL's own order, without one only those that fail quietly.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/openal_drivers.hpp"
#include "support/scratch_folder.hpp"

namespace outrigger::testing {
namespace {

TEST(OpenALDrivers, FollowTheSoundHardware) {
    struct Case {
        const char* what;
        std::vector<const char*> devices;  // files under the fake /dev
        bool alsa, oss;
        const char* drivers;
    };
    const Case cases[] = {
        {"no sound hardware", {}, false, false, "pulse"},
        {"a card that only records", {"snd/controlC0", "snd/pcmC0D0c"}, false, false, "pulse"},
        {"a card that plays", {"snd/controlC0", "snd/pcmC0D0p", "snd/pcmC0D0c"}, true, false, ""},
        {"a second card that plays", {"snd/pcmC1D3p"}, true, false, ""},
        {"an OSS device alone", {"dsp"}, false, true, "pulse,oss"},
    };
    for (const Case& c : cases) {
        ScratchFolder dev;
        for (const char* file : c.devices) {
            std::filesystem::create_directories((dev / file).parent_path());
            std::ofstream(dev / file).put('\n');
        }
        const SoundHardware found = probeSoundHardware(dev.path());
        EXPECT_EQ(found.alsaPlayback, c.alsa) << c.what;
        EXPECT_EQ(found.ossDevice, c.oss) << c.what;
        EXPECT_EQ(quietOpenALDrivers(found), c.drivers) << c.what;
    }
}

TEST(OpenALDrivers, AListTheUserSetIsKept) {
    // The tests run with the null driver, as a user may choose one: it stays as it is.
    if (!getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string kept = getenv("ALSOFT_DRIVERS");
    chooseQuietOpenALDrivers();
    ASSERT_NE(getenv("ALSOFT_DRIVERS"), nullptr);
    EXPECT_EQ(getenv("ALSOFT_DRIVERS"), kept);
}

}  // namespace
}  // namespace outrigger::testing
