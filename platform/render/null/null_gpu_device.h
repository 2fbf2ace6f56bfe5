// The null GPU device: records every call the renderer makes, for tests and the benchmark. It draws
// nothing and needs no display.
#pragma once

#include <cstdint>
#include <span>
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
        UnmapQuads,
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
    uint32_t count = 0;     // a draw's quads, an unmap's changed quads, a quad buffer's first capacity
    uint32_t first = 0;     // a draw's first quad, an unmap's first changed one
    bool advanced = false;  // a program made for the advanced blend equations
};

// A device that draws nothing and lists every call made of it (a quad buffer's mapping aside, which asks
// nothing of a GPU), so that a test, or the benchmark, sees what a frame asks of the GPU with no display.
// Its quad buffers are memory of its own, as a driver's would be. Handles count up from 1, each kind its
// own count. Reading pixels gives black. The lists keep their room when cleared: a steady frame adds no
// allocation once they grew.
class NullGpuDevice final : public GpuDevice {
public:
    explicit NullGpuDevice(GpuFeatures features = {}) : features_(features) {}

    const std::vector<GpuCommand>& Commands() const { return commands_; }
    // The quads a draw drew, as the buffer holds them now.
    std::span<const QuadInstance> QuadsOf(const GpuCommand& draw) const;
    void ClearCommands();

    GpuFeatures Features() override { return features_; }
    TextureId CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter filter,
                            const uint8_t* pixels) override;
    void WriteTexture(TextureId texture, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint8_t* rgba) override;
    void CopyDrawableToTexture(TextureId texture, const PixelRect& from) override;
    void DeleteTexture(TextureId texture) override;
    ProgramId CreateSpriteProgram(Blending blending, std::string& error) override;
    void DeleteProgram(ProgramId program) override;
    BufferId CreateQuadBuffer(uint32_t capacity) override;
    QuadInstance* MapQuads(BufferId buffer, uint32_t capacity) override;
    void UnmapQuads(BufferId buffer, uint32_t first, uint32_t count) override;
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
    std::vector<std::vector<QuadInstance>> buffers_;  // by handle, from 1
    uint32_t textures_ = 0;
    uint32_t programs_ = 0;
};

}  // namespace platform
