/*
 * Enters AudioSource in the class registry under its own name.
 */
#include "engine/audio/audio_components.hpp"

#include "shared/audio/audio_source.hpp"

namespace outrigger {

void registerAudioComponents(ClassRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace outrigger
