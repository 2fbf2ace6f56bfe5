// Lists the calls and hands out handles. Calls no GL; reads back black.
#include "platform/render/null/null_gpu_device.h"

#include <algorithm>

namespace platform {

// Turns device calls into a list of GpuCommand entries: Add appends one at its defaults and the
// calling method fills in what it was given. Quad contents live apart, in buffers_, where a handle
// is the index plus one; a recorded draw keeps only its handle and range, and QuadsOf looks the
// quads up later. Inspect a draw before its buffer is rewritten or deleted. Clearing the list
// leaves buffers and handle counts as they were.
void NullGpuDevice::ClearCommands() {
    commands_.clear();
}

// Cuts the recorded range to what the buffer holds: first 3, count 5 in a buffer of 4 gives one
// quad. An unknown handle gives an empty span. The span points into the buffer's own memory, so
// growing or deleting the buffer invalidates it.
std::span<const QuadInstance> NullGpuDevice::QuadsOf(const GpuCommand& draw) const {
    if (draw.buffer.value == 0 || draw.buffer.value > buffers_.size()) {
        return {};
    }
    const std::vector<QuadInstance>& quads = buffers_[draw.buffer.value - 1];
    // Keeps the unsigned subtraction below from wrapping; `first` equal to the size passes and
    // yields no quads.
    if (draw.first > quads.size()) {
        return {};
    }
    return std::span<const QuadInstance>(quads).subspan(
        draw.first, std::min<size_t>(draw.count, quads.size() - draw.first));
}

// The reference lasts only until the next Add, which may move the list's storage.
GpuCommand& NullGpuDevice::Add(GpuCommand::Kind kind) {
    GpuCommand& command = commands_.emplace_back();
    command.kind = kind;
    return command;
}

TextureId NullGpuDevice::CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter,
                                       const uint8_t*) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateTexture);
    // Incremented before use, so the first handle is 1 and 0 stays free to mean none.
    command.texture = {++textures_};
    command.rect = {0, 0, width, height};
    command.format = format;
    return command.texture;
}

void NullGpuDevice::WriteTexture(TextureId texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const uint8_t*) {
    GpuCommand& command = Add(GpuCommand::Kind::WriteTexture);
    command.texture = texture;
    command.rect = {x, y, width, height};
}

void NullGpuDevice::CopyDrawableToTexture(TextureId texture, const PixelRect& from) {
    GpuCommand& command = Add(GpuCommand::Kind::CopyDrawableToTexture);
    command.texture = texture;
    command.rect = from;
}

void NullGpuDevice::DeleteTexture(TextureId texture) {
    Add(GpuCommand::Kind::DeleteTexture).texture = texture;
}

// Always succeeds, so the error string is never written.
ProgramId NullGpuDevice::CreateSpriteProgram(Blending blending, std::string&) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateProgram);
    command.program = {++programs_};
    command.advanced = blending == Blending::Advanced;
    return command.program;
}

void NullGpuDevice::DeleteProgram(ProgramId program) {
    Add(GpuCommand::Kind::DeleteProgram).program = program;
}

BufferId NullGpuDevice::CreateQuadBuffer(uint32_t capacity) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateQuadBuffer);
    // Makes `capacity` zeroed quads, not just reserved room, so the size is what MapQuads and
    // QuadsOf measure against.
    buffers_.emplace_back(capacity);
    command.buffer = {static_cast<uint32_t>(buffers_.size())};
    command.count = capacity;
    return command.buffer;
}

QuadInstance* NullGpuDevice::MapQuads(BufferId buffer, uint32_t capacity) {
    if (buffer.value == 0 || buffer.value > buffers_.size()) {
        return nullptr;
    }
    std::vector<QuadInstance>& quads = buffers_[buffer.value - 1];
    // Grows but never shrinks. Resizing keeps the quads already there, yet may move them, so
    // pointers from earlier mappings must not be used afterwards.
    if (quads.size() < capacity) {
        quads.resize(capacity);
    }
    return quads.data();
}

// Nothing is copied, since writes through the mapped pointer are already in the buffer; the range
// is recorded unchecked.
void NullGpuDevice::UnmapQuads(BufferId buffer, uint32_t first, uint32_t count) {
    GpuCommand& command = Add(GpuCommand::Kind::UnmapQuads);
    command.buffer = buffer;
    command.first = first;
    command.count = count;
}

void NullGpuDevice::DeleteBuffer(BufferId buffer) {
    Add(GpuCommand::Kind::DeleteBuffer).buffer = buffer;
    if (buffer.value != 0 && buffer.value <= buffers_.size()) {
        // Swapping with an empty vector releases the memory, which clear() would keep. The slot
        // itself stays, so other handles still find their buffers and this number is not given out
        // again.
        std::vector<QuadInstance>().swap(buffers_[buffer.value - 1]);
    }
}

void NullGpuDevice::Draw(const QuadDraw& draw) {
    GpuCommand& command = Add(GpuCommand::Kind::Draw);
    command.program = draw.program;
    command.buffer = draw.buffer;
    command.texture = draw.texture;
    command.blend = draw.blend;
    std::copy(draw.view, draw.view + 4, command.view);
    command.first = draw.first;
    command.count = draw.quads;
}

void NullGpuDevice::SetViewport(const PixelRect& rect) {
    Add(GpuCommand::Kind::SetViewport).rect = rect;
}

void NullGpuDevice::SetScissor(const PixelRect& rect) {
    Add(GpuCommand::Kind::SetScissor).rect = rect;
}

void NullGpuDevice::ClearScissor() {
    Add(GpuCommand::Kind::ClearScissor);
}

void NullGpuDevice::Clear(Color color) {
    Add(GpuCommand::Kind::Clear).color = color;
}

void NullGpuDevice::ReadPixels(const PixelRect& rect, uint8_t* rgb) {
    Add(GpuCommand::Kind::ReadPixels).rect = rect;
    // A negative side would turn into a huge size_t, so such a rectangle, like an empty one,
    // leaves `rgb` untouched. A 2 by 2 read writes 12 bytes.
    if (rect.width > 0 && rect.height > 0) {
        std::fill_n(rgb, static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3, uint8_t{0});
    }
}

}  // namespace platform
