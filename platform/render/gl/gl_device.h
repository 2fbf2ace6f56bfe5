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
    ProgramId CreateSpriteProgram(Blending blending, std::string& error) override;
    void DeleteProgram(ProgramId program) override;
    BufferId CreateQuadBuffer(uint32_t capacity) override;
    QuadInstance* MapQuads(BufferId id, uint32_t capacity) override;
    void UnmapQuads(BufferId id, uint32_t first, uint32_t count) override;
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
    // GL 3.3 and WebGL 2 map no buffer for good, so the quads are written into memory of the device's own
    // that outlives each frame, and what changed goes up in one upload when the writing ends.
    struct QuadBuffer {
        uint32_t vertexArray;
        uint32_t quads;         // the instances
        uint32_t corners;       // which corner each of a quad's six vertices is
        uint32_t uploaded = 0;  // quads the GL buffer has room for
        std::vector<QuadInstance> memory;
    };
    const Program* FindProgram(ProgramId id) const;
    QuadBuffer* FindBuffer(BufferId id);

    // A handful of each at most, looked through in a line: no allocation when drawing.
    std::vector<Program> programs_;
    std::vector<QuadBuffer> buffers_;  // by vertex array name, which is the buffer's id
    bool coherentChecked_ = false;
    bool coherent_ = false;
};

}  // namespace platform
