/*
 * Collects quads as four vertices each in a CPU-side list and sends them to GL in one indexed draw
 * when something they share has to change. SetView and SetState set what the following Add calls
 * draw with, and both flush first where needed, so waiting quads keep the values they were added
 * under. Flush uploads the list, binds the program, texture and blending, draws and empties the
 * list. The caller must flush once more at the end of a frame, or the last quads stay waiting.
 */
#include "platform/render/quad_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_api.h"
#include "platform/render/sprite_program.h"

namespace platform {

namespace {
// Rounded half away from zero, as std::lround does, without its call: four of these for every quad. A NaN
// gives 0.
uint8_t Byte(float channel) {
    // Half of full scale is 127.5: `whole` is 127, the remainder 0.5 rounds it up to 128. At 1.0
    // the remainder is 0, so adding one never overflows the byte.
    const float scaled = (channel > 0.0f ? std::min(channel, 1.0f) : 0.0f) * 255.0f;
    const auto whole = static_cast<uint8_t>(scaled);
    return scaled - static_cast<float>(whole) >= 0.5f ? static_cast<uint8_t>(whole + 1) : whole;
}
}  // namespace

QuadBatch::QuadBatch() {
    // Add compares against this capacity to know when to flush, so it has to agree with the size
    // of the vertex buffer and with the index count below.
    vertices_.reserve(kMaxQuads * 4);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    // The index pattern is the same for any batch, so it is written once: quad 1 uses 4, 5, 6 and
    // 4, 6, 7. The last vertex is 8191 * 4 + 3 = 32767.
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (uint32_t quad = 0; quad < kMaxQuads; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        const uint16_t corners[6] = {
            first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
            first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(corners, corners + 6, indices.begin() + quad * 6);
    }
    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so it must be made while that array is bound; Flush
    // then binds just the array to get the indices back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPositionAttribute);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
    // buffer must still be bound here.
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kTexcoordAttribute);
    glVertexAttribPointer(kTexcoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kColorAttribute);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Keeps plain pointers and never deletes the programs. Quads already waiting would be drawn with
// the new ones, so attach before adding.
void QuadBatch::Attach(SpriteProgram* program, SpriteProgram* advancedProgram, bool coherent) {
    program_ = program;
    advancedProgram_ = advancedProgram;
    coherent_ = coherent;
}

void QuadBatch::SetView(float scaleX, float scaleY, float offsetX, float offsetY) {
    // Vertices are stored in the view's units and scaled only when drawn, so waiting quads must go
    // out under the old view. Unlike SetState, this flushes even if the values are the same.
    Flush();
    view_[0] = scaleX;
    view_[1] = scaleY;
    view_[2] = offsetX;
    view_[3] = offsetY;
}

void QuadBatch::SetState(uint32_t texture, const BlendState& blend) {
    if (texture != texture_ || !(blend == blend_)) {
        Flush();
        texture_ = texture;
        blend_ = blend;
    }
}

void QuadBatch::Add(const Quad& quad, Color color) {
    // Flush empties the list but keeps the texture, blend and view, so a full batch simply
    // continues in a second draw call.
    if (vertices_.size() + 4 > vertices_.capacity()) {
        Flush();
    }
    const uint8_t r = Byte(color.r);
    const uint8_t g = Byte(color.g);
    const uint8_t b = Byte(color.b);
    const uint8_t a = Byte(color.a);
    // The corners go round from the bottom left, the order the index pattern expects; another
    // order would give crossed triangles.
    vertices_.push_back({quad.left, quad.bottom, quad.u0, quad.v0, r, g, b, a});
    vertices_.push_back({quad.right, quad.bottom, quad.u1, quad.v0, r, g, b, a});
    vertices_.push_back({quad.right, quad.top, quad.u1, quad.v1, r, g, b, a});
    vertices_.push_back({quad.left, quad.top, quad.u0, quad.v1, r, g, b, a});
    ++stats_.quads;
    // Overlapping quads in one advanced draw blend in no set order unless the device keeps them coherent.
    if (blend_.advanced && !coherent_) {
        Flush();
    }
}

void QuadBatch::Add(const float (&x)[4], const float (&y)[4], const Quad& uv, Color color) {
    if (vertices_.size() + 4 > vertices_.capacity()) {
        Flush();
    }
    const uint8_t r = Byte(color.r);
    const uint8_t g = Byte(color.g);
    const uint8_t b = Byte(color.b);
    const uint8_t a = Byte(color.a);
    vertices_.push_back({x[0], y[0], uv.u0, uv.v0, r, g, b, a});
    vertices_.push_back({x[1], y[1], uv.u1, uv.v0, r, g, b, a});
    vertices_.push_back({x[2], y[2], uv.u1, uv.v1, r, g, b, a});
    vertices_.push_back({x[3], y[3], uv.u0, uv.v1, r, g, b, a});
    ++stats_.quads;
    if (blend_.advanced && !coherent_) {
        Flush();
    }
}

void QuadBatch::Flush() {
    // Without a program the quads are dropped, not kept, so the list can't grow past its reserved
    // size.
    if (vertices_.empty() || program_ == nullptr) {
        vertices_.clear();
        return;
    }
    SpriteProgram* program = blend_.advanced && advancedProgram_ != nullptr ? advancedProgram_ : program_;
    program->Use(view_[0], view_[1], view_[2], view_[3], blend_.output);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    glBlendEquation(blend_.operation);
    glBlendFunc(blend_.source, blend_.destination);
#ifndef __EMSCRIPTEN__  // the browser has no advanced blending, so never a barrier
    // The barrier makes the result of earlier draws visible to this one's blending. Add has
    // flushed after each such quad, so no two of them share a draw.
    if (blend_.advanced && !coherent_) {
        glBlendBarrierKHR();
    }
#endif
    // Four vertices make six indices: 3 quads are 12 vertices and 18 indices. The null pointer is
    // offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    vertices_.clear();
}

}  // namespace platform
