#include "app/script_targets.hpp"

#include <charconv>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/headless_audio.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless_platform.hpp"
#include "shared/audio/audio_source.hpp"

namespace outrigger {
namespace {

using nlohmann::json;

// Words the script parser checked as numbers; from_chars, unlike std::stof, takes the tiniest too.
float number(const std::string& text) {
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string findComponent(World& world, const std::string& objectAndClass, Component*& found) {
    const std::size_t colon = objectAndClass.rfind(':');
    const std::string path = objectAndClass.substr(0, colon);
    const std::string className = objectAndClass.substr(colon + 1);
    SceneObject* object = world.findPath(path);
    if (!object) return "no object \"" + path + "\" in the scene";
    for (const auto& component : object->components())
        if (component->className() == className && !component->destroyPending()) {
            found = component.get();
            return {};
        }
    return "object \"" + path + "\" has no component " + className;
}

// OBJECT:CLASS.FIELD -> the component and its field.
std::string findField(World& world, const std::string& target, Component*& component, const FieldInfo*& field) {
    const std::size_t colon = target.rfind(':');
    const std::size_t dot = target.find('.', colon);
    if (dot == std::string::npos) return "\"" + target + "\" must be OBJECT:CLASS.FIELD";
    if (auto problem = findComponent(world, target.substr(0, dot), component); !problem.empty()) return problem;
    field = component->classInfo().field(target.substr(dot + 1));
    if (!field) return component->className() + " has no field \"" + target.substr(dot + 1) + "\"";
    return {};
}

struct TransformProperty {
    const char* name;
    std::function<std::string(SceneObject&)> get;
    // Empty when the property cannot be set; returns "" or the problem.
    std::function<std::string(SceneObject&, const json&)> set;
};

std::function<std::string(SceneObject&, const json&)> vectorSetter(void (Transform::*setter)(Vec3)) {
    return [setter](SceneObject& object, const json& value) {
        Vec3 vector;
        if (auto problem = readFieldValue(fieldTypeOf<Vec3>(), &vector, value, {}); !problem.empty()) return problem;
        (object.transform().*setter)(vector);
        return std::string();
    };
}

std::function<std::string(SceneObject&, const json&)> rotationSetter(void (Transform::*setter)(Quat)) {
    return [setter](SceneObject& object, const json& value) {
        Quat rotation;
        if (value.is_array() && value.size() == 4 && std::all_of(value.begin(), value.end(), [](const json& part) {
                return part.is_number();
            })) {
            rotation = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
        } else if (auto problem = readFieldValue(fieldTypeOf<Quat>(), &rotation, value, {}); !problem.empty()) {
            return std::string("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got ") + value.dump();
        }
        (object.transform().*setter)(rotation);
        return std::string();
    };
}

const std::vector<TransformProperty>& transformProperties() {
    static const std::vector<TransformProperty> properties = {
        {"position", [](SceneObject& o) { return formatVec3(o.transform().position()); },
         vectorSetter(&Transform::setPosition)},
        {"localPosition", [](SceneObject& o) { return formatVec3(o.transform().localPosition()); },
         vectorSetter(&Transform::setLocalPosition)},
        {"rotation", [](SceneObject& o) { return formatQuat(o.transform().rotation()); },
         rotationSetter(&Transform::setRotation)},
        {"localRotation", [](SceneObject& o) { return formatQuat(o.transform().localRotation()); },
         rotationSetter(&Transform::setLocalRotation)},
        {"eulerAngles", [](SceneObject& o) { return formatVec3(o.transform().eulerAngles()); },
         vectorSetter(&Transform::setEulerAngles)},
        {"localEulerAngles", [](SceneObject& o) { return formatVec3(o.transform().localEulerAngles()); },
         vectorSetter(&Transform::setLocalEulerAngles)},
        {"localScale", [](SceneObject& o) { return formatVec3(o.transform().localScale()); },
         vectorSetter(&Transform::setLocalScale)},
        {"lossyScale", [](SceneObject& o) { return formatVec3(o.transform().lossyScale()); }, nullptr},
        {"forward", [](SceneObject& o) { return formatVec3(o.transform().forward()); }, nullptr},
        {"up", [](SceneObject& o) { return formatVec3(o.transform().up()); }, nullptr},
        {"right", [](SceneObject& o) { return formatVec3(o.transform().right()); }, nullptr},
        {"active", [](SceneObject& o) { return std::string(o.activeSelf() ? "true" : "false"); }, nullptr},
        {"activeInHierarchy", [](SceneObject& o) { return std::string(o.activeInHierarchy() ? "true" : "false"); },
         nullptr},
        {"tag", [](SceneObject& o) { return json(o.tag()).dump(); }, nullptr},
    };
    return properties;
}

// OBJECT.PROPERTY -> the object and the property.
std::string findProperty(World& world, const std::string& target, SceneObject*& object,
                         const TransformProperty*& property) {
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos) return "\"" + target + "\" must be OBJECT.PROPERTY or OBJECT:CLASS.FIELD";
    const std::string path = target.substr(0, dot), name = target.substr(dot + 1);
    object = world.findPath(path);
    if (!object) return "no object \"" + path + "\" in the scene";
    for (const auto& candidate : transformProperties())
        if (name == candidate.name) {
            property = &candidate;
            return {};
        }
    return "objects have no property \"" + name + "\"";
}

std::string formatDouble(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The runner's sound is headless; another back-end keeps no record to show.
std::string headlessAudio(World& world, HeadlessAudio*& audio) {
    audio = dynamic_cast<HeadlessAudio*>(&world.audio());
    return audio ? std::string() : "the sound back-end of this run keeps no record of what it played";
}

// $audio.log and $audio.voices: a count on the print line, then one line each.
std::string printAudioRecord(World& world, const std::string& target, std::ostream& out, long frame) {
    HeadlessAudio* audio = nullptr;
    if (auto problem = headlessAudio(world, audio); !problem.empty()) return problem;
    std::vector<std::string> lines;
    std::string prefix;
    if (target == "$audio.log") {
        for (const AudioEvent& event : audio->history()) lines.push_back(formatAudioEvent(event));
        prefix = "audio ";
    } else {
        for (const auto& [id, voice] : audio->voices()) lines.push_back(formatVoice(voice));
        prefix = "voice ";
    }
    out << '[' << frame << "] print " << target << " = " << lines.size() << '\n';
    for (const auto& line : lines) out << '[' << frame << "] " << prefix << line << '\n';
    return {};
}

// What a component shows beyond its fields: its class's read-only values.
std::optional<std::string> componentState(const Component& component, const std::string& name) {
    const ReadoutInfo* readout = component.classInfo().readout(name);
    if (!readout) return std::nullopt;
    std::string text;
    readout->read(component, [&](const void* value) { text = formatFieldValue(*readout->type, value); });
    return text;
}

// set $audio.defaultClipLength SECONDS, set $audio.clipLength.NAME SECONDS
std::string setAudioValue(World& world, const std::string& target, const json& value) {
    if (!value.is_number()) return "\"" + target + "\" takes a number, got " + value.dump();
    const float number = value.get<float>();
    HeadlessAudio* audio = nullptr;
    if (auto problem = headlessAudio(world, audio); !problem.empty()) return problem;
    const std::string clipPrefix = "$audio.clipLength.";
    bool accepted = false;
    if (target == "$audio.defaultClipLength")
        accepted = audio->setDefaultClipLength(number);
    else if (target.rfind(clipPrefix, 0) == 0)
        accepted = audio->setClipLength(target.substr(clipPrefix.size()), number);
    else
        return "unknown value \"" + target + "\"";
    return accepted ? std::string() : "a clip length must be a number of seconds above 0, got " + value.dump();
}

}  // namespace

std::string ScriptTargets::resolveKey(const std::string& word, KeyCode& code) const {
    if (auto known = keyCodeFromName(word)) {
        code = *known;
        return {};
    }
    // Otherwise the name of a key-code field (a binding) of a component in play.
    for (SceneObject* object : world_.objectsInOrder())
        for (const auto& component : object->components()) {
            const FieldInfo* field = component->classInfo().field(word);
            if (field && field->type->kind == FieldKind::Key) {
                code = *static_cast<const KeyCode*>(field->address(*component));
                return {};
            }
        }
    return "\"" + word + "\" is neither a key name, a key number nor a binding field of the scene";
}

std::string ScriptTargets::print(const std::string& target, std::ostream& out, long frame) {
    std::string value;
    if (target.rfind('$', 0) == 0) {
        const std::string name = target.substr(1);
        GameTime& time = world_.time();
        if (name == "time.scale") value = formatFloat(time.timeScale());
        else if (name == "time.time") value = formatDouble(time.time());
        else if (name == "time.frame") value = std::to_string(time.frameCount());
        else if (name == "time.fixedDelta") value = formatFloat(time.fixedDeltaTime());
        else if (name == "audio.volume") value = formatFloat(world_.audio().globalVolume());
        else if (name == "audio.log" || name == "audio.voices") return printAudioRecord(world_, target, out, frame);
        else if (name == "scene.name") value = json(world_.activeSceneName()).dump();
        else if (name == "scene.index") value = std::to_string(world_.activeSceneIndex());
        else if (name == "scene.count") value = std::to_string(world_.sceneCount());
        else if (name == "scene.objects") value = std::to_string(world_.objectsInOrder().size());
        else if (name == "platform.reachability") value = std::string(reachabilityName(platform_.internetReachability()));
        else if (name == "platform.battery") value = formatFloat(platform_.batteryLevel());
        else if (name == "platform.memory") value = std::to_string(platform_.systemMemoryMegabytes());
        else if (name == "platform.focused") value = platform_.focused() ? "true" : "false";
        else if (name.rfind("settings.", 0) == 0) value = std::to_string(world_.settings().getInt(name.substr(9)));
        else return "unknown value \"" + target + "\"";
    } else if (target.find(':') != std::string::npos) {
        Component* component = nullptr;
        const FieldInfo* field = nullptr;
        if (auto problem = findField(world_, target, component, field); !problem.empty()) {
            auto state = component ? componentState(*component, target.substr(target.find('.', target.rfind(':')) + 1))
                                   : std::nullopt;
            if (!state) return problem;
            value = *state;
        } else {
            value = formatFieldValue(*field->type, field->address(*component));
        }
    } else {
        SceneObject* object = nullptr;
        const TransformProperty* property = nullptr;
        if (auto problem = findProperty(world_, target, object, property); !problem.empty()) return problem;
        value = property->get(*object);
    }
    out << '[' << frame << "] print " << target << " = " << value << '\n';
    return {};
}

std::string ScriptTargets::set(const std::string& target, const std::string& text) {
    json value;
    try {
        value = json::parse(text);
    } catch (const json::parse_error&) {
        // A bare word reads as a string, so key names and paths need no quotes.
        value = text;
    }
    if (target.rfind("$audio.", 0) == 0) return setAudioValue(world_, target, value);
    if (target.find(':') != std::string::npos) {
        Component* component = nullptr;
        const FieldInfo* field = nullptr;
        if (auto problem = findField(world_, target, component, field); !problem.empty()) return problem;
        auto lookup = [this](std::string_view path) { return world_.findPath(path); };
        if (auto problem = readFieldValue(*field->type, field->address(*component), value, lookup); !problem.empty())
            return "field \"" + field->name + "\": " + problem;
        return {};
    }
    SceneObject* object = nullptr;
    const TransformProperty* property = nullptr;
    if (auto problem = findProperty(world_, target, object, property); !problem.empty()) return problem;
    if (!property->set) return std::string("property \"") + property->name + "\" cannot be set";
    return property->set(*object, value);
}

std::string ScriptTargets::perform(const ScriptAction& action, std::vector<KeyCode>& pressed, std::ostream& out,
                                   long frame) {
    const auto& words = action.words;
    InputSystem& input = world_.inputSystem();
    KeyCode code = KeyCode::None;
    switch (action.kind) {
        case ActionKind::Hold:
        case ActionKind::Release:
        case ActionKind::Press:
            if (auto problem = resolveKey(words[0], code); !problem.empty()) return problem;
            if (action.kind == ActionKind::Release) {
                input.keyUp(code, InputSource::Script);
            } else {
                input.keyDown(code, InputSource::Script);
                if (action.kind == ActionKind::Press) pressed.push_back(code);
            }
            return {};
        case ActionKind::Axis:
            input.setAxis(words[0], number(words[1]), InputSource::Script);
            return {};
        case ActionKind::Call: {
            Component* component = nullptr;
            if (auto problem = findComponent(world_, words[0], component); !problem.empty()) return problem;
            if (!component->classInfo().operation(words[1]))
                return component->className() + " has no operation \"" + words[1] + "\"";
            world_.guarded(*component, words[1].c_str(), [&] { component->callOperation(words[1]); });
            return {};
        }
        case ActionKind::Set: return set(words[0], action.rest);
        case ActionKind::Print: return print(words[0], out, frame);
        case ActionKind::Load: {
            int index = 0;
            auto [end, error] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), index);
            if (error == std::errc() && end == words[0].data() + words[0].size()) world_.loadScene(index);
            else world_.loadScene(words[0]);
            return {};
        }
        case ActionKind::Activate: {
            SceneObject* object = world_.findPath(words[0]);
            if (!object) return "no object \"" + words[0] + "\" in the scene";
            object->setActive(words[1] == "true");
            return {};
        }
        case ActionKind::Enable: {
            Component* component = nullptr;
            if (auto problem = findComponent(world_, words[0], component); !problem.empty()) return problem;
            component->setEnabled(words[1] == "true");
            return {};
        }
        case ActionKind::TimeScale: world_.time().setTimeScale(number(words[0])); return {};
        case ActionKind::Volume: world_.audio().setGlobalVolume(number(words[0])); return {};
        case ActionKind::Reachability:
            platform_.setReachability(words[0] == "none"      ? Reachability::NotReachable
                                      : words[0] == "carrier" ? Reachability::ViaCarrierDataNetwork
                                                              : Reachability::ViaLocalAreaNetwork);
            return {};
        case ActionKind::Battery: platform_.setBatteryLevel(number(words[0])); return {};
        case ActionKind::Memory: platform_.setSystemMemoryMegabytes(std::stoi(words[0])); return {};
        case ActionKind::Focus:
            platform_.setFocused(words[0] == "true");
            world_.postFocus(words[0] == "true");
            return {};
        case ActionKind::LowMemory: world_.postLowMemory(); return {};
        case ActionKind::Quit: world_.postQuit(); return {};
        case ActionKind::Store: world_.settings().setInt(words[0], std::stoi(words[1])); return {};
        case ActionKind::Trigger: {
            SceneObject* receiver = world_.findPath(words[1]);
            SceneObject* other = world_.findPath(words[2]);
            if (!receiver) return "no object \"" + words[1] + "\" in the scene";
            if (!other) return "no object \"" + words[2] + "\" in the scene";
            world_.queueTrigger(*receiver, *other, words[0] == "enter");
            return {};
        }
    }
    return "unknown action";
}

}  // namespace outrigger
