#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scripts/declaration.h"
#include "platform/scripts/value.h"

namespace pimo {

// What a declared value is, in the words of a scene file: "number", "list of object path", "one of Left,
// Right".
std::string TypeText(platform::ValueKind kind, platform::ValueKind itemKind = platform::ValueKind::None,
                     const std::vector<std::string>* enumNames = nullptr);

// A field's default written as a scene file writes it: an enumeration by its member's name, references and
// assets as null (a fresh component holds none).
nlohmann::json DefaultJson(const platform::FieldInfo& field);
// A value written as a scene file writes it, references by object path and assets by id.
nlohmann::json NamedJson(const platform::Value& value, const std::vector<std::string>& enumNames);

// A value as it reads now, for a transcript: texts quoted, vectors in brackets, references by object path.
std::string ValueText(const platform::Value& value, const std::vector<std::string>* enumNames = nullptr);

}  // namespace pimo
