/*
 * Gathers quads into mapped device memory and turns them into a short list of draws. An added quad
 * goes to the next place in the buffer and is compared by its bytes with what lies there, so the
 * changed span bounds what the device must be told. A change of view, texture or blend closes the
 * current run, which records where its quads start and how many there are. Draw unmaps the buffer,
 * issues one device draw for each run, then maps it again, because adding quads needs the memory
 * mapped. Draw and Discard both rewind to place 0.
 */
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
    // A channel of 0.5 scales to 127.5, is cut to 127 and leaves 0.5, so it becomes 128. A channel
    // of 1 gives exactly 255 with nothing left over, so adding one cannot wrap to 0.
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
    buffer_ = device_.CreateQuadBuffer(kFirstCapacity);
    capacity_ = kFirstCapacity;
    quads_ = device_.MapQuads(buffer_, capacity_);
}

QuadBatch::~QuadBatch() {
    // The span is empty because nothing will be drawn from the buffer again.
    device_.UnmapQuads(buffer_, 0, 0);
    device_.DeleteBuffer(buffer_);
}

void QuadBatch::Attach(ProgramId program, ProgramId advancedProgram, bool coherent) {
    program_ = program;
    advancedProgram_ = advancedProgram;
    coherent_ = coherent;
}

void QuadBatch::SetView(float scaleX, float scaleY, float offsetX, float offsetY) {
    // A run takes its view when it is closed, so the gathered quads must be closed off before the
    // view changes under them.
    Flush();
    view_[0] = scaleX;
    view_[1] = scaleY;
    view_[2] = offsetX;
    view_[3] = offsetY;
}

void QuadBatch::ChangeState(TextureId texture, const BlendState& blend) {
    Flush();
    texture_ = texture;
    blend_ = blend;
}

void QuadBatch::Add(const Quad& quad, Color color) {
    const uint8_t* bytes = BytesOf(color);
    // An upright quad is stored with four corners like a turned one, so both kinds can share a
    // run.
    Put({{quad.left, quad.right, quad.right, quad.left},
         {quad.bottom, quad.bottom, quad.top, quad.top},
         quad.u0,
         quad.v0,
         quad.u1,
         quad.v1,
         bytes[0],
         bytes[1],
         bytes[2],
         bytes[3]});
}

void QuadBatch::Add(const float (&x)[4], const float (&y)[4], const Quad& uv, Color color) {
    const uint8_t* bytes = BytesOf(color);
    Put({{x[0], x[1], x[2], x[3]},
         {y[0], y[1], y[2], y[3]},
         uv.u0,
         uv.v0,
         uv.u1,
         uv.v1,
         bytes[0],
         bytes[1],
         bytes[2],
         bytes[3]});
}

const uint8_t* QuadBatch::BytesOf(Color color) {
    // Bits, not floats, so that a NaN colour is found again like any other.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bits are what is compared, on purpose
    if (std::memcmp(&color, &lastColor_, sizeof color) != 0) {
        lastColor_ = color;
        lastBytes_[0] = Byte(color.r);
        lastBytes_[1] = Byte(color.g);
        lastBytes_[2] = Byte(color.b);
        lastBytes_[3] = Byte(color.a);
    }
    return lastBytes_;
}

void QuadBatch::Put(const QuadInstance& quad) {
    // Checked before a place is taken, since growing replaces the quads_ pointer.
    if (count_ == capacity_) {
        Grow();
    }
    QuadInstance& place = quads_[count_];
    // Bytes, not floats: a corner that is NaN, or turned from 0 to -0, counts as a change.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bits are what is compared, on purpose
    if (std::memcmp(&place, &quad, sizeof quad) != 0) {
        place = quad;
        if (changedFirst_ == changedEnd_) {
            // An empty span sits at 0, so a first change at place 10 must move its start there;
            // otherwise the span would be 0 to 11 instead of 10 to 11.
            changedFirst_ = count_;
        }
        changedFirst_ = std::min(changedFirst_, count_);
        changedEnd_ = std::max(changedEnd_, count_ + 1);
    }
    ++count_;
    // Overlapping quads in one advanced draw blend in no set order unless the device keeps them coherent.
    if (blend_.advanced && !coherent_) {
        Flush();
    }
}

void QuadBatch::Grow() {
    capacity_ *= 2;
    quads_ = device_.MapQuads(buffer_, capacity_);
}

void QuadBatch::Flush() {
    // A run with no quads is not recorded, so repeated calls cost no draw.
    if (count_ == runStart_) {
        return;
    }
    runs_.push_back(
        {{view_[0], view_[1], view_[2], view_[3]}, texture_, blend_, runStart_, count_ - runStart_});
    runStart_ = count_;
}

bool QuadBatch::Run::operator==(const Run& other) const {
    // A view holding a NaN is unequal even to itself, so such a frame is drawn again.
    return view[0] == other.view[0] && view[1] == other.view[1] && view[2] == other.view[2] &&
           view[3] == other.view[3] && texture == other.texture && blend == other.blend &&
           first == other.first && count == other.count;
}

bool QuadBatch::SameAsLastDrawn() {
    Flush();
    // A shorter frame may rewrite nothing, so an empty changed span is not enough: the count and
    // the runs must match too.
    return changedFirst_ == changedEnd_ && count_ == lastCount_ && runs_ == lastRuns_;
}

void QuadBatch::Draw() {
    Flush();
    // The writes are handed over before the first draw reads them.
    device_.UnmapQuads(buffer_, changedFirst_, changedEnd_ - changedFirst_);
    changedFirst_ = changedEnd_ = 0;
    if (program_) {
        const QuadDraw* previous = nullptr;
        QuadDraw last;
        for (const Run& run : runs_) {
            QuadDraw draw;
            draw.program = run.blend.advanced && advancedProgram_ ? advancedProgram_ : program_;
            draw.buffer = buffer_;
            draw.texture = run.texture;
            draw.blend = run.blend;
            std::copy(run.view, run.view + 4, draw.view);
            draw.first = run.first;
            draw.quads = run.count;
            device_.Draw(draw);
            stats_.stateChanges += StateChanges(previous, draw);
            last = draw;
            previous = &last;
            ++stats_.drawCalls;
            stats_.quads += draw.quads;
        }
    }
    quads_ = device_.MapQuads(buffer_, capacity_);
    // The old list comes back for reuse and is emptied by Discard, which also zeroes count_; that
    // is why lastCount_ is taken first.
    std::swap(runs_, lastRuns_);
    lastCount_ = count_;
    Discard();
}

void QuadBatch::Discard() {
    runs_.clear();
    count_ = 0;
    runStart_ = 0;
}

}  // namespace platform
