/*
 * Turns a material's three blend numbers into the state for one draw. The material overload
 * supplies defaults and passes the numbers on; the numeric overload checks each against its table,
 * then derives the shader's colour output from the chosen equation and source factor. A single bad
 * number discards the whole state, so a half-translated mix never reaches the blender.
 */
#include "platform/render/blend_state.h"

#include "platform/media/material.h"

namespace platform {

namespace {
// The shader's own values for properties a material never wrote: the Opaque row, ordinary alpha blending.
constexpr int32_t kDefaultSource = 5;
// With source 5 and operation 0 this gives the same state as BlendState::Alpha().
constexpr int32_t kDefaultDestination = 10;
constexpr int32_t kDefaultOperation = 0;

// One past the last enumerator, 10 + 1 = 11, so the range check holds only while
// OneMinusSourceAlpha stays last.
constexpr int32_t kFactorCount = static_cast<int32_t>(BlendFactor::OneMinusSourceAlpha) + 1;
}  // namespace

BlendState BlendState::Alpha() {
    return {BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha, BlendOperation::Add,
            ColorOutput::Straight, false};
}

bool BlendFactorOf(int32_t number, BlendFactor& factor) {
    if (number < 0 || number >= kFactorCount) {
        return false;
    }
    factor = static_cast<BlendFactor>(number);
    return true;
}

// Clears `advanced` even on failure, but leaves `operation` untouched for an unknown number.
bool BlendOperationOf(int32_t number, BlendOperation& operation, bool& advanced) {
    advanced = false;
    switch (number) {
        case 0:
            operation = BlendOperation::Add;
            return true;
        case 1:
            operation = BlendOperation::Subtract;
            return true;
        case 2:
            operation = BlendOperation::ReverseSubtract;
            return true;
        case 3:
            operation = BlendOperation::Min;
            return true;
        case 4:
            operation = BlendOperation::Max;
            return true;
        case 28:
            operation = BlendOperation::HardLight;
            advanced = true;
            return true;
        case 29:
            operation = BlendOperation::SoftLight;
            advanced = true;
            return true;
        default:
            return false;
    }
}

BlendState BlendStateOf(int32_t source, int32_t destination, int32_t operation, bool& invalid) {
    BlendState state;
    invalid = !BlendFactorOf(source, state.source) || !BlendFactorOf(destination, state.destination) ||
              !BlendOperationOf(operation, state.operation, state.advanced);
    if (invalid) {
        return BlendState::Alpha();
    }
    // Minimum is tested first because its output holds whatever the source factor is. For the
    // rest, 5, 10, 0 stays Straight, while 1, 10, 0 has source One and becomes Premultiplied.
    if (state.operation == BlendOperation::Min) {
        state.output = ColorOutput::TowardWhite;
    } else if (state.operation == BlendOperation::Max || state.advanced ||
               (state.source != BlendFactor::SourceAlpha &&
                state.source != BlendFactor::SourceAlphaSaturate)) {
        // Maximum ignores factors, and the advanced equations take premultiplied colour; factors that do
        // not weigh the colour by alpha themselves get it weighed already.
        state.output = ColorOutput::Premultiplied;
    }
    return state;
}

BlendState BlendStateOf(const Material* material, bool& invalid) {
    invalid = false;
    if (material == nullptr || material->GetShader().name != kBlendShaderName) {
        return BlendState::Alpha();
    }
    // Each property falls back separately: a material that wrote only "_SourceBlend" = 1 is read
    // as 1, 10, 0.
    return BlendStateOf(material->GetInt("_SourceBlend").value_or(kDefaultSource),
                        material->GetInt("_DestinationBlend").value_or(kDefaultDestination),
                        material->GetInt("_BlendOp").value_or(kDefaultOperation), invalid);
}

}  // namespace platform
