#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class Material;

// How the sprite shader hands its colour to the blender, so that each blend table row means what it says.
enum class ColorOutput : uint8_t {
    Straight,       // colour and alpha as they are: the factors weigh them by alpha
    Premultiplied,  // colour times alpha: for factors that take the colour as it comes (one, colours)
    TowardWhite,    // colour pushed to white as alpha falls: minimum ignores factors, so a clear texel
                    // must not darken what lies behind it
};

// The blend shader's factors, in its property numbering (0 to 10).
enum class BlendFactor : uint8_t {
    Zero,
    One,
    DestinationColor,
    SourceColor,
    OneMinusDestinationColor,
    SourceAlpha,
    OneMinusSourceColor,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceAlphaSaturate,
    OneMinusSourceAlpha,
};

enum class BlendOperation : uint8_t {
    Add,
    Subtract,
    ReverseSubtract,
    Min,
    Max,
    HardLight,  // the advanced equations
    SoftLight,
};

// The blender's state for one draw: its factors and equation, and what the shader outputs.
struct BlendState {
    BlendFactor source = BlendFactor::Zero;
    BlendFactor destination = BlendFactor::Zero;
    BlendOperation operation = BlendOperation::Add;
    ColorOutput output = ColorOutput::Straight;
    bool advanced = false;  // hard or soft light: an advanced blend equation

    friend bool operator==(const BlendState&, const BlendState&) = default;

    // Ordinary alpha blending, what every sprite without the blend shader draws with.
    static BlendState Alpha();
};

// The shader whose integer properties are its blend state.
inline constexpr std::string_view kBlendShaderName = "Custom/2D_Sprite_Shader";

// The property numbering of the blend shader; false for a number outside it.
bool BlendFactorOf(int32_t number, BlendFactor& factor);
bool BlendOperationOf(int32_t number, BlendOperation& operation, bool& advanced);

// What a blend-shader material draws with: its "_SourceBlend", "_DestinationBlend" and "_BlendOp", each
// the shader's own default (ordinary alpha blending) when never written. A number outside the table
// leaves the whole state at the default and sets `invalid`.
BlendState BlendStateOf(int32_t source, int32_t destination, int32_t operation, bool& invalid);
// A material of another shader, or none, draws with ordinary alpha blending.
BlendState BlendStateOf(const Material* material, bool& invalid);

}  // namespace platform
