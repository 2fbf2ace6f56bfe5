#include "app/edit/transform_values.h"

#include "app/edit/setting_editors.h"

namespace pimo {

nlohmann::json TransformJson(const SceneDocument& document, const ObjectAddress& object, TransformPart part,
                             platform::Vector3 value) {
    const char* key = part == TransformPart::Position ? "/position"
                      : part == TransformPart::Scale  ? "/scale"
                                                      : "/rotation";
    const std::optional<std::string_view> written =
        document.Text().ValueAt(SceneDocument::Pointer(object) + key);
    const nlohmann::json before = written ? nlohmann::json::parse(*written, nullptr, false)
                                          : nlohmann::json(nlohmann::json::value_t::discarded);
    switch (part) {
        case TransformPart::Position:
            if (value.z == 0.0f && (before.is_discarded() || (before.is_array() && before.size() == 2))) {
                return {ShortNumber(value.x), ShortNumber(value.y)};
            }
            return {ShortNumber(value.x), ShortNumber(value.y), ShortNumber(value.z)};
        case TransformPart::Scale:
            if (value.x == value.y && (before.is_discarded() || before.is_number())) {
                return ShortNumber(value.x);
            }
            return {ShortNumber(value.x), ShortNumber(value.y)};
        case TransformPart::Rotation:
            break;
    }
    return ShortNumber(value.x);
}

}  // namespace pimo
