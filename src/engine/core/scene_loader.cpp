/*
 * Builds a staged scene from JSON in two passes: first all objects and components, with the part
 * files they include, then the component fields, whose references may point at any object built.
 * Each file gets a Scope that maps its own paths to objects, and an included part's objects are
 * entered into the including scope as well. Fields wait in pending_ as pointers into the parsed
 * documents, so documents and scopes must live until the second pass is over. Errors are thrown as
 * SceneError from any depth and become a failed Result in stage().
 */
#include "engine/core/scene_loader.hpp"

#include <deque>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/part_paths.hpp"

namespace outrigger {
namespace {

using nlohmann::json;

// Thrown inside the loader only, caught at its edge and turned into the message.
struct SceneError {
    std::string message;
};

// One file's view of the scene: the scene file itself, or one placed part.
// Paths are the file's own, from its top level, whatever name and place the
// including file gives the part.
struct Scope {
    std::string context;           // what messages start with: the file, then each part on the way
    std::filesystem::path file;    // absolute and normal; empty for a scene given as text
    std::filesystem::path folder;  // where its part paths start; empty: it can include none
    const Scope* outer = nullptr;  // the including file's scope
    // 0 for the scene itself, one more for each part on the way in.
    int depth = 0;
    // Holds the objects of included parts too, under the paths they have in this file.
    std::unordered_map<std::string, SceneObject*> byPath;
    // Lets includePart() enter a part's objects in a fixed order, which the map does not have.
    std::vector<std::pair<std::string, SceneObject*>> inOrder;  // every object, as built
    std::vector<SceneObject*> roots;                            // its top-level objects
};

// A reference resolves in its own file first, then in the files around it.
SceneObject* findInScopes(const Scope* scope, std::string_view path) {
    // A part's own "Lamp" thus hides a "Lamp" of the including file, while a path the part lacks
    // may still be found further out. Null when no scope has it.
    for (; scope; scope = scope->outer)
        if (auto found = scope->byPath.find(std::string(path)); found != scope->byPath.end()) return found->second;
    return nullptr;
}

struct PendingComponent {
    Component* component;
    // Points into a parsed document: the scene's is held by stage(), a part's by documents_.
    const json* fields;
    const Scope* scope;  // where its references resolve and its messages start
    std::string where;   // object path and class, for messages
};

bool isValidName(const std::string& name) {
    // A '/' in a name would make paths ambiguous: an object "a/b" would look like a child "b" of
    // "a".
    return !name.empty() && name.find('/') == std::string::npos && name.find(':') == std::string::npos;
}

class Builder {
public:
    Builder(World& world, std::filesystem::path scenesFolder) : world_(world), scenesFolder_(std::move(scenesFolder)) {}

    // Check the document, build every object, then assign the fields. The order matters, as a
    // reference can only resolve once its target is in a scope.
    StagedScene build(const json& document, const std::string& label, const std::filesystem::path& file,
                      const std::filesystem::path& folder, std::string name, int buildIndex) {
        Scope& scope = scopes_.emplace_back();
        scope.context = label;
        scope.file = file;
        scope.folder = folder;
        checkDocument(document, scope, "", "the file");

        StagedScene scene;
        scene.name = std::move(name);
        scene.buildIndex = buildIndex;
        // The build methods add objects through this pointer to the local scene, so it is of use
        // only until build() returns.
        scene_ = &scene;
        buildEntries(document["objects"], nullptr, "", scope);
        assignFields();
        return scene;
    }

private:
    // Makes "level.json: object "Door": unknown field "x"" from the context, the place and the
    // problem. It does not return, so the checks that call it need no else branch.
    [[noreturn]] static void fail(const Scope& scope, const std::string& where, const std::string& problem) {
        throw SceneError{scope.context + ": " + (where.empty() ? "" : where + ": ") + problem};
    }

    static void checkDocument(const json& document, const Scope& scope, const std::string& where,
                              const std::string& what) {
        if (!document.is_object()) fail(scope, where, what + " must hold a JSON object with an \"objects\" array");
        // Unknown keys come before the missing array, so a misspelt "object" is reported by its
        // name.
        for (const auto& [key, value] : document.items())
            if (key != "objects") fail(scope, where, "unknown key \"" + key + "\" (a scene holds only \"objects\")");
        if (!document.contains("objects") || !document["objects"].is_array())
            fail(scope, where, "missing \"objects\" array");
    }

    static Vec3 readVec3(const json& value, const Scope& scope, const std::string& where, const std::string& key) {
        Vec3 read{};
        // Goes through the same codec as component fields; the lookup is empty because a vector
        // holds no references.
        if (Status done = readField(fieldTypeOf<Vec3>(), &read, value, {}); !done)
            fail(scope, where, "field \"" + key + "\": " + done.error());
        return read;
    }

    // Records an object under its path in the scope; the path must be new there.
    static void addPath(Scope& scope, const std::string& path, SceneObject& object, const std::string& where) {
        // emplace() leaves an existing path alone, so the second object is reported and the first
        // is not replaced.
        if (!scope.byPath.emplace(path, &object).second)
            fail(scope, where, "duplicate object path \"" + path + "\" (two siblings share the name)");
        scope.inOrder.emplace_back(path, &object);
    }

    void buildEntries(const json& entries, SceneObject* parent, const std::string& parentPath, Scope& scope) {
        // Entries are built in file order, which is why a part's "parent" can only name an object
        // before it. An entry that is no JSON object goes to buildObject(), which reports it.
        for (const auto& entry : entries) {
            if (entry.is_object() && entry.contains("part"))
                includePart(entry, parent, parentPath, scope);
            else
                buildObject(entry, parent, parentPath, scope);
        }
    }

    void buildObject(const json& description, SceneObject* parent, const std::string& parentPath, Scope& scope) {
        // Names the place until the object's own path is known.
        const std::string at = parentPath.empty() ? "top level" : "children of \"" + parentPath + "\"";
        if (!description.is_object()) fail(scope, at, "each object must be a JSON object");
        if (!description.contains("name") || !description["name"].is_string() ||
            description["name"].get<std::string>().empty())
            fail(scope, at, "an object without a \"name\" string");
        const std::string name = description["name"].get<std::string>();
        if (!isValidName(name)) fail(scope, at, "object name \"" + name + "\" may not contain '/' or ':'");
        // "Handle" under "Room/Door" becomes "Room/Door/Handle".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = "object \"" + path + "\"";
        // Asked before the world makes an object, so a duplicate creates nothing.
        if (scope.byPath.contains(path)) fail(scope, where, "duplicate object path (two siblings share the name)");

        auto made = world_.makeDetachedObject(name);
        SceneObject& object = *made;
        addPath(scope, path, object, where);
        // In a part, top-level objects have an empty parent path even when the including file
        // gives them a parent, so the path decides here, not the pointer.
        if (parentPath.empty()) scope.roots.push_back(&object);
        if (parent) object.setParent(parent, false);
        // The scene now owns the object; the code below must use the reference, as the pointer has
        // been moved away. A parent is added before its children.
        scene_->objects.push_back(std::move(made));

        Vec3 position{}, euler{}, scale = Vec3::one();
        // Only remembered in the loop and built after it. The library hands out keys in sorted
        // order, so "components" and "children" come before "name" and "position", whatever the
        // file's order.
        const json* components = nullptr;
        const json* children = nullptr;
        for (const auto& [key, value] : description.items()) {
            if (key == "name") continue;
            if (key == "tag") {
                if (!value.is_string()) fail(scope, where, "field \"tag\": expected a string");
                object.setTag(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) fail(scope, where, "field \"active\": expected true or false");
                object.setActive(value.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                // Left at zero, or one for the scale, when the key is absent.
                Vec3& target = key == "position" ? position : key == "rotation" ? euler : scale;
                target = readVec3(value, scope, where, key);
            } else if (key == "components") {
                if (!value.is_array()) fail(scope, where, "field \"components\": expected an array");
                components = &value;
            } else if (key == "children") {
                if (!value.is_array()) fail(scope, where, "field \"children\": expected an array");
                children = &value;
            } else {
                fail(scope, where, "unknown field \"" + key + "\"");
            }
        }
        object.transform().setLocalPosition(position);
        object.transform().setLocalEulerAngles(euler);
        object.transform().setLocalScale(scale);

        // Built once the tag, active state and transform are set, and before the children.
        if (components) {
            for (std::size_t i = 0; i < components->size(); ++i)
                buildComponent((*components)[i], object, scope, where, i);
        }
        if (children) buildEntries(*children, &object, path, scope);
    }

    void buildComponent(const json& description, SceneObject& object, const Scope& scope,
                        const std::string& objectWhere, std::size_t index) {
        // Counted from 1 and used until the class name is known, so the first entry is "component
        // 1".
        const std::string at = objectWhere + ": component " + std::to_string(index + 1);
        if (!description.is_object()) fail(scope, at, "expected a JSON object with a \"type\"");
        if (!description.contains("type") || !description["type"].is_string())
            fail(scope, at, "missing \"type\" string");
        const std::string type = description["type"].get<std::string>();
        const std::string where = objectWhere + ": component " + type;
        Component* component = object.addComponent(type);
        // A null component means that the class name is not known.
        if (!component) fail(scope, where, "unknown component class \"" + type + "\"");

        const json* fields = nullptr;
        for (const auto& [key, value] : description.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) fail(scope, where, "field \"enabled\": expected true or false");
                component->setEnabled(value.get<bool>());
            } else if (key == "fields") {
                if (!value.is_object()) fail(scope, where, "\"fields\" must be a JSON object");
                fields = &value;
            } else {
                fail(scope, where,
                     "unknown key \"" + key + "\" (a component holds \"type\", \"enabled\" and \"fields\")");
            }
        }
        // Not read yet, since references in it may name objects further on in the file. A
        // component without "fields" is not queued and keeps its values as constructed.
        if (fields) pending_.push_back({component, fields, &scope, where});
    }

    // An include entry: the part file's objects are built in a scope of their
    // own, placed, renamed, entered into the including scope under the paths
    // they have there, and then overridden.
    void includePart(const json& entry, SceneObject* parent, const std::string& parentPath, Scope& scope) {
        const std::string at = parentPath.empty() ? "top level" : "children of \"" + parentPath + "\"";
        // Position, rotation and parent are read first, then the part file is opened and built,
        // and only then is it renamed, placed, entered into this scope and overridden.
        if (!entry["part"].is_string()) fail(scope, at, "\"part\" must be the path of a scene file");
        const std::string written = entry["part"].get<std::string>();
        // Read ahead of the other keys because the messages for those already quote it, as in part
        // "Door2" (parts/door.json).
        std::optional<std::string> rootName;
        if (entry.contains("name")) {
            if (!entry["name"].is_string() || !isValidName(entry["name"].get<std::string>()))
                fail(scope, "part (" + written + ")", "field \"name\": expected a name without '/' or ':'");
            rootName = entry["name"].get<std::string>();
        }
        const std::string where = (rootName ? "part \"" + *rootName + "\" (" : "part (") + written + ")";

        std::optional<Vec3> position, rotation;
        // The path the part's objects get in front of their own in this scope.
        std::string placedUnder = parentPath;
        const json* overrides = nullptr;
        for (const auto& [key, value] : entry.items()) {
            if (key == "part" || key == "name") continue;
            if (key == "position") {
                position = readVec3(value, scope, where, key);
            } else if (key == "rotation") {
                rotation = readVec3(value, scope, where, key);
            } else if (key == "parent") {
                // Only an entry at the top level may choose a parent; one in a "children" array
                // has its parent already.
                if (parent) fail(scope, where, "field \"parent\": this part is already under \"" + parentPath + "\"");
                if (!value.is_string()) fail(scope, where, "field \"parent\": expected an object path");
                placedUnder = value.get<std::string>();
                // Looks in this file's scope only, not in the files around it. Objects of parts
                // included earlier in this file can be found too.
                auto found = scope.byPath.find(placedUnder);
                if (found == scope.byPath.end())
                    fail(scope, where, "field \"parent\": no object \"" + placedUnder + "\" before it in the file");
                parent = found->second;
            } else if (key == "overrides") {
                if (!value.is_array()) fail(scope, where, "field \"overrides\": expected an array");
                overrides = &value;
            } else {
                fail(scope, where,
                     "unknown field \"" + key +
                         "\" (a part holds \"part\", \"name\", \"position\", \"rotation\", \"parent\" and "
                         "\"overrides\")");
            }
        }

        Scope& part = openPart(written, scope, where);
        Result<std::string> text = readBoundedBytes(part.file, "part file");
        if (!text) fail(scope, where, text.error());
        // No label, because fail() already puts the file and the part in front; the message itself
        // starts with line and column.
        Result<json> parsed = parseJson(*text, "");
        if (!parsed) fail(scope, where, parsed.error());
        // A deque keeps references to its elements good when more are added at the end, so
        // including further parts does not disturb the fields already queued.
        json& document = documents_.emplace_back(std::move(parsed).value());  // kept: pending fields point into it
        checkDocument(document, scope, where, "a part file");
        if (document["objects"].empty()) fail(scope, where, "the part holds no objects");

        // The objects get their real parent, but the parent path is empty, so in the part's scope
        // paths start from its own top level. Parts nested in this one are finished here,
        // overrides included.
        buildEntries(document["objects"], parent, "", part);
        if (rootName) {
            // With several top-level objects it would be unclear which one the name is for.
            if (part.roots.size() != 1)
                fail(scope, where,
                     "field \"name\": names the part's one top-level object, and this part has " +
                         std::to_string(part.roots.size()));
            // Only the object is renamed; part.byPath keeps the name from the part file, which
            // references and overrides go on using.
            part.roots.front()->setName(*rootName);
        }
        place(part.roots, position, rotation);

        const std::string prefix = placedUnder.empty() ? "" : placedUnder + "/";
        for (const auto& [ownPath, object] : part.inOrder) {
            const std::size_t slash = ownPath.find('/');
            // With the name "Door2" under "Room", the part's "Door" becomes "Room/Door2" and
            // "Door/Handle" becomes "Room/Door2/Handle". Without a name they are "Room/Door" and
            // "Room/Door/Handle", so including the part there a second time is reported as a
            // duplicate.
            const std::string inPart = !rootName                    ? ownPath
                                       : slash == std::string::npos ? *rootName
                                                                    : *rootName + ownPath.substr(slash);
            addPath(scope, prefix + inPart, *object, where);
        }
        // If this file is a part as well, place() must later move these objects with its own
        // roots. Under a parent they move along with it and must not be listed.
        if (placedUnder.empty()) scope.roots.insert(scope.roots.end(), part.roots.begin(), part.roots.end());

        // Last, so that overrides win over what the part file says.
        if (overrides)
            for (std::size_t i = 0; i < overrides->size(); ++i) applyOverride((*overrides)[i], i, part);
    }

    Scope& openPart(const std::string& written, const Scope& scope, const std::string& where) {
        // An empty folder means a scene given as text without a parts folder.
        if (scope.folder.empty()) fail(scope, where, "parts can only be included from a scene file");
        // The scene has depth 0 and its direct parts depth 1, so the limit counts the levels of
        // parts below the scene.
        if (scope.depth + 1 > kMaxPartDepth)
            fail(scope, where, "parts nest deeper than " + std::to_string(kMaxPartDepth) + " levels");
        Result<std::filesystem::path> file = resolvePartPath(scope.folder, written, scenesFolder_);
        if (!file) fail(scope, where, file.error());
        // Looks only at the files still open, from this one outwards. Including one part several
        // times side by side is therefore allowed. The paths are absolute and normal on both
        // sides, so one file compares equal however it was written.
        for (const Scope* open = &scope; open; open = open->outer) {
            if (open->file != *file) continue;
            std::string chain = shownPartPath(*file, scenesFolder_);
            // Grows from the back: if a.json includes b.json and that includes a.json again, the
            // text goes from "a.json" to "b.json -> a.json" to "a.json -> b.json -> a.json".
            for (const Scope* step = &scope; step != open->outer; step = step->outer)
                chain = shownPartPath(step->file, scenesFolder_) + " -> " + chain;
            fail(scope, where, "parts include each other: " + chain);
        }
        // The deque keeps earlier scopes where they are, so outer and the pending fields can point
        // at them.
        Scope& part = scopes_.emplace_back();
        part.context = scope.context + ": " + where;
        part.file = *file;
        // Paths written in the part start from the part's own folder, not from that of the
        // including file.
        part.folder = file->parent_path();
        part.outer = &scope;
        part.depth = scope.depth + 1;
        return part;
    }

    // The part file's own frame goes where the including file puts it.
    static void place(const std::vector<SceneObject*>& roots, const std::optional<Vec3>& position,
                      const std::optional<Vec3>& rotation) {
        for (SceneObject* root : roots) {
            Transform& transform = root->transform();
            if (rotation) {
                const Quat turn = fromEuler(*rotation);
                // Multiplied from the left, so the part's turn comes after the root's own
                // rotation.
                transform.setLocalRotation(turn * transform.localRotation());
                // Turned about the part's origin before the offset is added: a root at (1, 0, 0)
                // with a half turn about y goes to (-1, 0, 0), and position (5, 0, 0) then puts it
                // at (4, 0, 0). The other way round, the offset would be turned too.
                transform.setLocalPosition(turn * transform.localPosition());
            }
            if (position) transform.setLocalPosition(transform.localPosition() + *position);
        }
    }

    // Everything in an override is said in the part's own paths.
    void applyOverride(const json& override, std::size_t index, Scope& part) {
        const std::string at = "overrides[" + std::to_string(index) + "]";
        if (!override.is_object()) fail(part, at, "expected a JSON object with an \"object\" path");
        if (!override.contains("object") || !override["object"].is_string())
            fail(part, at, "missing \"object\" path string");
        const std::string path = override["object"].get<std::string>();
        // Objects from parts nested in this one are found too, under the paths they have in this
        // part.
        auto found = part.byPath.find(path);
        if (found == part.byPath.end()) fail(part, at, "no object \"" + path + "\" in the part");
        SceneObject& object = *found->second;
        const std::string where = at + ": object \"" + path + "\"";

        Component* component = nullptr;
        std::string componentWhere = where;
        if (override.contains("component")) {
            if (!override["component"].is_string()) fail(part, where, "field \"component\": expected a class name");
            const std::string type = override["component"].get<std::string>();
            // Takes the first component of the class; a second one of the same class on the object
            // cannot be reached.
            for (const auto& candidate : object.components())
                if (candidate->className() == type) {
                    component = candidate.get();
                    break;
                }
            if (!component) fail(part, where, "no component " + type + " there");
            componentWhere = where + ": component " + type;
        }
        // An entry with only "object" and "component" would pass without effect, so it is refused
        // below.
        bool setsSomething = false;
        for (const auto& [key, value] : override.items()) {
            if (key == "object" || key == "component") continue;
            setsSomething = true;
            if (key == "active") {
                if (!value.is_boolean()) fail(part, where, "field \"active\": expected true or false");
                // Active, tag and enabled take effect at once, since the part is fully built by
                // now; only fields have to wait.
                object.setActive(value.get<bool>());
            } else if (key == "tag") {
                if (!value.is_string()) fail(part, where, "field \"tag\": expected a string");
                object.setTag(value.get<std::string>());
            } else if (key == "enabled" || key == "fields") {
                if (!component) fail(part, where, "field \"" + key + "\" needs a \"component\"");
                if (key == "enabled") {
                    if (!value.is_boolean()) fail(part, componentWhere, "field \"enabled\": expected true or false");
                    component->setEnabled(value.get<bool>());
                } else {
                    if (!value.is_object()) fail(part, componentWhere, "\"fields\" must be a JSON object");
                    // Queued with the part's scope, so references in an override resolve from the
                    // part outwards, like the part's own.
                    pending_.push_back({component, &value, &part, componentWhere});
                }
            } else {
                fail(part, where,
                     "unknown field \"" + key +
                         "\" (an override holds \"object\", \"active\", \"tag\", \"component\", \"enabled\" and "
                         "\"fields\")");
            }
        }
        if (!setsSomething) fail(part, where, "the override sets nothing");
    }

    // References may point forwards in the file, so fields are read once every
    // object exists; an override's fields come after the part's own.
    void assignFields() {
        // Goes in the order queued. For a field set several times, the component's own value comes
        // first, then the override of the innermost part, and the outermost override is written
        // last.
        for (const auto& pending : pending_) {
            const Scope* scope = pending.scope;
            ObjectLookup lookup = [scope](std::string_view path) { return findInScopes(scope, path); };
            const ClassInfo& info = pending.component->classInfo();
            for (const auto& [key, value] : pending.fields->items()) {
                const FieldInfo* field = info.field(key);
                if (!field) fail(*scope, pending.where, "unknown field \"" + key + "\"");
                // The value is written straight into the component's member, and the codec reads
                // it by the field's type.
                void* slot = field->address(*pending.component);
                if (Status done = readField(*field->type, slot, value, lookup); !done)
                    fail(*scope, pending.where, "field \"" + key + "\": " + done.error());
                // Checked on the stored value, after reading. A refusal ends the whole staging, so
                // no half-assigned scene is returned.
                if (Status sensible = checkFieldRange(*field, slot); !sensible)
                    fail(*scope, pending.where, "field \"" + key + "\": " + sensible.error());
            }
        }
    }

    World& world_;
    std::filesystem::path scenesFolder_;
    std::deque<Scope> scopes_;    // a deque: pending fields point at their scope
    std::deque<json> documents_;  // the part files, read
    // The order is a rule: a later entry overwrites fields that an earlier one set.
    std::vector<PendingComponent> pending_;
    StagedScene* scene_ = nullptr;
};

Result<StagedScene> stage(World& world, const std::string& text, const std::string& label,
                          const std::filesystem::path& file, const std::filesystem::path& folder, std::string name,
                          int buildIndex) {
    Result<json> parsed = parseJson(text, label);
    if (!parsed) return parsed.failure();
    // Has to outlive the builder, whose pending fields point into it.
    const json& document = *parsed;
    try {
        // The folder where the scene's part paths start is also the one that no part may leave.
        // For /s/levels/cave.json a part "../door.json" is refused, while a part in
        // /s/levels/parts may include "../door.json".
        Builder builder(world, folder);
        return builder.build(document, label, file, folder, std::move(name), buildIndex);
    } catch (const SceneError& error) {
        return fail(error.message);
    }
}

}  // namespace

Result<StagedScene> stageSceneText(World& world, const std::string& text, const std::string& label, std::string name,
                                   int buildIndex, const std::filesystem::path& partsFolder) {
    // The file stays empty, so the check for parts that include each other cannot match the scene
    // itself. An empty partsFolder refuses all includes.
    return stage(world, text, label, {}, partsFolder, std::move(name), buildIndex);
}

Result<StagedScene> stageSceneFile(World& world, const std::filesystem::path& file, std::string name, int buildIndex) {
    Result<std::string> text = readBoundedFile(file, "scene file");
    if (!text) return text.failure();
    const std::filesystem::path normal = std::filesystem::absolute(file).lexically_normal();
    // Messages show the path as the caller wrote it, while the absolute, normal form is what
    // openPart() compares with resolved part paths.
    return stage(world, *text, file.string(), normal, normal.parent_path(), std::move(name), buildIndex);
}

}  // namespace outrigger
