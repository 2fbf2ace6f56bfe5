/*
 * Puts an orange outline round the setting the selection is focused on, by looking it up among the
 * settings the panel reports as shown. The settings panel therefore has to be drawn first, in the
 * same ImGui window.
 */
#include "app/edit/focus_mark.h"

#include <imgui.h>

namespace pimo {

void FocusMark::Draw(const EditSelection& selection, const SettingsPanel& panel) {
    marked_ = false;
    const std::optional<EditSelection::SettingFocus>& focus = selection.Focus();
    if (!focus || !focus->component) {
        return;
    }
    for (const SettingsPanel::ShownSetting& shown : panel.Shown()) {
        if (shown.component != *focus->component || shown.field == nullptr ||
            shown.field->name != focus->setting) {
            continue;
        }
        // The setting's name sits on the line above its editor.
        const float label = ImGui::GetTextLineHeightWithSpacing();
        ImGui::GetWindowDrawList()->AddRect({shown.min.x - 4.0f, shown.min.y - label - 3.0f},
                                            {shown.max.x + 4.0f, shown.max.y + 3.0f},
                                            IM_COL32(255, 150, 40, 255), 3.0f, 0, 2.0f);
        marked_ = true;
        // The selection's change count stands for the focus, so a later frame does not undo the
        // designer's own scrolling. It is stored only on a match, so a setting not shown yet keeps
        // its scroll.
        if (selection.Changes() != scrolledFor_) {
            scrolledFor_ = selection.Changes();
            ImGui::SetScrollFromPosY(shown.min.y - ImGui::GetWindowPos().y, 0.4f);
        }
        return;
    }
}

}  // namespace pimo
