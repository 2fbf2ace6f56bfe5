/*
 * Puts declared types and scene values into words or JSON. TypeText works from the kind alone,
 * while the other functions visit whatever type the Value holds. DefaultJson and NamedJson both go
 * through JsonOf and differ in whether references and assets come out as null or by path and id;
 * ValueText has a visitor of its own for readable text. Lists recurse into their items with the
 * same enumeration names, and no state is kept between calls.
 */
#include "app/declared_values.h"

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/scene_files/json_document.h"
#include "platform/text/text_format.h"

namespace pimo {

using platform::ValueKind;

// enumNames may be null and matters just for an enumeration or a list of them: a List of Enum with
// the names Left and Right gives "list of one of Left, Right".
std::string TypeText(ValueKind kind, ValueKind itemKind, const std::vector<std::string>* enumNames) {
    switch (kind) {
        case ValueKind::Bool:
            return "true or false";
        case ValueKind::Int:
            return "whole number";
        case ValueKind::Float:
            return "number";
        case ValueKind::Text:
            return "text";
        case ValueKind::Color:
            return "colour [r, g, b, a]";
        case ValueKind::Vector2:
            return "vector [x, y]";
        case ValueKind::Vector3:
            return "position [x, y, z]";
        case ValueKind::Enum: {
            // With no names to offer, the type reads as a number, which agrees with JsonOf writing
            // an unnamed member as its number.
            if (enumNames == nullptr || enumNames->empty()) {
                return "whole number";
            }
            std::string text = "one of ";
            for (size_t index = 0; index < enumNames->size(); ++index) {
                text += (index == 0 ? "" : ", ") + (*enumNames)[index];
            }
            return text;
        }
        case ValueKind::Object:
            return "object path";
        case ValueKind::Component:
            return "component {\"object\": path, \"kind\": kind}";
        case ValueKind::Sprite:
            return "sprite id";
        case ValueKind::SoundClip:
            return "sound clip id";
        case ValueKind::List:
            // Lists of lists are described as calls without a look at the inner items. Otherwise
            // the item's kind becomes the kind of the inner call, whose own item kind can be left
            // blank because it is read for a List alone; the recursion therefore goes one level
            // deep.
            return itemKind == ValueKind::List ? "list of calls"
                                               : "list of " + TypeText(itemKind, {}, enumNames);
        case ValueKind::None:
            break;
    }
    // Reached for None and for a kind without a case above, so a list whose item kind was not
    // given reads "list of nothing".
    return "nothing";
}

namespace {

// Climbs to the root and joins the names on the way back: Title under Canvas gives "Canvas/Title",
// and a root gives its bare name with no leading slash.
std::string PathOf(const platform::GameObject& object) {
    return object.Parent() == nullptr ? object.Name() : PathOf(*object.Parent()) + "/" + object.Name();
}

// References and assets written by path and id, as a scene file names them, or as null, which is all a
// fresh component can hold.
enum class Naming { ByName, AsNull };

nlohmann::json JsonOf(const platform::Value& value, const std::vector<std::string>& enumNames,
                      Naming naming) {
    // The held type picks the overload. A new pointer type added to Value needs its own overload,
    // since a pointer converts to bool and could otherwise be written as true or false without a
    // compile error.
    struct Visitor {
        const std::vector<std::string>& names;
        Naming naming;
        nlohmann::json operator()(std::monostate) const { return nullptr; }
        nlohmann::json operator()(bool held) const { return held; }
        nlohmann::json operator()(int32_t held) const {
            // An enumeration is held as its member's index: with the names Left and Right, 1 gives
            // "Right", while -1 and 2 stay numbers, so a value out of range is still written.
            // Empty names leave every integer a number.
            if (!names.empty() && held >= 0 && static_cast<size_t>(held) < names.size()) {
                return names[static_cast<size_t>(held)];
            }
            return held;
        }
        nlohmann::json operator()(float held) const { return held; }
        nlohmann::json operator()(const std::string& held) const { return held; }
        nlohmann::json operator()(platform::Color held) const {
            return nlohmann::json::array({held.r, held.g, held.b, held.a});
        }
        nlohmann::json operator()(platform::Vector2 held) const {
            return nlohmann::json::array({held.x, held.y});
        }
        nlohmann::json operator()(platform::Vector3 held) const {
            return nlohmann::json::array({held.x, held.y, held.z});
        }
        nlohmann::json operator()(const platform::Ref<platform::GameObject>& held) const {
            // An empty reference is null under either naming, and it is tested before Get() is
            // dereferenced.
            return naming == Naming::ByName && held ? nlohmann::json(PathOf(*held.Get())) : nlohmann::json();
        }
        nlohmann::json operator()(const platform::Ref<platform::Component>& held) const {
            if (naming == Naming::AsNull || !held) {
                return nullptr;
            }
            // Two pairs that each begin with a string make nlohmann::json build an object, not an
            // array of arrays.
            return {{"object", PathOf(held.Get()->Object())}, {"kind", held.Get()->Type().TypeName()}};
        }
        nlohmann::json operator()(const platform::Sprite* held) const {
            return naming == Naming::ByName && held != nullptr ? nlohmann::json(held->name)
                                                               : nlohmann::json();
        }
        nlohmann::json operator()(const platform::SoundClip* held) const {
            return naming == Naming::ByName && held != nullptr ? nlohmann::json(held->name)
                                                               : nlohmann::json();
        }
        nlohmann::json operator()(const platform::ValueList& held) const {
            // Made an array from the start, so that an empty list is written as [] and not as
            // null.
            nlohmann::json list = nlohmann::json::array();
            for (const platform::Value& item : held) {
                list.push_back(JsonOf(item, names, naming));
            }
            return list;
        }
    };
    return std::visit(Visitor{enumNames, naming}, value.data);
}

}  // namespace

// AsNull stops before any reference is followed, so this needs no loaded scene.
nlohmann::json DefaultJson(const platform::FieldInfo& field) {
    return JsonOf(field.defaultValue, field.enumNames, Naming::AsNull);
}

// Pass empty enumNames for a plain integer; with names given, a number within their range would be
// written as a name.
nlohmann::json NamedJson(const platform::Value& value, const std::vector<std::string>& enumNames) {
    return JsonOf(value, enumNames, Naming::ByName);
}

// An empty Value reads "nothing" but an empty reference or asset reads "none", so the two can be
// told apart. Texts are quoted, which keeps a text that says none distinct from both. Null
// enumNames leaves integers as numbers.
std::string ValueText(const platform::Value& value, const std::vector<std::string>* enumNames) {
    struct Visitor {
        const std::vector<std::string>* names;
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool held) const { return held ? "true" : "false"; }
        std::string operator()(int32_t held) const {
            if (names != nullptr && held >= 0 && static_cast<size_t>(held) < names->size()) {
                return (*names)[static_cast<size_t>(held)];
            }
            return platform::ToText(held);
        }
        std::string operator()(float held) const { return platform::ToText(held); }
        std::string operator()(const std::string& held) const { return platform::Quoted(held); }
        std::string operator()(platform::Color held) const {
            return platform::FormatText("[{0}, {1}, {2}, {3}]", held.r, held.g, held.b, held.a);
        }
        std::string operator()(platform::Vector2 held) const {
            return platform::FormatText("[{0}, {1}]", held.x, held.y);
        }
        std::string operator()(platform::Vector3 held) const {
            return platform::FormatText("[{0}, {1}, {2}]", held.x, held.y, held.z);
        }
        std::string operator()(const platform::Ref<platform::GameObject>& held) const {
            return held ? PathOf(*held.Get()) : "none";
        }
        std::string operator()(const platform::Ref<platform::Component>& held) const {
            return held ? std::string(held.Get()->Type().TypeName()) + " on " + PathOf(held.Get()->Object())
                        : "none";
        }
        std::string operator()(const platform::Sprite* held) const {
            return held != nullptr ? platform::Quoted(held->name) : "none";
        }
        std::string operator()(const platform::SoundClip* held) const {
            return held != nullptr ? platform::Quoted(held->name) : "none";
        }
        std::string operator()(const platform::ValueList& held) const {
            std::string text = "[";
            for (const platform::Value& item : held) {
                // The opening bracket already makes one character, so a size above 1 means an item
                // came before: 1 and 2 give "[1, 2]", and an empty list gives "[]".
                text += (text.size() > 1 ? ", " : "") + ValueText(item, names);
            }
            return text + "]";
        }
    };
    return std::visit(Visitor{enumNames}, value.data);
}

}  // namespace pimo
