#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/material.h"
#include "platform/objects/color.h"
#include "platform/objects/component.h"
#include "platform/objects/draw_rank.h"
#include "platform/runtime/assets.h"

namespace platform {

// Draws a sprite at its object's position, in the world rather than the UI. Switched off (Enabled()), it
// draws nothing; that flag travels with template copies as every component's does.
class SpriteRenderer final : public DrawRanked {
    PIMO_COMPONENT(SpriteRenderer)
    static void Declare(Declaration<SpriteRenderer>& declaration) {
        declaration.Field("sprite", &SpriteRenderer::sprite_).Means("the picture drawn; none draws nothing");
        declaration.Field("sortingLayerId", &SpriteRenderer::sortingLayerId_)
            .Means("the sorting layer it is drawn in; layers draw in the game's configured order");
        declaration.Field("orderInLayer", &SpriteRenderer::orderInLayer_)
            .Means("place within its layer: higher draws on top");
        declaration.Field("color", &SpriteRenderer::color_).Means("tint multiplied into the picture");
    }

    // The picture drawn; null draws nothing.
    const Sprite* GetSprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    // Id of the sorting layer it is drawn in; layers draw in their configured order.
    int32_t SortingLayerId() const { return sortingLayerId_; }
    void SetSortingLayerId(int32_t id) {
        sortingLayerId_ = id;
        NoteDrawOrderChanged();
    }
    // Place within its layer: higher draws on top.
    int32_t OrderInLayer() const { return orderInLayer_; }
    void SetOrderInLayer(int32_t order) {
        orderInLayer_ = order;
        NoteDrawOrderChanged();
    }
    DrawRank GetDrawRank() const override { return {sortingLayerId_, orderInLayer_}; }
    // Tint multiplied into the picture.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The material it draws with, shared with whoever made it; null draws with the default sprite
    // material. Not a setting: a template copy starts with the default.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

private:
    // Defined with the runtime in reach; a renderer not yet on an object has nothing to tell.
    void NoteDrawOrderChanged();

    const Sprite* sprite_ = nullptr;
    int32_t sortingLayerId_ = 0;
    int32_t orderInLayer_ = 0;
    Color color_ = Color::White();
    std::shared_ptr<Material> material_;
};

}  // namespace platform
