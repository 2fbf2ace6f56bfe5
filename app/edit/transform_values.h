#pragma once

#include <nlohmann/json.hpp>

#include "app/edit/scene_document.h"
#include "platform/objects/vector.h"

namespace pimo {

// A position, scale or rotation written the way the file already writes that object's: two numbers for
// a position the file gives two (at depth 0), one number for a scale the file gives one while both axes
// stay equal, so that an edit changes only the numbers it moved.
nlohmann::json TransformJson(const SceneDocument& document, const ObjectAddress& object,
                             TransformMember member, platform::Vector3 value);

}  // namespace pimo
