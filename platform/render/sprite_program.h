#pragma once

#include <cstdint>
#include <string>

#include "platform/render/blend_state.h"

namespace platform {

// The one sprite shader, compiled for this device: a textured, tinted quad whose colour output follows
// the blend state (see ColorOutput). Its sources keep to what OpenGL ES 3.0 and WebGL 2 also accept, so
// a browser build compiles the same text under its own version line.
class SpriteProgram {
public:
    // `advancedBlending` adds the declaration that the advanced blend equations need; a program without
    // it must not draw with them.
    bool Build(bool advancedBlending, std::string& error);
    ~SpriteProgram();

    void Use(float scaleX, float scaleY, float offsetX, float offsetY, ColorOutput output);

private:
    uint32_t program_ = 0;
    int32_t transform_ = -1;
    int32_t output_ = -1;
    int32_t texture_ = -1;
};

// Where each vertex attribute sits, shared by the program and the batch that feeds it.
inline constexpr uint32_t kPositionAttribute = 0;
inline constexpr uint32_t kTexcoordAttribute = 1;
inline constexpr uint32_t kColorAttribute = 2;

}  // namespace platform
