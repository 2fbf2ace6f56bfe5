/*
 * Turns a transform value into the JSON to store, taking its shape from what the document holds
 * for that member at the time of the call.
 */
#include "app/edit/transform_values.h"

#include "app/edit/setting_editors.h"

namespace pimo {

nlohmann::json TransformJson(const SceneDocument& document, const ObjectAddress& object,
                             TransformMember member, platform::Vector3 value) {
    const char* key = member == TransformMember::Position ? "/position"
                      : member == TransformMember::Scale  ? "/scale"
                                                          : "/rotation";
    const std::optional<std::string_view> written =
        document.Text().ValueAt(SceneDocument::Pointer(object) + key);
    // Discarded stands both for a member that is not written and for one that does not parse, so
    // the cases below treat the two alike.
    const nlohmann::json before = written ? nlohmann::json::parse(*written, nullptr, false)
                                          : nlohmann::json(nlohmann::json::value_t::discarded);
    switch (member) {
        case TransformMember::Position:
            // With [3, 4] in the file, (5, 4, 0) gives [5, 4] while (5, 4, 2) needs the third
            // number; a file that has [3, 4, 0] keeps three.
            if (value.z == 0.0f && (before.is_discarded() || (before.is_array() && before.size() == 2))) {
                return {ShortNumber(value.x), ShortNumber(value.y)};
            }
            return {ShortNumber(value.x), ShortNumber(value.y), ShortNumber(value.z)};
        case TransformMember::Scale:
            if (value.x == value.y && (before.is_discarded() || before.is_number())) {
                return ShortNumber(value.x);
            }
            return {ShortNumber(value.x), ShortNumber(value.y)};
        case TransformMember::Rotation:
            break;
    }
    // A rotation arrives in x; y and z are not read.
    return ShortNumber(value.x);
}

}  // namespace pimo
