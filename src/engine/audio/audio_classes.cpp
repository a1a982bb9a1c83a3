/*
 * Lets the class registry make AudioSource components by name.
 */
#include "engine/audio/audio_classes.hpp"

#include "shared/audio/audio_source.hpp"

namespace outrigger {

void registerAudioClasses(ClassRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace outrigger
