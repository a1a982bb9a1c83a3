/*
 * Converts between key codes and the text names that stand for them. Both directions scan one
 * table, built on first use and kept from then on. Text that matches no name may still be a
 * decimal key code, so a key without a name can be given by number.
 */
#include "shared/input/key_code.hpp"

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace outrigger {
namespace {

struct NamedKey {
    std::string name;
    KeyCode code;
};

std::vector<NamedKey> buildKeyNames() {
    std::vector<NamedKey> keys = {
        {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},             {"Return", KeyCode::Return},
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
        {"Quote", KeyCode::Quote},         {"Comma", KeyCode::Comma},
        {"Minus", KeyCode::Minus},         {"Period", KeyCode::Period},
        {"Slash", KeyCode::Slash},         {"Semicolon", KeyCode::Semicolon},
        {"Equals", KeyCode::Equals},       {"LeftBracket", KeyCode::LeftBracket},
        {"Backslash", KeyCode::Backslash}, {"RightBracket", KeyCode::RightBracket},
        {"BackQuote", KeyCode::BackQuote}, {"Delete", KeyCode::Delete},
        {"KeypadPeriod", KeyCode::KeypadPeriod},     {"KeypadDivide", KeyCode::KeypadDivide},
        {"KeypadMultiply", KeyCode::KeypadMultiply}, {"KeypadMinus", KeyCode::KeypadMinus},
        {"KeypadPlus", KeyCode::KeypadPlus},         {"KeypadEnter", KeyCode::KeypadEnter},
        {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"Insert", KeyCode::Insert},       {"Home", KeyCode::Home},
        {"End", KeyCode::End},             {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},   {"RightShift", KeyCode::RightShift},
        {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
        {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt},
        {"LeftAlt", KeyCode::LeftAlt},
    };
    // Names count up from 0 and codes from first, so each run needs consecutive enumerator values:
    // "Alpha" with i = 3 yields "Alpha3" and Alpha0 + 3.
    auto run = [&keys](const std::string& prefix, KeyCode first, int count) {
        for (int i = 0; i < count; ++i)
            keys.push_back({prefix + std::to_string(i), static_cast<KeyCode>(static_cast<int>(first) + i)});
    };
    run("Alpha", KeyCode::Alpha0, 10);
    run("Keypad", KeyCode::Keypad0, 10);
    run("Mouse", KeyCode::Mouse0, 3);
    run("JoystickButton", KeyCode::JoystickButton0, 16);
    // Function keys are named from 1 while the offset starts at 0, so i = 0 pairs "F1" with
    // KeyCode::F1.
    for (int i = 0; i < 12; ++i)
        keys.push_back({"F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i)});
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back({std::string(1, c), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'))});
    return keys;
}

const std::vector<NamedKey>& keyNames() {
    static const std::vector<NamedKey> names = buildKeyNames();
    return names;
}

}  // namespace

// The returned view points into the static table, so it outlives the call; a code without a name
// gives an empty view.
std::string_view keyCodeName(KeyCode code) {
    for (const auto& key : keyNames())
        if (key.code == code) return key.name;
    return {};
}

// Names are tried before numbers and must match in case.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    for (const auto& key : keyNames())
        if (key.name == name) return key.code;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole text must be the number: "12x" stops parsing at the x and is refused, as are empty
    // text, a value too large for 32 bits and a number that isValidKeyCode rejects.
    if (error == std::errc() && end == name.data() + name.size() && !name.empty() && isValidKeyCode(value))
        return static_cast<KeyCode>(value);
    return std::nullopt;
}

}  // namespace outrigger
