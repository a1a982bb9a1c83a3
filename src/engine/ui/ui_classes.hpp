#pragma once
#include "shared/core/reflect.hpp"

namespace outrigger {

// The user interface's components: canvases, rectangles, images, texts,
// buttons and the on-screen touch controls.
void registerUiClasses(ClassRegistry& registry);

}  // namespace outrigger
