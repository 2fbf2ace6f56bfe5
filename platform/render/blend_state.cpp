/*
 * Turns the integer properties of a blend material into the GL factors, equation and shader output
 * that one draw uses. The material overload picks the three numbers, and the number overload looks
 * each one up and then chooses the form the colour must take for those factors. Failure is
 * reported through `invalid`, while the returned state is still usable because it falls back to
 * ordinary alpha blending.
 */
#include "platform/render/blend_state.h"

#include <array>

#include "platform/media/material.h"
#include "platform/render/gl_api.h"

namespace platform {

namespace {
// The shader's own values for properties a material never wrote: the Opaque row, ordinary alpha blending.
constexpr int32_t kDefaultSource = 5;
// Read through the table below, 5 is source alpha and 10 is one minus source alpha, so the
// defaults give the same state as Alpha().
constexpr int32_t kDefaultDestination = 10;
constexpr int32_t kDefaultOperation = 0;

// The position is the property number, so reordering or inserting a row changes what existing
// materials draw with.
constexpr std::array<uint32_t, 11> kFactors = {
    GL_ZERO,
    GL_ONE,
    GL_DST_COLOR,
    GL_SRC_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_COLOR,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_SRC_ALPHA_SATURATE,
    GL_ONE_MINUS_SRC_ALPHA,
};
}  // namespace

BlendState BlendState::Alpha() {
    return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, ColorOutput::Straight, false};
}

bool BlendFactorOf(int32_t number, uint32_t& factor) {
    // Tested before the cast to size_t, where a negative number would become a huge index.
    if (number < 0 || number >= static_cast<int32_t>(kFactors.size())) {
        return false;
    }
    factor = kFactors[static_cast<size_t>(number)];
    return true;
}

bool BlendOperationOf(int32_t number, uint32_t& operation, bool& advanced) {
    // Set before the switch so that it is defined on failure too; `operation` is left untouched
    // then.
    advanced = false;
    switch (number) {
        case 0:
            operation = GL_FUNC_ADD;
            return true;
        case 1:
            operation = GL_FUNC_SUBTRACT;
            return true;
        case 2:
            operation = GL_FUNC_REVERSE_SUBTRACT;
            return true;
        case 3:
            operation = GL_MIN;
            return true;
        case 4:
            operation = GL_MAX;
            return true;
        case 28:
            operation = GL_HARDLIGHT_KHR;
            advanced = true;
            return true;
        case 29:
            operation = GL_SOFTLIGHT_KHR;
            advanced = true;
            return true;
        default:
            return false;
    }
}

BlendState BlendStateOf(int32_t source, int32_t destination, int32_t operation, bool& invalid) {
    BlendState state;
    // The chain stops at the first bad number, leaving `state` half filled, so it is dropped whole
    // below.
    invalid = !BlendFactorOf(source, state.source) || !BlendFactorOf(destination, state.destination) ||
              !BlendOperationOf(operation, state.operation, state.advanced);
    if (invalid) {
        return BlendState::Alpha();
    }
    // Minimum is tested before the factors: with a source factor of one it would otherwise end up
    // premultiplied.
    if (state.operation == GL_MIN) {
        state.output = ColorOutput::TowardWhite;
    } else if (state.operation == GL_MAX || state.advanced ||
               (state.source != GL_SRC_ALPHA && state.source != GL_SRC_ALPHA_SATURATE)) {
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
    return BlendStateOf(material->GetInt("_SourceBlend").value_or(kDefaultSource),
                        material->GetInt("_DestinationBlend").value_or(kDefaultDestination),
                        material->GetInt("_BlendOp").value_or(kDefaultOperation), invalid);
}

}  // namespace platform
