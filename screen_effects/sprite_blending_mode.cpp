#include "screen_effects/sprite_blending_mode.h"

#include <array>
#include <cstdint>

#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace CustomBlendModes {

namespace {

// The blend state of each mode, in the shader's numbering: factors 0 zero, 1 one, 2 destination colour,
// 4 one minus destination colour, 5 source alpha, 6 one minus source colour, 10 one minus source alpha;
// operations 0 add, 2 reverse subtract, 3 minimum, 4 maximum, 28 hard light, 29 soft light.
struct BlendState {
    int32_t sourceBlend;
    int32_t destinationBlend;
    int32_t blendOperation;
};

constexpr std::array<BlendState, 10> kBlendStates{{
    {5, 10, 0},   // Opaque: ordinary alpha blending
    {1, 1, 0},    // Add
    {2, 10, 0},   // Multiply
    {4, 1, 0},    // Screen
    {1, 6, 0},    // Overlay
    {5, 10, 3},   // Darken
    {1, 1, 4},    // Lighten
    {1, 1, 2},    // Subtract
    {2, 10, 28},  // HardLightApproximation
    {2, 10, 29},  // SoftLightApproximation
}};

}  // namespace

void SpriteBlendingMode::Declare(platform::Declaration<SpriteBlendingMode>& declaration) {
    declaration.Field("blendMode", &SpriteBlendingMode::blendMode)
        .EnumNames({"Opaque", "Add", "Multiply", "Screen", "Overlay", "Darken", "Lighten", "Subtract",
                    "HardLightApproximation", "SoftLightApproximation"})
        .RunsWhileEditing()
        .Means("how this object's sprite mixes with what is drawn behind it; also shown while editing");
}

void SpriteBlendingMode::SetupMaterial() {
    if (!spriteRenderer_) {
        spriteRenderer_ = GetComponent<platform::SpriteRenderer>();
    }
    platform::SpriteRenderer* renderer = spriteRenderer_.Get();
    if (renderer == nullptr) {
        return;
    }
    if (materialInstance_ && renderer->SharedMaterial() == materialInstance_) {
        return;
    }
    const platform::Shader* shader = GetRuntime().GetShaders().Find(kShaderName);
    if (shader == nullptr) {
        // Without the shader a new material could not draw at all: the sprite keeps the material it has.
        if (!warnedMissingShader_) {
            warnedMissingShader_ = true;
            GetLog().Warning(platform::FormatText(
                "SpriteBlendingMode on \"{0}\": shader \"{1}\" not found; the sprite keeps its material",
                Object().Name(), kShaderName));
        }
        return;
    }
    materialInstance_ = std::make_shared<platform::Material>(*shader);
    renderer->SetMaterial(materialInstance_);
}

void SpriteBlendingMode::UpdateBlendMode() {
    if (!materialInstance_) {
        return;
    }
    const auto index = static_cast<int32_t>(blendMode);
    if (index < 0 || index >= static_cast<int32_t>(kBlendStates.size())) {
        return;
    }
    const BlendState& state = kBlendStates[static_cast<size_t>(index)];
    materialInstance_->SetInt("_SourceBlend", state.sourceBlend);
    materialInstance_->SetInt("_DestinationBlend", state.destinationBlend);
    materialInstance_->SetInt("_BlendOp", state.blendOperation);
}

void SpriteBlendingMode::OnSettingsEdited() {
    SetupMaterial();
    UpdateBlendMode();
    lastBlendMode_ = blendMode;
}

void SpriteBlendingMode::OnFrame() {
    if (blendMode != lastBlendMode_) {
        UpdateBlendMode();
        lastBlendMode_ = blendMode;
    }
}

}  // namespace CustomBlendModes
