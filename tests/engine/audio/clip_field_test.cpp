// Clip fields as scene files and scripts write them: a name, or null for none,
// alone or in arrays, and a clear message for anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_test_world.hpp"
#include "engine/core/field_codec.hpp"

namespace outrigger::testing {
namespace {

using nlohmann::json;

// The problem, or "" when the value was read.
std::string read(AudioClip& clip, const json& value) {
    // The error text is copied into the returned string, so it outlives the temporary status.
    // Reading writes straight into the caller's clip, which lets a test look at the clip after a
    // failure too.
    return readField(fieldTypeOf<AudioClip>(), &clip, value, {}).error();
}

// Each value goes in through the reader and out through the formatter. Null and the empty string
// both become the empty clip, which prints as null, so an empty string does not come back as it
// was written.
TEST(ClipField, ReadsANameOrNothingAndWritesItBack) {
    struct Case {
        json value;
        std::string name;
        std::string printed;
    };
    const Case cases[] = {
        {"horn", "horn", "\"horn\""},
        {"sounds/suspension stop.wav", "sounds/suspension stop.wav", "\"sounds/suspension stop.wav\""},
        {nullptr, "", "null"},
        {"", "", "null"},
    };
    for (const Case& c : cases) {
        // The clip starts with a name, so the last two cases prove that null and an empty string
        // clear an old clip. With a fresh clip they would pass even if the reader wrote nothing.
        AudioClip clip(std::string("before"));
        EXPECT_EQ(read(clip, c.value), "") << c.value;
        EXPECT_EQ(clip.name(), c.name) << c.value;
        EXPECT_EQ(static_cast<bool>(clip), !c.name.empty()) << c.value;
        EXPECT_EQ(formatFieldValue(fieldTypeOf<AudioClip>(), &clip), c.printed) << c.value;
    }
    EXPECT_EQ(fieldKindName(FieldKind::Clip), "sound clip");
}

TEST(ClipField, RefusesWhatIsNoClipNameAndKeepsTheOldClip) {
    struct Case {
        json value;
        std::string problem;
    };
    // A valid name inside an array or object is still refused; the reader does not unwrap it.
    // Blanks are refused only at the two ends, since the test above accepts "sounds/suspension
    // stop.wav", while a control character such as the tab is refused in the middle as well.
    const Case cases[] = {
        {5, "expected a clip name string or null, got an integer"},
        {true, "expected a clip name string or null, got a boolean"},
        {json::array({"horn"}), "expected a clip name string or null, got an array"},
        {json::object({{"name", "horn"}}), "expected a clip name string or null, got an object"},
        {" horn", "clip name \" horn\" may not start or end with a blank nor hold control characters"},
        {"horn ", "clip name \"horn \" may not start or end with a blank nor hold control characters"},
        {"ho\trn", "clip name \"ho\\trn\" may not start or end with a blank nor hold control characters"},
    };
    for (const Case& c : cases) {
        AudioClip clip(std::string("before"));
        EXPECT_EQ(read(clip, c.value), c.problem) << c.value;
        // A refused value must leave the field untouched, so the check has to come before the
        // assignment.
        EXPECT_EQ(clip.name(), "before") << c.value;
    }
}

TEST(ClipField, ArraysOfClipsGoThroughTheArraySupport) {
    std::vector<AudioClip> clips;
    const FieldType& type = fieldTypeOf<std::vector<AudioClip>>();
    ASSERT_EQ(type.element->kind, FieldKind::Clip);
    const Status read = readField(type, &clips, json::array({"horn", nullptr, "stop"}), {});
    EXPECT_TRUE(read) << read.error();
    // The size is asserted before the elements are indexed. Null keeps its place as an empty clip,
    // so "stop" stays at index 2.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0].name(), "horn");
    EXPECT_TRUE(clips[1].empty());
    EXPECT_EQ(clips[2].name(), "stop");
    EXPECT_EQ(formatFieldValue(type, &clips), "[\"horn\", null, \"stop\"]");
    // Element numbers in messages count from 0: the 3 stands second, so it is reported as element
    // 1.
    const Status wrong = readField(type, &clips, json::array({"horn", 3}), {});
    EXPECT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "element 1: expected a clip name string or null, got an integer");
}

TEST(ClipField, SceneWithClipFieldsLoads) {
    AudioTestWorld game;
    ASSERT_EQ(game.enter(R"({"objects": [
        {"name": "Truck", "components": [
            {"type": "ClipShelf", "fields": {"horn": "horn", "playlist": ["suspension", "suspensionStop"]}},
            {"type": "AudioSource", "fields": {"clip": null, "playOnAwake": true}}]}
    ]})"),
              "");
    const auto* shelf = game.componentAt<ClipShelf>("Truck");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->horn, AudioClip("horn"));
    EXPECT_EQ(shelf->playlist, (std::vector<AudioClip>{AudioClip("suspension"), AudioClip("suspensionStop")}));
    const auto* source = game.componentAt<AudioSource>("Truck");
    ASSERT_NE(source, nullptr);
    // Null with playOnAwake set is a legal pair: the source loads, stays silent and leaves no
    // event in the audio history.
    EXPECT_TRUE(source->clip().empty());
    EXPECT_FALSE(source->isPlaying());  // plays on awake, but has nothing to play
    EXPECT_TRUE(game.audio.history().empty());
}

TEST(ClipField, BadClipInASceneNamesTheObjectComponentAndFieldAndLoadsNothing) {
    struct Case {
        std::string fields;
        std::string error;
    };
    // The message goes from the outside in: scene, object path, component, field, then the clip
    // reader's own words. In the second case the raw string hands JSON the escape \n, which it
    // turns into a real newline, and the message prints it escaped again.
    const Case cases[] = {
        {R"({"clip": 7})",
         "test scene: object \"Truck/SoundSus\": component AudioSource: field \"clip\": expected a clip name string "
         "or null, got an integer"},
        {R"({"clip": "horn\n"})",
         "test scene: object \"Truck/SoundSus\": component AudioSource: field \"clip\": clip name \"horn\\n\" may "
         "not start or end with a blank nor hold control characters"},
        {R"({"clip": {"name": "horn"}})",
         "test scene: object \"Truck/SoundSus\": component AudioSource: field \"clip\": expected a clip name string "
         "or null, got an object"},
    };
    for (const Case& c : cases) {
        AudioTestWorld game;
        // Only staging runs here, never entering, so the error must come from staging, with the
        // world and the audio history still empty afterwards.
        Result<StagedScene> staged = game.stage(R"({"objects": [{"name": "Truck", "children": [{"name": "SoundSus",
            "components": [{"type": "AudioSource", "fields": )" + c.fields + "}]}]}]}");
        EXPECT_FALSE(staged.ok()) << c.fields;
        EXPECT_EQ(staged.error(), c.error);
        EXPECT_TRUE(game.world.objectsInOrder().empty());
        EXPECT_TRUE(game.audio.history().empty());
    }
    // In a list field the element number goes between the field name and the clip reader's words;
    // false is the second entry, hence element 1.
    AudioTestWorld game;
    EXPECT_EQ(game.stage(R"({"objects": [{"name": "Shelf", "components": [
        {"type": "ClipShelf", "fields": {"playlist": ["horn", false]}}]}]})")
                  .error(),
              "test scene: object \"Shelf\": component ClipShelf: field \"playlist\": element 1: expected a clip name "
              "string or null, got a boolean");
}

}  // namespace
}  // namespace outrigger::testing
