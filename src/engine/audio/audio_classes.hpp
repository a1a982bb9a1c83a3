#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The sound components that scene files may name: "AudioSource".
void registerAudioClasses(ClassRegistry& registry);

}  // namespace outrigger
