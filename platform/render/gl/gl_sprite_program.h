// Builds the one sprite shader for the current GL context. It binds, draws and keeps nothing.
#pragma once

#include <string>

#include "platform/render/gl/gl_api.h"

namespace platform {

// Where each vertex attribute sits, shared by the program and the quad buffers that feed it: a quad's
// corners, texture coordinates and colour, one per instance, and which corner a vertex is.
inline constexpr GLuint kXAttribute = 0;
inline constexpr GLuint kYAttribute = 1;
inline constexpr GLuint kTexcoordAttribute = 2;
inline constexpr GLuint kColorAttribute = 3;
inline constexpr GLuint kCornerAttribute = 4;

// The one sprite shader, compiled for this device: a textured, tinted quad, one instance of an instanced
// draw of six vertices, whose colour output follows the blend state (uniform u_output, see ColorOutput),
// placed by u_transform. Its sources keep to what OpenGL ES 3.0 and WebGL 2 also accept, so a browser build
// compiles the same text under its own version line. `advancedBlending` adds the declaration that the
// advanced blend equations need; a program without it must not draw with them. 0, with the reason in `error`, when it does not build.
GLuint BuildSpriteProgram(bool advancedBlending, std::string& error);

}  // namespace platform
