#include "platform/render/quad_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace platform {

namespace {
// Rounded half away from zero, as std::lround does, without its call: four of these for every quad. A NaN
// gives 0.
uint8_t Byte(float channel) {
    const float scaled = (channel > 0.0f ? std::min(channel, 1.0f) : 0.0f) * 255.0f;
    const auto whole = static_cast<uint8_t>(scaled);
    return scaled - static_cast<float>(whole) >= 0.5f ? static_cast<uint8_t>(whole + 1) : whole;
}
uint32_t StateChanges(const QuadDraw* previous, const QuadDraw& draw) {
    if (previous == nullptr) {
        return 4;
    }
    return (previous->program == draw.program ? 0u : 1u) + (previous->texture == draw.texture ? 0u : 1u) +
           (previous->blend == draw.blend ? 0u : 1u) +
           (std::equal(draw.view, draw.view + 4, previous->view) ? 0u : 1u);
}
}  // namespace

QuadBatch::QuadBatch(GpuDevice& device) : device_(device) {
    frame_.vertices.reserve(kMaxQuads * 4);
    lastDrawn_.vertices.reserve(kMaxQuads * 4);
    buffer_ = device_.CreateQuadBuffer(kMaxQuads);
}

QuadBatch::~QuadBatch() {
    device_.DeleteBuffer(buffer_);
}

void QuadBatch::Attach(ProgramId program, ProgramId advancedProgram, bool coherent) {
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

void QuadBatch::SetState(TextureId texture, const BlendState& blend) {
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
    if (program_) {
        const QuadDraw* previous = nullptr;
        QuadDraw last;
        for (const Run& run : frame_.runs) {
            QuadDraw draw;
            draw.program = run.blend.advanced && advancedProgram_ ? advancedProgram_ : program_;
            draw.buffer = buffer_;
            draw.texture = run.texture;
            draw.blend = run.blend;
            std::copy(run.view, run.view + 4, draw.view);
            draw.quads = run.count / 4;
            device_.WriteQuads(buffer_, frame_.vertices.data() + run.first, run.count);
            device_.Draw(draw);
            stats_.stateChanges += StateChanges(previous, draw);
            last = draw;
            previous = &last;
            ++stats_.drawCalls;
            stats_.quads += draw.quads;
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
