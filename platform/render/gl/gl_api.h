// The GL entry points for desktop and browser. Declarations only: it makes no context and calls nothing.
#pragma once

// The GL entry points: OpenGL 3.3 core through libepoxy on the desktop, WebGL 2 (OpenGL ES 3.0) in the
// browser build. The renderer's shaders are written to what both accept.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// clang-format off
#include <GLES2/gl2ext.h>  // the advanced blend names, which the browser never offers
// clang-format on
#else
#include <epoxy/gl.h>
#endif

namespace platform {

// Whether the context offers the extension; WebGL 2 has none of the blend ones the renderer asks about.
inline bool GlHasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace platform
