#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/color.h"
#include "platform/objects/transform_2d.h"
#include "platform/render/draw_order.h"
#include "platform/render/drawn_frame.h"
#include "platform/render/gpu_device.h"
#include "platform/render/quad_batch.h"
#include "platform/render/scene_fade.h"
#include "platform/render/text_atlas.h"
#include "platform/render/text_fit.h"
#include "platform/render/texture_store.h"
#include "platform/runtime/letterbox.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class GameObject;
class Log;
class ParticleEffect;
class Runtime;
class SpriteRenderer;
class TextLabel;

struct RendererSettings {
    std::unordered_map<std::string, SpriteImage> images;  // by sprite id
    std::filesystem::path font;                           // empty: the text device's own face
    Color background{0.31f, 0.53f, 0.78f, 1.0f};          // behind everything the game draws: a sky blue
    Color bars = Color::Black();                          // the letterbox's bars
    SceneFadeSettings sceneFade;                          // between one scene and the next
};

// Draws the frame the runtime has just run, in three passes: the world through the main camera (sprite
// renderers by sorting layer, then order in layer), the UI on a canvas of the design size scaled into
// the letterbox (child order is draw order), and the overlay's draws as it recorded them; a scene load
// fades out and in over them (SceneFade). It reads the
// scene only through the components' public interfaces and keeps every buffer from frame to frame.
class SceneRenderer {
public:
    // Draws through GL: needs the window's GL context current; null with the reason in `error` when the
    // device cannot draw.
    static std::unique_ptr<SceneRenderer> Create(Log& log, RendererSettings settings, std::string& error);
    // Draws through `device`, which outlives the renderer.
    static std::unique_ptr<SceneRenderer> Create(GpuDevice& device, Log& log, RendererSettings settings,
                                                 std::string& error);
    ~SceneRenderer();

    // `pixelSize` is the whole drawable; `letterbox` places the design area in it (window pixels, y down).
    // False when nothing was drawn, the frame being the one last drawn (DrawOnlyChanges): the drawable
    // then holds what it held, and the host has nothing new to present.
    bool Draw(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox);
    // From now on a frame that would draw exactly what the last drawn one did (every picture, text and
    // particle in the same place and colour, on a drawable of the same size) costs the GPU nothing. For a
    // host that presents only what was drawn; off, every frame is drawn, as a host that reads the pixels
    // of each frame needs.
    void DrawOnlyChanges(bool on) { onlyChanges_ = on; }
    // The next frame is drawn whatever it shows: the screen lost its picture (a window uncovered), or the
    // host is about to read the drawable's pixels.
    void Redraw() { redraw_ = true; }
    // Draws the frame that has just run, once more, and keeps it to fade out from at the scene load that
    // follows; the host calls it from RuntimeHost::BeforeSceneLoad with the drawable it will draw into.
    // Frames with no load coming keep nothing. The next Draw draws whatever it shows.
    void KeepForFade(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox);

    // From the next frame on, each drawn frame is also listed into `frame` (null stops it): what a
    // player who only sees the screen knows. Nothing is listed, and nothing costs, while none is given.
    void RecordInto(DrawnFrame* frame) { record_ = frame; }

    const BatchStats& LastFrame() const { return batch_->Stats(); }
    bool HasAdvancedBlending() const { return static_cast<bool>(advanced_); }
    GpuDevice& Device() { return device_; }
    TextureStore& Textures() { return *textures_; }

private:
    // A sprite renderer's picture, or an effect's live particles (renderer null): both sort by layer and
    // order and share the batch's texture and blend runs.
    // What the drawing needs of the renderer is read while the walk is at its object, not again in draw
    // order.
    struct WorldSprite {
        const SpriteRenderer* renderer;
        const ParticleEffect* effect;
        const Sprite* sprite;      // the renderer's own, or the one its animation shows
        const Material* material;  // the renderer's
        Affine2D world;            // with every animation pose on the way down
        Color tint;                // the poses' tints, multiplied down the tree; a renderer's colour too
    };
    struct DrawnElement {
        const GameObject* object;
        UiRect rect;    // as laid out with the poses: turned and mirrored along its own axes
        Color tint;     // the animation poses' tints from the root down
        float stretch;  // text is drawn this much larger
    };
    struct CachedLabel {
        std::string text;
        TextLayout layout;  // as written
        InkBounds ink;      // of `layout`, found with it rather than at every frame's fit test
        uint64_t seenFrame = 0;
        // Made to fit, for a text too large for its box: for a box of this size in the font's pixels.
        TextLayout fitted;
        InkBounds fittedInk;
        Vector2 fittedFor{-1.0f, -1.0f};
        float fittedScale = 1.0f;
    };

    // Where a frame goes on the drawable (device pixels, from the bottom left).
    struct GameArea {
        int32_t drawableWidth = 0;
        int32_t drawableHeight = 0;
        bool fits = false;  // some of the game shows
        int32_t x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const GameArea&, const GameArea&) = default;
    };

    SceneRenderer(GpuDevice& device, Log& log) : device_(device), log_(log) {}

    // Whether laying a frame out moves the scene fade on (a frame the player sees) or leaves it as it is.
    enum class Fade { Advance, Hold };
    // Lays the frame out into the batch (and the record); nothing drawn.
    GameArea Gather(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox, Fade fade);
    // Clears the drawable and draws what was gathered.
    void Submit(const GameArea& area);

    void CollectSprites(const GameObject& object, const Affine2D& parentWorld, const Color& parentTint);
    // A quad given in design pixels as if the element were upright, laid along its own axes about its
    // centre: turned, mirrored or slanted as the element is.
    void AddInElement(const DrawnElement& element, const Quad& quad, Color color);
    // The world's sprites and particles under the UI, or only the particles that draw over it.
    enum class WorldLayer { UnderUi, OverUi };
    void DrawWorld(Runtime& runtime, Vector2 design, WorldLayer layer);
    void DrawParticles(const WorldSprite& entry, const Affine2D& view, bool turned);
    void DrawUi(Runtime& runtime, Vector2 design);
    void DrawOverlay(Runtime& runtime, Vector2 design);
    // The scene fade's kept picture, filling the game's area; its cover over whatever was drawn.
    void DrawKeptFrame(Vector2 design);
    void DrawFadeCover(Vector2 design);
    void DrawImage(const DrawnElement& element, Color tint);
    void DrawSlider(const DrawnElement& element);
    void DrawLabel(const TextLabel& label, const DrawnElement& element, uint64_t frame);
    BlendState Checked(BlendState state, bool invalid);
    // For the record: corners in design pixels (centre origin, y up) as the drawable's rectangle.
    DrawnRect ToDrawn(const Vector2* corners, int count) const;
    DrawnRect InElement(const DrawnElement& element, const Quad& quad) const;
    // Pictures and texts share one count of what was drawn before them.
    uint32_t NextDrawOrder() const;
    void NotePicture(DrawnPicture::Shape shape, const Sprite* sprite, DrawnRect rect, Color color);
    void NoteText(std::string_view text, DrawnRect rect, Color color);
    // A world sprite's corners, as the batch was given them (world units around the camera's eye).
    void NoteWorldSprite(const Sprite* sprite, const float (&x)[4], const float (&y)[4], Color color);

    std::unique_ptr<GpuDevice> ownDevice_;  // the GL device, when the renderer made its own
    GpuDevice& device_;
    Log& log_;
    ProgramId program_;
    ProgramId advanced_;  // none without the advanced blend equations
    std::unique_ptr<QuadBatch> batch_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<TextAtlas> text_;
    std::unique_ptr<SceneFade> fade_;
    RendererSettings settings_;
    std::vector<WorldSprite>
        sprites_;  // in walk order, so equal layers and orders draw the same way each frame
    std::vector<DrawKey> drawOrder_;  // of sprites_, sorted by layer and order
    std::vector<DrawKey> sortRoom_;
    bool hasParticlesOverUi_ = false;
    UiLayout layout_;
    std::vector<DrawnElement> ui_;
    std::unordered_map<const TextLabel*, CachedLabel> labels_;
    DrawnFrame* record_ = nullptr;
    Letterbox recordBox_;  // this frame's design area on the drawable
    Vector2 recordDesign_;
    float worldToDesign_ = 0.0f;  // design pixels per world unit through the main camera
    Vector2 recordEye_;
    bool onlyChanges_ = false;
    bool redraw_ = true;
    bool drawnOnce_ = false;  // a frame was drawn, so a load has a scene to fade out from
    GameArea lastArea_;
    bool toldInvalidBlend_ = false;
    bool toldNoAdvanced_ = false;
};

}  // namespace platform
