#include "platform/render/quad_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/render/gl_api.h"
#include "platform/render/sprite_program.h"

namespace platform {

namespace {
// Rounded half away from zero, as std::lround does, without its call: four of these for every quad. A NaN
// gives 0.
uint8_t Byte(float channel) {
    const float scaled = (channel > 0.0f ? std::min(channel, 1.0f) : 0.0f) * 255.0f;
    const auto whole = static_cast<uint8_t>(scaled);
    return scaled - static_cast<float>(whole) >= 0.5f ? static_cast<uint8_t>(whole + 1) : whole;
}
}  // namespace

QuadBatch::QuadBatch() {
    frame_.vertices.reserve(kMaxQuads * 4);
    lastDrawn_.vertices.reserve(kMaxQuads * 4);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    std::vector<uint16_t> indices(kMaxQuads * 6);
    for (uint32_t quad = 0; quad < kMaxQuads; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        const uint16_t corners[6] = {
            first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
            first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(corners, corners + 6, indices.begin() + quad * 6);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kTexcoordAttribute);
    glVertexAttribPointer(kTexcoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void QuadBatch::Attach(SpriteProgram* program, SpriteProgram* advancedProgram, bool coherent) {
    program_ = program;
    advancedProgram_ = advancedProgram;
    coherent_ = coherent;
}

void QuadBatch::SetView(float scaleX, float scaleY, float offsetX, float offsetY) {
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
    const float x[4] = {quad.left, quad.right, quad.right, quad.left};
    const float y[4] = {quad.bottom, quad.bottom, quad.top, quad.top};
    Add(x, y, quad, color);
}

void QuadBatch::Add(const float (&x)[4], const float (&y)[4], const Quad& uv, Color color) {
    std::vector<Vertex>& vertices = frame_.vertices;
    if (vertices.size() + 4 - runStart_ > kMaxQuads * 4) {
        Flush();  // one draw call's indices reach no further
    }
    const uint8_t r = Byte(color.r);
    const uint8_t g = Byte(color.g);
    const uint8_t b = Byte(color.b);
    const uint8_t a = Byte(color.a);
    vertices.push_back({x[0], y[0], uv.u0, uv.v0, r, g, b, a});
    vertices.push_back({x[1], y[1], uv.u1, uv.v0, r, g, b, a});
    vertices.push_back({x[2], y[2], uv.u1, uv.v1, r, g, b, a});
    vertices.push_back({x[3], y[3], uv.u0, uv.v1, r, g, b, a});
    // Overlapping quads in one advanced draw blend in no set order unless the device keeps them coherent.
    if (blend_.advanced && !coherent_) {
        Flush();
    }
}

void QuadBatch::Flush() {
    const auto end = static_cast<uint32_t>(frame_.vertices.size());
    if (end == runStart_) {
        return;
    }
    frame_.runs.push_back(
        {{view_[0], view_[1], view_[2], view_[3]}, texture_, blend_, runStart_, end - runStart_});
    runStart_ = end;
}

bool QuadBatch::Run::operator==(const Run& other) const {
    return view[0] == other.view[0] && view[1] == other.view[1] && view[2] == other.view[2] &&
           view[3] == other.view[3] && texture == other.texture && blend == other.blend &&
           first == other.first && count == other.count;
}

bool QuadBatch::SameAsLastDrawn() {
    Flush();
    // Bytes, not floats: a corner that is NaN, or turned from 0 to -0, counts as a change.
    return frame_.runs == lastDrawn_.runs && frame_.vertices.size() == lastDrawn_.vertices.size() &&
           (frame_.vertices.empty() || std::memcmp(frame_.vertices.data(), lastDrawn_.vertices.data(),
                                                   frame_.vertices.size() * sizeof(Vertex)) == 0);
}

void QuadBatch::Draw() {
    Flush();
    if (program_ != nullptr) {
        glBindVertexArray(vertexArray_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        for (const Run& run : frame_.runs) {
            SpriteProgram* program =
                run.blend.advanced && advancedProgram_ != nullptr ? advancedProgram_ : program_;
            program->Use(run.view[0], run.view[1], run.view[2], run.view[3], run.blend.output);
            glBindVertexArray(vertexArray_);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(run.count * sizeof(Vertex)),
                            frame_.vertices.data() + run.first);
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBlendEquation(run.blend.operation);
            glBlendFunc(run.blend.source, run.blend.destination);
#ifndef __EMSCRIPTEN__  // the browser has no advanced blending, so never a barrier
            if (run.blend.advanced && !coherent_) {
                glBlendBarrierKHR();
            }
#endif
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
            ++stats_.drawCalls;
            stats_.quads += run.count / 4;
        }
    }
    std::swap(frame_, lastDrawn_);
    Discard();
}

void QuadBatch::Discard() {
    frame_.vertices.clear();
    frame_.runs.clear();
    runStart_ = 0;
}

}  // namespace platform
