/*
 * Builds two JSON Schemas as JSON values: one for scene files, generated from the registered
 * component kinds, and one for game files, whose shape is fixed. For scenes, each kind's declared
 * settings become a named definition, and conditional rules choose the definition by a component's
 * "kind". Small helpers make the repeated pieces, such as references, bounded numbers and number
 * arrays. Most objects refuse members they do not list, so a member added to a file format has to
 * be added here too.
 */
#include "app/scene_schema.h"

#include "app/declared_values.h"

namespace pimo {

namespace {
// The game's clips and controllers; `pimo check` checks their names, states and properties.
nlohmann::json Animations() {
    using Json = nlohmann::json;
    // Clips and controllers are checked only for their required members. Further members are let
    // through, since these two schemas do not set "additionalProperties" to false.
    const Json clip = {{"type", "object"}, {"required", Json::array({"id", "tracks"})}};
    const Json controller = {{"type", "object"}, {"required", Json::array({"id", "states"})}};
    return {{"type", "object"},
            {"additionalProperties", false},
            {"properties",
             {{"clips", {{"type", "array"}, {"items", clip}}},
              {"controllers", {{"type", "array"}, {"items", controller}}}}}};
}
}  // namespace

namespace {

using Json = nlohmann::json;
using platform::ValueKind;

// Names the schema draft for readers. The "definitions" keyword and the if/then rules below belong
// to that draft, so change them together.
constexpr const char* kDraft = "http://json-schema.org/draft-07/schema#";

// The name must be a key that SceneFileSchema puts in "definitions". Nothing here checks that, and
// a misspelt name gives a reference that leads nowhere.
Json Ref(const std::string& name) {
    return {{"$ref", "#/definitions/" + name}};
}

// A number the loader reads as a float: one that rounds to infinity as a float is refused. That is the
// halfway point between the largest float and the next power of two, where rounding goes to infinity.
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp127;

// The bounds are exclusive because the halfway value itself already rounds to infinity. For
// example, 3.4028235e38 is accepted and rounds to the largest float, while 3.4028236e38 is
// refused.
Json FloatNumber() {
    return {{"type", "number"},
            {"exclusiveMinimum", -kFloatRoundsToInfinity},
            {"exclusiveMaximum", kFloatRoundsToInfinity}};
}

// Takes the schema by value, so the description lands on a copy and the caller's schema stays as
// it was.
Json WithDescription(Json schema, const char* description) {
    schema["description"] = description;
    return schema;
}

// An array of `fewest` to `most` numbers, both included. A range replaces the float limits for
// each item and includes its ends: with 3, 4 and 0 to 1, [1, 0.5, 0] passes, while [1, 2, 0] fails
// on its second item and [1, 0] on its length.
Json Numbers(size_t fewest, size_t most, std::optional<std::pair<double, double>> range = {}) {
    Json item = FloatNumber();
    if (range) {
        item = {{"type", "number"}, {"minimum", range->first}, {"maximum", range->second}};
    }
    return {{"type", "array"}, {"minItems", fewest}, {"maxItems", most}, {"items", item}};
}

// The schema of one value of a declared kind, as the scene loader reads it.
Json ValueSchema(ValueKind kind, ValueKind itemKind, const std::optional<std::pair<float, float>>* range,
                 const std::vector<std::string>* enumNames) {
    // `range` and `enumNames` may be null, and then the plain form of the kind is used. For a list
    // they are passed on to the item, so a range on a list of numbers limits each number and not
    // the list's length.
    switch (kind) {
        case ValueKind::Bool:
            return {{"type", "boolean"}};
        case ValueKind::Int:
        case ValueKind::Float: {
            if (range != nullptr && range->has_value()) {
                // As the loader compares: the float limits, widened to doubles.
                return {{"type", kind == ValueKind::Int ? "integer" : "number"},
                        {"minimum", static_cast<double>((*range)->first)},
                        {"maximum", static_cast<double>((*range)->second)}};
            }
            return kind == ValueKind::Int ? Json{{"type", "integer"}} : FloatNumber();
        }
        case ValueKind::Text:
            return {{"type", "string"}};
        case ValueKind::Color:
            // Three or four numbers, each from 0 to 1, so the fourth may be left out.
            return Numbers(3, 4, std::make_pair(0.0, 1.0));
        case ValueKind::Vector2:
            return Numbers(2, 2);
        case ValueKind::Vector3:
            // The third number may be left out, so a pair is accepted where a Vector3 is declared.
            return Numbers(2, 3);
        case ValueKind::Enum:
            // With names known, the value must be one of them, spelt exactly; without names, an
            // integer is all that can be asked for.
            if (enumNames != nullptr && !enumNames->empty()) {
                return {{"enum", *enumNames}};
            }
            return {{"type", "integer"}};
        case ValueKind::Object:
        case ValueKind::Sprite:
        case ValueKind::SoundClip:
            // These are written as a string, or as null for none.
            return {{"type", Json::array({"string", "null"})}};
        case ValueKind::Component:
            // The reference sits inside "anyOf" both to allow null and because draft 7 readers
            // ignore keywords beside a "$ref", which would lose the description and default that
            // SettingSchema adds.
            return {{"anyOf", {Ref("componentReference"), {{"type", "null"}}}}};
        case ValueKind::List:
            // A list whose items are themselves lists stands for a list of calls, so its items are
            // "call" objects rather than arrays.
            if (itemKind == ValueKind::List) {
                return {{"type", "array"}, {"items", Ref("call")}};
            }
            // Recurses one level at most: the item kind is not List here, and None is passed as
            // the item's own item kind.
            return {{"type", "array"}, {"items", ValueSchema(itemKind, ValueKind::None, range, enumNames)}};
        case ValueKind::None:
            break;
    }
    // The schema `false` accepts no value at all, so a kind without a written form cannot be given
    // in a file.
    return Json(false);
}

// One setting's schema, with its type, limits, default and the text an editor shows. The
// description and default are set last, on the outermost schema, so that they stay in place when
// the range check below wraps the schema.
Json SettingSchema(const platform::FieldInfo& field) {
    Json schema = ValueSchema(field.kind, field.itemKind, &field.range, &field.enumNames);
    const Json fallback = DefaultJson(field);
    const bool numeric = field.kind == ValueKind::Int || field.kind == ValueKind::Float;
    // The is_number test comes before get<double>, which throws for a value that is not a number.
    // Example: with range 1 to 10 and default 0, the result accepts 1 to 10 and exactly 0, but not
    // 0.5.
    if (numeric && field.range && fallback.is_number() &&
        (fallback.get<double>() < field.range->first || fallback.get<double>() > field.range->second)) {
        // A fresh component's own value is always accepted, even outside its range.
        schema = {{"anyOf", {schema, {{"const", fallback}}}}};
    }
    // The type text stands alone when the field has no meaning; otherwise it follows the meaning
    // in brackets.
    std::string description = TypeText(field.kind, field.itemKind, &field.enumNames);
    if (!field.meaning.empty()) {
        description = field.meaning + " (" + description + ")";
    }
    schema["description"] = description;
    schema["default"] = fallback;
    return schema;
}

Json KindSettings(const platform::TypeInfo& type) {
    // Starts as an empty object, not null, so a kind without settings still gets a valid
    // "properties" and accepts only an empty "settings".
    Json properties = Json::object();
    for (const platform::FieldInfo& field : type.Fields()) {
        // Fields with another access are left out, and since unlisted members are refused, a file
        // that sets one is marked as wrong.
        if (field.access == platform::FieldAccess::Setting) {
            properties[field.name] = SettingSchema(field);
        }
    }
    return {{"type", "object"}, {"additionalProperties", false}, {"properties", properties}};
}

}  // namespace

// One pass over the kinds fills three things that must agree: the list of names, a settings
// definition for each kind, and the rule that links the two. The fixed definitions then refer to
// these by name.
Json SceneFileSchema(const platform::KindRegistry& kinds) {
    Json definitions = Json::object();
    Json kindNames = Json::array();
    Json byKind = Json::array();
    for (const platform::TypeInfo* type : kinds.Kinds()) {
        const std::string name(type->TypeName());
        kindNames.push_back(name);
        definitions["settings of " + name] = KindSettings(*type);
        // If "kind" is this name, "settings" must fit this kind's definition. The "required"
        // inside "if" matters: "properties" says nothing about an absent member, so without it a
        // component lacking "kind" would match the condition of each kind at once.
        byKind.push_back(
            {{"if", {{"properties", {{"kind", {{"const", name}}}}}, {"required", Json::array({"kind"})}}},
             {"then", {{"properties", {{"settings", Ref("settings of " + name)}}}}}});
    }
    definitions["kindName"] = {{"enum", kindNames},
                               {"description", "a component kind; `pimo kinds` lists them"}};
    // Refers to itself through "children", so objects may nest to any depth. A slash is barred
    // from names because it separates the steps of a path. In "scale", a number and an array can
    // never both match, so "oneOf" behaves as a plain choice.
    definitions["object"] = {
        {"type", "object"},
        {"additionalProperties", false},
        {"required", Json::array({"name"})},
        {"properties",
         {{"name",
           {{"type", "string"},
            {"minLength", 1},
            {"pattern", "^[^/]*$"},
            {"description", "the object's name, a step of the paths that reach it"}}},
          {"tag", {{"type", "string"}}},
          {"active", {{"type", "boolean"}, {"default", true}}},
          {"template",
           {{"type", "boolean"}, {"description", "a root object never in play, which scripts copy"}}},
          {"position", Numbers(2, 3)},
          {"scale",
           {{"oneOf", Json::array({FloatNumber(), Numbers(2, 2)})},
            {"description", "along the object's own axes; one number for both"}}},
          {"rotation", WithDescription(FloatNumber(), "degrees, counter-clockwise")},
          {"components", {{"type", "array"}, {"items", Ref("component")}}},
          {"children", {{"type", "array"}, {"items", Ref("object")}}}}}};
    // "settings" is listed here as a bare object although the rules in "allOf" describe it,
    // because "additionalProperties" looks only at the "properties" beside it; without the entry
    // any settings would be refused.
    definitions["component"] = {{"type", "object"},
                                {"additionalProperties", false},
                                {"required", Json::array({"kind"})},
                                {"properties",
                                 {{"kind", Ref("kindName")},
                                  {"enabled", {{"type", "boolean"}, {"default", true}}},
                                  {"settings", {{"type", "object"}}}}},
                                {"allOf", byKind}};
    // Only the object's path is required; "kind" may be left out.
    definitions["componentReference"] = {
        {"type", "object"},
        {"additionalProperties", false},
        {"required", Json::array({"object"})},
        {"properties",
         {{"object", {{"type", "string"}, {"description", "the path of the object"}}},
          {"kind", Ref("kindName")}}}};
    // The empty schema for "argument" accepts any JSON value, so the argument's type is not
    // checked here.
    definitions["call"] = {{"type", "object"},
                           {"additionalProperties", false},
                           {"required", Json::array({"target", "operation"})},
                           {"properties",
                            {{"target", Ref("componentReference")},
                             {"operation", {{"type", "string"}}},
                             {"argument", Json::object()}}}};
    return {{"$schema", kDraft},
            {"title", "Pimo scene file"},
            {"type", "object"},
            {"additionalProperties", false},
            {"required", Json::array({"objects"})},
            {"properties", {{"objects", {{"type", "array"}, {"items", Ref("object")}}}}},
            {"definitions", definitions}};
}

// Takes no kinds, since nothing in a game file depends on them. Only "scenes" is required, with at
// least one entry; the other members are optional but checked when present.
Json GameFileSchema() {
    const Json id = {{"type", "string"}, {"minLength", 1}};
    // A sprite is either its bare id or an object with the id and details. The clip below has the
    // same two forms.
    const Json sprite = {
        {"anyOf",
         {id,
          {{"type", "object"},
           {"additionalProperties", false},
           {"required", Json::array({"id"})},
           {"properties",
            {{"id", id},
             {"image", {{"type", "string"}, {"description", "a PNG inside the game's folder"}}},
             {"pivot", Numbers(2, 2)},
             {"pixelsPerUnit", {{"type", "number"}, {"minimum", 0.001}, {"maximum", 100000}}}}}}}}};
    // A clip names its sound file, whose samples give its length, or gives its length alone (a silent
    // clip); never both.
    const Json clip = {
        {"anyOf",
         {id,
          {{"type", "object"},
           {"additionalProperties", false},
           {"required", Json::array({"id"})},
           {"not", {{"required", Json::array({"file", "seconds"})}}},
           {"properties",
            {{"id", id},
             {"file", {{"type", "string"}, {"description", "a WAV or OGG file inside the game's folder"}}},
             {"seconds", {{"type", "number"}, {"minimum", 0}, {"maximum", 86400}}}}}}}}};
    // Checks each scene by itself: two scenes with the same name or index still pass this schema.
    const Json scene = {
        {"type", "object"},
        {"additionalProperties", false},
        {"required", {"name", "index", "file"}},
        {"properties",
         {{"name", {{"type", "string"}, {"minLength", 1}}},
          {"index", {{"type", "integer"}, {"minimum", 0}}},
          {"file", {{"type", "string"}, {"description", "a scene file inside the game's folder"}}},
          {"title",
           {{"type", "string"}, {"minLength", 1}, {"description", "what a person reads for the scene"}}}}}};
    // Shared by both lists of "progress": non-empty strings, in a list that may itself be empty.
    const Json names = {{"type", "array"}, {"items", {{"type", "string"}, {"minLength", 1}}}};
    const Json progress = {
        {"type", "object"},
        {"additionalProperties", false},
        {"description",
         "stored int settings of progress (of two copies' changes the higher is kept) and the "
         "scenes built again when another copy of the game raises one"},
        {"properties", {{"settings", names}, {"scenes", names}}}};
    return {{"$schema", kDraft},
            {"title", "Pimo game file"},
            {"type", "object"},
            {"additionalProperties", false},
            {"required", Json::array({"scenes"})},
            {"properties",
             {{"scenes", {{"type", "array"}, {"minItems", 1}, {"items", scene}}},
              {"assets",
               {{"type", "object"},
                {"additionalProperties", false},
                {"properties",
                 {{"sprites", {{"type", "array"}, {"items", sprite}}},
                  {"soundClips", {{"type", "array"}, {"items", clip}}},
                  {"shaders", {{"type", "array"}, {"items", {{"type", "string"}}}}}}}}},
              {"designSize", Numbers(2, 2, std::make_pair(1.0, 16384.0))},
              {"mouseAsTouch",
               {{"type", "boolean"},
                {"description", "the mouse's button 0 also reads as finger 0 while no finger is down"}}},
              {"masterVolumeSetting",
               {{"type", "string"},
                {"minLength", 1},
                {"description", "a stored float setting, 0 to 1, that scales all the game's sound"}}},
              {"progress", progress},
              {"animations", Animations()}}}};
}

}  // namespace pimo
