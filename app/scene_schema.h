#pragma once

#include <nlohmann/json.hpp>

#include "platform/scripts/kind_registry.h"

namespace pimo {

// A JSON Schema (draft 7, which common editors read) of scene files, made from the kinds' declarations:
// each component's "settings" are the declared settings of its kind, with their types, ranges, members,
// defaults and meanings. What a schema cannot know (object paths, asset ids, scene names) is left to
// `pimo check`.
nlohmann::json SceneFileSchema(const platform::KindRegistry& kinds);

// A JSON Schema of game files.
nlohmann::json GameFileSchema();

}  // namespace pimo
