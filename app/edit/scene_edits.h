#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/edit/scene_addresses.h"
#include "app/edit/scene_document.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// The edits a settings panel or a handle makes: each reaches the running scene and the scene file together,
// or neither. A value is checked against its declaration first (type, range, members, what it names), so
// a refused edit changes nothing and says why; an accepted one is written into the component, heard by
// that script's OnSettingsEdited (the run is in the editing mode), and written into the file as one value.
class SceneEdits {
public:
    SceneEdits(platform::Runtime& runtime, SceneDocument& document, const SceneAddresses& addresses)
        : runtime_(runtime), document_(document), addresses_(addresses) {}

    // The setting `setting` of the object's component at `componentIndex` (its place on the object),
    // written as a scene file writes it. An empty text on success, else why it was refused.
    std::string SetSetting(platform::GameObject& object, size_t componentIndex, std::string_view setting,
                           const nlohmann::json& value);
    // The object's local position ([x, y] or [x, y, z]), scale ([x, y] or one number) or rotation (degrees).
    std::string SetTransform(platform::GameObject& object, TransformMember member,
                             const nlohmann::json& value);
    // Whether the object is active. (A rename is a change of the tree: see TreeEdits::Rename.)
    std::string SetActive(platform::GameObject& object, bool active);

    // Counts the edits that were made, for whoever redraws or keeps a history.
    uint64_t Count() const { return count_; }

private:
    platform::Runtime& runtime_;
    SceneDocument& document_;
    const SceneAddresses& addresses_;
    uint64_t count_ = 0;
};

}  // namespace pimo
