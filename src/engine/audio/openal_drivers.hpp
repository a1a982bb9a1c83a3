#pragma once
// OpenAL Soft keeps the first of its back-ends that loads, whether or not it
// can then open a device. On a machine without a sound card that is ALSA,
// whose library prints a burst of errors to the terminal before the game goes
// on silent. Where the hardware is missing, the back-ends that could only fail
// loudly are left out of OpenAL Soft's list.
#include <filesystem>
#include <string>

namespace outrigger {

struct SoundHardware {
    bool alsaPlayback = false;  // a kernel sound card that plays (/dev/snd/pcmC*D*p)
    bool ossDevice = false;     // /dev/dsp
};

SoundHardware probeSoundHardware(const std::filesystem::path& devices = "/dev");

// OpenAL Soft's driver list for this hardware, or "" for its own full order.
std::string quietOpenALDrivers(const SoundHardware& hardware);

// Sets ALSOFT_DRIVERS for this process from the hardware unless the user has
// set it. Takes effect only before the process's first OpenAL call.
void chooseQuietOpenALDrivers();

}  // namespace outrigger
