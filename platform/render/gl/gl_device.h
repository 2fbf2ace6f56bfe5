// The GPU device on GL 3.3 core or WebGL 2: buffers, textures, programs, blend state, draws and
// read-back. It makes no context and knows nothing of scenes or sprites.
#pragma once

#include <vector>

#include "platform/render/gpu_device.h"

namespace platform {

// The GPU device on the current GL context: desktop OpenGL 3.3 core through libepoxy, or WebGL 2 in the
// browser, with the same code. It holds no context of its own: the window makes one current before the
// device is used, and keeps it for as long as anything the device made lives.
class GlDevice final : public GpuDevice {
public:
    GpuFeatures Features() override;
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
    struct Program {
        uint32_t name;
        int32_t transform;
        int32_t output;
        int32_t texture;
    };
    struct QuadBuffer {
        uint32_t vertexArray;
        uint32_t vertices;
        uint32_t indices;
    };
    const Program* FindProgram(ProgramId id) const;
    const QuadBuffer* FindBuffer(BufferId id) const;

    // A handful of each at most, looked through in a line: no allocation when drawing.
    std::vector<Program> programs_;
    std::vector<QuadBuffer> buffers_;  // by vertex array name, which is the buffer's id
    bool coherentChecked_ = false;
    bool coherent_ = false;
};

}  // namespace platform
