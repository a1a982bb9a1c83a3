// Field values as scene files and scenario scripts write them: every kind
// read from JSON, the one-line problem for each kind of wrong value, and the
// text that printed values take.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core_test_world.hpp"
#include "engine/core/field_codec.hpp"

namespace outrigger::testing {
namespace {

using nlohmann::json;

// The sine and cosine of 45 degrees. A quaternion holds the half angle, so a turn of 90 degrees
// about one axis has h in that axis and h in w.
constexpr float h = 0.70710678f;

// A small scene for the references to point into: Truck with its child Cab, and Bare with no
// component added. Reading and formatting go through the same field type, so a test can feed what
// one gives to the other.
class FieldCodecTest : public CoreWorldTest {
protected:
    FieldCodecTest() {
        truck_ = &object("Truck");
        cab_ = &object("Cab", truck_);
        // Marker goes on before Recorder, and the order matters: a Ref<Component> read from
        // "Truck/Cab" with no class named is expected to be this Marker.
        cabMarker_ = &cab_->addComponent<Marker>();
        cabRecorder_ = &cab_->addComponent<Recorder>();
        bare_ = &object("Bare");
        // Asks the world afresh at each call, through the fixture's own pointer, so it must not be
        // used once the fixture is gone.
        lookup_ = [this](std::string_view path) { return world->findPath(path); };
    }

    // Reads the JSON text into slot through the field type of T: the problem, or "" when it was read.
    template <class T>
    std::string read(T& slot, const std::string& text) {
        // The slot is handed over as a bare address, so the field type must be that of T or the
        // wrong kind of value would be written there. The text has to be valid JSON: json::parse
        // throws on anything else, which is a failed test and not a problem text.
        return readField(fieldTypeOf<T>(), &slot, json::parse(text), lookup_).error();
    }
    template <class T>
    std::string format(const T& value) {
        return formatFieldValue(fieldTypeOf<T>(), &value);
    }

    // These point at objects the world owns; destroying one of them leaves its pointer here
    // unusable.
    SceneObject* truck_;
    SceneObject* cab_;
    SceneObject* bare_;
    Marker* cabMarker_;
    Recorder* cabRecorder_;
    ObjectLookup lookup_;
};

TEST_F(FieldCodecTest, PlainValuesAreRead) {
    bool flag = false;
    EXPECT_EQ(read(flag, "true"), "");
    EXPECT_TRUE(flag);
    EXPECT_EQ(read(flag, "false"), "");
    EXPECT_FALSE(flag);

    struct IntCase {
        const char* text;
        std::int32_t value;
    };
    // The last two rows are the ends of the 32-bit range. One step past either end is refused in
    // the test of wrong values.
    for (const IntCase& c : std::vector<IntCase>{{"42", 42}, {"-7", -7}, {"0", 0}, {"2147483647", 2147483647},
                                                 {"-2147483648", std::numeric_limits<std::int32_t>::min()}}) {
        // Starts at a value no row expects, so a read that reported success without writing would
        // show.
        std::int32_t number = 1;
        EXPECT_EQ(read(number, c.text), "") << c.text;
        EXPECT_EQ(number, c.value) << c.text;
    }

    struct FloatCase {
        const char* text;
        float value;
    };
    // "2" has no fraction and is an integer in JSON, yet a float field takes it. 3.4e38 lies just
    // below the largest float, about 3.4028e38.
    for (const FloatCase& c : std::vector<FloatCase>{{"1.5", 1.5f}, {"2", 2.0f}, {"-0.25", -0.25f}, {"1e-3", 1e-3f},
                                                     {"3.4e38", 3.4e38f}}) {
        float number = 99;
        EXPECT_EQ(read(number, c.text), "") << c.text;
        EXPECT_EQ(number, c.value) << c.text;
    }

    std::string text = "old";
    EXPECT_EQ(read(text, R"("Cab \"one\" \u00e9")"), "");
    EXPECT_EQ(text, "Cab \"one\" \xc3\xa9");
    // An empty string is a value like others and replaces the old text.
    EXPECT_EQ(read(text, R"("")"), "");
    EXPECT_EQ(text, "");
}

TEST_F(FieldCodecTest, VectorsRotationsColoursAndKeysAreRead) {
    struct VectorCase {
        const char* text;
        Vec3 value;
    };
    // The object form goes by key, not by position: z written first still lands in z, giving (1,
    // 0, -3).
    for (const VectorCase& c : std::vector<VectorCase>{{"[1, 2, 3]", {1, 2, 3}},
                                                       {"[0.5, -1, 2e3]", {0.5f, -1, 2000}},
                                                       {R"({"x": 1, "y": 2, "z": 3})", {1, 2, 3}},
                                                       {R"({"z": -3, "x": 1, "y": 0})", {1, 0, -3}}}) {
        Vec3 vector{9, 9, 9};
        EXPECT_EQ(read(vector, c.text), "") << c.text;
        EXPECT_EQ(vector, c.value) << c.text;
    }

    struct RotationCase {
        const char* text;
        Quat value;
    };
    // Written as Euler angles in degrees but held as a quaternion x, y, z, w: [0, 90, 0] becomes
    // (0, h, 0, h).
    for (const RotationCase& c : std::vector<RotationCase>{{"[0, 90, 0]", {0, h, 0, h}},
                                                           {"[90, 0, 0]", {h, 0, 0, h}},
                                                           {"[0, 0, 0]", Quat::identity()},
                                                           {R"({"x": 0, "y": 0, "z": 90})", {0, 0, h, h}}}) {
        Quat rotation{};
        EXPECT_EQ(read(rotation, c.text), "") << c.text;
        // Compared with a tolerance, as h is rounded and the angles go through sine and cosine.
        EXPECT_TRUE(approxSameRotation(rotation, c.value)) << c.text;
    }

    struct ColourCase {
        const char* text;
        Color32 value;
    };
    // Alpha is 255 when left out, in the array and in the six-digit form alike; a written alpha is
    // kept, even 0. Each pair of hex digits is one channel, so "#01020304" gives 1, 2, 3, 4.
    for (const ColourCase& c : std::vector<ColourCase>{{"[255, 128, 0]", {255, 128, 0, 255}},
                                                       {"[1, 2, 3, 4]", {1, 2, 3, 4}},
                                                       {"[0, 0, 0, 0]", {0, 0, 0, 0}},
                                                       {R"("#ff8000")", {255, 128, 0, 255}},
                                                       {R"("#FF8000")", {255, 128, 0, 255}},
                                                       {R"("#01020304")", {1, 2, 3, 4}}}) {
        Color32 colour{9, 9, 9, 9};
        EXPECT_EQ(read(colour, c.text), "") << c.text;
        EXPECT_EQ(colour, c.value) << c.text;
    }

    struct KeyCase {
        const char* text;
        KeyCode value;
    };
    // A key may be a name, a number, or a number in quotes: "Space", 32 and "32" are all the same
    // key. 511 is the highest number taken, as 512 is refused in the test of wrong values.
    for (const KeyCase& c : std::vector<KeyCase>{{R"("Space")", KeyCode::Space},
                                                 {R"("A")", KeyCode::A},
                                                 {R"("Alpha1")", KeyCode::Alpha1},
                                                 {R"("LeftShift")", KeyCode::LeftShift},
                                                 {R"("JoystickButton0")", KeyCode::JoystickButton0},
                                                 {R"("None")", KeyCode::None},
                                                 {"32", KeyCode::Space},
                                                 {R"("32")", KeyCode::Space},
                                                 {"0", KeyCode::None},
                                                 {"511", static_cast<KeyCode>(511)}}) {
        KeyCode key = KeyCode::Z;
        EXPECT_EQ(read(key, c.text), "") << c.text;
        EXPECT_EQ(key, c.value) << c.text;
    }
}

TEST_F(FieldCodecTest, ReferencesAreReadAsPathsFromTheRoot) {
    Ref<SceneObject> target;
    EXPECT_EQ(read(target, R"("Truck/Cab")"), "");
    EXPECT_EQ(target.get(), cab_);
    // Read into the reference that was just set, so this shows null clearing it and not merely
    // leaving it empty.
    EXPECT_EQ(read(target, "null"), "");
    EXPECT_FALSE(target);

    Ref<Transform> pivot;
    EXPECT_EQ(read(pivot, R"("Truck")"), "");
    // The path names an object; the reference takes that object's transform.
    EXPECT_EQ(pivot.get(), &truck_->transform());
    EXPECT_EQ(read(pivot, "null"), "");
    EXPECT_FALSE(pivot);

    // A component reference takes the first component of its class, or the one named after the colon.
    Ref<Marker> marker;
    EXPECT_EQ(read(marker, R"("Truck/Cab")"), "");
    EXPECT_EQ(marker.get(), cabMarker_);
    EXPECT_EQ(read(marker, R"("Truck/Cab:Marker")"), "");
    EXPECT_EQ(marker.get(), cabMarker_);
    Ref<Component> any;
    EXPECT_EQ(read(any, R"("Truck/Cab")"), "");
    EXPECT_EQ(any.get(), cabMarker_);
    // The class after the colon reaches past the Marker, which the bare path would give.
    EXPECT_EQ(read(any, R"("Truck/Cab:Recorder")"), "");
    EXPECT_EQ(any.get(), cabRecorder_);
    EXPECT_EQ(read(any, "null"), "");
    EXPECT_FALSE(any);
}

TEST_F(FieldCodecTest, ArraysAreReadElementByElementAndTakeTheWrittenLength) {
    // Longer than what is read next, so elements left over from the old value would be seen.
    std::vector<float> weights{7, 7, 7, 7};
    EXPECT_EQ(read(weights, "[1, 2.5]"), "");
    EXPECT_EQ(weights, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(read(weights, "[]"), "");
    EXPECT_TRUE(weights.empty());

    std::vector<Ref<SceneObject>> stops;
    // A null element becomes an empty reference and keeps its place, so the later stops do not
    // move up.
    EXPECT_EQ(read(stops, R"(["Bare", null, "Truck/Cab"])"), "");
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].get(), bare_);
    EXPECT_FALSE(stops[1]);
    EXPECT_EQ(stops[2].get(), cab_);

    std::vector<KeyCode> keys;
    // Each element is read as a value of its own, so names and numbers may be mixed in one array.
    EXPECT_EQ(read(keys, R"(["A", 32, "F1"])"), "");
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::A, KeyCode::Space, KeyCode::F1}));

    std::vector<Vec3> points;
    EXPECT_EQ(read(points, R"([[1, 2, 3], {"x": 4, "y": 5, "z": 6}])"), "");
    EXPECT_EQ(points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(FieldCodecTest, WrongValuesGiveOneLineSayingWhatWasExpectedAndWhatCame) {
    // Each reader stands for one field kind.
    using Reader = std::function<std::string(const std::string&)>;
    // The sample's type picks the field kind. The reader keeps its own copy as the slot to read
    // into, and has to be mutable because a read may write there.
    auto of = [this](auto sample) -> Reader {
        return [this, sample](const std::string& text) mutable { return read(sample, text); };
    };
    struct Case {
        const char* kind;
        Reader read;
        const char* text;
        std::string problem;
    };
    // What follows "got" is the refused JSON printed without spaces, so each row adds its own text
    // to this shared start.
    const std::string colour = "expected a colour [r, g, b, a] of 0..255 or \"#rrggbbaa\", got ";
    const std::string key = "expected a key name such as \"Space\" or \"A\", or a key number, got ";
    // Some rows guard edges that are easy to lose. 18446744073709551615 is 2^64 - 1, which would
    // turn into -1 if cut to a signed integer. 1e39 is a fine double but too large for a float, so
    // it counts as not finite. "Cab" alone fails because paths start at the root, and
    // "Truck:Marker" fails because the Marker sits on the child and children are not searched.
    // Object keys come back sorted, so "w" is printed first. Elements are counted from 0.
    const std::vector<Case> cases = {
        {"bool", of(false), R"("yes")", "expected true or false, got a string"},
        {"bool", of(false), "1", "expected true or false, got an integer"},
        {"int", of(std::int32_t{0}), "1.5", "expected an integer, got a number with a fraction"},
        {"int", of(std::int32_t{0}), R"("3")", "expected an integer, got a string"},
        {"int", of(std::int32_t{0}), "2147483648", "integer 2147483648 does not fit in 32 bits"},
        {"int", of(std::int32_t{0}), "-2147483649", "integer -2147483649 does not fit in 32 bits"},
        {"int", of(std::int32_t{0}), "18446744073709551615", "integer 18446744073709551615 does not fit in 32 bits"},
        {"float", of(0.0f), R"("fast")", "expected a finite number, got a string"},
        {"float", of(0.0f), "1e39", "expected a finite number, got a number with a fraction"},
        {"float", of(0.0f), "null", "expected a finite number, got a null"},
        {"float", of(0.0f), "[1]", "expected a finite number, got an array"},
        {"string", of(std::string()), "5", "expected a string, got an integer"},
        {"vector", of(Vec3{}), "[1, 2]", "expected three numbers [x, y, z], got [1,2]"},
        {"vector", of(Vec3{}), "[1, 2, 3, 4]", "expected three numbers [x, y, z], got [1,2,3,4]"},
        {"vector", of(Vec3{}), R"([1, 2, "3"])", R"(expected three numbers [x, y, z], got [1,2,"3"])"},
        {"vector", of(Vec3{}), R"({"x": 1, "y": 2})", R"(expected three numbers [x, y, z], got {"x":1,"y":2})"},
        {"vector", of(Vec3{}), R"({"x": 1, "y": 2, "w": 3})",
         R"(expected three numbers [x, y, z], got {"w":3,"x":1,"y":2})"},
        {"rotation", of(Quat{}), "[0, 90]", "expected Euler angles [x, y, z] in degrees, got [0,90]"},
        {"rotation", of(Quat{}), "[0, 0, 0, 1]", "expected Euler angles [x, y, z] in degrees, got [0,0,0,1]"},
        {"colour", of(Color32{}), "[256, 0, 0]", colour + "[256,0,0]"},
        {"colour", of(Color32{}), "[-1, 0, 0]", colour + "[-1,0,0]"},
        {"colour", of(Color32{}), "[1.5, 0, 0]", colour + "[1.5,0,0]"},
        {"colour", of(Color32{}), "[1, 2]", colour + "[1,2]"},
        {"colour", of(Color32{}), R"("#ff80")", colour + R"("#ff80")"},
        {"colour", of(Color32{}), R"("#ff800")", colour + R"("#ff800")"},
        {"colour", of(Color32{}), R"("#gg0000")", colour + R"("#gg0000")"},
        {"colour", of(Color32{}), R"("ff8000ff")", colour + R"("ff8000ff")"},
        {"key", of(KeyCode::None), R"("Spacebar")", key + R"("Spacebar")"},
        {"key", of(KeyCode::None), R"("600")", key + R"("600")"},
        {"key", of(KeyCode::None), "512", key + "512"},
        {"key", of(KeyCode::None), "-1", key + "-1"},
        {"key", of(KeyCode::None), "1.5", key + "1.5"},
        {"key", of(KeyCode::None), "true", key + "true"},
        // 2^32 + 32: cut to 32 bits it would read as Space.
        {"key", of(KeyCode::None), "4294967328", key + "4294967328"},
        {"object", of(Ref<SceneObject>()), "5", "expected an object path string or null, got an integer"},
        {"object", of(Ref<SceneObject>()), R"("Nowhere")", "refers to \"Nowhere\", which is no object of the scene"},
        {"object", of(Ref<SceneObject>()), R"("Cab")", "refers to \"Cab\", which is no object of the scene"},
        {"transform", of(Ref<Transform>()), R"("Truck/Door")",
         "refers to \"Truck/Door\", which is no object of the scene"},
        {"component", of(Ref<Recorder>()), R"("Bare")",
         "object \"Bare\" has no component of the class this field takes"},
        {"component", of(Ref<Recorder>()), R"("Truck/Cab:Marker")",
         "object \"Truck/Cab\" has no component Marker that this field can take"},
        {"component", of(Ref<Marker>()), R"("Truck:Marker")",
         "object \"Truck\" has no component Marker that this field can take"},
        {"component", of(Ref<Marker>()), R"("Nowhere:Marker")",
         "refers to \"Nowhere\", which is no object of the scene"},
        {"component", of(Ref<Marker>()), "[]", "expected an object path string or null, got an array"},
        {"array", of(std::vector<float>()), "5", "expected an array, got an integer"},
        {"array", of(std::vector<float>()), R"([1, "two"])", "element 1: expected a finite number, got a string"},
        {"array", of(std::vector<Ref<SceneObject>>()), R"(["Bare", "Gone"])",
         "element 1: refers to \"Gone\", which is no object of the scene"},
    };
    for (const auto& c : cases) {
        // Many rows share a kind, so a failure names the kind and the text it was given.
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        EXPECT_EQ(c.read(c.text), c.problem);
    }

    // A value that reads succeeds with no message.
    Vec3 vector;
    // Calls readField directly, since the read helper hands on only the message and the status
    // itself is checked next. The good read then uses the same slot the refused one was given.
    EXPECT_EQ(readField(fieldTypeOf<Vec3>(), &vector, json::parse("[1, 2]"), lookup_).error(),
              "expected three numbers [x, y, z], got [1,2]");
    const Status good = readField(fieldTypeOf<Vec3>(), &vector, json::parse("[1, 2, 3]"), lookup_);
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.error(), "");
    EXPECT_EQ(vector, (Vec3{1, 2, 3}));
}

TEST_F(FieldCodecTest, ValuesAreFormattedAsOneLineOfText) {
    EXPECT_EQ(format(true), "true");
    EXPECT_EQ(format(std::int32_t{-7}), "-7");
    // The text is short but still has to give the same float back, so 0.1f is not printed as
    // 0.100000001.
    EXPECT_EQ(format(0.1f), "0.1");
    // The sign of a negative zero is dropped, so this is one value that does not read back bit for
    // bit.
    EXPECT_EQ(format(-0.0f), "0");
    EXPECT_EQ(format(3.0f), "3");
    EXPECT_EQ(format(1e-7f), "1e-07");
    EXPECT_EQ(format(std::string("a \"b\"")), R"("a \"b\"")");
    // Round brackets are not JSON, so a printed vector cannot be read back as a field value; the
    // same goes for the rotation below.
    EXPECT_EQ(format(Vec3{1, 2.5f, -3}), "(1, 2.5, -3)");
    // A rotation prints its four quaternion components, not the Euler angles it is written in.
    EXPECT_EQ(format(Quat{0, 0.5f, -0.0f, 1}), "(0, 0.5, 0, 1)");
    EXPECT_EQ(format(Color32{255, 128, 0, 255}), "[255, 128, 0, 255]");
    // Key names print without quotes, unlike strings and paths.
    EXPECT_EQ(format(KeyCode::Space), "Space");
    EXPECT_EQ(format(KeyCode::JoystickButton3), "JoystickButton3");
    EXPECT_EQ(format(static_cast<KeyCode>(5)), "5");  // a code without a name
    EXPECT_EQ(format(Ref<SceneObject>(cab_)), R"("Truck/Cab")");
    EXPECT_EQ(format(Ref<SceneObject>()), "null");
    // A transform prints as its object's path alone, while the component references below add
    // their class after a colon, even where the bare path would find the same one.
    EXPECT_EQ(format(Ref<Transform>(&truck_->transform())), R"("Truck")");
    EXPECT_EQ(format(Ref<Marker>(cabMarker_)), R"("Truck/Cab:Marker")");
    EXPECT_EQ(format(Ref<Component>(cabRecorder_)), R"("Truck/Cab:Recorder")");
    EXPECT_EQ(format(Ref<Marker>()), "null");
    EXPECT_EQ(format(std::vector<float>{1, 2.5f}), "[1, 2.5]");
    EXPECT_EQ(format(std::vector<float>{}), "[]");
    EXPECT_EQ(format(std::vector<Ref<SceneObject>>{Ref<SceneObject>(bare_), Ref<SceneObject>()}), R"(["Bare", null])");

    // A reference whose target has gone prints as empty.
    Ref<SceneObject> bare(bare_);
    // The reference is checked only after a further frame, so nothing is asked of it between the
    // destroy call and that frame. From here on bare_ must not be used, while the Ref can still be
    // asked and prints null.
    world->destroy(*bare_);
    frames(1);
    EXPECT_EQ(format(bare), "null");
}

TEST_F(FieldCodecTest, PrintedNumbersReadBackBitForBit) {
    // Hard cases for short text: a third has no finite decimal form, 3.4028235e38 is the largest
    // float and 1.17549435e-38 the smallest normal one.
    for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.79f, -2.5f, 3.4028235e38f, 1.17549435e-38f}) {
        SCOPED_TRACE(value);
        float back = 0;
        EXPECT_EQ(read(back, format(value)), "");
        // Compares the bits because == is looser: it would let 0 and -0 pass as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value));
    }
    // A printed colour is a JSON array with its alpha written out, so the clear colour does not
    // come back with the default alpha of 255.
    for (Color32 colour : {Color32{1, 2, 3, 4}, Color32::white(), Color32::clear()}) {
        Color32 back{};
        EXPECT_EQ(read(back, format(colour)), "");
        EXPECT_EQ(back, colour);
    }
    Ref<Marker> back;
    // The printed form is the quoted "Truck/Cab:Marker", which is both valid JSON and the path
    // with class that a component field reads.
    EXPECT_EQ(read(back, format(Ref<Marker>(cabMarker_))), "");
    EXPECT_EQ(back.get(), cabMarker_);
}

}  // namespace
}  // namespace outrigger::testing
