#pragma once
// Reads component fields from JSON values and writes them out as text, for
// the scene loader and the scenario runner alike.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "shared/core/reflect.hpp"
#include "shared/core/result.hpp"

namespace outrigger {

class SceneObject;

// Turns an object path of the scene into its object, or nullptr.
using ObjectLookup = std::function<SceneObject*(std::string_view path)>;

// Stores value into the field at slot, or fails saying what is wrong with the value.
Status readField(const FieldType& type, void* slot, const nlohmann::json& value, const ObjectLookup& lookup);
// Fails if the field has a range and a number in the slot lies outside it.
Status checkFieldRange(const FieldInfo& field, const void* slot);

// The field's value as one line of text: numbers in shortest exact form,
// strings quoted, vectors as (x, y, z), references as paths.
std::string formatFieldValue(const FieldType& type, const void* slot);

std::string formatFloat(float value);
std::string formatVec3(Vec3 value);
std::string formatQuat(Quat value);
std::string_view fieldKindName(FieldKind kind);

}  // namespace outrigger
