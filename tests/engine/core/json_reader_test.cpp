/*
 * Checks both outcomes of parseJson: refused text must give a message that starts with the file
 * name passed in, and accepted text must give a document whose values read back unchanged. A table
 * pairs bad texts with their messages, and nested() builds the ones that probe the depth limit of
 * 64 from both sides. The later tests bound the length of messages and pin the helpers
 * lineAndColumn and shortened.
 */
#include "engine/core/json_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace outrigger::testing {
namespace {

std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

struct BadJson {
    const char* name;
    std::string text;
    std::string message;  // the whole message, or its start when it ends in "..."
};

TEST(JsonReader, RefusesEachKindOfBadDocumentWithFileAndPlace) {
    // An overflowing number is placed at its last digit: in {"a": 1e309} it runs from column 7 to
    // 11, hence 1:11. nested(65) fails at column 65, the first bracket too deep, and 100000
    // brackets fail at that same place.
    const BadJson cases[] = {
        {"number past a double", "{\"a\": 1e309}",
         "f.json:1:11: bad JSON: [json.exception.out_of_range.406] number overflow parsing '1e309'"},
        {"negative number past a double", "[\n -1e400]",
         "f.json:2:7: bad JSON: [json.exception.out_of_range.406] number overflow parsing '-1e400'"},
        {"doubled comma", "{\"a\": 1,,}", "f.json:1:9: bad JSON: ..."},
        {"garbage after the document", "{} {}", "f.json:1:4: bad JSON: ..."},
        {"empty", "", "f.json:1:1: bad JSON: ..."},
        {"duplicate key", "{\"objects\": [{\"name\": \"A\", \"name\": \"B\"}]}",
         "f.json: /objects/0: the key \"name\" is given twice"},
        {"duplicate key at the top", "{\"a\": 1, \"a\": 1}", "f.json: /: the key \"a\" is given twice"},
        {"one level too deep", nested(65), "f.json:1:65: bad JSON: nested deeper than 64 levels"},
        {"far too deep", nested(100000), "f.json:1:65: bad JSON: nested deeper than 64 levels"},
        {"deep objects on lines", std::string("{\"a\":\n").append(63, '[') + "{\"b\": {}}" + std::string(63, ']') + "}",
         "f.json:2:64: bad JSON: nested deeper than 64 levels"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto parsed = parseJson(row.text, "f.json");
        ASSERT_FALSE(parsed.ok());
        // rfind with start 0 can match only at the very front, so this is a prefix test on the
        // message without its dots.
        if (row.message.ends_with("..."))
            EXPECT_EQ(parsed.error().rfind(row.message.substr(0, row.message.size() - 3), 0), 0u) << parsed.error();
        else
            EXPECT_EQ(parsed.error(), row.message);
    }
}

TEST(JsonReader, ReadsGoodDocumentsUpToTheDepthLimit) {
    const auto deepest = parseJson(nested(64), "f.json");
    ASSERT_TRUE(deepest.ok()) << deepest.error();
    const auto document = parseJson(R"({"objects": [{"name": "A", "position": [1, 2.5, -3e2]}, {"name": "A"}],
                                        "big": 1.7976931348623157e308, "tiny": 5e-324, "keys": {"a": 1, "b": {"a": 2}}})",
                                    "f.json");
    ASSERT_TRUE(document.ok()) << document.error();
    EXPECT_EQ((*document)["objects"][0]["position"][2].get<double>(), -300.0);
    EXPECT_EQ((*document)["objects"].size(), 2u);  // the same key in two objects is fine
    EXPECT_EQ((*document)["keys"]["b"]["a"].get<int>(), 2);
    EXPECT_EQ((*document)["big"].get<double>(), 1.7976931348623157e308);
    // Printing the document and parsing that text must give an equal one, extremes such as 5e-324
    // included.
    EXPECT_EQ(*document, nlohmann::json::parse(nlohmann::json(*document).dump()));
}

TEST(JsonReader, MessagesNeverCarryAWholeLongValue) {
    const std::string longKey(10000, 'k');
    const auto duplicate = parseJson("{\"" + longKey + "\": 1, \"" + longKey + "\": 2}", "f.json");
    ASSERT_FALSE(duplicate.ok());
    EXPECT_LT(duplicate.error().size(), 200u);
    // JSON forbids a raw control character in a string, so the fault comes after 100000 good
    // characters.
    const auto badString = parseJson("[\"" + std::string(100000, 's') + "\x01\"]", "f.json");
    ASSERT_FALSE(badString.ok());
    EXPECT_LT(badString.error().size(), 400u);
}

TEST(JsonReader, LineAndColumnCountFromOne) {
    EXPECT_EQ(lineAndColumn("abc", 0), "1:1");
    EXPECT_EQ(lineAndColumn("abc", 3), "1:3");
    EXPECT_EQ(lineAndColumn("a\nbc", 4), "2:2");
    EXPECT_EQ(shortened("abcdef", 3), "abc...");
    EXPECT_EQ(shortened("abc", 3), "abc");
}

}  // namespace
}  // namespace outrigger::testing
