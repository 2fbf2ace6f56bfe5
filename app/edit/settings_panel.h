#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/edit_step.h"
#include "app/edit/scene_addresses.h"
#include "app/edit/scene_document.h"
#include "app/edit/scene_edits.h"
#include "app/edit/setting_editors.h"
#include "platform/objects/vector.h"
#include "platform/scripts/declaration.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace pimo {

// The selected object laid out for editing: its name, active flag, position, scale and rotation, then
// each of its components with every setting its kind declares, in declaration order, each with the
// editor its type calls for (see EditValue), its meaning as a tooltip, its range beside its name, and
// "default" or a reset button. Every edit goes through SceneEdits, so what it refuses (out of range,
// naming nothing) changes nothing and is shown under the setting; a drag of a number is one step.
class SettingsPanel {
public:
    SettingsPanel(platform::Runtime& runtime, SceneDocument& document, const SceneAddresses& addresses,
                  SceneEdits& edits)
        : runtime_(runtime), document_(document), addresses_(addresses), edits_(edits), step_(document) {}

    // The game's sprites, sound clips and scenes, which settings that name one choose from.
    void SetGameNames(std::vector<std::string> sprites, std::vector<std::string> soundClips,
                      std::vector<std::string> scenes);

    // How a name typed into the name field is given to the object: a rename is a change of the tree (the
    // references to the object follow it), which the editor carries out.
    void SetRename(std::function<void(platform::GameObject&, const std::string&)> rename) {
        rename_ = std::move(rename);
    }

    // Draws into the current window; null draws nothing but ends any gesture.
    void Draw(platform::GameObject* selected);

    // Writes a setting as its editor does, and keeps the refusal for the setting when there is one.
    std::string Apply(platform::GameObject& object, size_t componentIndex, const platform::FieldInfo& field,
                      const nlohmann::json& value);

    // A setting drawn in the last frame: where its editor lies, in window points, and what it showed.
    struct ShownSetting {
        size_t component = 0;
        const platform::FieldInfo* field = nullptr;
        platform::Vector2 min, max;
        bool isDefault = false;
        bool missing = false;
    };
    const std::vector<ShownSetting>& Shown() const { return shown_; }
    // The last refusal, as shown under its setting; empty once that setting took a value.
    const std::string& Refusal() const { return refusal_; }

private:
    struct Row {
        size_t component = 0;
        const platform::FieldInfo* field = nullptr;
        nlohmann::json value;
        nlohmann::json defaultValue;  // as the file would write it
        bool isDefault = false;
        bool missing = false;
        std::string text;  // a text field's characters while typed in
    };
    struct Block {
        size_t component = 0;
        size_t firstRow = 0;
        size_t rowCount = 0;
    };

    void Refresh(platform::GameObject& selected);
    void GatherChoices();
    void DrawObject(platform::GameObject& selected, bool inFile);
    void DrawRow(platform::GameObject& selected, Row& row);
    void DrawTransform(platform::GameObject& selected);

    platform::Runtime& runtime_;
    SceneDocument& document_;
    const SceneAddresses& addresses_;
    SceneEdits& edits_;
    EditStep step_;
    EditChoices choices_;
    std::function<void(platform::GameObject&, const std::string&)> rename_;

    // What the rows show, read again only when the selection, the scene file or the scene's edits change.
    const platform::GameObject* shownObject_ = nullptr;
    uint64_t shownEdits_ = UINT64_MAX;
    uint64_t shownLoads_ = 0;
    std::string shownText_;
    std::vector<Row> rows_;
    std::vector<Block> blocks_;
    std::string nameText_;
    std::vector<ShownSetting> shown_;

    std::string refusal_;
    size_t refusedComponent_ = 0;
    const platform::FieldInfo* refusedField_ = nullptr;  // null: the refusal was of the object's own fields
};

}  // namespace pimo
