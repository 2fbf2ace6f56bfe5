#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/color.h"
#include "platform/render/blend_state.h"

namespace platform {

// Handles the device gives out; 0 is none. Each kind its own type, so a texture is never bound as a buffer.
struct TextureId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TextureId, TextureId) = default;
};
struct BufferId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BufferId, BufferId) = default;
};
struct ProgramId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ProgramId, ProgramId) = default;
};

enum class PixelFormat : uint8_t {
    Rgba8,
    Rgb8,  // no alpha: a picture of the drawable, which must draw opaque
};
enum class TextureFilter : uint8_t { Nearest, Linear };

// Pixels of the drawable, from its bottom left.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One quad as the sprite program reads it, one instance of an instanced draw: its corners in order (bottom
// left, bottom right, top right, top left), the texture coordinates at the first and the third corner, and
// its colour.
struct QuadInstance {
    float x[4];
    float y[4];
    float u0, v0, u1, v1;
    uint8_t r, g, b, a;
};
static_assert(sizeof(QuadInstance) == 52, "the sprite program reads quads tightly packed");

// What the device offers beyond the plain sprite program.
struct GpuFeatures {
    bool advancedBlending = false;  // hard and soft light
    bool coherent = false;          // overlapping advanced blends in one draw come out in order
};

// One draw of quads from a quad buffer: `quads` quads from the `first`, through the program.
struct QuadDraw {
    ProgramId program;
    BufferId buffer;
    TextureId texture;
    BlendState blend;
    float view[4] = {1.0f, 1.0f, 0.0f, 0.0f};  // scale x, scale y, offset x, offset y: to clip space
    uint32_t first = 0;
    uint32_t quads = 0;
};

// What the renderer asks of the GPU, and no more: textures, the sprite program, quad buffers, draws, the
// drawable's viewport, scissor and clear, and its pixels copied or read back. The GL device does it for
// real (desktop GL 3.3 and the browser's WebGL 2); the null device records the calls, so that the order and
// batching of a frame can be checked with no display.
class GpuDevice {
public:
    virtual ~GpuDevice() = default;

    virtual GpuFeatures Features() = 0;

    // A texture of `width` by `height`; `pixels` (rows as given, tightly packed) may be null: contents
    // undefined until written.
    virtual TextureId CreateTexture(int32_t width, int32_t height, PixelFormat format, TextureFilter filter,
                                    const uint8_t* pixels) = 0;
    // RGBA pixels into part of an RGBA texture.
    virtual void WriteTexture(TextureId texture, int32_t x, int32_t y, int32_t width, int32_t height,
                              const uint8_t* rgba) = 0;
    // The drawable's pixels in `from` into the texture's bottom left corner.
    virtual void CopyDrawableToTexture(TextureId texture, const PixelRect& from) = 0;
    virtual void DeleteTexture(TextureId texture) = 0;

    // Which blend equations a sprite program may draw with: the standard ones, or the advanced ones too.
    enum class Blending { Standard, Advanced };
    // The sprite program: a textured, tinted quad whose colour follows the blend state's output. None,
    // with the reason in `error`, when it does not build.
    virtual ProgramId CreateSpriteProgram(Blending blending, std::string& error) = 0;
    virtual void DeleteProgram(ProgramId program) = 0;

    // A buffer of quads, drawn as instances of one quad: room for `capacity` to start with.
    virtual BufferId CreateQuadBuffer(uint32_t capacity) = 0;
    // The buffer's memory, for quads to be written straight into: room for at least `capacity` (grown
    // first, keeping what it held, when it had less), holding the quads as they were last written, so
    // that a quad that did not change need not be written again. Valid until the buffer is mapped again
    // (to grow it) or unmapped.
    virtual QuadInstance* MapQuads(BufferId buffer, uint32_t capacity) = 0;
    // Ends the writing: quads [first, first + count) may have changed since the buffer was last unmapped;
    // the rest are as they were. They reach the GPU before the next draw from the buffer.
    virtual void UnmapQuads(BufferId buffer, uint32_t first, uint32_t count) = 0;
    virtual void DeleteBuffer(BufferId buffer) = 0;
    virtual void Draw(const QuadDraw& draw) = 0;

    virtual void SetViewport(const PixelRect& rect) = 0;
    // Clears and draws touch only `rect`, until ClearScissor.
    virtual void SetScissor(const PixelRect& rect) = 0;
    virtual void ClearScissor() = 0;
    virtual void Clear(Color color) = 0;
    // RGB rows from the bottom, tightly packed, into `rgb` (width * height * 3 bytes).
    virtual void ReadPixels(const PixelRect& rect, uint8_t* rgb) = 0;
};

}  // namespace platform
