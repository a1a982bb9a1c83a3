#pragma once
// Reads the JSON of authored files (scenes, the scene list) strictly: besides
// what is no JSON at all, it refuses numbers past a double's range, nesting
// deeper than a limit (so that neither reading nor what reads the document
// afterwards can run out of stack) and a key given twice in one object
// (which would otherwise be taken silently, the last one winning).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shared/core/result.hpp"

namespace outrigger {

// Arrays and objects inside each other; a scene's objects nest two levels a
// generation (an object and its "children" array), so this allows about thirty
// generations of children and plenty for any field value.
inline constexpr std::size_t kMaximumJsonDepth = 64;

// The document, or "<label>:<line>:<column>: bad JSON: ..." for text that is
// no JSON (a number out of range among it), "<label>:<line>:<column>: bad JSON:
// nested deeper than N levels" and "<label>: <where>: the key "k" is given twice".
Result<nlohmann::json> parseJson(std::string_view text, const std::string& label,
                                 std::size_t maximumDepth = kMaximumJsonDepth);

// "line:column" of a byte offset, both counted from 1, as editors show them.
std::string lineAndColumn(std::string_view text, std::size_t byte);

// At most `limit` characters of an outside string for a message, with an ellipsis if cut.
std::string shortened(std::string_view text, std::size_t limit = 60);

}  // namespace outrigger
