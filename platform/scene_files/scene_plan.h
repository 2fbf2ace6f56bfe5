#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/files/problem.h"
#include "platform/objects/vector.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/value.h"
#include "platform/scripts/value_traits.h"

namespace platform {

// A scene checked in full and ready to build: every kind found, every setting converted and every
// reference resolved to an object of the same file. Building it cannot fail, so a scene either loads whole
// or (its file having problems) not at all.

struct PlanObjectReference {
    size_t object = 0;  // index into ScenePlan::objects
};
struct PlanComponentReference {
    size_t object = 0;
    size_t component = 0;  // index into that object's components
};
struct PlanAssetReference {
    ValueKind kind = ValueKind::Sprite;  // Sprite or SoundClip
    std::string id;
};

// A setting's value before the scene exists: plain data as it will be set, or a reference to be made
// once the objects are built.
struct PlanValue {
    using List = std::vector<PlanValue>;
    std::variant<Value, PlanObjectReference, PlanComponentReference, PlanAssetReference, List> data;
};

struct PlanSetting {
    const FieldInfo* field = nullptr;
    PlanValue value;
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    std::string where;
    bool enabled = true;
    std::vector<PlanSetting> settings;  // in the file's order
};

// A setting's JSON pointer into the file, for checks made after parsing: made when one is needed, as
// the setting is written under its field's own name.
inline std::string SettingPointer(const PlanComponent& component, const PlanSetting& setting) {
    return PointerChild(PointerChild(component.where, "settings"), setting.field->name);
}

struct PlanObject {
    std::string name;
    std::string tag;
    bool active = true;
    bool isTemplate = false;  // a template root, or a part of one
    Vector3 position;         // local, relative to the parent
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, counter-clockwise
    std::ptrdiff_t parent = -1;
    std::vector<PlanComponent> components;
};

struct ScenePlan {
    std::string file;                 // as named in problems
    std::vector<PlanObject> objects;  // parents before their children, siblings in file order
};

}  // namespace platform
