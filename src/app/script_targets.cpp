/*
 * Runs one parsed scenario action at a time against the world, the headless platform and, when
 * there is a screen, the pointers. perform() switches on the action's kind and either acts
 * directly or hands over to set(), print() or the motion, ads and pointer helpers. set() and
 * print() share one way of naming things: a leading $ for values outside the scene, a colon for a
 * component's member, otherwise an object's property after the last dot. Objects and components
 * are looked up afresh for each action and no pointer to them is kept, so scene changes between
 * actions do no harm. Failures travel back as Status or Result with the text to show, while word
 * counts and number forms are taken as already checked by the parser.
 */
#include "app/script_targets.hpp"

#include <charconv>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/script_ads.hpp"
#include "app/script_motion.hpp"
#include "app/script_pointers.hpp"
#include "engine/audio/headless_audio.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless_platform.hpp"
#include "engine/ui/back_key.hpp"
#include "engine/ui/pointer_input.hpp"
#include "engine/ui/ui_system.hpp"
#include "shared/audio/audio_source.hpp"

namespace outrigger {
namespace {

using nlohmann::json;

// Words the script parser checked as numbers; from_chars, unlike std::stof, takes the tiniest too.
float number(const std::string& text) {
    // Stays 0 if from_chars matches nothing, because its error code is not looked at. Callers must
    // therefore pass only words already known to be numbers.
    float value = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Splits at the last colon, so an object path may itself contain colons. The class name must equal
// className() exactly; naming a base class does not find a derived component. Without a colon both
// halves become the whole word, since npos + 1 wraps round to 0, and the lookup is then made with
// that word as the path.
Result<Component*> findComponent(World& world, const std::string& objectAndClass) {
    const std::size_t colon = objectAndClass.rfind(':');
    const std::string path = objectAndClass.substr(0, colon);
    const std::string className = objectAndClass.substr(colon + 1);
    SceneObject* object = world.findPath(path);
    if (!object) return fail("no object \"" + path + "\" in the scene");
    // The first match in component order wins when an object has several of one class. One already
    // marked for destruction is passed over, so a live one of the same class behind it can still
    // be reached.
    for (const auto& component : object->components())
        if (component->className() == className && !component->destroyPending()) return component.get();
    return fail("object \"" + path + "\" has no component " + className);
}

// OBJECT:CLASS.MEMBER -> the component, and the member's name.
struct ComponentMember {
    // Borrowed from the object that owns it, so use it within the current action only: a later
    // action may destroy the component.
    Component* component;
    std::string name;
};

// Looks for the dot only after the last colon, so dots in the object's path do no harm.
// "Level.1/Door:Lock.open" has its colon at 12 and the dot that counts at 17, which gives
// "Level.1/Door:Lock" to findComponent and "open" as the member's name.
Result<ComponentMember> findMember(World& world, const std::string& target) {
    const std::size_t colon = target.rfind(':');
    const std::size_t dot = target.find('.', colon);
    if (dot == std::string::npos) return fail("\"" + target + "\" must be OBJECT:CLASS.FIELD");
    Result<Component*> component = findComponent(world, target.substr(0, dot));
    if (!component) return component.failure();
    return ComponentMember{*component, target.substr(dot + 1)};
}

// Kept apart from findMember because a missing field is not the end for print(), which goes on to
// try the class's read-only values, while set() stops here with this failure.
Result<const FieldInfo*> fieldOf(const ComponentMember& member) {
    const FieldInfo* field = member.component->classInfo().field(member.name);
    if (!field) return fail(member.component->className() + " has no field \"" + member.name + "\"");
    return field;
}

// One row of the property table. Both functions take the object rather than its Transform because
// some rows, such as active and tag, read the object itself.
struct TransformProperty {
    const char* name;
    std::function<std::string(SceneObject&)> get;
    // Empty when the property cannot be set.
    std::function<Status(SceneObject&, const json&)> set;
};

// Turns a Transform setter into a table entry that reads JSON. The member pointer is captured by
// value, so the returned function stays valid after this call ends.
std::function<Status(SceneObject&, const json&)> vectorSetter(void (Transform::*setter)(Vec3)) {
    return [setter](SceneObject& object, const json& value) {
        // The value is read into a local first, and the setter runs only if that worked, so a
        // malformed vector leaves the transform as it was.
        Vec3 vector;
        if (Status read = readField(fieldTypeOf<Vec3>(), &vector, value, {}); !read) return read;
        (object.transform().*setter)(vector);
        return Status::success();
    };
}

// Accepts a rotation in two forms. [0, 0.7071, 0, 0.7071] has four numbers and is taken as a
// quaternion in x, y, z, w order; [0, 90, 0] has three and goes to readField as Euler angles.
std::function<Status(SceneObject&, const json&)> rotationSetter(void (Transform::*setter)(Quat)) {
    return [setter](SceneObject& object, const json& value) -> Status {
        Quat rotation;
        // Size and element types are both checked before get<float>(), which throws on a part that
        // is not a number. An array of four with a string in it fails this test and is left to
        // readField.
        if (value.is_array() && value.size() == 4 && std::all_of(value.begin(), value.end(), [](const json& part) {
                return part.is_number();
            })) {
            // The four parts are passed on as written: nothing here normalizes them, so a script
            // should give a unit quaternion.
            rotation = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
        } else if (!readField(fieldTypeOf<Quat>(), &rotation, value, {})) {
            return fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got " + value.dump());
        }
        (object.transform().*setter)(rotation);
        return Status::success();
    };
}

// The table is built on the first call and never changes afterwards, which is why findProperty may
// hand out pointers to its rows. A nullptr in the last place marks a property that can only be
// printed. That includes active, which scripts change through the Activate action instead. The tag
// is dumped as JSON so that it prints in quotes with special characters escaped.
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
struct ObjectProperty {
    // Borrowed from the world, unlike property below, which points into the static table and stays
    // valid for the rest of the run.
    SceneObject* object;
    const TransformProperty* property;
};

// Splits at the last dot, because property names have none while object names may:
// "Level.1.position" gives the path "Level.1" and the name "position".
Result<ObjectProperty> findProperty(World& world, const std::string& target) {
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos) return fail("\"" + target + "\" must be OBJECT.PROPERTY or OBJECT:CLASS.FIELD");
    const std::string path = target.substr(0, dot), name = target.substr(dot + 1);
    SceneObject* object = world.findPath(path);
    if (!object) return fail("no object \"" + path + "\" in the scene");
    // Names are compared exactly, including case, so "localposition" is not found.
    for (const auto& candidate : transformProperties())
        if (name == candidate.name) return ObjectProperty{object, &candidate};
    return fail("objects have no property \"" + name + "\"");
}

// Writes six decimals in plain notation, so 1.5 gives 1.500000 and large times never turn to
// exponents. The buffer holds 31 characters and the closing zero, which is room for 24 digits
// before the point.
std::string formatDouble(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The device's vibration pulses so far: their count, then each one's strength and length.
std::string vibrationsOf(const HeadlessPlatform& platform) {
    // With no pulses the text is just "0", so a script can tell a silent device from one that
    // vibrated.
    std::string text = std::to_string(platform.vibrations().size());
    for (const auto& pulse : platform.vibrations())
        text += " (" + formatFloat(pulse.strength) + " for " + formatFloat(pulse.seconds) + " s)";
    return text;
}

// The runner's sound is headless; another back-end keeps no record to show.
Result<HeadlessAudio*> headlessAudio(World& world) {
    // The pointer form of dynamic_cast gives null for another back-end instead of throwing, and
    // that null becomes the failure below. The world keeps ownership of the result.
    if (auto* audio = dynamic_cast<HeadlessAudio*>(&world.audio())) return audio;
    return fail("the sound back-end of this run keeps no record of what it played");
}

// $audio.log and $audio.voices: a count on the print line, then one line each.
Status printAudioRecord(World& world, const std::string& target, std::ostream& out, long frame) {
    // The back-end is checked before anything is written, so a failing print leaves no half record
    // in the output.
    Result<HeadlessAudio*> found = headlessAudio(world);
    if (!found) return found.failure();
    HeadlessAudio* audio = *found;
    // Lines are gathered first because their count goes out ahead of them. Two events in frame 12
    // give "[12] print $audio.log = 2" and then two lines starting with "[12] audio ".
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
    return Status::success();
}

// What a component shows beyond its fields: its class's read-only values.
std::optional<std::string> componentState(const Component& component, const std::string& name) {
    // Gives nothing when the class has no such value, and print() then reports the missing field.
    // Fields are tried before this, so a field hides a read-only value of the same name.
    const ReadoutInfo* readout = component.classInfo().readout(name);
    if (!readout) return std::nullopt;
    std::string text;
    // The value reaches us only as an untyped pointer inside the callback. It is formatted there,
    // with the type the readout declares, so the pointer is not kept beyond the call.
    readout->read(component, [&](const void* value) { text = formatFieldValue(*readout->type, value); });
    return text;
}

// set $audio.defaultClipLength SECONDS, set $audio.clipLength.NAME SECONDS
Status setAudioValue(World& world, const std::string& target, const json& value) {
    // set() turns a bare word into a JSON string, so something like "long" stops here before
    // get<float>() could throw on it.
    if (!value.is_number()) return fail("\"" + target + "\" takes a number, got " + value.dump());
    const float number = value.get<float>();
    Result<HeadlessAudio*> found = headlessAudio(world);
    if (!found) return found.failure();
    HeadlessAudio* audio = *found;
    // Everything behind this prefix is the clip's name, dots included:
    // "$audio.clipLength.door.open" sets the length of "door.open".
    const std::string clipPrefix = "$audio.clipLength.";
    // The range check belongs to the back-end: its setters answer false for a length they refuse,
    // and that answer becomes the message below.
    bool accepted = false;
    if (target == "$audio.defaultClipLength")
        accepted = audio->setDefaultClipLength(number);
    else if (target.rfind(clipPrefix, 0) == 0)
        accepted = audio->setClipLength(target.substr(clipPrefix.size()), number);
    else
        return fail("unknown value \"" + target + "\"");
    if (!accepted) return fail("a clip length must be a number of seconds above 0, got " + value.dump());
    return Status::success();
}

// $instance.CLASS.SLOT: the component a class-wide slot holds, or null.
Result<std::string> instanceSlotValue(const World& world, const std::string& name) {
    // Splits at the first dot, with "$instance." already cut off by the caller:
    // "$instance.Game.main" arrives as "Game.main" and gives the class "Game" and the slot "main".
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return fail("\"$instance." + name + "\" must be $instance.CLASS.SLOT");
    const std::string className = name.substr(0, dot), slotName = name.substr(dot + 1);
    const ClassInfo* info = world.classes().find(className);
    if (!info) return fail("no class \"" + className + "\"");
    const InstanceSlotInfo* slot = info->instanceSlot(slotName);
    if (!slot) return fail(className + " has no class-wide slot \"" + slotName + "\"");
    return formatFieldValue(*slot->type, slot->slot);
}

}  // namespace

// Key names win over field names, so a binding field that shares its name with a key cannot be
// reached by that word. The field's value is read at the time of the call, so a script naming a
// binding follows any change to it.
Result<KeyCode> ScriptTargets::resolveKey(const std::string& word) const {
    if (auto known = keyCodeFromName(word)) return *known;
    // Otherwise the name of a key-code field (a binding) of a component in play.
    for (SceneObject* object : world_.objectsInOrder())
        for (const auto& component : object->components()) {
            // A field of the same name that holds something other than a key is skipped and the
            // search goes on. With several matching bindings the first in object and component
            // order decides.
            const FieldInfo* field = component->classInfo().field(word);
            if (field && field->type->kind == FieldKind::Key)
                return *static_cast<const KeyCode*>(field->address(*component));
        }
    return fail("\"" + word + "\" is neither a key name, a key number nor a binding field of the scene");
}

// $cursor.*, $input.*, $instance.*: what game code reads of the input, and the class-wide slots.
Result<std::string> ScriptTargets::inputValue(const std::string& target) const {
    // Drops the leading $. The numbers in the substr calls below are the lengths of the prefixes
    // just tested, 11 for "input.held." and 9 for "instance.", and must change along with them.
    const std::string name = target.substr(1);
    const Input& input = world_.input();
    if (name == "cursor.lockState") return std::string(input.cursorLock() == CursorLock::Locked ? "Locked" : "None");
    if (name == "cursor.visible") return std::string(input.cursorVisible() ? "true" : "false");
    if (name.rfind("input.held.", 0) == 0) {
        const Result<KeyCode> code = resolveKey(name.substr(11));
        if (!code) return code.failure();
        return std::string(input.held(*code) ? "true" : "false");
    }
    if (name.rfind("input.axis.", 0) == 0) return formatFloat(input.axis(name.substr(11)));
    if (name.rfind("instance.", 0) == 0) return instanceSlotValue(world_, name.substr(9));
    return fail("unknown value \"" + target + "\"");
}

// Works out the value first and writes one line at the end, so a failed lookup prints nothing. The
// audio records and the ads values return early because their helpers do their own writing.
Status ScriptTargets::print(const std::string& target, std::ostream& out, long frame) {
    std::string value;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. A $
    // target that also contains a colon is therefore handled here and never as a component.
    if (target.rfind('$', 0) == 0) {
        const std::string name = target.substr(1);
        GameTime& time = world_.time();
        if (name == "time.scale") value = formatFloat(time.timeScale());
        else if (name == "time.time") value = formatDouble(time.time());
        else if (name == "time.frame") value = std::to_string(time.frameCount());
        else if (name == "time.fixedDelta") value = formatFloat(time.fixedDeltaTime());
        else if (name == "audio.volume") value = formatFloat(world_.audio().globalVolume());
        else if (name == "ui.quitQuestion" && pointers_) value = pointers_->ui().quitPanel().isOpen() ? "open" : "closed";
        else if (name == "audio.log" || name == "audio.voices") return printAudioRecord(world_, target, out, frame);
        else if (isAdsValue(target)) return printAdsValue(world_, target, out, frame);
        else if (name == "scene.name") value = json(world_.activeSceneName()).dump();
        else if (name == "scene.index") value = std::to_string(world_.activeSceneIndex());
        else if (name == "scene.count") value = std::to_string(world_.sceneCount());
        else if (name == "scene.objects") value = std::to_string(world_.objectsInOrder().size());
        else if (name == "platform.reachability") value = std::string(reachabilityName(platform_.internetReachability()));
        else if (name == "platform.battery") value = formatFloat(platform_.batteryLevel());
        else if (name == "platform.memory") value = std::to_string(platform_.systemMemoryMegabytes());
        else if (name == "platform.focused") value = platform_.focused() ? "true" : "false";
        else if (name == "platform.vibrations") value = vibrationsOf(platform_);
        else if (name == "platform.safearea") {
            const SafeArea area = platform_.safeArea();
            value = formatFloat(area.left) + " " + formatFloat(area.top) + " " + formatFloat(area.right) + " " +
                    formatFloat(area.bottom);
        }
        else if (auto motion = motionValue(name, platform_)) value = std::move(*motion);
        else if (name.rfind("settings.", 0) == 0) value = std::to_string(world_.settings().getInt(name.substr(9)));
        else {
            // Must stay last in the chain, because inputValue reports a name it does not know as
            // an unknown value. That is also what $ui.quitQuestion comes to in a run without a
            // screen.
            Result<std::string> other = inputValue(target);
            if (!other) return other.failure();
            value = std::move(other).value();
        }
    } else if (target.find(':') != std::string::npos) {
        const Result<ComponentMember> member = findMember(world_, target);
        if (!member) return member.failure();
        const Result<const FieldInfo*> field = fieldOf(*member);
        if (field) {
            value = formatFieldValue(*(*field)->type, (*field)->address(*member->component));
        } else if (auto state = componentState(*member->component, member->name)) {
            value = *state;
        } else {
            // Neither a field nor a read-only value has this name; the message from the field
            // lookup serves for both.
            return field.failure();
        }
    } else {
        const Result<ObjectProperty> found = findProperty(world_, target);
        if (!found) return found.failure();
        value = found->property->get(*found->object);
    }
    out << '[' << frame << "] print " << target << " = " << value << '\n';
    return Status::success();
}

// The text is read as JSON before the target is looked at. 5 becomes a number, [1, 2, 3] an array
// and true a boolean, while Space is no JSON and becomes the string "Space". To give a string that
// looks like a number, put it in quotes.
Status ScriptTargets::set(const std::string& target, const std::string& text) {
    // A bare word reads as a string, so key names and paths need no quotes;
    // so does anything else that is no JSON value (a number past a double too).
    Result<json> parsed = parseJson(text, "");
    json value = parsed ? std::move(parsed).value() : json(text);
    // Tested before the colon, so a clip name may contain one. Other $ names are not handled by
    // set() and fall through to the property lookup: $time.scale would be searched for as an
    // object called "$time".
    if (target.rfind("$audio.", 0) == 0) return setAudioValue(world_, target, value);
    if (target.find(':') != std::string::npos) {
        const Result<ComponentMember> member = findMember(world_, target);
        if (!member) return member.failure();
        const Result<const FieldInfo*> field = fieldOf(*member);
        if (!field) return field.failure();
        // Lets readField find scene objects by path while it reads the value.
        auto lookup = [this](std::string_view path) { return world_.findPath(path); };
        // This is the component's own storage, so readField writes straight into the live field
        // and no setter of the component runs here.
        void* slot = (*field)->address(*member->component);
        if (Status read = readField(*(*field)->type, slot, value, lookup); !read)
            return fail("field \"" + (*field)->name + "\": " + read.error());
        if (Status sensible = checkFieldRange(**field, slot); !sensible)
            return fail("field \"" + (*field)->name + "\": " + sensible.error());
        return Status::success();
    }
    const Result<ObjectProperty> found = findProperty(world_, target);
    if (!found) return found.failure();
    const TransformProperty& property = *found->property;
    // An empty std::function throws when called, so the test has to come before the call below.
    // Setting "forward", for example, ends here.
    if (!property.set) return fail(std::string("property \"") + property.name + "\" cannot be set");
    return property.set(*found->object, value);
}

// Each action is finished or refused within this call. Only Press leaves work behind: its key goes
// down here and is noted in pressed, while a key from Hold stays down until a Release names it.
Status ScriptTargets::perform(const ScriptAction& action, std::vector<KeyCode>& pressed, std::ostream& out,
                              long frame) {
    const auto& words = action.words;
    InputSystem& input = world_.inputSystem();
    switch (action.kind) {
        case ActionKind::Hold:
        case ActionKind::Release:
        case ActionKind::Press: {
            const Result<KeyCode> code = resolveKey(words[0]);
            if (!code) return code.failure();
            if (action.kind == ActionKind::Release) {
                input.keyUp(*code, InputSource::Script);
            } else {
                input.keyDown(*code, InputSource::Script);
                // Stores the resolved code rather than the word, so the runner releases the same
                // key even if the binding changes during the frame.
                if (action.kind == ActionKind::Press) pressed.push_back(*code);
            }
            return Status::success();
        }
        case ActionKind::Axis:
            input.setAxis(words[0], number(words[1]), InputSource::Script);
            return Status::success();
        case ActionKind::Call: {
            const Result<Component*> found = findComponent(world_, words[0]);
            if (!found) return found.failure();
            Component* component = *found;
            const OperationInfo* operation = component->classInfo().operation(words[1]);
            if (!operation) return fail(component->className() + " has no operation \"" + words[1] + "\"");
            // The words are OBJECT:CLASS, the operation and an optional number, so three words
            // mean that a number was given.
            const bool numberGiven = words.size() == 3;
            if (numberGiven && !operation->takesInt)
                return fail(component->className() + "." + words[1] + " takes no number");
            // An operation that takes a number but was given none gets 0.
            const std::int32_t argument = numberGiven ? static_cast<std::int32_t>(std::stoll(words[2])) : 0;
            // The call goes through the world's guard together with the component and the
            // operation's name. The action then counts as done, whatever the operation itself
            // achieved.
            world_.guarded(*component, words[1].c_str(), [&] { component->callOperation(words[1], argument); });
            return Status::success();
        }
        // The value comes from action.rest and not from a single word, since JSON such as [1, 2,
        // 3] may contain spaces.
        case ActionKind::Set: return set(words[0], action.rest);
        case ActionKind::Print: return print(words[0], out, frame);
        case ActionKind::Load: {
            // A word counts as a scene index only if all of it is an int. "2" loads scene 2, while
            // "2ndLevel" stops parsing after the 2 and is loaded by name, as is a number too large
            // for an int. A scene whose name is a plain number can thus be loaded only by its
            // index.
            int index = 0;
            auto [end, error] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), index);
            if (error == std::errc() && end == words[0].data() + words[0].size()) world_.loadScene(index);
            else world_.loadScene(words[0]);
            return Status::success();
        }
        case ActionKind::Activate: {
            SceneObject* object = world_.findPath(words[0]);
            if (!object) return fail("no object \"" + words[0] + "\" in the scene");
            object->setActive(words[1] == "true");
            return Status::success();
        }
        case ActionKind::Enable: {
            const Result<Component*> component = findComponent(world_, words[0]);
            if (!component) return component.failure();
            (*component)->setEnabled(words[1] == "true");
            return Status::success();
        }
        case ActionKind::TimeScale:
            world_.time().setTimeScale(number(words[0]));
            return Status::success();
        case ActionKind::Volume:
            world_.audio().setGlobalVolume(number(words[0]));
            return Status::success();
        case ActionKind::Reachability:
            // Any word other than "none" and "carrier" means the local network.
            platform_.setReachability(words[0] == "none"      ? Reachability::NotReachable
                                      : words[0] == "carrier" ? Reachability::ViaCarrierDataNetwork
                                                              : Reachability::ViaLocalAreaNetwork);
            return Status::success();
        case ActionKind::Battery:
            platform_.setBatteryLevel(number(words[0]));
            return Status::success();
        case ActionKind::Memory:
            platform_.setSystemMemoryMegabytes(std::stoi(words[0]));
            return Status::success();
        case ActionKind::SafeArea:
            platform_.setSafeArea(SafeArea{number(words[0]), number(words[1]), number(words[2]), number(words[3])});
            return Status::success();
        case ActionKind::Accelerometer:
        case ActionKind::Tilt:
        case ActionKind::Orientation: return performMotionAction(action, platform_);
        case ActionKind::Focus:
            // The platform's state changes before the world is told, so code that reacts to the
            // message and asks the platform finds the new state.
            platform_.setFocused(words[0] == "true");
            world_.postFocus(words[0] == "true");
            // As in the game client: a lost focus takes every finger and button away.
            if (words[0] == "false" && pointers_) pointers_->releaseAll();
            return Status::success();
        case ActionKind::LowMemory:
            world_.postLowMemory();
            return Status::success();
        case ActionKind::Quit:
            world_.postQuit();
            return Status::success();
        case ActionKind::Back:
            // Escape or the back key, as the game client takes them.
            if (!pointers_) return fail("the back key needs a screen, and this run has none");
            (void)pressBackKey(pointers_->ui());
            // Success means only that the key was passed on; what pressBackKey returns is dropped
            // on purpose.
            return Status::success();
        case ActionKind::Store:
            // Read back with print $settings.NAME, which uses getInt on the same settings.
            world_.settings().setInt(words[0], std::stoi(words[1]));
            return Status::success();
        case ActionKind::Ads: return performAdsAction(world_, words);
        case ActionKind::Trigger: {
            // Both objects are looked up before anything is queued, so a missing one leaves the
            // queue untouched. If both are missing, the receiver is the one reported.
            SceneObject* receiver = world_.findPath(words[1]);
            SceneObject* other = world_.findPath(words[2]);
            if (!receiver) return fail("no object \"" + words[1] + "\" in the scene");
            if (!other) return fail("no object \"" + words[2] + "\" in the scene");
            world_.queueTrigger(*receiver, *other, words[0] == "enter");
            return Status::success();
        }
        case ActionKind::Touch:
        case ActionKind::Mouse:
            if (!pointers_) return fail("this run has no screen for touches and the mouse");
            // Takes the pointers by reference, so the null test above has to come first.
            return performPointerAction(action, world_, *pointers_);
    }
    // Each case above returns, so this is reached only by a kind that has none. Leaving out a
    // default lets compilers warn when a new ActionKind is not handled here.
    return fail("unknown action");
}

}  // namespace outrigger
