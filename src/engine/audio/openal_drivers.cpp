#include "engine/audio/openal_drivers.hpp"

#include <stdlib.h>

#include <system_error>

namespace outrigger {

SoundHardware probeSoundHardware(const std::filesystem::path& devices) {
    SoundHardware hardware;
    std::error_code error;
    for (std::filesystem::directory_iterator it(devices / "snd", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) hardware.alsaPlayback = true;
    }
    hardware.ossDevice = std::filesystem::exists(devices / "dsp", error);
    return hardware;
}

std::string quietOpenALDrivers(const SoundHardware& hardware) {
    if (hardware.alsaPlayback) return "";
    // A sound server may still play without a local card. JACK, sndio and
    // PortAudio go without: each prints to the terminal when it finds nothing.
    return hardware.ossDevice ? "pulse,oss" : "pulse";
}

void chooseQuietOpenALDrivers() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (getenv("ALSOFT_DRIVERS")) return;
    const std::string drivers = quietOpenALDrivers(probeSoundHardware());
    if (!drivers.empty()) setenv("ALSOFT_DRIVERS", drivers.c_str(), 0);
#endif
}

}  // namespace outrigger
