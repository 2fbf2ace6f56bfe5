#pragma once

#include <memory>
#include <string>

#include "platform/scene_files/asset_catalog.h"
#include "platform/scene_files/game_file.h"
#include "platform/scripts/kind_registry.h"

namespace platform {
class Runtime;
}

namespace pimo {

// Builds the edited scene again in the runtime from a text of its file: after an undo, a redo or a change
// of the tree, the running scene then is what the file says, by the same reading a load does. The runtime
// keeps its run mode, so an edited scene is built for editing again.
class SceneRebuilder {
public:
    // `kinds` outlives the rebuilder; `installed` is what InstallGame gave for the runtime.
    SceneRebuilder(const platform::KindRegistry& kinds, platform::AssetCatalog catalog,
                   std::shared_ptr<platform::InstalledScenes> installed, std::string scene);

    // An empty text when the scene was built from `text`; else its problems, and the runtime's scene is
    // left as it was.
    std::string Rebuild(platform::Runtime& runtime, const std::string& text);

    const platform::KindRegistry& Kinds() const { return kinds_; }
    // The game's sprite and sound ids.
    const platform::AssetCatalog& Catalog() const { return catalog_; }

private:
    const platform::KindRegistry& kinds_;
    platform::AssetCatalog catalog_;
    std::shared_ptr<platform::InstalledScenes> installed_;
    std::string scene_;
};

}  // namespace pimo
