#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/color.h"
#include "platform/render/blend_state.h"
#include "platform/render/gpu_device.h"

namespace platform {

// A corner-to-corner rectangle with its texture coordinates: what every sprite, UI element, glyph and
// overlay draw becomes.
struct Quad {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float u0 = 0.0f;  // texture coordinates at (left, bottom) and (right, top)
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
};

// Per-frame counts of what went to the GPU, for the benchmark and the tests.
struct BatchStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    // What each draw set that the one before it in the frame had set otherwise: program, texture, blend
    // state, view; the frame's first draw sets all four.
    uint32_t stateChanges = 0;
};

// Gathers a whole frame's quads into runs that share a texture, a blend state and a view, so the draw
// calls of a frame follow the changes, not the number of quads. Nothing reaches the GPU until Draw: a
// frame whose runs and corners are the very ones last drawn can be left undrawn (SameAsLastDrawn), as the
// screen already shows it. Its buffers are made once and reused frame after frame.
class QuadBatch {
public:
    static constexpr uint32_t kMaxQuads = 8192;  // per draw call; 16-bit indices reach that far

    explicit QuadBatch(GpuDevice& device);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // `advancedProgram` may be none when the device has no advanced blend equations; then no state given
    // to SetState is advanced. `coherent`: the device orders advanced blends by itself, with no barrier.
    void Attach(ProgramId program, ProgramId advancedProgram, bool coherent);

    // A view: world or design units to clip space (scale, then offset), for the quads added after it.
    void SetView(float scaleX, float scaleY, float offsetX, float offsetY);
    void SetState(TextureId texture, const BlendState& blend);
    void Add(const Quad& quad, Color color);
    // A quad with free corners (a turned or stretched picture): bottom left, bottom right, top right, top
    // left, with the texture coordinates of `uv`.
    void Add(const float (&x)[4], const float (&y)[4], const Quad& uv, Color color);
    // Ends the run being gathered: what comes next is drawn after it, in a draw call of its own.
    void Flush();

    // The frame gathered since the last Draw or Discard holds exactly the runs and corners last drawn.
    bool SameAsLastDrawn();
    // Draws the frame gathered, in order, and keeps it as the last drawn.
    void Draw();
    // Forgets the frame gathered, with nothing drawn.
    void Discard();

    void ResetStats() { stats_ = {}; }
    const BatchStats& Stats() const { return stats_; }

private:
    using Vertex = QuadVertex;
    struct Run {
        float view[4];
        TextureId texture;
        BlendState blend;
        uint32_t first;  // vertex
        uint32_t count;  // vertices

        bool operator==(const Run& other) const;
    };
    struct Frame {
        std::vector<Vertex> vertices;
        std::vector<Run> runs;
    };

    GpuDevice& device_;
    ProgramId program_;
    ProgramId advancedProgram_;
    bool coherent_ = true;
    BufferId buffer_;
    Frame frame_;      // being gathered
    Frame lastDrawn_;  // swapped with the gathered one at each Draw, so neither is made again
    uint32_t runStart_ = 0;
    float view_[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    TextureId texture_;
    BlendState blend_ = BlendState::Alpha();
    BatchStats stats_;
};

}  // namespace platform
