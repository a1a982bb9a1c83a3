/*
 * Moves values between JSON, typed field memory and text. readField picks a reader by the field's
 * kind and writes through an untyped slot, turning object paths into references with the caller's
 * lookup; checkFieldRange then tests the stored numbers, and formatFieldValue prints the slot. All
 * three call themselves, or a helper that does so, for array elements. They share no state, but
 * the slot must really hold the C++ type that the FieldType describes, because every cast relies
 * on it.
 */
#include "engine/core/field_codec.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.hpp"
#include "shared/core/scene_object.hpp"

namespace outrigger {
namespace {

using nlohmann::json;

// Integers and fractions are told apart because some fields take only integers: 2.0 in the JSON is
// "a number with a fraction" and is refused for an int field. For the rest the library's own type
// name gets its article, as in "an array" or "a string".
std::string jsonTypeName(const json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) return "an integer";
    if (value.is_number_float()) return "a number with a fraction";
    if (value.is_array() || value.is_object()) return std::string("an ") + value.type_name();
    return std::string("a ") + value.type_name();
}

// A value from outside as a message shows it: never the whole of a long one.
std::string shownValue(const json& value) {
    // Shortened before dump() adds the quotes and escapes, so that the cut cannot split an escape
    // or lose the closing quote.
    if (value.is_string()) return json(shortened(value.get_ref<const std::string&>(), 60)).dump();
    return shortened(value.dump(), 80);
}

// Names only the type of the bad value; where the value itself helps, messages use shownValue
// instead.
Failure expected(std::string_view what, const json& value) {
    return fail("expected " + std::string(what) + ", got " + jsonTypeName(value));
}

// Takes integers as well as fractions. It reads as double first, so that 1e39 is seen to be too
// large before it is narrowed, and leaves out untouched when it fails.
bool readFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    double number = value.get<double>();
    // Below this bound a number rounds to a finite float; the largest float prints as 3.4028235e+38, just above it.
    constexpr double kFloatBound = 0x1.ffffffp127;
    if (!std::isfinite(number) || std::fabs(number) >= kFloatBound) return false;
    out = static_cast<float>(number);
    return true;
}

// Takes [1, 2, 3] or {"x": 1, "y": 2, "z": 3}. The size must be exactly three, so an object with a
// further key is refused. Parts are stored as they are read: [1, 2, "a"] fails with x and y
// already written, so a caller must not use out after a failure.
Status readVec3(const json& value, Vec3& out) {
    if (value.is_array() && value.size() == 3) {
        if (readFloat(value[0], out.x) && readFloat(value[1], out.y) && readFloat(value[2], out.z))
            return Status::success();
    } else if (value.is_object() && value.size() == 3 && value.contains("x") && value.contains("y") &&
               value.contains("z")) {
        if (readFloat(value["x"], out.x) && readFloat(value["y"], out.y) && readFloat(value["z"], out.z))
            return Status::success();
    }
    return fail("expected three numbers [x, y, z], got " + shownValue(value));
}

Status readColor(const json& value, Color32& out) {
    auto channel = [](const json& part, std::uint8_t& to) {
        // Only whole numbers count, so 1.0 is refused and a colour given as fractions of one is
        // not mistaken for one of 0..255.
        if (!part.is_number_integer() && !part.is_number_unsigned()) return false;
        auto number = part.get<std::int64_t>();
        if (number < 0 || number > 255) return false;
        to = static_cast<std::uint8_t>(number);
        return true;
    };
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Opaque unless a fourth number follows, which then overwrites this.
        out.a = 255;
        bool ok = channel(value[0], out.r) && channel(value[1], out.g) && channel(value[2], out.b) &&
                  (value.size() == 3 || channel(value[3], out.a));
        if (ok) return Status::success();
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // A '#' with six digits, or with eight when alpha is given.
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            std::uint32_t bits = 0;
            auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
            // Parsing stops at the first character that is no hex digit, so "#12345g" gives no
            // error code but ends early; the end must be checked too.
            if (error == std::errc() && end == text.data() + text.size()) {
                // Six digits get an alpha of 255 in the low byte, so both lengths unpack alike:
                // "#ff8000" becomes 0xff8000ff, which is red 255, green 128, blue 0, alpha 255.
                if (text.size() == 7) bits = (bits << 8) | 0xffu;
                out = {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                       static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
                return Status::success();
            }
        }
    }
    return fail("expected a colour [r, g, b, a] of 0..255 or \"#rrggbbaa\", got " + shownValue(value));
}

// What a reference field's value points at: null and "" point at nothing.
struct PathTarget {
    // Null in a successful result means the reference was left empty on purpose; an unknown path
    // is a failure instead.
    SceneObject* object = nullptr;
    std::string componentClass;  // after a ':' in the path, when classes are asked for
};

// Resolves a path for the three kinds of reference. With withClass, "Door/Handle:Lever" looks up
// "Door/Handle" and returns "Lever" as the class; without it, a ':' stays part of the path.
Result<PathTarget> lookupPath(const json& value, const ObjectLookup& lookup, bool withClass) {
    if (value.is_null()) return PathTarget{};
    if (!value.is_string()) return expected("an object path string or null", value);
    std::string path = value.get<std::string>();
    if (path.empty()) return PathTarget{};
    PathTarget target;
    if (withClass) {
        // The first colon splits the text. The class is copied out before resize cuts it off the
        // path.
        if (auto colon = path.find(':'); colon != std::string::npos) {
            target.componentClass = path.substr(colon + 1);
            path.resize(colon);
        }
    }
    target.object = lookup(path);
    if (!target.object) return fail("refers to \"" + path + "\", which is no object of the scene");
    return target;
}

}  // namespace

std::string_view fieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec3: return "vector";
        case FieldKind::Quat: return "rotation";
        case FieldKind::Color: return "colour";
        case FieldKind::Key: return "key code";
        case FieldKind::Clip: return "sound clip";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::TransformRef: return "transform reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::Array: return "array";
    }
    // Reached only by a value outside the named kinds; leaving out a default lets compilers warn
    // when a new kind has no case.
    return "value";
}

// Stores into a slot that already holds a live object of the field's type, since values are
// assigned and not constructed. After a failure a vector, colour or array may be partly written,
// so the slot's content should not be relied on.
Status readField(const FieldType& type, void* slot, const json& value, const ObjectLookup& lookup) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return expected("true or false", value);
            *static_cast<bool*>(slot) = value.get<bool>();
            return Status::success();
        case FieldKind::Int: {
            if (!value.is_number_integer() && !value.is_number_unsigned()) return expected("an integer", value);
            // Large unsigned values must be caught before the conversion to a signed type:
            // 18446744073709551615 would turn into -1 and pass the range test below.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
                return fail("integer " + shownValue(value) + " does not fit in 32 bits");
            auto number = value.get<std::int64_t>();
            // With the unsigned case done, this catches negative numbers that are too low, such as
            // -2147483649.
            if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
                return fail("integer " + shownValue(value) + " does not fit in 32 bits");
            *static_cast<std::int32_t*>(slot) = static_cast<std::int32_t>(number);
            return Status::success();
        }
        case FieldKind::Float:
            if (!readFloat(value, *static_cast<float*>(slot))) return expected("a finite number", value);
            return Status::success();
        case FieldKind::String:
            if (!value.is_string()) return expected("a string", value);
            *static_cast<std::string*>(slot) = value.get<std::string>();
            return Status::success();
        case FieldKind::Vec3: return readVec3(value, *static_cast<Vec3*>(slot));
        case FieldKind::Quat: {
            Vec3 euler;
            // Read into a local, so a failure leaves the rotation as it was. The message from
            // readVec3 is replaced by one that says the numbers are angles.
            if (!readVec3(value, euler)) return fail("expected Euler angles [x, y, z] in degrees, got " + shownValue(value));
            *static_cast<Quat*>(slot) = fromEuler(euler);
            return Status::success();
        }
        case FieldKind::Color: return readColor(value, *static_cast<Color32*>(slot));
        case FieldKind::Key: {
            // Stays empty for an unknown name, a fraction, a number out of range or another JSON
            // type, so that one message below covers them all.
            std::optional<KeyCode> code;
            if (value.is_string()) code = keyCodeFromName(value.get<std::string>());
            // Range-checked as read, so a number past 32 bits is not cut down to a valid code.
            else if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                     value.get<std::int64_t>() < kKeyCodeLimit)
                code = static_cast<KeyCode>(value.get<std::int64_t>());
            if (!code)
                return fail("expected a key name such as \"Space\" or \"A\", or a key number, got " + shownValue(value));
            *static_cast<KeyCode*>(slot) = *code;
            return Status::success();
        }
        case FieldKind::Clip: {
            if (value.is_null()) {
                *static_cast<AudioClip*>(slot) = AudioClip();
                return Status::success();
            }
            if (!value.is_string()) return expected("a clip name string or null", value);
            std::string name = value.get<std::string>();
            // An empty name skips the check and is stored; names with text must pass it.
            if (!name.empty() && !isValidClipName(name))
                return fail("clip name " + shownValue(value) +
                            " may not start or end with a blank nor hold control characters");
            *static_cast<AudioClip*>(slot) = AudioClip(std::move(name));
            return Status::success();
        }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef: {
            const Result<PathTarget> target = lookupPath(value, lookup, false);
            if (!target) return target.failure();
            // May be null here, for a null or empty value; that clears the reference and counts as
            // success.
            SceneObject* object = target->object;
            if (type.kind == FieldKind::ObjectRef)
                *static_cast<Ref<SceneObject>*>(slot) = Ref<SceneObject>(object);
            else
                *static_cast<Ref<Transform>*>(slot) = object ? Ref<Transform>(&object->transform()) : Ref<Transform>();
            return Status::success();
        }
        case FieldKind::ComponentRef: {
            const Result<PathTarget> target = lookupPath(value, lookup, true);
            if (!target) return target.failure();
            SceneObject* object = target->object;
            const std::string& className = target->componentClass;
            // Nothing to refer to, so the reference is cleared through the same callback that sets
            // it.
            if (!object) {
                type.assignComponent(slot, nullptr);
                return Status::success();
            }
            // The first component that fits wins, so with no class in the path the order of
            // components on the object decides. The callback knows the field's class and returns
            // false for a component it cannot take, and the search goes on.
            for (const auto& component : object->components()) {
                // Compares with the component's own class name exactly, so naming a base class
                // does not find a component of a derived one.
                if (!className.empty() && component->className() != className) continue;
                if (type.assignComponent(slot, component.get())) return Status::success();
            }
            return fail("object \"" + object->path() + "\" has no " +
                        (className.empty() ? std::string("component of the class this field takes")
                                           : "component " + className + " that this field can take"));
        }
        case FieldKind::Array: {
            if (!value.is_array()) return expected("an array", value);
            // Sized before any element is read, so that the element slots exist and do not move
            // while they are filled. An empty JSON array leaves the field empty.
            type.arrayResize(slot, value.size());
            // Stops at the first bad element. Each level of nesting adds its index in front, as in
            // "element 2: element 0: expected an integer, got a string".
            for (std::size_t i = 0; i < value.size(); ++i)
                if (Status read = readField(*type.element, type.arrayAt(slot, i), value[i], lookup); !read)
                    return fail("element " + std::to_string(i) + ": " + read.error());
            return Status::success();
        }
    }
    return fail("unsupported field kind");
}

namespace {
// Walks the value by its kind and tests each number against one range, which the elements of an
// array and the parts of a vector share.
Status checkNumbers(const FieldType& type, const void* slot, const FieldRange& range) {
    auto check = [&](double value) {
        // Both ends are allowed: a range of 0 to 1 accepts 0 and 1. Written as what passes, so
        // that NaN, for which both comparisons are false, is refused.
        if (value >= range.low && value <= range.high) return Status::success();
        return Status(fail(formatFloat(static_cast<float>(value)) + " is outside the sensible range " +
                           formatFloat(static_cast<float>(range.low)) + " to " +
                           formatFloat(static_cast<float>(range.high))));
    };
    switch (type.kind) {
        case FieldKind::Float: return check(*static_cast<const float*>(slot));
        case FieldKind::Int: return check(*static_cast<const std::int32_t*>(slot));
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(slot);
            for (float part : {v.x, v.y, v.z})
                if (Status ok = check(part); !ok) return ok;
            return Status::success();
        }
        case FieldKind::Array: {
            // The const_cast below is there because arrayAt takes a writable pointer; the elements
            // are only read.
            const std::size_t size = type.arraySize(slot);
            for (std::size_t i = 0; i < size; ++i)
                if (Status ok = checkNumbers(*type.element, type.arrayAt(const_cast<void*>(slot), i), range); !ok)
                    return fail("element " + std::to_string(i) + ": " + ok.error());
            return Status::success();
        }
        // Other kinds, colours and rotations among them, pass even when the field has a range.
        default: return Status::success();
    }
}
}  // namespace

// Looks at the stored value and not at the JSON, so it must run after readField has filled the
// slot.
Status checkFieldRange(const FieldInfo& field, const void* slot) {
    if (!field.range) return Status::success();
    return checkNumbers(*field.type, slot, *field.range);
}

std::string formatFloat(float value) {
    if (value == 0.0f) return "0";  // folds -0 into 0 so printed values compare cleanly
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float:
    // 0.1f gives "0.1", not "0.100000001". Such text fits well within the 32 characters.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "nan";
}

std::string formatVec3(Vec3 value) {
    return "(" + formatFloat(value.x) + ", " + formatFloat(value.y) + ", " + formatFloat(value.z) + ")";
}

std::string formatQuat(Quat value) {
    return "(" + formatFloat(value.x) + ", " + formatFloat(value.y) + ", " + formatFloat(value.z) + ", " +
           formatFloat(value.w) + ")";
}

// Meant for display and comparison, not as input for readField: vectors print in round brackets,
// and a rotation prints its four quaternion parts although it is read as three Euler angles.
std::string formatFieldValue(const FieldType& type, const void* slot) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(slot) ? "true" : "false";
        case FieldKind::Int: return std::to_string(*static_cast<const std::int32_t*>(slot));
        case FieldKind::Float: return formatFloat(*static_cast<const float*>(slot));
        // Dumped as JSON to add quotes and escape line breaks, which keeps the result on one line.
        case FieldKind::String: return json(*static_cast<const std::string*>(slot)).dump();
        case FieldKind::Vec3: return formatVec3(*static_cast<const Vec3*>(slot));
        case FieldKind::Quat: return formatQuat(*static_cast<const Quat*>(slot));
        case FieldKind::Color: {
            const auto& color = *static_cast<const Color32*>(slot);
            return "[" + std::to_string(color.r) + ", " + std::to_string(color.g) + ", " + std::to_string(color.b) +
                   ", " + std::to_string(color.a) + "]";
        }
        case FieldKind::Key: {
            const KeyCode code = *static_cast<const KeyCode*>(slot);
            std::string_view name = keyCodeName(code);
            // A code without a name prints as its number, so it can still be told from other keys.
            return name.empty() ? std::to_string(static_cast<int>(code)) : std::string(name);
        }
        case FieldKind::Clip: {
            const AudioClip& clip = *static_cast<const AudioClip*>(slot);
            return clip.empty() ? "null" : json(clip.name()).dump();
        }
        case FieldKind::ObjectRef: {
            // A reference that points at nothing gives a null pointer here and prints as null
            // without quotes, which sets it apart from a path.
            const SceneObject* object = static_cast<const Ref<SceneObject>*>(slot)->get();
            return object ? json(object->path()).dump() : "null";
        }
        case FieldKind::TransformRef: {
            const Transform* transform = static_cast<const Ref<Transform>*>(slot)->get();
            return transform ? json(transform->sceneObject().path()).dump() : "null";
        }
        case FieldKind::ComponentRef: {
            const Component* component = type.readComponent(slot);
            // Prints the path and class in the form that readField takes, such as "Door:Lever".
            return component ? json(component->sceneObject().path() + ":" + component->className()).dump() : "null";
        }
        case FieldKind::Array: {
            std::string text = "[";
            const std::size_t size = type.arraySize(slot);
            // Elements are formatted by this same function, so nested arrays come out as nested
            // brackets and an empty one as "[]".
            for (std::size_t i = 0; i < size; ++i) {
                if (i) text += ", ";
                text += formatFieldValue(*type.element, type.arrayAt(const_cast<void*>(slot), i));
            }
            return text + "]";
        }
    }
    // Reached only when the kind matches no case above.
    return "?";
}

}  // namespace outrigger
