/*
 * Turns the text of a scene file into a ScenePlan, or into a list of problems and no plan.
 * ParseSceneText reads the JSON and hands the tree to SceneChecker, which first walks the objects,
 * filling the plan and noting each path, and then checks the components' settings against the
 * fields their kinds declare. The order matters, because a setting may refer to an object that
 * stands later in the file. Problems are gathered rather than ending the check at the first one,
 * and a single problem is enough to withhold the plan.
 */
#include "platform/scene_files/scene_file.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/scene_files/file_float.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"

namespace platform {

namespace {

using Json = JsonValue;

// Object trees deeper than this are refused: no scene needs it, and building walks the tree.
constexpr size_t kMaxObjectDepth = 48;

// What a value must be: a field's declared kind, or an operation's argument.
struct ValueShape {
    ValueKind kind = ValueKind::None;
    ValueKind itemKind = ValueKind::None;
    // There are two ways to have no limits: a null pointer, or a pointer to an empty optional,
    // which a field without a range gives. The pointers here borrow from the field's or
    // operation's declaration, so a shape must not outlive it.
    const std::optional<std::pair<float, float>>* range = nullptr;
    const std::vector<std::string>* enumNames = nullptr;
    // Null means that a component of any kind will do.
    bool (*acceptsComponent)(const Component&) = nullptr;
    const Value* defaultValue = nullptr;  // a field's own default, accepted even outside its range
};

// Gives the words that complete "expected ...; found ...". A list whose items are lists is how a
// list of calls is declared, hence its own wording.
std::string Expected(const ValueShape& wanted) {
    switch (wanted.kind) {
        case ValueKind::Bool:
            return "true or false";
        case ValueKind::Int:
            return "a whole number";
        case ValueKind::Float:
            return "a number";
        case ValueKind::Text:
            return "a text";
        case ValueKind::Color:
            return "a colour [red, green, blue, alpha], each 0 to 1";
        case ValueKind::Vector2:
            return "a vector [x, y]";
        case ValueKind::Vector3:
            return "a position [x, y] or [x, y, z]";
        case ValueKind::Enum:
            return wanted.enumNames != nullptr && !wanted.enumNames->empty()
                       ? "one of the names of the enumeration"
                       : "a whole number";
        case ValueKind::Object:
            return "an object path, or null";
        case ValueKind::Component:
            return "a component reference {\"object\": path, \"kind\": kind}, or null";
        case ValueKind::Sprite:
            return "a sprite id, or null";
        case ValueKind::SoundClip:
            return "a sound clip id, or null";
        case ValueKind::List:
            return wanted.itemKind == ValueKind::List ? "a list of calls" : "a list";
        case ValueKind::None:
            break;
    }
    return "nothing";
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 1.0 as "1".
// Even "-1.79769e+308" takes 13 characters, well within the buffer.
std::string FormatNumber(double number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += joined.empty() ? "" : ", ";
        joined += name;
    }
    return joined;
}

// A JSON pointer made into text only when a problem is reported at it: a value that is fine, as nearly
// all are, costs no text. It is a base pointer, or another Where, and at most one step below it; the base
// must outlive it.
class Where {
public:
    Where(const std::string& pointer) : base_(pointer) {}  // NOLINT: implicit by design
    Where(std::string_view base, std::string_view key) : base_(base), key_(key), step_(Step::Key) {}
    Where(std::string_view base, size_t index) : base_(base), index_(index), step_(Step::Index) {}
    // Keeps the address of the parent, not its text. A temporary Where passed as an argument lives
    // until that call returns, which is long enough for the checks it is passed to; storing one
    // for later is not.
    Where(const Where& parent, size_t index) : parent_(&parent), index_(index), step_(Step::Index) {}
    // Copying is off because a Where hands out views into its own made_ text and may be pointed to
    // by a child.
    Where(const Where&) = delete;
    Where& operator=(const Where&) = delete;

    // Builds the text on the first conversion and keeps it in made_, so the returned view is good
    // for as long as this Where lives. A parent is converted first in the same way: the base
    // "/objects/0" with the key "scale" gives "/objects/0/scale".
    operator std::string_view() const {  // NOLINT: implicit by design
        if (step_ == Step::None) {
            return base_;
        }
        if (!made_) {
            const std::string_view base = parent_ != nullptr ? std::string_view(*parent_) : base_;
            made_ = step_ == Step::Key ? PointerChild(base, key_) : PointerChild(base, index_);
        }
        return *made_;
    }

private:
    enum class Step { None, Key, Index };
    const Where* parent_ = nullptr;
    std::string_view base_;
    std::string_view key_;
    size_t index_ = 0;
    Step step_ = Step::None;
    // Mutable, since the conversion is const yet fills it. This makes a Where unfit for use from
    // two threads at once.
    mutable std::optional<std::string> made_;
};

// The pointer of an item of a list that an object's own key holds, "/objects/3/children/0", made as one
// text: the key is one of the format's own, which need no escapes.
std::string ItemPointer(std::string_view pointer, std::string_view key, size_t index) {
    const std::string number = std::to_string(index);
    std::string item;
    // The 2 stands for the two slashes. "/objects/3", "children" and 0 need 10 + 8 + 1 + 2 = 21
    // characters, so the text is allocated at most once.
    item.reserve(pointer.size() + key.size() + number.size() + 2);
    item.append(pointer).append(1, '/').append(key).append(1, '/').append(number);
    return item;
}

// Checks one file and is used once: Check moves the finished plan out. It holds references to the
// file name, the tree, the registry and the assets, all of which must outlive it.
class SceneChecker {
public:
    SceneChecker(const std::string& file, const JsonTree& tree, std::vector<Problem>& problems,
                 const KindRegistry& kinds, const AssetCatalog& assets)
        : file_(file), root_(tree.Root()), report_(file, tree, problems), kinds_(kinds), assets_(assets) {}

    // Returns the plan only when no problem was reported in either pass. Finish is called on the
    // reporter before each way out.
    std::optional<ScenePlan> Check() {
        const Json& root = root_;
        if (!root.IsObject()) {
            report_.Add("", "a scene file is an object {\"objects\": [...]}; found " + JsonTypeName(root));
            report_.Finish();
            return std::nullopt;
        }
        CheckKeys(root, "", {"objects"}, "a scene", report_);
        const Json* objects = root.Find("objects");
        if (objects == nullptr) {
            report_.Add("", "a scene needs \"objects\": a list of its root objects");
        } else if (!objects->IsList()) {
            report_.Add("/objects", "expected a list of objects; found " + JsonTypeName(*objects));
        } else {
            // A root starts with no parent (-1), an empty parent path, outside any template and at
            // depth 1, so 48 levels are accepted and the 49th is refused.
            for (size_t index = 0; index < objects->Size(); ++index) {
                CollectObject((*objects)[index], PointerChild("/objects", index), -1, "", false, 1);
            }
            // Sorting has to wait until all objects are collected and must come before the first
            // setting is checked, because ResolvePath does a binary search and expects equal paths
            // side by side.
            std::stable_sort(paths_.begin(), paths_.end(),
                             [](const PathEntry& a, const PathEntry& b) { return a.path < b.path; });
            // Settings are checked even when the first pass found problems, so that the author
            // sees both sorts in one go.
            for (Pending& pending : pending_) {
                CheckComponentSettings(pending);
            }
        }
        report_.Finish();
        // Because one problem discards the plan, the passes may leave defaults or a null kind in
        // it after reporting: such a plan does not reach the caller.
        if (report_.Any()) {
            return std::nullopt;
        }
        plan_.file = file_;
        return std::move(plan_);
    }

private:
    // A component whose settings wait for the second pass. It is named by two indices rather than
    // a pointer, since both the object list and an object's component list can move in memory
    // while they grow. The settings pointer leads into the JSON tree, which does not change.
    struct Pending {
        size_t object;
        size_t component;
        const Json* settings;
        std::string pointer;
    };

    // First pass: the tree, its names and paths and each component's kind, so that the second pass can
    // resolve references to anything anywhere in the file.
    void CollectObject(const Json& json, const std::string& pointer, std::ptrdiff_t parent,
                       const std::string& parentPath, bool insideTemplate, size_t depth) {
        if (!json.IsObject()) {
            report_.Add(pointer, "expected an object {\"name\": ...}; found " + JsonTypeName(json));
            return;
        }
        // Tested before the children are looked at, so the recursion itself is bounded along with
        // the tree.
        if (depth > kMaxObjectDepth) {
            report_.Add(pointer, "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
            return;
        }
        CheckKeys(
            json, pointer,
            {"name", "tag", "active", "template", "position", "scale", "rotation", "components", "children"},
            "an object", report_);
        PlanObject object;
        object.parent = parent;
        const Json* name = json.Find("name");
        // A missing name is told at the object, as there is no name to point to; a name of the
        // wrong type is told at the name. Either way collecting goes on, so that problems in the
        // components and children are found too.
        if (name == nullptr || !name->IsText()) {
            report_.Add(name == nullptr ? pointer : PointerChild(pointer, "name"),
                        "an object needs a \"name\" text");
        } else {
            object.name = name->String();
            // With a slash allowed, a root named "Menu/Play" would have the same path as the
            // object Play under Menu.
            if (object.name.empty() || object.name.find('/') != std::string::npos) {
                report_.Add(
                    PointerChild(pointer, "name"),
                    "an object's name is not empty and has no \"/\" (paths are made of names); found " +
                        Quoted(object.name));
            }
        }
        if (const Json* tag = json.Find("tag"); tag != nullptr) {
            if (tag->IsText()) {
                object.tag = tag->String();
            } else {
                report_.Add(PointerChild(pointer, "tag"), "expected a text; found " + JsonTypeName(*tag));
            }
        }
        if (const Json* active = json.Find("active"); active != nullptr) {
            if (active->IsBoolean()) {
                object.active = active->Boolean();
            } else {
                report_.Add(PointerChild(pointer, "active"),
                            "expected true or false; found " + JsonTypeName(*active));
            }
        }
        // A child takes this over from its parent, and writing "template": false on it does not
        // undo it, since only true changes the flag below.
        object.isTemplate = insideTemplate;
        if (const Json* isTemplate = json.Find("template"); isTemplate != nullptr) {
            if (!isTemplate->IsBoolean()) {
                report_.Add(PointerChild(pointer, "template"),
                            "expected true or false; found " + JsonTypeName(*isTemplate));
            } else if (isTemplate->Boolean()) {
                if (parent >= 0) {
                    report_.Add(PointerChild(pointer, "template"),
                                "only a root object can be a template (the children of one are its parts)");
                }
                object.isTemplate = true;
            }
        }
        if (const Json* position = json.Find("position"); position != nullptr) {
            ValueShape wanted{ValueKind::Vector3};
            if (std::optional<PlanValue> value = CheckValue(wanted, *position, Where(pointer, "position"))) {
                // A checked Vector3 comes back as a plain Value of that type, so neither the
                // std::get nor the Get can miss. A rejected position keeps the default, its
                // problem being already reported.
                object.position = *std::get<Value>(value->data).Get<Vector3>();
            }
        }
        if (const Json* scale = json.Find("scale"); scale != nullptr) {
            // One number stretches both axes alike.
            if (scale->IsNumber()) {
                float both = 0.0f;
                // The value is known to be a number, so what can still fail is its size, which
                // ReadFloat reports itself. A scale of 2 gives {2, 2}, the same as [2, 2].
                if (ReadFloat(*scale, Where(pointer, "scale"), both) == NumberRead::Good) {
                    object.scale = {both, both};
                }
            } else if (std::optional<PlanValue> value =
                           CheckValue(ValueShape{ValueKind::Vector2}, *scale, Where(pointer, "scale"))) {
                object.scale = *std::get<Value>(value->data).Get<Vector2>();
            }
        }
        if (const Json* rotation = json.Find("rotation"); rotation != nullptr) {
            if (std::optional<PlanValue> value =
                    CheckValue(ValueShape{ValueKind::Float}, *rotation, Where(pointer, "rotation"))) {
                object.rotation = *std::get<Value>(value->data).Get<float>();
            }
        }

        // The place the object is about to take. From here on it is reached by this index, not by
        // a reference, because collecting its children adds to the same vector and may move it.
        const size_t index = plan_.objects.size();
        // Built before the object is moved into the plan, as the name goes with it. Play under
        // Menu gets "Menu/Play".
        const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
        paths_.push_back({path, index});
        plan_.objects.push_back(std::move(object));

        if (const Json* components = json.Find("components"); components != nullptr) {
            if (!components->IsList()) {
                report_.Add(Where(pointer, "components"),
                            "expected a list of components; found " + JsonTypeName(*components));
            } else {
                for (size_t number = 0; number < components->Size(); ++number) {
                    CollectComponent((*components)[number], ItemPointer(pointer, "components", number),
                                     index);
                }
            }
        }
        if (const Json* children = json.Find("children"); children != nullptr) {
            if (!children->IsList()) {
                report_.Add(Where(pointer, "children"),
                            "expected a list of objects; found " + JsonTypeName(*children));
            } else {
                // Read back from the plan because the local object has been moved from.
                const bool childrenInTemplate = plan_.objects[index].isTemplate;
                // Each child goes into the plan after its parent and before the parent's next
                // sibling: root A with child B, followed by root C, become 0, 1 and 2. BuildScene
                // depends on a parent having the smaller index.
                for (size_t number = 0; number < children->Size(); ++number) {
                    CollectObject((*children)[number], ItemPointer(pointer, "children", number),
                                  static_cast<std::ptrdiff_t>(index), path, childrenInTemplate, depth + 1);
                }
            }
        }
    }

    // Records a component's kind and enabled flag and puts its settings aside. They cannot be
    // checked yet, because they may name objects that have not been collected.
    void CollectComponent(const Json& json, const std::string& pointer, size_t object) {
        if (!json.IsObject()) {
            report_.Add(pointer, "expected a component {\"kind\": ..., \"settings\": {...}}; found " +
                                     JsonTypeName(json));
            return;
        }
        CheckKeys(json, pointer, {"kind", "enabled", "settings"}, "a component", report_);
        PlanComponent component;
        component.where = pointer;
        const Json* kind = json.Find("kind");
        if (kind == nullptr || !kind->IsText()) {
            report_.Add(kind == nullptr ? pointer : PointerChild(pointer, "kind"),
                        "a component needs a \"kind\": the name of a component kind");
        } else {
            // An unknown kind leaves a null type here. The problem is reported by then, but code
            // in the second pass that walks components must expect the null.
            component.type = FindKind(kind->Text(), Where(pointer, "kind"));
        }
        if (const Json* enabled = json.Find("enabled"); enabled != nullptr) {
            if (enabled->IsBoolean()) {
                component.enabled = enabled->Boolean();
            } else {
                report_.Add(PointerChild(pointer, "enabled"),
                            "expected true or false; found " + JsonTypeName(*enabled));
            }
        }
        const Json* settings = nullptr;
        if (const Json* found = json.Find("settings"); found != nullptr) {
            if (found->IsObject()) {
                settings = found;
            } else {
                report_.Add(PointerChild(pointer, "settings"),
                            "expected an object of settings by name; found " + JsonTypeName(*found));
            }
        }
        PlanObject& owner = plan_.objects[object];
        // Without a known kind there are no declared fields to check against, so such settings are
        // not queued.
        if (component.type != nullptr && settings != nullptr) {
            // The current size is the index the component gets from the push_back below, so
            // queuing has to come first.
            pending_.push_back(
                {object, owner.components.size(), settings, PointerChild(pointer, "settings")});
        }
        // Kept even when its kind is unknown, so that the indices of the object's other components hold.
        owner.components.push_back(std::move(component));
    }

    // Returns null after reporting an unknown kind. The registry's names are gathered only in that
    // case, to suggest a near one.
    const TypeInfo* FindKind(std::string_view name, const Where& pointer) {
        const TypeInfo* type = kinds_.Find(name);
        if (type == nullptr) {
            const std::vector<std::string_view> names = kinds_.Names();
            report_.Add(pointer, "unknown component kind " + Quoted(name) + DidYouMean(name, names));
        }
        return type;
    }

    // Second pass: every setting by its declared name and kind.
    void CheckComponentSettings(const Pending& pending) {
        // This reference holds while settings are added, because the second pass adds no objects
        // or components.
        PlanComponent& component = plan_.objects[pending.object].components[pending.component];
        // Not null, since only components of a known kind are queued.
        const TypeInfo& type = *component.type;
        for (const JsonMember& member : pending.settings->Members()) {
            const std::string_view key = member.key;
            const Json& json = *member.value;
            const Where pointer(pending.pointer, key);
            const FieldInfo* field = type.FindField(Name(key));
            // The lookup goes by a Name made from the key, so the spelling is compared once more:
            // a field found under that Name but written differently counts as unknown.
            if (field == nullptr || field->name != key) {
                std::vector<std::string_view> names;
                for (const FieldInfo& known : type.Fields()) {
                    // Only names that a scene may set are suggested, so that following the hint
                    // does not lead to the next problem.
                    if (known.access == FieldAccess::Setting) {
                        names.push_back(known.name);
                    }
                }
                report_.AddAtKey(pointer, "unknown setting " + Quoted(key) + " for " +
                                              std::string(type.TypeName()) + DidYouMean(key, names));
                continue;
            }
            // The field exists but is not a setting, which deserves its own message instead of
            // "unknown setting". The problem is put at the key, as the key is what is wrong,
            // whatever its value.
            if (field->access != FieldAccess::Setting) {
                report_.AddAtKey(pointer, Quoted(key) + " is state of " + std::string(type.TypeName()) +
                                              ", which a scene does not set");
                continue;
            }
            ValueShape wanted{field->kind,       field->itemKind,         &field->range,
                              &field->enumNames, field->acceptsComponent, &field->defaultValue};
            if (std::optional<PlanValue> value = CheckValue(wanted, json, pointer)) {
                // The plan keeps a pointer to the declared field, through which BuildScene later
                // writes the value. The declarations must therefore outlive the plan.
                component.settings.push_back({field, std::move(*value)});
            }
        }
    }

    // Checks one JSON value against a shape and converts it to its planned form, calling itself
    // for list items and, through CheckCall, for arguments. An empty result means that a problem
    // has been reported, so callers just drop the value and add no message of their own.
    std::optional<PlanValue> CheckValue(const ValueShape& wanted, const Json& json, const Where& pointer) {
        auto wrong = [&]() -> std::optional<PlanValue> {
            report_.Add(pointer, "expected " + Expected(wanted) + "; found " + JsonTypeName(json));
            return std::nullopt;
        };
        switch (wanted.kind) {
            case ValueKind::Bool:
                if (!json.IsBoolean()) {
                    return wrong();
                }
                return PlanValue{Value(json.Boolean())};
            case ValueKind::Int: {
                if (!json.IsWholeNumber()) {
                    return wrong();
                }
                // Unsigned numbers are compared as unsigned: 18446744073709551615 converted to
                // int64_t becomes -1, which would wrongly seem to fit.
                const bool fits = json.IsUnsigned()
                                      ? json.As<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                      : json.As<int64_t>() >= INT32_MIN && json.As<int64_t>() <= INT32_MAX;
                if (!fits) {
                    report_.Add(pointer, "the number does not fit a 32-bit whole number");
                    return std::nullopt;
                }
                const auto number = static_cast<int32_t>(json.As<int64_t>());
                // InRange takes a double, which holds each 32-bit whole number exactly.
                if (!InRange(wanted, number, pointer)) {
                    return std::nullopt;
                }
                return PlanValue{Value(number)};
            }
            case ValueKind::Float: {
                float number = 0.0f;
                const NumberRead read = ReadFloat(json, pointer, number);
                if (read == NumberRead::NotANumber) {
                    return wrong();
                }
                // A number that is too large has been reported by ReadFloat. The order of the test
                // keeps InRange from adding a second problem for it.
                if (read == NumberRead::TooLarge || !InRange(wanted, number, pointer)) {
                    return std::nullopt;
                }
                return PlanValue{Value(number)};
            }
            case ValueKind::Text:
                if (!json.IsText()) {
                    return wrong();
                }
                return PlanValue{Value(json.String())};
            case ValueKind::Color:
            case ValueKind::Vector2:
            case ValueKind::Vector3:
                return CheckVector(wanted, json, pointer);
            case ValueKind::Enum:
                return CheckEnum(wanted, json, pointer);
            case ValueKind::Object: {
                if (json.IsNull()) {
                    // Null becomes an empty Ref straight away, so the builder has nothing to look
                    // up for it.
                    return PlanValue{Value(Ref<GameObject>())};
                }
                if (!json.IsText()) {
                    return wrong();
                }
                std::optional<size_t> object = ResolvePath(json.String(), pointer);
                if (!object) {
                    return std::nullopt;
                }
                // The reference is an index into the plan's objects, because no live object exists
                // until the scene is built.
                return PlanValue{PlanObjectReference{*object}};
            }
            case ValueKind::Component: {
                if (json.IsNull()) {
                    return PlanValue{Value(Ref<Component>())};
                }
                if (!json.IsObject()) {
                    return wrong();
                }
                // A setting passes no operation, so without a "kind" the choice falls to what the
                // field accepts.
                std::optional<PlanComponentReference> reference =
                    CheckComponentReference(json, pointer, wanted.acceptsComponent, nullptr);
                if (!reference) {
                    return std::nullopt;
                }
                return PlanValue{*reference};
            }
            case ValueKind::Sprite:
            case ValueKind::SoundClip: {
                if (json.IsNull()) {
                    // The casts give each null its pointer type; a bare nullptr would not say
                    // whether the value is a sprite or a sound clip.
                    return wanted.kind == ValueKind::Sprite
                               ? PlanValue{Value(static_cast<const Sprite*>(nullptr))}
                               : PlanValue{Value(static_cast<const SoundClip*>(nullptr))};
                }
                if (!json.IsText()) {
                    return wrong();
                }
                const std::string id = json.String();
                if (!assets_.Has(wanted.kind, id)) {
                    const auto& ids = wanted.kind == ValueKind::Sprite ? assets_.sprites : assets_.soundClips;
                    // Listing the ids means going through all assets of the kind, so it is skipped
                    // once the reporter is full; the message then carries no suggestion.
                    const std::vector<std::string_view> names =
                        report_.Full() ? std::vector<std::string_view>()
                                       : std::vector<std::string_view>(ids.begin(), ids.end());
                    report_.Add(pointer, std::string("no ") +
                                             (wanted.kind == ValueKind::Sprite ? "sprite" : "sound clip") +
                                             " with the id " + Quoted(id) + " in the game's assets" +
                                             DidYouMean(id, names));
                    return std::nullopt;
                }
                return PlanValue{PlanAssetReference{wanted.kind, id}};
            }
            case ValueKind::List: {
                if (!json.IsList()) {
                    return wrong();
                }
                // A list declared to hold lists is a list of calls, and its items follow the rules
                // of CheckCall.
                if (wanted.itemKind == ValueKind::List) {
                    return CheckCallbackList(json, pointer);
                }
                // The default value is left out, because it belongs to the list as a whole. Each
                // item has to be within the range by itself.
                ValueShape item{wanted.itemKind, ValueKind::None, wanted.range, wanted.enumNames,
                                wanted.acceptsComponent};
                PlanValue::List items;
                bool good = true;
                // Goes on after a bad item so that each one is told at its own index. One bad item
                // still refuses the whole list, as dropping it would shift the others.
                for (size_t index = 0; index < json.Size(); ++index) {
                    if (std::optional<PlanValue> value =
                            CheckValue(item, json[index], Where(pointer, index))) {
                        items.push_back(std::move(*value));
                    } else {
                        good = false;
                    }
                }
                if (!good) {
                    return std::nullopt;
                }
                return PlanValue{std::move(items)};
            }
            case ValueKind::None:
                break;
        }
        // Reached for the kind None, which includes the items of a list declared without an item
        // kind.
        report_.Add(pointer, "this setting cannot be written in a scene file");
        return std::nullopt;
    }

    enum class NumberRead { Good, NotANumber, TooLarge };
    // A number as a finite 32-bit float; one too large for it is reported here, one that is not a number
    // is left to the caller, who knows what was expected.
    NumberRead ReadFloat(const Json& json, const Where& pointer, float& out) {
        switch (ReadFileFloat(json, out)) {
            case FileFloat::NotANumber:
                return NumberRead::NotANumber;
            case FileFloat::DoesNotFit:
            case FileFloat::OutOfLimits:  // no limits are given: only a number that does not fit
                report_.Add(pointer, std::string(kFloatDoesNotFit));
                return NumberRead::TooLarge;
            case FileFloat::Good:
                break;
        }
        return NumberRead::Good;
    }

    // Only whole and real defaults can match. Without a default, as for list items and arguments,
    // the answer is no and the range decides.
    static bool IsTheDefault(const ValueShape& wanted, double number) {
        if (wanted.defaultValue == nullptr) {
            return false;
        }
        if (const auto* whole = wanted.defaultValue->Get<int32_t>()) {
            return static_cast<double>(*whole) == number;
        }
        if (const auto* real = wanted.defaultValue->Get<float>()) {
            // As the file's number becomes a float field: 0.3 written out stands for the default 0.3f.
            return static_cast<float>(number) == *real;
        }
        return false;
    }

    // Both limits are allowed values. With a range of 0 to 1, the number 1 passes and 1.5 gives
    // "1.5 is out of range: expected 0 to 1", while a field whose default is -1 still accepts -1.
    bool InRange(const ValueShape& wanted, double number, const Where& pointer) {
        if (wanted.range == nullptr || !wanted.range->has_value()) {
            return true;
        }
        // The first star follows the pointer and the second opens the optional; both were tested
        // above.
        const auto [low, high] = **wanted.range;
        if (IsTheDefault(wanted, number)) {
            // Writing out what a fresh script already holds must never be an error.
            return true;
        }
        if (number < low || number > high) {
            report_.Add(pointer, FormatNumber(number) + " is out of range: expected " + FormatNumber(low) +
                                     " to " + FormatNumber(high));
            return false;
        }
        return true;
    }

    // Reads two numbers for a Vector2, two or three for a Vector3, and three or four for a colour.
    std::optional<PlanValue> CheckVector(const ValueShape& wanted, const Json& json, const Where& pointer) {
        size_t fewest = 2;
        size_t most = 2;
        if (wanted.kind == ValueKind::Vector3) {
            most = 3;
        } else if (wanted.kind == ValueKind::Color) {
            fewest = 3;
            most = 4;
        }
        if (!json.IsList() || json.Size() < fewest || json.Size() > most) {
            report_.Add(pointer, "expected " + Expected(wanted) + "; found " +
                                     (json.IsList() ? "a list of " + std::to_string(json.Size())
                                                    : JsonTypeName(json)));
            return std::nullopt;
        }
        // Holds what left-out parts become: the third is 0 and the fourth is 1. So [5, 6] as a
        // Vector3 gives (5, 6, 0), and the colour [1, 0, 0] gets an alpha of 1. The size test
        // above keeps the index within these four.
        float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool good = true;
        for (size_t index = 0; index < json.Size(); ++index) {
            const Where element(pointer, index);
            const NumberRead read = ReadFloat(json[index], element, parts[index]);
            // Only this case is reported here, because ReadFloat has already told of a number that
            // is too large.
            if (read == NumberRead::NotANumber) {
                report_.Add(element, "expected a number; found " + JsonTypeName(json[index]));
            }
            good = good && read == NumberRead::Good;
        }
        if (!good) {
            return std::nullopt;
        }
        // The limits are tested after all parts have been read, so each part outside 0 to 1 is
        // told at its own index: [2, 0, 3] gives two problems, at 0 and at 2.
        if (wanted.kind == ValueKind::Color) {
            for (size_t index = 0; index < json.Size(); ++index) {
                if (parts[index] < 0.0f || parts[index] > 1.0f) {
                    report_.Add(PointerChild(pointer, index),
                                FormatNumber(parts[index]) + " is out of range: expected 0 to 1");
                    good = false;
                }
            }
            if (!good) {
                return std::nullopt;
            }
            return PlanValue{Value(Color{parts[0], parts[1], parts[2], parts[3]})};
        }
        if (wanted.kind == ValueKind::Vector2) {
            return PlanValue{Value(Vector2{parts[0], parts[1]})};
        }
        return PlanValue{Value(Vector3{parts[0], parts[1], parts[2]})};
    }

    // An enumeration with declared names is written by name, one without as a whole number. Both
    // end up as an int32_t.
    std::optional<PlanValue> CheckEnum(const ValueShape& wanted, const Json& json, const Where& pointer) {
        const bool named = wanted.enumNames != nullptr && !wanted.enumNames->empty();
        if (!named) {
            if (!json.IsWholeNumber() || json.As<int64_t>() < INT32_MIN || json.As<int64_t>() > INT32_MAX) {
                report_.Add(pointer, "expected a whole number; found " + JsonTypeName(json));
                return std::nullopt;
            }
            return PlanValue{Value(static_cast<int32_t>(json.As<int64_t>()))};
        }
        const std::vector<std::string>& names = *wanted.enumNames;
        if (!json.IsText()) {
            report_.Add(pointer, "expected one of " + JoinNames(names) + "; found " + JsonTypeName(json));
            return std::nullopt;
        }
        const std::string name = json.String();
        for (size_t index = 0; index < names.size(); ++index) {
            if (names[index] == name) {
                // The value stored is the name's position: with the names Left, Center, Right,
                // "Right" becomes 2. The declared names must therefore follow the enumeration's
                // values from 0 upwards without gaps. The match is exact, including case.
                return PlanValue{Value(static_cast<int32_t>(index))};
            }
        }
        const std::vector<std::string_view> views(names.begin(), names.end());
        report_.Add(pointer, Quoted(name) + " is not one of " + JoinNames(names) + DidYouMean(name, views));
        return std::nullopt;
    }

    // Finds the one object at a path and returns its index in the plan. It can be used only after
    // Check has sorted paths_. One leading slash is optional, so "/Menu/Play" and "Menu/Play" mean
    // the same object.
    std::optional<size_t> ResolvePath(std::string path, const Where& pointer) {
        if (!path.empty() && path.front() == '/') {
            path.erase(0, 1);
        }
        const auto first = std::lower_bound(
            paths_.begin(), paths_.end(), path,
            [](const PathEntry& entry, const std::string& wanted) { return entry.path < wanted; });
        // The search gives the first entry with this path, and the loop runs past the last one.
        // The distance between them tells no match, one match and several apart.
        auto last = first;
        while (last != paths_.end() && last->path == path) {
            ++last;
        }
        if (first == last) {
            std::vector<std::string_view> known;
            if (!report_.Full()) {
                for (const PathEntry& entry : paths_) {
                    // Equal paths stand next to each other after sorting, so comparing with the
                    // last one added is enough to list each path once.
                    if (known.empty() || known.back() != entry.path) {
                        known.push_back(entry.path);
                    }
                }
            }
            report_.Add(pointer,
                        "no object at the path " + Quoted(path) + " in this scene" + DidYouMean(path, known));
            return std::nullopt;
        }
        // Objects may share a path as long as nothing refers to it. With two roots named Coin, the
        // scene is refused only when some value names "Coin", since the reference could mean
        // either.
        if (last - first > 1) {
            report_.Add(pointer, "the path " + Quoted(path) + " names " + std::to_string(last - first) +
                                     " objects; give them different names");
            return std::nullopt;
        }
        return first->object;
    }

    // The accepts functions judge a component, not its TypeInfo, so one is created per kind the
    // first time it is needed and kept for later questions. It is not attached to any object. The
    // returned reference stays good when the map grows, because the component lives behind a
    // unique_ptr.
    const Component& Prototype(const TypeInfo& type) {
        auto& made = prototypes_[&type];
        if (!made) {
            made = type.Create();
        }
        return *made;
    }

    // {"object": path, "kind": kind}. Without a kind, the object's first component that the field accepts,
    // or (for a call) that has the operation.
    std::optional<PlanComponentReference> CheckComponentReference(const Json& json, const Where& pointer,
                                                                  bool (*accepts)(const Component&),
                                                                  const std::string* operation) {
        CheckKeys(json, pointer, {"object", "kind"}, "a component reference", report_);
        const Json* path = json.Find("object");
        if (path == nullptr || !path->IsText()) {
            // The view may lead into the text PointerChild returns, a temporary that lasts until
            // this Add call is over.
            report_.Add(path == nullptr ? std::string_view(pointer) : PointerChild(pointer, "object"),
                        "a component reference needs \"object\": the path of its object");
            return std::nullopt;
        }
        std::optional<size_t> object = ResolvePath(path->String(), PointerChild(pointer, "object"));
        if (!object) {
            return std::nullopt;
        }
        const PlanObject& target = plan_.objects[*object];
        const TypeInfo* kind = nullptr;
        if (const Json* kindName = json.Find("kind"); kindName != nullptr) {
            if (!kindName->IsText()) {
                report_.Add(PointerChild(pointer, "kind"), "expected the name of a component kind");
                return std::nullopt;
            }
            kind = FindKind(kindName->String(), PointerChild(pointer, "kind"));
            if (kind == nullptr) {
                return std::nullopt;
            }
            // A named kind is tested against the field at once, so a misfit is told at "kind" even
            // if the object has no such component.
            if (accepts != nullptr && !accepts(Prototype(*kind))) {
                report_.Add(PointerChild(pointer, "kind"),
                            "a " + std::string(kind->TypeName()) + " does not fit this setting");
                return std::nullopt;
            }
        }
        // Goes in file order and takes the first component that fits. If an object has two of the
        // same kind, a reference reaches the first.
        for (size_t index = 0; index < target.components.size(); ++index) {
            const TypeInfo* type = target.components[index].type;
            // Its kind was unknown and has been reported; it keeps its index but cannot be a
            // target.
            if (type == nullptr) {
                continue;
            }
            // A named kind decides alone, then the operation, then what the field accepts. With a
            // kind given, the operation is not looked at here, which is why CheckCall looks it up
            // again.
            const bool fits = kind != nullptr        ? type == kind
                              : operation != nullptr ? type->FindOperation(Name(*operation)) != nullptr
                                                     : accepts == nullptr || accepts(Prototype(*type));
            if (fits) {
                return PlanComponentReference{*object, index};
            }
        }
        // Follows the same order as the choice above, so the message names the test that failed.
        std::string wanted = kind != nullptr        ? std::string(kind->TypeName())
                             : operation != nullptr ? "component with the operation " + Quoted(*operation)
                                                    : "component that fits this setting";
        report_.Add(pointer, "the object " + Quoted(path->String()) + " has no " + wanted);
        return std::nullopt;
    }

    // Collects the calls in file order. An empty list is a valid value, and each bad call is
    // reported before the list is refused.
    std::optional<PlanValue> CheckCallbackList(const Json& json, const Where& pointer) {
        PlanValue::List calls;
        bool good = true;
        for (size_t index = 0; index < json.Size(); ++index) {
            std::optional<PlanValue> call = CheckCall(json[index], Where(pointer, index));
            if (call) {
                calls.push_back(std::move(*call));
            } else {
                good = false;
            }
        }
        if (!good) {
            return std::nullopt;
        }
        return PlanValue{std::move(calls)};
    }

    // One call: its target, the named operation its kind declares, and the argument that operation takes.
    std::optional<PlanValue> CheckCall(const Json& json, const Where& pointer) {
        if (!json.IsObject()) {
            report_.Add(pointer,
                        "expected a call {\"target\": {\"object\": path, \"kind\": kind}, \"operation\": "
                        "name, \"argument\": value}; found " +
                            JsonTypeName(json));
            return std::nullopt;
        }
        CheckKeys(json, pointer, {"target", "operation", "argument"}, "a call", report_);
        // The operation is read before the target because a target without a "kind" is found by
        // the operation's name.
        const Json* operationName = json.Find("operation");
        if (operationName == nullptr || !operationName->IsText()) {
            report_.Add(
                operationName == nullptr ? std::string_view(pointer) : PointerChild(pointer, "operation"),
                "a call needs \"operation\": the name of the operation to call");
            return std::nullopt;
        }
        const std::string operation = operationName->String();
        const Json* targetJson = json.Find("target");
        if (targetJson == nullptr || !targetJson->IsObject()) {
            report_.Add(targetJson == nullptr ? std::string_view(pointer) : PointerChild(pointer, "target"),
                        "a call needs \"target\": {\"object\": path, \"kind\": kind}");
            return std::nullopt;
        }
        std::optional<PlanComponentReference> target =
            CheckComponentReference(*targetJson, PointerChild(pointer, "target"), nullptr, &operation);
        if (!target) {
            return std::nullopt;
        }
        // The type is not null, as CheckComponentReference returns only components of a known
        // kind.
        const TypeInfo& type = *plan_.objects[target->object].components[target->component].type;
        const OperationInfo* info = type.FindOperation(Name(operation));
        // Can still fail after a target was found: a target chosen by "kind" was not tested for
        // the operation, and one found by Name may be spelled differently.
        if (info == nullptr || info->name != operation) {
            std::vector<std::string_view> names;
            for (const OperationInfo& known : type.Operations()) {
                names.push_back(known.name);
            }
            report_.Add(PointerChild(pointer, "operation"), std::string(type.TypeName()) +
                                                                " has no operation " + Quoted(operation) +
                                                                DidYouMean(operation, names));
            return std::nullopt;
        }
        // A planned call is a list of two or three parts in fixed order: target, operation name,
        // argument. {"target": {"object": "Door"}, "operation": "Open"} becomes the reference to
        // Door's first component that has Open, then "Open". BuildScene keeps this order when it
        // resolves the list.
        PlanValue::List parts{PlanValue{*target}, PlanValue{Value(operation)}};
        const Json* argument = json.Find("argument");
        if (info->argument == ValueKind::None) {
            if (argument != nullptr) {
                report_.Add(PointerChild(pointer, "argument"), Quoted(operation) + " takes no argument");
                return std::nullopt;
            }
        } else {
            // An argument has no range and no enumeration names, so one of the kind Enum is
            // written as a whole number.
            ValueShape wanted{info->argument, ValueKind::None, nullptr, nullptr, info->acceptsComponent};
            if (argument == nullptr) {
                report_.Add(pointer, Quoted(operation) + " takes an argument: " + Expected(wanted));
                return std::nullopt;
            }
            // Arguments go through the same checks as settings, so they can be object paths or
            // asset ids too.
            std::optional<PlanValue> value = CheckValue(wanted, *argument, PointerChild(pointer, "argument"));
            if (!value) {
                return std::nullopt;
            }
            parts.push_back(std::move(*value));
        }
        return PlanValue{std::move(parts)};
    }

    const std::string& file_;
    const Json& root_;
    ProblemReporter report_;
    const KindRegistry& kinds_;
    const AssetCatalog& assets_;
    ScenePlan plan_;
    // Every object's path from a root of the file, sorted by path once the tree is collected (objects of
    // one path stay in file order), so that references resolve by a binary search.
    struct PathEntry {
        std::string path;
        size_t object;
    };
    std::vector<PathEntry> paths_;
    std::vector<Pending> pending_;
    // Filled by Prototype, one component per kind, keyed by the address of its TypeInfo.
    std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> prototypes_;
};

}  // namespace

// Gives a plan when the whole file is good; otherwise the plan stays empty and the problems say
// why. The plan copies its texts and keeps nothing of the JSON tree, but it does point to kinds
// and fields declared by the registry.
SceneFileResult ParseSceneText(std::string_view text, std::string fileName, const KindRegistry& kinds,
                               const AssetCatalog& assets) {
    SceneFileResult result;
    // A local that outlives the try block: the checker holds a reference to it, and the handler
    // below needs it as well.
    const std::string file = std::move(fileName);
    try {
        // When the text is not valid JSON there is no tree, the checker does not run, and ReadJson
        // has had the problem list to report to.
        if (std::optional<JsonTree> tree = ReadJson(text, file, result.problems)) {
            SceneChecker checker(file, *tree, result.problems, kinds, assets);
            result.plan = checker.Check();
        }
    } catch (const std::exception& error) {
        // The checks above test every type before reading a value, so this is a fault of the loader;
        // the file is refused rather than half read.
        result.plan.reset();
        result.problems.push_back({file, 0, 0, {}, std::string("could not read the scene: ") + error.what()});
    }
    return result;
}

}  // namespace platform
