#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/vector.h"
#include "platform/scene_files/asset_catalog.h"

namespace pimo {

// The game's sprites and sounds by id, in the current panel. A sprite is dragged from here onto the scene
// view or a row of the tree to add an object that draws it; either is dragged onto a setting that takes
// one.
class AssetsPanel {
public:
    void Draw(const platform::AssetCatalog& catalog);

    // Where the last drawing put the row of a sprite or sound id, in window points; nothing when it
    // showed none.
    struct Row {
        const std::string* id = nullptr;
        platform::Vector2 min, max;
    };
    std::optional<Row> RowOf(std::string_view id) const;

private:
    void DrawIds(const std::set<std::string, std::less<>>& ids, const char* payload, const char* label);

    std::vector<Row> rows_;
};

}  // namespace pimo
