#pragma once

#include "platform/scene_files/asset_catalog.h"

namespace pimo {

// The game's sprites and sounds by id, in the current panel. A sprite is dragged from here onto the scene
// view or a row of the tree to add an object that draws it; either is dragged onto a setting that takes
// one.
class AssetsPanel {
public:
    void Draw(const platform::AssetCatalog& catalog);
};

}  // namespace pimo
