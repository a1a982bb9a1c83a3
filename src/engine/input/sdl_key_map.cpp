/*
 * Turns an SDL key symbol into a KeyCode in three steps: letters and digits by range, listed
 * punctuation and control keys by a switch, and the rest by a table search. The first two keep the
 * number as it is, while the table pairs symbols whose numbers differ.
 */
#include "engine/input/sdl_key_map.hpp"

#include <utility>

namespace outrigger {

std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key) {
    // Letters, digits, punctuation, space, backspace, tab, return, escape, delete.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    // These symbols are scattered over the ASCII range, so they are named one by one; SDLK_DELETE,
    // for instance, is 127 and passes through as 127.
    switch (key) {
        case SDLK_BACKSPACE: case SDLK_TAB: case SDLK_RETURN: case SDLK_ESCAPE: case SDLK_SPACE:
        case SDLK_QUOTE: case SDLK_COMMA: case SDLK_MINUS: case SDLK_PERIOD: case SDLK_SLASH:
        case SDLK_SEMICOLON: case SDLK_EQUALS: case SDLK_LEFTBRACKET: case SDLK_BACKSLASH:
        case SDLK_RIGHTBRACKET: case SDLK_BACKQUOTE: case SDLK_DELETE:
            return static_cast<KeyCode>(key);
        default: break;
    }
    // SDL numbers these keys from their scancodes with a high bit set, far above the ASCII range,
    // so a plain cast would give a meaningless code. Both shifts, controls and alts keep their
    // sides apart.
    static constexpr std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
        {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
        {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
        {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
        {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_INSERT, KeyCode::Insert},
        {SDLK_HOME, KeyCode::Home}, {SDLK_END, KeyCode::End}, {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2},
        {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4}, {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6},
        {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8}, {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10},
        {SDLK_F11, KeyCode::F11}, {SDLK_F12, KeyCode::F12}, {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt}, {SDLK_LALT, KeyCode::LeftAlt},
    };
    for (const auto& [sdl, code] : table)
        if (sdl == key) return code;
    // A key with no counterpart gives an empty result, which the caller has to check before using
    // it.
    return std::nullopt;
}

}  // namespace outrigger
