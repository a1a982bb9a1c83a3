/*
 * Turns JSON text into a document while refusing what the library's own builder would let through.
 * The parser sends its events to a builder that hangs each value into the innermost open
 * container, and a handler that returns false ends the parse. The builder then holds the reason,
 * from which parseJson() makes the message. Depth errors need a second scan of the text for their
 * position, because the container events carry none.
 */
#include "engine/core/json_reader.hpp"

#include <utility>
#include <vector>

namespace outrigger {
namespace {

using json = nlohmann::json;

// Builds the document from the parser's events, as the library's own builder
// does, checking depth and duplicate keys on the way.
class CheckingBuilder {
public:
    explicit CheckingBuilder(std::size_t maximumDepth) : maximumDepth_(maximumDepth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(json::number_integer_t value) { return put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
    bool string(json::string_t& value) { return put(std::move(value)); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& name) {
        // Checked before the value is read: place() would overwrite the value the first key got.
        if (open_.back()->contains(name)) {
            problem_ = Problem::DuplicateKey;
            duplicate_ = name;
            return false;
        }
        key_ = std::move(name);
        return true;
    }

    // Also called for a number out of range; the position is the count of bytes read, which
    // lineAndColumn() takes as it is.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        problem_ = Problem::Syntax;
        errorByte_ = position;
        syntax_ = shortened(error.what(), 300);
        return false;
    }

    enum class Problem { None, Syntax, TooDeep, DuplicateKey };
    Problem problem() const { return problem_; }
    std::size_t errorByte() const { return errorByte_; }
    const std::string& syntaxMessage() const { return syntax_; }
    const std::string& duplicateKey() const { return duplicate_; }
    json& document() { return root_; }

    // A JSON pointer to the object being read when the parse stopped.
    std::string where() const {
        // For the second "a" in {"scenes": [{"a": 1, "a": 2}]} the steps are "scenes" and "0",
        // which gives "/scenes/0".
        std::string pointer;
        for (const auto& step : steps_) pointer += "/" + shortened(step, 40);
        return pointer.empty() ? "/" : pointer;
    }

private:
    // Places a value where the parse stands; returns where it went.
    json* place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // In an object the value belongs to the key that key() stored last.
        json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool put(json value) {
        place(std::move(value));
        return true;
    }
    bool open(json container) {
        // With a limit of 2, a third nested container is refused. Stopping this way raises no
        // parse_error(), so the reason stays TooDeep.
        if (open_.size() >= maximumDepth_) {
            problem_ = Problem::TooDeep;
            return false;
        }
        // Taken before place() adds the container: the array's size is then the index the new
        // element will get. The root has no parent and so no step.
        if (!open_.empty()) steps_.push_back(open_.back()->is_array() ? std::to_string(open_.back()->size()) : key_);
        // The pointers in open_ stay good while the parse goes on, because only the innermost
        // container grows and none of its elements is open at that time.
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        // steps_ is one shorter than open_ while something is open. After the pop, equal sizes
        // mean that the closed container's step is left over; closing the root finds no step to
        // drop.
        if (!steps_.empty() && open_.size() == steps_.size()) steps_.pop_back();
        return true;
    }

    std::size_t maximumDepth_;
    json root_;
    std::vector<json*> open_;         // the containers being filled, outermost first
    std::vector<std::string> steps_;  // how each open container is reached from its parent
    std::string key_;
    Problem problem_ = Problem::None;
    std::size_t errorByte_ = 0;
    std::string syntax_;
    std::string duplicate_;
};

// The byte at which the nesting first goes past the limit (outside strings).
std::size_t firstTooDeep(std::string_view text, std::size_t maximumDepth) {
    std::size_t depth = 0;
    // Brackets inside strings do not nest, and an escaped quote does not end a string.
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counted from 1, as lineAndColumn() expects: "[[[" with a limit of 2 returns 3, shown
            // as 1:3.
            if (++depth > maximumDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

}  // namespace

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    // Walks the bytes before the given one, so byte 3 of "a\nb" is 2:1. Offsets 0 and 1 both give
    // 1:1, and an offset past the end stops at the end. Columns count bytes, not characters.
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

std::string shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // The dots come on top of the limit: 45 bytes cut at 40 make 43.
    return std::string(text.substr(0, limit)) + "...";
}

Result<nlohmann::json> parseJson(std::string_view text, const std::string& label, std::size_t maximumDepth) {
    CheckingBuilder builder(maximumDepth);
    // The last argument makes the parse strict: anything but white space after the document is an
    // error.
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
    if (parsed) return std::move(builder.document());
    // An empty label leaves the place alone, for a caller that names the file its own way.
    const std::string at = label.empty() ? "" : label + ":";
    const std::string in = label.empty() ? "" : label + ": ";
    switch (builder.problem()) {
        case CheckingBuilder::Problem::TooDeep:
            return fail(at + lineAndColumn(text, firstTooDeep(text, maximumDepth)) +
                        ": bad JSON: nested deeper than " + std::to_string(maximumDepth) + " levels");
        case CheckingBuilder::Problem::DuplicateKey:
            return fail(in + builder.where() + ": the key \"" + shortened(builder.duplicateKey(), 40) +
                        "\" is given twice");
        case CheckingBuilder::Problem::Syntax:
        case CheckingBuilder::Problem::None:
            break;
    }
    return fail(at + lineAndColumn(text, builder.errorByte()) + ": bad JSON: " + builder.syntaxMessage());
}

}  // namespace outrigger
