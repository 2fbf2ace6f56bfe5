#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/edit/scene_document.h"
#include "platform/objects/vector.h"

namespace pimo {

class Editor;

// The changes of the scene's tree the editor makes: each is written into the scene file as one step of
// its history, and the running scene is built again from the file, with the object the change made or
// moved selected. Settings that name a moved object by its path follow it; those that named a removed
// one are cleared. A change whose scene would not build is taken back, and its problems are the answer.
// Each returns an empty text on success, else why nothing changed.
class TreeEdits {
public:
    explicit TreeEdits(Editor& editor) : editor_(editor) {}

    // Into `parent` (empty: the roots) in front of its child `before` as the file lists them now.
    std::string Move(const ObjectAddress& object, const ObjectAddress& parent, size_t before);
    // A new object with only a name, last among the parent's children.
    std::string AddEmpty(const ObjectAddress& parent);
    // A new object that draws the game's sprite, named after it, at a local position.
    std::string AddSprite(const ObjectAddress& parent, std::string_view sprite, platform::Vector2 at);
    std::string Remove(const ObjectAddress& object);
    // A new name, refused when a sibling has it already (paths of names would no longer tell them apart).
    std::string Rename(const ObjectAddress& object, const std::string& name);
    std::string Duplicate(const ObjectAddress& object);
    // A component of a kind the game knows, with its declared defaults (the file names only its kind).
    std::string AddComponent(const ObjectAddress& object, std::string_view kind);
    // The object's component at `index` among those the file lists.
    std::string RemoveComponent(const ObjectAddress& object, size_t index);

private:
    // What becomes of the references to an object an edit moves or removes.
    enum class References { Follow, Clear };
    // Runs `edit` as one step, rewrites the references to `oldPath` (to where the object went, or to
    // null when it went away), and builds the scene again, selecting `select` (or what the edit placed).
    std::string Apply(const std::function<std::string(ObjectAddress& placed)>& edit,
                      const std::string& oldPath, References references,
                      std::optional<ObjectAddress> select = std::nullopt);
    void FollowReferences(const std::string& oldPath, const std::string& newPath);

    Editor& editor_;
};

}  // namespace pimo
