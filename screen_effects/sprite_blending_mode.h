#pragma once

#include <memory>

#include "platform/media/material.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/entity.h"
#include "platform/scripts/script.h"
#include "screen_effects/blend_modes.h"

namespace CustomBlendModes {

// Makes the sprite on its object draw with one of the blend modes: gives the renderer a material of its
// own, made from the blend shader, and writes the mode's blend state into it whenever the mode changes.
// Runs while the scene is edited too, so the chosen mode shows there.
class SpriteBlendingMode final : public platform::Script {
    PIMO_COMPONENT(SpriteBlendingMode)
    static void Declare(platform::Declaration<SpriteBlendingMode>& declaration);

    BlendModes blendMode = BlendModes::Opaque;

    static constexpr std::string_view kShaderName = "Custom/2D_Sprite_Shader";

protected:
    void OnCreate() override { SetupMaterial(); }
    void OnActivate() override { SetupMaterial(); }
    void OnSettingsEdited() override;
    void OnFrame() override;

private:
    void SetupMaterial();
    void UpdateBlendMode();

    // The mode last written, or passed over for want of a material. Not stored with the scene.
    BlendModes lastBlendMode_ = BlendModes::Opaque;
    platform::Ref<platform::SpriteRenderer> spriteRenderer_;
    std::shared_ptr<platform::Material> materialInstance_;
    bool warnedMissingShader_ = false;
};

}  // namespace CustomBlendModes
