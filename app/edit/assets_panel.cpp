/*
 * Draws the catalog's ids as two foldable lists of draggable rows and keeps each visible row's
 * rectangle until the next Draw, so that RowOf can find it.
 */
#include "app/edit/assets_panel.h"

#include <imgui.h>

#include "app/edit/hierarchy_panel.h"

namespace pimo {

void AssetsPanel::DrawIds(const std::set<std::string, std::less<>>& ids, const char* payload,
                          const char* label) {
    if (!ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen)) {
        return;
    }
    if (ids.empty()) {
        ImGui::TextDisabled("none");
    }
    for (const std::string& id : ids) {
        ImGui::Selectable(id.c_str());
        if (ImGui::IsItemVisible()) {
            // The row points at the catalog's own string, so it is good just as long as the
            // catalog keeps that id.
            rows_.push_back({&id,
                             {ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                             {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
        }
        // Applies to the Selectable just drawn. The payload is the id without a terminating zero,
        // so a receiver must go by its size.
        if (ImGui::BeginDragDropSource()) {
            ImGui::SetDragDropPayload(payload, id.data(), id.size());
            ImGui::TextUnformatted(id.c_str());
            ImGui::EndDragDropSource();
        }
    }
}

void AssetsPanel::Draw(const platform::AssetCatalog& catalog) {
    rows_.clear();
    DrawIds(catalog.sprites, HierarchyPanel::kSpritePayload, "Sprites");
    DrawIds(catalog.soundClips, HierarchyPanel::kSoundPayload, "Sounds");
}

std::optional<AssetsPanel::Row> AssetsPanel::RowOf(std::string_view id) const {
    for (const Row& row : rows_) {
        if (*row.id == id) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace pimo
