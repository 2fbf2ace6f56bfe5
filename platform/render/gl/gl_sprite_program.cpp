// The sprite shader's sources and their compilation. No draws, no state kept.
#include "platform/render/gl/gl_sprite_program.h"

namespace platform {

namespace {

// Desktop GL 3.3; the browser's WebGL 2 takes the same bodies as OpenGL ES 3.0 with a float precision.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
// GLSL wants the version directive before anything else in a source, so this string opens both
// shaders.
constexpr const char* kVersion = "#version 330 core\n";
#endif

// The locations written here must match the attribute constants in the header. An instance carries
// all four corners and a_corner picks one: corner 1 lands at (a_x[1], a_y[1]) and samples (z, y)
// of a_texcoords, corner 3 samples (x, w).
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec4 a_x;  // the corners: bottom left, bottom right, top right, top left
layout(location = 1) in vec4 a_y;
layout(location = 2) in vec4 a_texcoords;  // at the bottom left corner, then at the top right
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_corner;  // which of the four this vertex is
uniform vec4 u_transform;  // scale x, scale y, offset x, offset y: to clip space
out vec2 v_texcoord;
out vec4 v_color;
void main() {
    int corner = int(a_corner);
    vec2 position = vec2(a_x[corner], a_y[corner]);
    v_texcoord = vec2(corner == 1 || corner == 2 ? a_texcoords.z : a_texcoords.x,
                      corner >= 2 ? a_texcoords.w : a_texcoords.y);
    v_color = a_color;
    gl_Position = vec4(position * u_transform.xy + u_transform.zw, 0.0, 1.0);
}
)";

// Worked example: a tinted texel of (1, 0.5, 0) at alpha 0.5 leaves as is for 0, as (0.5, 0.25, 0)
// for 1 and as (1, 0.75, 0.5) for 2. Alpha itself is the same in all three.
constexpr const char* kFragmentBody = R"(
in vec2 v_texcoord;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_output;  // 0 straight, 1 premultiplied, 2 toward white
out vec4 fragColor;
void main() {
    vec4 color = texture(u_texture, v_texcoord) * v_color;
    if (u_output == 1) {
        color.rgb *= color.a;
    } else if (u_output == 2) {
        color.rgb = mix(vec3(1.0), color.rgb, color.a);
    }
    fragColor = color;
}
)";

// With `require`, a driver that lacks the extension fails the compile, so the caller gets 0 and
// the log.
constexpr const char* kAdvancedExtension = "#extension GL_KHR_blend_equation_advanced : require\n";
constexpr const char* kAdvancedLayout = "layout(blend_support_all_equations) out;\n";

// The caller owns the shader returned. On failure it is deleted here and `error` is filled; on
// success `error` is left alone.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        // Zeroed, so the message still ends properly if the driver writes no log; a longer log is
        // cut at 1023 characters.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the sprite shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildSpriteProgram(bool advancedBlending, std::string& error) {
    const std::string vertexSource = std::string(kVersion) + kVertexBody;
    std::string fragmentSource = kVersion;
    if (advancedBlending) {
        fragmentSource += kAdvancedExtension;
        fragmentSource += kAdvancedLayout;
    }
    fragmentSource += kFragmentBody;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment stage is skipped once the vertex stage has failed, so one test of `fragment`
    // covers both.
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (fragment == 0) {
        // GL ignores the name 0, so this also holds when the vertex shader was the one that
        // failed.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go with the program, so deleting the
    // program is all the cleanup left from here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("the sprite shader does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace platform
