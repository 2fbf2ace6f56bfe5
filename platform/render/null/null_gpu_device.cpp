// Lists the calls and hands out handles. Calls no GL; reads back black.
#include "platform/render/null/null_gpu_device.h"

#include <algorithm>

namespace platform {

void NullGpuDevice::ClearCommands() {
    commands_.clear();
    vertices_.clear();
}

GpuCommand& NullGpuDevice::Add(GpuCommand::Kind kind) {
    GpuCommand& command = commands_.emplace_back();
    command.kind = kind;
    return command;
}

TextureId NullGpuDevice::CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter,
                                       const uint8_t*) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateTexture);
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

ProgramId NullGpuDevice::CreateSpriteProgram(bool advancedBlending, std::string&) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateProgram);
    command.program = {++programs_};
    command.advanced = advancedBlending;
    return command.program;
}

void NullGpuDevice::DeleteProgram(ProgramId program) {
    Add(GpuCommand::Kind::DeleteProgram).program = program;
}

BufferId NullGpuDevice::CreateQuadBuffer(uint32_t maxQuads) {
    GpuCommand& command = Add(GpuCommand::Kind::CreateQuadBuffer);
    command.buffer = {++buffers_};
    command.count = maxQuads;
    return command.buffer;
}

void NullGpuDevice::WriteQuads(BufferId buffer, const QuadVertex* vertices, uint32_t count) {
    GpuCommand& command = Add(GpuCommand::Kind::WriteQuads);
    command.buffer = buffer;
    command.count = count;
    command.firstVertex = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
}

void NullGpuDevice::DeleteBuffer(BufferId buffer) {
    Add(GpuCommand::Kind::DeleteBuffer).buffer = buffer;
}

void NullGpuDevice::Draw(const QuadDraw& draw) {
    GpuCommand& command = Add(GpuCommand::Kind::Draw);
    command.program = draw.program;
    command.buffer = draw.buffer;
    command.texture = draw.texture;
    command.blend = draw.blend;
    std::copy(draw.view, draw.view + 4, command.view);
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
    if (rect.width > 0 && rect.height > 0) {
        std::fill_n(rgb, static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 3, uint8_t{0});
    }
}

}  // namespace platform
