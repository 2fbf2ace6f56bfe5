/*
 * Turns a setting's JSON value into the typed value a running component's field takes, or tells
 * why it cannot. LiveValue turns away fields that are not settings, then Convert hands the JSON to
 * the converter for its kind; a list comes back through Convert for each item. Objects, components
 * and assets are looked up in the runtime during the call. Nothing is written to a field here. A
 * failure returns nothing and fills the problem text, which a success leaves as it was.
 */
#include "app/edit/live_value.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/declared_values.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"

namespace pimo {

namespace {

// Six significant digits at most: 0.5 reads "0.5" and 1234567 reads "1.23457e+06". This is for
// messages, not for values.
std::string Number(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

std::string Expected(const platform::FieldInfo& field, platform::ValueKind kind) {
    return "expected " + TypeText(kind, field.itemKind, &field.enumNames);
}

// The field must have a range; the one caller has checked that by then.
std::string RangeText(const platform::FieldInfo& field) {
    return Number(field.range->first) + " to " + Number(field.range->second);
}

// Declared ahead because lists and Convert call each other.
std::optional<platform::Value> Convert(platform::Runtime& runtime, const platform::FieldInfo& field,
                                       platform::ValueKind kind, const nlohmann::json& json,
                                       std::string& problem);

// Lets a converter report and fail in one return. The kind is passed apart from the field because,
// inside a list, it is the item's kind and not the field's own.
std::optional<platform::Value> Wrong(const platform::FieldInfo& field, platform::ValueKind kind,
                                     std::string& problem) {
    problem = Expected(field, kind);
    return std::nullopt;
}

// A colour (3 or 4 parts from 0 to 1) or a vector (2 or 3 parts).
std::optional<platform::Value> ConvertParts(const platform::FieldInfo& field, platform::ValueKind kind,
                                            const nlohmann::json& json, std::string& problem) {
    using platform::ValueKind;
    // A colour takes 3 or 4 parts, a Vector2 exactly 2, and a Vector3 2 or 3.
    const size_t fewest = kind == ValueKind::Color ? 3 : 2;
    const size_t most = kind == ValueKind::Vector2 ? 2 : kind == ValueKind::Vector3 ? 3 : 4;
    if (!json.is_array() || json.size() < fewest || json.size() > most) {
        return Wrong(field, kind, problem);
    }
    // Parts left out keep these values, so the colour [1, 0, 0] is opaque red and the Vector3 [2,
    // 5] becomes (2, 5, 0).
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t index = 0; index < json.size(); ++index) {
        if (!json[index].is_number() || !std::isfinite(json[index].get<double>())) {
            return Wrong(field, kind, problem);
        }
        parts[index] = json[index].get<float>();
        // The limits from 0 to 1 belong to colours alone. The field's own range is not looked at
        // here, for colours or for vectors.
        if (kind == ValueKind::Color && (parts[index] < 0.0f || parts[index] > 1.0f)) {
            problem = Number(parts[index]) + " is out of range: expected 0 to 1";
            return std::nullopt;
        }
    }
    if (kind == ValueKind::Color) {
        return platform::Value(platform::Color{parts[0], parts[1], parts[2], parts[3]});
    }
    if (kind == ValueKind::Vector2) {
        return platform::Value(platform::Vector2{parts[0], parts[1]});
    }
    return platform::Value(platform::Vector3{parts[0], parts[1], parts[2]});
}

// An enumeration by its member's name, or by number when its members have no names.
std::optional<platform::Value> ConvertEnum(const platform::FieldInfo& field, platform::ValueKind kind,
                                           const nlohmann::json& json, std::string& problem) {
    if (field.enumNames.empty()) {
        return json.is_number_integer() ? std::optional<platform::Value>(json.get<int32_t>())
                                        : Wrong(field, kind, problem);
    }
    if (json.is_string()) {
        for (size_t index = 0; index < field.enumNames.size(); ++index) {
            if (field.enumNames[index] == json.get<std::string>()) {
                // A name's position in the list is the member's value: with the names Left and
                // Right, "Right" gives 1. This holds only while the names are listed in value
                // order from 0.
                return platform::Value(static_cast<int32_t>(index));
            }
        }
    }
    return Wrong(field, kind, problem);
}

// An object of the scene by its path of names; null for none.
std::optional<platform::Value> ConvertObject(platform::Runtime& runtime, const platform::FieldInfo& field,
                                             platform::ValueKind kind, const nlohmann::json& json,
                                             std::string& problem) {
    // Null is a valid value that clears the reference, unlike a path that finds nothing, which is
    // a problem.
    if (json.is_null()) {
        return platform::Value(platform::Ref<platform::GameObject>());
    }
    if (!json.is_string()) {
        return Wrong(field, kind, problem);
    }
    platform::GameObject* object = FindInScene(runtime, json.get<std::string>());
    if (object == nullptr) {
        problem = "the scene has no object " + platform::Quoted(json.get<std::string>());
        return std::nullopt;
    }
    return platform::Value(platform::Ref<platform::GameObject>(object));
}

// A component by its object's path and, optionally, its kind: the first that fits the field.
std::optional<platform::Value> ConvertComponent(platform::Runtime& runtime, const platform::FieldInfo& field,
                                                platform::ValueKind kind, const nlohmann::json& json,
                                                std::string& problem) {
    if (json.is_null()) {
        return platform::Value(platform::Ref<platform::Component>());
    }
    // The kind may be left out, but when present it has to be text: reading it further down with a
    // text default would throw on another type.
    if (!json.is_object() || !json.contains("object") || !json["object"].is_string() ||
        (json.contains("kind") && !json["kind"].is_string())) {
        return Wrong(field, kind, problem);
    }
    const std::string path = json["object"].get<std::string>();
    platform::GameObject* object = FindInScene(runtime, path);
    if (object == nullptr) {
        problem = "the scene has no object " + platform::Quoted(path);
        return std::nullopt;
    }
    const std::string wanted = json.value("kind", "");
    for (size_t index = 0; index < object->ComponentCount(); ++index) {
        platform::Component& component = object->GetComponentAt(index);
        const bool named = wanted.empty() || component.Type().TypeName() == wanted;
        // Both tests must pass on the same component: the kind asked for, if any, and the field's
        // own filter, where a missing filter accepts everything. With components Body, Door, Door
        // and the kind "Door", the first Door that the filter accepts is taken.
        if (named && (field.acceptsComponent == nullptr || field.acceptsComponent(component))) {
            return platform::Value(platform::Ref<platform::Component>(&component));
        }
    }
    problem = platform::Quoted(path) + " has no component that fits here" +
              (wanted.empty() ? std::string() : " of the kind " + platform::Quoted(wanted));
    return std::nullopt;
}

// A sprite or a sound clip by its id in the game's assets; null for none.
std::optional<platform::Value> ConvertAsset(platform::Runtime& runtime, const platform::FieldInfo& field,
                                            platform::ValueKind kind, const nlohmann::json& json,
                                            std::string& problem) {
    using platform::ValueKind;
    const bool sprite = kind == ValueKind::Sprite;
    if (json.is_null()) {
        // The casts give the null a type, so the value is an empty sprite or an empty sound clip,
        // as the field expects.
        return sprite ? platform::Value(static_cast<const platform::Sprite*>(nullptr))
                      : platform::Value(static_cast<const platform::SoundClip*>(nullptr));
    }
    if (!json.is_string()) {
        return Wrong(field, kind, problem);
    }
    const std::string id = json.get<std::string>();
    const platform::Assets& assets = runtime.GetAssets();
    // The two kinds are searched apart, so a sound clip's id given to a sprite field is reported
    // as a missing sprite unless a sprite has that id too.
    if (sprite) {
        if (const platform::Sprite* found = assets.FindSprite(id)) {
            return platform::Value(found);
        }
    } else if (const platform::SoundClip* found = assets.FindSoundClip(id)) {
        return platform::Value(found);
    }
    problem = std::string("no ") + (sprite ? "sprite" : "sound clip") + " with the id " +
              platform::Quoted(id) + " in the game's assets";
    return std::nullopt;
}

// A list, item by item, each as the field's item kind.
std::optional<platform::Value> ConvertList(platform::Runtime& runtime, const platform::FieldInfo& field,
                                           platform::ValueKind kind, const nlohmann::json& json,
                                           std::string& problem) {
    if (!json.is_array()) {
        return Wrong(field, kind, problem);
    }
    platform::ValueList items;
    for (size_t index = 0; index < json.size(); ++index) {
        // The same field goes along with the item kind, so its range, member names and component
        // filter apply to each item.
        std::optional<platform::Value> item = Convert(runtime, field, field.itemKind, json[index], problem);
        if (!item) {
            // One bad item fails the whole list. The prefix counts from 0, so a wrong second item
            // reads "item 1: expected ...".
            problem = "item " + std::to_string(index) + ": " + problem;
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    return platform::Value(std::move(items));
}

std::optional<platform::Value> Convert(platform::Runtime& runtime, const platform::FieldInfo& field,
                                       platform::ValueKind kind, const nlohmann::json& json,
                                       std::string& problem) {
    using platform::ValueKind;
    // Both ends belong to the range, and a field without one takes any number. Int and Float use
    // this check, including as items of a list.
    const auto inRange = [&](double number) {
        if (!field.range || (number >= field.range->first && number <= field.range->second)) {
            return true;
        }
        problem = Number(static_cast<float>(number)) + " is out of range: expected " + RangeText(field);
        return false;
    };
    switch (kind) {
        case ValueKind::Bool:
            return json.is_boolean() ? std::optional<platform::Value>(json.get<bool>())
                                     : Wrong(field, kind, problem);
        case ValueKind::Int: {
            // A number written as 5.0 is not an integer in JSON and is refused. So is 3000000000,
            // which would not fit the 32 bits it is cast to below; both get the message about the
            // type, not the one about the range.
            if (!json.is_number_integer() || json.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                json.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
                return Wrong(field, kind, problem);
            }
            const auto number = static_cast<int32_t>(json.get<int64_t>());
            return inRange(number) ? std::optional<platform::Value>(number) : std::nullopt;
        }
        case ValueKind::Float: {
            // The size is checked as a double, before narrowing: 1e300 is finite as a double but
            // too large for a float. Whole numbers are welcome, so 3 becomes 3.0.
            if (!json.is_number() || !std::isfinite(json.get<double>()) ||
                std::fabs(json.get<double>()) > std::numeric_limits<float>::max()) {
                return Wrong(field, kind, problem);
            }
            const auto number = json.get<float>();
            // The range is checked on the narrowed number, the one the field will really hold.
            return inRange(number) ? std::optional<platform::Value>(number) : std::nullopt;
        }
        case ValueKind::Text:
            return json.is_string() ? std::optional<platform::Value>(json.get<std::string>())
                                    : Wrong(field, kind, problem);
        case ValueKind::Color:
        case ValueKind::Vector2:
        case ValueKind::Vector3:
            return ConvertParts(field, kind, json, problem);
        case ValueKind::Enum:
            return ConvertEnum(field, kind, json, problem);
        case ValueKind::Object:
            return ConvertObject(runtime, field, kind, json, problem);
        case ValueKind::Component:
            return ConvertComponent(runtime, field, kind, json, problem);
        case ValueKind::Sprite:
        case ValueKind::SoundClip:
            return ConvertAsset(runtime, field, kind, json, problem);
        case ValueKind::List:
            return ConvertList(runtime, field, kind, json, problem);
        // A field of no known kind, or a list whose items have none, ends at the message below.
        case ValueKind::None:
            break;
    }
    problem = "this setting cannot be edited here";
    return std::nullopt;
}

// The match is exact, and among children of the same name the first one wins.
platform::GameObject* FindChildNamed(const platform::GameObject& parent, std::string_view name) {
    for (platform::GameObject* child : parent.Children()) {
        if (child->Name() == name) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<platform::Value> LiveValue(platform::Runtime& runtime, const platform::FieldInfo& field,
                                         const nlohmann::json& json, std::string& problem) {
    // The access is checked before the JSON is looked at, so a script's own state is refused
    // whatever value is given.
    if (field.access != platform::FieldAccess::Setting) {
        problem = platform::Quoted(field.name) + " is the script's own state, never set from outside";
        return std::nullopt;
    }
    return Convert(runtime, field, field.kind, json, problem);
}

// Follows the path one name at a time, first among the roots and then among the children of what
// was found. For "/Level/Door" the leading slash is dropped, Level is sought among the roots and
// Door among its children. There is no going back: if two roots are called Level and only the
// second holds a Door, the answer is null.
platform::GameObject* FindInScene(const platform::Runtime& runtime, std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    platform::GameObject* found = nullptr;
    for (bool root = true;; root = false) {
        const size_t slash = path.find('/');
        // On the last step there is no slash, and a substring of that length takes all that is
        // left of the path.
        const std::string_view name = path.substr(0, slash);
        if (root) {
            runtime.ForEachRootInPlay([&](platform::GameObject& candidate) {
                // The visit goes on after a match, so this test is what keeps the first root of
                // the name instead of the last.
                if (found == nullptr && candidate.Name() == name) {
                    found = &candidate;
                }
            });
        } else {
            found = FindChildNamed(*found, name);
        }
        // Leaving here on a miss also guards the next round, which dereferences the object found.
        if (found == nullptr || slash == std::string_view::npos) {
            return found;
        }
        path.remove_prefix(slash + 1);
    }
}

}  // namespace pimo
