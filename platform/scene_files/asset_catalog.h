#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/scripts/value_traits.h"

namespace platform {

// The ids of the sprites and sound clips a scene may refer to: a game's asset list, known before any
// scene is built. Ids are only ever names, never paths.
struct AssetCatalog {
    std::set<std::string, std::less<>> sprites;
    std::set<std::string, std::less<>> soundClips;

    bool Has(ValueKind kind, std::string_view id) const {
        const auto& ids = kind == ValueKind::Sprite ? sprites : soundClips;
        return ids.find(id) != ids.end();
    }
};

}  // namespace platform
