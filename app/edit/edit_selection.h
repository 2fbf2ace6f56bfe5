#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/entity.h"
#include "platform/objects/game_object.h"

namespace pimo {

// The object the designer has selected, and what was stacked under the last click, for Tab to go
// through. Held weakly: an object that goes leaves nothing selected.
class EditSelection {
public:
    platform::GameObject* Selected() const { return selected_.Get(); }
    // From the hierarchy, or cleared with null: the last click's stack no longer applies.
    void Select(platform::GameObject* object);
    // A click's stack, topmost first: its top is selected; nothing is when it is empty.
    void Click(const std::vector<platform::GameObject*>& stack);
    // The next object down the last click's stack, back to the top after the last.
    void Cycle();
    // Counts every change of the selection, so that whoever shows it knows when to look again.
    uint64_t Changes() const { return changes_; }

    // One setting of the selected object that another panel pointed at (a problem's), for the settings panel
    // to open and mark: the component by its place on the object, and the setting by its declared name.
    // A transform member ("position") names no component. A new selection forgets it.
    struct SettingFocus {
        std::optional<size_t> component;
        std::string setting;  // empty: the component as a whole
    };
    void FocusSetting(std::optional<size_t> componentIndex, std::string setting);
    const std::optional<SettingFocus>& Focus() const { return focus_; }

private:
    void Changed();

    platform::Ref<platform::GameObject> selected_;
    std::vector<platform::Ref<platform::GameObject>> stack_;
    size_t place_ = 0;
    uint64_t changes_ = 0;
    std::optional<SettingFocus> focus_;
};

}  // namespace pimo
