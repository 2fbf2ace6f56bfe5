#pragma once

#include <optional>
#include <unordered_map>

#include "app/edit/scene_document.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// Which object of the running scene each object of the scene file became. The scene is built from the
// file in its order (roots as listed, templates aside; each parent's children as listed), so the two trees
// are walked side by side; objects the file does not hold (made by a script) have no address, and nothing
// of the file is written for them.
class SceneAddresses {
public:
    // Walks the runtime's tree against the document's; call after each load of the scene.
    void Map(const platform::Runtime& runtime, const SceneDocument& document);
    std::optional<ObjectAddress> Of(const platform::GameObject& object) const;

private:
    void MapChildren(const platform::GameObject& object, const SceneDocument& document,
                     ObjectAddress& address);

    std::unordered_map<const platform::GameObject*, ObjectAddress> addresses_;
};

}  // namespace pimo
