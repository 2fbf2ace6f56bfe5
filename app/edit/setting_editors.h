#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/scripts/declaration.h"
#include "platform/scripts/value.h"

namespace platform {
class Component;
class Runtime;
}  // namespace platform

namespace pimo {

// What a reference or an asset setting may name: the scene's objects and components, and the game's
// sprites, sound clips and scenes. The scene's are gathered only when a list of them opens after the
// scene changed, so an edit of a large scene (a drag, frame after frame) never walks it.
struct EditChoices {
    struct ComponentChoice {
        std::string object;  // its object's path
        std::string kind;
        platform::Ref<platform::Component> component;  // weak: a rebuilt scene leaves it empty
        std::string shown;                             // "Kind on path"
    };
    platform::Runtime* runtime = nullptr;
    std::vector<std::string> objects;  // paths of every object in play
    std::vector<ComponentChoice> components;
    std::vector<std::string> sprites;
    std::vector<std::string> soundClips;
    std::vector<std::string> scenes;

    // Fills `objects` and `components`; called by GatherScene once after each change of the scene.
    std::function<void(EditChoices&)> gatherScene;
    bool sceneStale = true;
    // Whether each object path a setting names reaches nothing, found by a walk of the scene once after
    // each change of it rather than in every frame the setting is drawn.
    mutable std::unordered_map<std::string, bool> pathsMissing;
    // After a change of the scene: what was gathered or found in it is looked for again.
    void SceneChanged() {
        sceneStale = true;
        pathsMissing.clear();
    }
    void GatherScene() {
        if (sceneStale && gatherScene) {
            gatherScene(*this);
        }
        sceneStale = false;
    }
};

// What one editor did this frame: nothing, a value to write now, or one typed in that waits for the
// field to be left (a half-typed number is no value yet).
enum class EditOutcome { None, Write, Typing };

// Draws the editor fitted to `kind` for one value (a setting, or one item of a list setting), as wide as
// the line allows, and edits `value` (written as the scene file writes it) in place: numbers dragged
// within their declared range or typed (a typed value out of range is left for the edit to refuse),
// enumerations as their members, colours with a picker, texts, booleans, references and assets chosen
// by name (one that names nothing is shown as missing, in red), lists item by item with items to add and
// remove. `text` holds a text field's characters while it is typed in.
EditOutcome EditValue(const char* id, const platform::FieldInfo& field, platform::ValueKind kind,
                      nlohmann::json& value, EditChoices& choices, std::string& text);

// Whether a reference or asset value names nothing the scene or the game has; false for other kinds.
bool NamesNothing(const EditChoices& choices, platform::ValueKind kind, const nlohmann::json& value);

// A number as a scene file writes it: no more digits than a float holds ("0.1", not "0.100000001").
nlohmann::json ShortNumber(float number);

}  // namespace pimo
