#include "app/edit/assets_panel.h"

#include <imgui.h>

#include <string>

#include "app/edit/hierarchy_panel.h"

namespace pimo {

namespace {

void DrawIds(const std::set<std::string, std::less<>>& ids, const char* payload, const char* label) {
    if (!ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen)) {
        return;
    }
    if (ids.empty()) {
        ImGui::TextDisabled("none");
    }
    for (const std::string& id : ids) {
        ImGui::Selectable(id.c_str());
        if (ImGui::BeginDragDropSource()) {
            ImGui::SetDragDropPayload(payload, id.data(), id.size());
            ImGui::TextUnformatted(id.c_str());
            ImGui::EndDragDropSource();
        }
    }
}

}  // namespace

void AssetsPanel::Draw(const platform::AssetCatalog& catalog) {
    DrawIds(catalog.sprites, HierarchyPanel::kSpritePayload, "Sprites");
    DrawIds(catalog.soundClips, HierarchyPanel::kSoundPayload, "Sounds");
}

}  // namespace pimo
