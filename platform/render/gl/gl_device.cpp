// The GL calls behind the GPU device; with the sprite shader's builder, the only code that calls GL.
#include "platform/render/gl/gl_device.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_sprite_program.h"

namespace platform {

namespace {

// A value outside the enumerators falls through the switch to GL_ONE.
GLenum FactorOf(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::DestinationColor:
            return GL_DST_COLOR;
        case BlendFactor::SourceColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusDestinationColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SourceAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSourceColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DestinationAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDestinationAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SourceAlphaSaturate:
            return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSourceAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// The two KHR equations are valid only where the context offers the advanced blend extension;
// elsewhere glBlendEquation rejects them.
GLenum EquationOf(BlendOperation operation) {
    switch (operation) {
        case BlendOperation::Add:
            return GL_FUNC_ADD;
        case BlendOperation::Subtract:
            return GL_FUNC_SUBTRACT;
        case BlendOperation::ReverseSubtract:
            return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOperation::Min:
            return GL_MIN;
        case BlendOperation::Max:
            return GL_MAX;
        case BlendOperation::HardLight:
            return GL_HARDLIGHT_KHR;
        case BlendOperation::SoftLight:
            return GL_SOFTLIGHT_KHR;
    }
    return GL_FUNC_ADD;
}

}  // namespace

// Asks the current context, so one must exist. Coherence is reported only together with advanced
// blending, as it means nothing alone.
GpuFeatures GlDevice::Features() {
    GpuFeatures features;
    features.advancedBlending = GlHasExtension("GL_KHR_blend_equation_advanced");
    features.coherent =
        features.advancedBlending && GlHasExtension("GL_KHR_blend_equation_advanced_coherent");
    return features;
}

TextureId GlDevice::CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter filter,
                                  const uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. With GL's default alignment of 4, an Rgb8 picture 3 pixels wide
    // would be read as 12 bytes per row instead of 9, shearing it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == PixelFormat::Rgb8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const GLint glFilter = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which
    // the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return {texture};
}

// The pixels are four bytes each, and the rectangle must lie within the texture's existing
// storage.
void GlDevice::WriteTexture(TextureId texture, int32_t x, int32_t y, int32_t width, int32_t height,
                            const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, texture.value);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Copies without scaling into the texture's corner at 0, 0. The texture must already be at least
// as large as `from`, whose origin GL counts from the bottom left.
void GlDevice::CopyDrawableToTexture(TextureId texture, const PixelRect& from) {
    glBindTexture(GL_TEXTURE_2D, texture.value);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, from.x, from.y, from.width, from.height);
}

void GlDevice::DeleteTexture(TextureId texture) {
    if (texture) {
        const GLuint name = texture.value;
        glDeleteTextures(1, &name);
    }
}

// An empty id means the build failed. On success the uniform locations are looked up once and kept
// with the name, so Draw finds them without asking GL each time.
ProgramId GlDevice::CreateSpriteProgram(Blending blending, std::string& error) {
    const GLuint name = BuildSpriteProgram(blending == Blending::Advanced, error);
    if (name == 0) {
        return {};
    }
    // Coherence is settled once, at the first advanced program that builds. Draw reads `coherent_`
    // to decide whether it must issue a barrier itself.
    if (blending == Blending::Advanced && !coherentChecked_) {
        coherentChecked_ = true;
        coherent_ = Features().coherent;
        if (coherent_) {
            glEnable(GL_BLEND_ADVANCED_COHERENT_KHR);
        }
    }
    programs_.push_back({name, glGetUniformLocation(name, "u_transform"),
                         glGetUniformLocation(name, "u_output"), glGetUniformLocation(name, "u_texture")});
    return {name};
}

// An unknown id is ignored. The entry goes with the GL program, so Draw cannot find a deleted
// name.
void GlDevice::DeleteProgram(ProgramId program) {
    const auto found = std::find_if(programs_.begin(), programs_.end(),
                                    [&](const Program& entry) { return entry.name == program.value; });
    if (found != programs_.end()) {
        glDeleteProgram(found->name);
        programs_.erase(found);
    }
}

// Sets up one vertex array, whose name serves as the buffer's id. The quads' GL storage is not
// allocated here but in UnmapQuads, and their attribute pointers are set in Draw.
BufferId GlDevice::CreateQuadBuffer(uint32_t capacity) {
    QuadBuffer buffer{};
    glGenVertexArrays(1, &buffer.vertexArray);
    glBindVertexArray(buffer.vertexArray);
    // Two triangles, bottom left, bottom right, top right, then bottom left, top right, top left.
    const uint8_t corners[6] = {0, 1, 2, 0, 2, 3};
    glGenBuffers(1, &buffer.corners);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCornerAttribute);
    // Not normalised, so the corner bytes reach the shader as 0 to 3. This attribute keeps divisor
    // 0 and advances with each vertex.
    glVertexAttribPointer(kCornerAttribute, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
    glGenBuffers(1, &buffer.quads);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.quads);
    for (const GLuint attribute : {kXAttribute, kYAttribute, kTexcoordAttribute, kColorAttribute}) {
        glEnableVertexAttribArray(attribute);
        // Divisor 1 advances these once per instance, so all six vertices of a quad share one
        // QuadInstance.
        glVertexAttribDivisor(attribute, 1);
    }
    buffer.memory.resize(capacity);
    buffers_.push_back(std::move(buffer));
    return {buffers_.back().vertexArray};
}

// Hands out the CPU copy and makes no GL call; what is written reaches GL in UnmapQuads. Growing
// may move the memory, so a pointer from an earlier call must not be used after this one.
QuadInstance* GlDevice::MapQuads(BufferId id, uint32_t capacity) {
    QuadBuffer* buffer = FindBuffer(id);
    if (buffer == nullptr) {
        return nullptr;
    }
    if (buffer->memory.size() < capacity) {
        buffer->memory.resize(capacity);
    }
    return buffer->memory.data();
}

void GlDevice::UnmapQuads(BufferId id, uint32_t first, uint32_t count) {
    QuadBuffer* buffer = FindBuffer(id);
    if (buffer == nullptr) {
        return;
    }
    const auto size = static_cast<uint32_t>(buffer->memory.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffer->quads);
    // This branch sends the whole copy whatever `first` and `count` say, since new GL storage
    // keeps nothing of the old.
    if (buffer->uploaded < size) {
        // Grown: the GL buffer is made anew at the new size, with everything in it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size * sizeof(QuadInstance)),
                     buffer->memory.data(), GL_DYNAMIC_DRAW);
        buffer->uploaded = size;
    } else if (count > 0 && first < size) {
        // Cuts the range at the end: size 100, first 90, count 20 uploads 10. The test first <
        // size keeps the subtraction from wrapping.
        count = std::min(count, size - first);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(QuadInstance)),
                        static_cast<GLsizeiptr>(count * sizeof(QuadInstance)), buffer->memory.data() + first);
    }
}

void GlDevice::DeleteBuffer(BufferId buffer) {
    const auto found = std::find_if(buffers_.begin(), buffers_.end(), [&](const QuadBuffer& entry) {
        return entry.vertexArray == buffer.value;
    });
    if (found != buffers_.end()) {
        glDeleteBuffers(1, &found->corners);
        glDeleteBuffers(1, &found->quads);
        glDeleteVertexArrays(1, &found->vertexArray);
        buffers_.erase(found);
    }
}

void GlDevice::Draw(const QuadDraw& draw) {
    const Program* program = FindProgram(draw.program);
    const QuadBuffer* buffer = FindBuffer(draw.buffer);
    if (program == nullptr || buffer == nullptr || draw.quads == 0) {
        return;
    }
    // The program must be in use before the uniforms are set, because glUniform calls act on the
    // current program.
    glUseProgram(program->name);
    glUniform4f(program->transform, draw.view[0], draw.view[1], draw.view[2], draw.view[3]);
    // The shader receives the enumerator's number: 0 straight, 1 premultiplied, 2 toward white.
    glUniform1i(program->output, static_cast<GLint>(draw.blend.output));
    // Texture unit 0, matching the GL_TEXTURE0 made active below.
    glUniform1i(program->texture, 0);
    glBindVertexArray(buffer->vertexArray);
    // Neither GL 3.3 nor WebGL 2 can start an instanced draw at an instance, so the attributes start there.
    glBindBuffer(GL_ARRAY_BUFFER, buffer->quads);
    const auto stride = static_cast<GLsizei>(sizeof(QuadInstance));
    // Byte offset of the first quad; each pointer call adds its field's offset and captures the
    // buffer bound at that moment, so the quads buffer has to be bound first.
    const size_t start = static_cast<size_t>(draw.first) * sizeof(QuadInstance);
    glVertexAttribPointer(kXAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(start + offsetof(QuadInstance, x)));
    glVertexAttribPointer(kYAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(start + offsetof(QuadInstance, y)));
    glVertexAttribPointer(kTexcoordAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(start + offsetof(QuadInstance, u0)));
    // Normalised, unlike the corners: a byte of 255 arrives as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(start + offsetof(QuadInstance, r)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, draw.texture.value);
    glEnable(GL_BLEND);
    glBlendEquation(EquationOf(draw.blend.operation));
    glBlendFunc(FactorOf(draw.blend.source), FactorOf(draw.blend.destination));
#ifndef __EMSCRIPTEN__  // the browser has no advanced blending, so never a barrier
    // Without coherence, advanced blending over pixels already drawn is undefined unless a barrier
    // separates the draws.
    if (draw.blend.advanced && !coherent_) {
        glBlendBarrierKHR();
    }
#endif
    // Six corner vertices per instance, one instance per quad; the starting quad is already in the
    // pointers.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(draw.quads));
}

void GlDevice::SetViewport(const PixelRect& rect) {
    glViewport(rect.x, rect.y, rect.width, rect.height);
}

// Stays in force for later draws and for Clear until ClearScissor.
void GlDevice::SetScissor(const PixelRect& rect) {
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
}

void GlDevice::ClearScissor() {
    glDisable(GL_SCISSOR_TEST);
}

// An enabled scissor limits this clear; the viewport does not.
void GlDevice::Clear(Color color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Fills `rgb` with width * height * 3 bytes, bottom row first. Pack alignment 1 keeps rows
// unpadded: 5 pixels take 15 bytes, not 16. It reads the back buffer, so the frame must not have
// been swapped yet.
void GlDevice::ReadPixels(const PixelRect& rect, uint8_t* rgb) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

const GlDevice::Program* GlDevice::FindProgram(ProgramId id) const {
    for (const Program& program : programs_) {
        if (program.name == id.value) {
            return &program;
        }
    }
    return nullptr;
}

// Null for an unknown id. The pointer is good only until a buffer is created or deleted, as both
// change the list.
GlDevice::QuadBuffer* GlDevice::FindBuffer(BufferId id) {
    for (QuadBuffer& buffer : buffers_) {
        if (buffer.vertexArray == id.value) {
            return &buffer;
        }
    }
    return nullptr;
}

}  // namespace platform
