#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scripts/declaration.h"
#include "platform/scripts/value.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// A declared setting's new value, written as a scene file writes it, made into the value the component
// takes: numbers within their declared range, colours within 0 to 1, enumerations by their members'
// names, references by object path ({"object": path, "kind": kind} for a component), assets by id, lists
// item by item. Nothing, with what is wrong in `problem` (the range or the members when those are what
// the value misses), when the value does not fit the setting: an editor refuses it there, before the
// component or the file sees it.
std::optional<platform::Value> LiveValue(platform::Runtime& runtime, const platform::FieldInfo& field,
                                         const nlohmann::json& json, std::string& problem);

// The object at a path of names ("Girl/Mouth", a leading "/" allowed) among every object in play,
// inactive ones included; null when there is none.
platform::GameObject* FindInScene(const platform::Runtime& runtime, std::string_view path);

}  // namespace pimo
