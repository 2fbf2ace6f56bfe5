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
// calls of a frame follow the changes, not the number of quads. Each quad is written straight into the
// device's quad buffer, in the place it had the frame before, and only when it differs from what that place
// holds: a sprite that did not move rewrites nothing, and the device is told only the span that changed.
// Nothing is drawn until Draw: a frame whose runs are the ones last drawn and whose quads all stayed as they
// were can be left undrawn (SameAsLastDrawn), as the screen already shows it. Its buffer is made once and
// reused frame after frame, grown only when a frame has more quads than ever before.
class QuadBatch {
public:
    static constexpr uint32_t kFirstCapacity = 4096;  // quads

    explicit QuadBatch(GpuDevice& device);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // `advancedProgram` may be none when the device has no advanced blend equations; then no state given
    // to SetState is advanced. `coherent`: the device orders advanced blends by itself, with no barrier.
    void Attach(ProgramId program, ProgramId advancedProgram, bool coherent);

    // A view: world or design units to clip space (scale, then offset), for the quads added after it.
    void SetView(float scaleX, float scaleY, float offsetX, float offsetY);
    void SetState(TextureId texture, const BlendState& blend) {
        if (texture != texture_ || !(blend == blend_)) {
            ChangeState(texture, blend);  // most quads follow one of the same state: checked here, inline
        }
    }
    void Add(const Quad& quad, Color color);
    // A quad with free corners (a turned or stretched picture): bottom left, bottom right, top right, top
    // left, with the texture coordinates of `uv`.
    void Add(const float (&x)[4], const float (&y)[4], const Quad& uv, Color color);
    // Ends the run being gathered: what comes next is drawn after it, in a draw call of its own.
    void Flush();

    // The frame gathered since the last Draw or Discard holds exactly the runs and quads last drawn.
    bool SameAsLastDrawn();
    // Draws the frame gathered, in order, and keeps it as the last drawn.
    void Draw();
    // Forgets the frame gathered, with nothing drawn.
    void Discard();

    void ResetStats() { stats_ = {}; }
    const BatchStats& Stats() const { return stats_; }

private:
    struct Run {
        float view[4];
        TextureId texture;
        BlendState blend;
        uint32_t first;  // quad
        uint32_t count;  // quads

        bool operator==(const Run& other) const;
    };

    void ChangeState(TextureId texture, const BlendState& blend);
    // Writes the quad into the next place, unless that place holds it already.
    void Put(const QuadInstance& quad);
    // The colour as the quad's bytes; quads in a row mostly share one, so the last is kept.
    const uint8_t* BytesOf(Color color);
    void Grow();

    GpuDevice& device_;
    ProgramId program_;
    ProgramId advancedProgram_;
    bool coherent_ = true;
    BufferId buffer_;
    QuadInstance* quads_ = nullptr;  // the buffer's memory, mapped from one Draw to the next
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;  // quads gathered
    // Places written since the buffer was last drawn from: a frame left undrawn keeps its writes here, so
    // the device still learns of them.
    uint32_t changedFirst_ = 0;
    uint32_t changedEnd_ = 0;
    std::vector<Run> runs_;      // being gathered
    std::vector<Run> lastRuns_;  // swapped with the gathered ones at each Draw, so neither is made again
    uint32_t lastCount_ = 0;
    uint32_t runStart_ = 0;
    float view_[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    TextureId texture_;
    BlendState blend_ = BlendState::Alpha();
    BatchStats stats_;
    Color lastColor_ = Color::White();
    uint8_t lastBytes_[4] = {255, 255, 255, 255};
};

}  // namespace platform
