#pragma once

#include <cstdint>

namespace CustomBlendModes {

// How a sprite's colour is combined with what is already drawn behind it.
enum class BlendModes : int32_t {
    Opaque = 0,
    Add = 1,
    Multiply = 2,
    Screen = 3,
    Overlay = 4,
    Darken = 5,
    Lighten = 6,
    Subtract = 7,
    HardLightApproximation = 8,
    SoftLightApproximation = 9,
};

}  // namespace CustomBlendModes
