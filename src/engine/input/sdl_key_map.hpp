#pragma once
// SDL's key symbols as our key codes. Printable keys share their ASCII value
// with our numbering; the rest go through a table.
#include <SDL2/SDL_keycode.h>

#include <optional>

#include "shared/input/key_code.hpp"

namespace outrigger {

std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key);

}  // namespace outrigger
