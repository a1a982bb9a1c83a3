#include "engine/core/scene_loader.hpp"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.hpp"

namespace outrigger {
namespace {

using nlohmann::json;

// Thrown inside the loader only, caught at its edge and turned into the message.
struct SceneError {
    std::string message;
};

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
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

struct PendingComponent {
    Component* component;
    const json* fields;
    std::string where;  // object path and class, for messages
};

class Builder {
public:
    Builder(World& world, std::string label) : world_(world), label_(std::move(label)) {}

    StagedScene build(const json& document, std::string name, int buildIndex) {
        if (!document.is_object()) fail("", "the file must hold a JSON object with an \"objects\" array");
        for (const auto& [key, value] : document.items())
            if (key != "objects") fail("", "unknown key \"" + key + "\" (a scene holds only \"objects\")");
        if (!document.contains("objects") || !document["objects"].is_array())
            fail("", "missing \"objects\" array");

        StagedScene scene;
        scene.name = std::move(name);
        scene.buildIndex = buildIndex;
        for (const auto& object : document["objects"]) buildObject(object, nullptr, "", scene);
        assignFields();
        return scene;
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw SceneError{label_ + ": " + (where.empty() ? "" : where + ": ") + problem};
    }

    static bool isVec3(const json& value) { return value.is_array() && value.size() == 3; }

    void buildObject(const json& description, SceneObject* parent, const std::string& parentPath, StagedScene& scene) {
        const std::string at = parentPath.empty() ? "top level" : "children of \"" + parentPath + "\"";
        if (!description.is_object()) fail(at, "each object must be a JSON object");
        if (!description.contains("name") || !description["name"].is_string() ||
            description["name"].get<std::string>().empty())
            fail(at, "an object without a \"name\" string");
        const std::string name = description["name"].get<std::string>();
        if (name.find('/') != std::string::npos || name.find(':') != std::string::npos)
            fail(at, "object name \"" + name + "\" may not contain '/' or ':'");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = "object \"" + path + "\"";
        if (byPath_.contains(path)) fail(where, "duplicate object path (two siblings share the name)");

        auto made = world_.makeDetachedObject(name);
        SceneObject& object = *made;
        byPath_[path] = &object;
        if (parent) object.setParent(parent, false);
        scene.objects.push_back(std::move(made));

        Vec3 position{}, euler{}, scale = Vec3::one();
        const json* components = nullptr;
        const json* children = nullptr;
        for (const auto& [key, value] : description.items()) {
            if (key == "name") continue;
            if (key == "tag") {
                if (!value.is_string()) fail(where, "field \"tag\": expected a string");
                object.setTag(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) fail(where, "field \"active\": expected true or false");
                object.setActive(value.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3& target = key == "position" ? position : key == "rotation" ? euler : scale;
                if (auto problem = readFieldValue(fieldTypeOf<Vec3>(), &target, value, {}); !problem.empty())
                    fail(where, "field \"" + key + "\": " + problem);
            } else if (key == "components") {
                if (!value.is_array()) fail(where, "field \"components\": expected an array");
                components = &value;
            } else if (key == "children") {
                if (!value.is_array()) fail(where, "field \"children\": expected an array");
                children = &value;
            } else {
                fail(where, "unknown field \"" + key + "\"");
            }
        }
        object.transform().setLocalPosition(position);
        object.transform().setLocalEulerAngles(euler);
        object.transform().setLocalScale(scale);

        if (components) {
            for (std::size_t i = 0; i < components->size(); ++i) buildComponent((*components)[i], object, where, i);
        }
        if (children)
            for (const auto& child : *children) buildObject(child, &object, path, scene);
    }

    void buildComponent(const json& description, SceneObject& object, const std::string& objectWhere,
                        std::size_t index) {
        const std::string at = objectWhere + ": component " + std::to_string(index + 1);
        if (!description.is_object()) fail(at, "expected a JSON object with a \"type\"");
        if (!description.contains("type") || !description["type"].is_string())
            fail(at, "missing \"type\" string");
        const std::string type = description["type"].get<std::string>();
        const std::string where = objectWhere + ": component " + type;
        Component* component = object.addComponent(type);
        if (!component) fail(where, "unknown component class \"" + type + "\"");

        const json* fields = nullptr;
        for (const auto& [key, value] : description.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) fail(where, "field \"enabled\": expected true or false");
                component->setEnabled(value.get<bool>());
            } else if (key == "fields") {
                if (!value.is_object()) fail(where, "\"fields\" must be a JSON object");
                fields = &value;
            } else {
                fail(where, "unknown key \"" + key + "\" (a component holds \"type\", \"enabled\" and \"fields\")");
            }
        }
        if (fields) pending_.push_back({component, fields, where});
    }

    // References may point forwards in the file, so fields are read once every object exists.
    void assignFields() {
        ObjectLookup lookup = [this](std::string_view path) -> SceneObject* {
            auto found = byPath_.find(std::string(path));
            return found == byPath_.end() ? nullptr : found->second;
        };
        for (const auto& pending : pending_) {
            const ClassInfo& info = pending.component->classInfo();
            for (const auto& [key, value] : pending.fields->items()) {
                const FieldInfo* field = info.field(key);
                if (!field) fail(pending.where, "unknown field \"" + key + "\"");
                if (auto problem = readFieldValue(*field->type, field->address(*pending.component), value, lookup);
                    !problem.empty())
                    fail(pending.where, "field \"" + key + "\": " + problem);
            }
        }
    }

    World& world_;
    std::string label_;
    std::unordered_map<std::string, SceneObject*> byPath_;
    std::vector<PendingComponent> pending_;
};

}  // namespace

StageResult stageSceneText(World& world, const std::string& text, const std::string& label, std::string name,
                           int buildIndex) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& error) {
        return {std::nullopt, label + ":" + lineAndColumn(text, error.byte) + ": bad JSON: " + error.what()};
    }
    try {
        Builder builder(world, label);
        return {builder.build(document, std::move(name), buildIndex), {}};
    } catch (const SceneError& error) {
        return {std::nullopt, error.message};
    }
}

StageResult stageSceneFile(World& world, const std::filesystem::path& file, std::string name, int buildIndex) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot read the scene file"};
    std::ostringstream text;
    text << in.rdbuf();
    return stageSceneText(world, text.str(), file.string(), std::move(name), buildIndex);
}

}  // namespace outrigger
