// The null GPU device: records every call the renderer makes, for tests and the benchmark. It draws
// nothing and needs no display.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gpu_device.h"

namespace platform {

// One call the renderer made of the device, with what it was given; fields a call has no use for stay
// at their defaults.
struct GpuCommand {
    enum class Kind : uint8_t {
        CreateTexture,
        WriteTexture,
        CopyDrawableToTexture,
        DeleteTexture,
        CreateProgram,
        DeleteProgram,
        CreateQuadBuffer,
        WriteQuads,
        DeleteBuffer,
        Draw,
        SetViewport,
        SetScissor,
        ClearScissor,
        Clear,
        ReadPixels,
    };
    Kind kind = Kind::Clear;
    TextureId texture;
    ProgramId program;
    BufferId buffer;
    PixelRect rect;  // a texture's size or written part, the viewport, scissor, copy or read
    Color color;     // a clear's
    PixelFormat format = PixelFormat::Rgba8;
    BlendState blend;  // a draw's
    float view[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    uint32_t count = 0;        // a draw's quads, a write's corners, a quad buffer's size in quads
    uint32_t firstVertex = 0;  // a write's corners, from here on in Vertices()
    bool advanced = false;     // a program made for the advanced blend equations
};

// A device that draws nothing and lists every call made of it, so that a test, or the benchmark, sees what
// a frame asks of the GPU with no display. Handles count up from 1, each kind its own count. Reading pixels
// gives black. The lists keep their room when cleared: a steady frame adds no allocation once they grew.
class NullGpuDevice final : public GpuDevice {
public:
    explicit NullGpuDevice(GpuFeatures features = {}) : features_(features) {}

    const std::vector<GpuCommand>& Commands() const { return commands_; }
    // Every corner written by WriteQuads since the last ClearCommands, in the order written.
    const std::vector<QuadVertex>& Vertices() const { return vertices_; }
    void ClearCommands();

    GpuFeatures Features() override { return features_; }
    TextureId CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter filter,
                            const uint8_t* pixels) override;
    void WriteTexture(TextureId texture, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint8_t* rgba) override;
    void CopyDrawableToTexture(TextureId texture, const PixelRect& from) override;
    void DeleteTexture(TextureId texture) override;
    ProgramId CreateSpriteProgram(bool advancedBlending, std::string& error) override;
    void DeleteProgram(ProgramId program) override;
    BufferId CreateQuadBuffer(uint32_t maxQuads) override;
    void WriteQuads(BufferId buffer, const QuadVertex* vertices, uint32_t count) override;
    void DeleteBuffer(BufferId buffer) override;
    void Draw(const QuadDraw& draw) override;
    void SetViewport(const PixelRect& rect) override;
    void SetScissor(const PixelRect& rect) override;
    void ClearScissor() override;
    void Clear(Color color) override;
    void ReadPixels(const PixelRect& rect, uint8_t* rgb) override;

private:
    GpuCommand& Add(GpuCommand::Kind kind);

    GpuFeatures features_;
    std::vector<GpuCommand> commands_;
    std::vector<QuadVertex> vertices_;
    uint32_t textures_ = 0;
    uint32_t programs_ = 0;
    uint32_t buffers_ = 0;
};

}  // namespace platform
