/*
 * Turns the running scene into one batch of quads and puts it on the drawable. Gather walks the
 * objects and the laid-out UI and adds quads from back to front; Submit then clears the drawable,
 * sets the game's area and has the batch draw. Draw joins the two and can skip Submit when the
 * screen already shows the same frame, while KeepForFade runs both once more to copy the picture
 * for a scene fade. World quads are in world units and UI quads in design pixels from the centre,
 * each under its own batch view. When record_ is set, the same steps also note what they draw, in
 * drawable pixels.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/media/particle_effect.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/render/gl/gl_device.h"
#include "platform/render/hold_ring.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/text/log.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_pointer_router.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"

namespace platform {

namespace {

// A button with no picture of its own.
constexpr Color kButtonPlate{0.96f, 0.55f, 0.33f, 1.0f};
// A slider's handle: a light bar across its track, framed dark so it shows on any picture.
constexpr float kHandleWidth = 18.0f;
// Added on each side of the handle, so handle and frame together are 28 wide.
constexpr float kHandleFrame = 5.0f;
constexpr float kHandleOverhang = 0.25f;  // of the track's height, above and below
constexpr Color kHandleColor{1.0f, 0.98f, 0.9f, 1.0f};
constexpr Color kHandleFrameColor{0.2f, 0.15f, 0.25f, 1.0f};
// Text is drawn at the atlas's size unless it does not fit its rectangle (see TextFitter).
constexpr float kTextScale = 1.0f;

// Nothing is clamped here: a product above 1 is kept through further tints and cut to 1 when the
// batch makes bytes of it.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Red is in the highest byte and alpha in the lowest: 0xFF800040 gives red 1, green about 0.5,
// blue 0 and alpha about 0.25.
Color FromRgba(uint32_t rgba) {
    return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
            static_cast<float>((rgba >> 16) & 0xFF) / 255.0f, static_cast<float>((rgba >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgba & 0xFF) / 255.0f};
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(Log& log, RendererSettings settings,
                                                     std::string& error) {
    auto device = std::make_unique<GlDevice>();
    GpuDevice& gpu = *device;
    // If this fails, the half-made renderer is destroyed inside the call, while the local device
    // still lives.
    std::unique_ptr<SceneRenderer> renderer = Create(gpu, log, std::move(settings), error);
    if (renderer != nullptr) {
        // The renderer already refers to the device; handing over the pointer does not move the
        // device itself, so that reference stays good.
        renderer->ownDevice_ = std::move(device);
    }
    return renderer;
}

std::unique_ptr<SceneRenderer> SceneRenderer::Create(GpuDevice& device, Log& log, RendererSettings settings,
                                                     std::string& error) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer(device, log));
    // The standard program is the one part that drawing cannot do without, so its failure ends the
    // creation and its reason goes to the caller.
    renderer->program_ = device.CreateSpriteProgram(GpuDevice::Blending::Standard, error);
    if (!renderer->program_) {
        return nullptr;
    }
    const GpuFeatures features = device.Features();
    if (features.advancedBlending) {
        std::string advancedError;
        // A failure here is not passed on: advanced_ stays none, and Checked then replaces
        // advanced blends with ones the standard program can draw.
        renderer->advanced_ = device.CreateSpriteProgram(GpuDevice::Blending::Advanced, advancedError);
    }
    renderer->batch_ = std::make_unique<QuadBatch>(device);
    renderer->batch_->Attach(renderer->program_, renderer->advanced_, features.coherent);
    renderer->textures_ = std::make_unique<TextureStore>(device, log, std::move(settings.images));
    renderer->text_ = std::make_unique<TextAtlas>(device, log, settings.font);
    renderer->fade_ = std::make_unique<SceneFade>(device, settings.sceneFade);
    // Moved last, because the font and fade settings are read from it above. Its images have
    // already been given to the texture store, so settings_ is not the place to look for them.
    renderer->settings_ = std::move(settings);
    return renderer;
}

SceneRenderer::~SceneRenderer() {
    // What was made on the device goes before the device itself.
    fade_.reset();
    text_.reset();
    textures_.reset();
    batch_.reset();
    for (const ProgramId program : {advanced_, program_}) {
        if (program) {
            device_.DeleteProgram(program);
        }
    }
}

// Gives back a state that this device can draw. It runs whenever the world pass reads a material,
// so each warning is held back after its first time to keep the log from filling up frame after
// frame.
BlendState SceneRenderer::Checked(BlendState state, bool invalid) {
    if (invalid && !toldInvalidBlend_) {
        toldInvalidBlend_ = true;
        log_.Warning(
            "[Renderer] a blend material has a factor or operation outside the table; it draws with "
            "ordinary alpha blending");
    }
    if (state.advanced && !advanced_) {
        // Without the advanced equations, hard and soft light draw with their table row's own factors
        // (destination colour, one minus source alpha, add): a multiply, darker than the real thing.
        if (!toldNoAdvanced_) {
            toldNoAdvanced_ = true;
            log_.Warning(
                "[Renderer] this device has no advanced blend equations; hard and soft light draw as "
                "a multiply");
        }
        state.operation = BlendOperation::Add;
        state.advanced = false;
    }
    return state;
}

// Needs at least one corner, and the box and design size that Gather stores when a record is set.
// The result is the upright box around the corners, so a turned picture is noted by its bounds,
// not by its own outline.
DrawnRect SceneRenderer::ToDrawn(const Vector2* corners, int count) const {
    DrawnRect rect{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int corner = 1; corner < count; ++corner) {
        rect.left = std::min(rect.left, corners[corner].x);
        rect.right = std::max(rect.right, corners[corner].x);
        rect.bottom = std::min(rect.bottom, corners[corner].y);
        rect.top = std::max(rect.top, corners[corner].y);
    }
    // Design pixels from the centre, y up, to the drawable's pixels from its top-left corner, y down.
    const float scale = recordBox_.scale;
    const Vector2 half = recordDesign_ * 0.5f;
    // With an 800 x 600 design, scale 2 and no offset, the design's top left corner (-400, 300)
    // becomes (0, 0) and its centre becomes (800, 600). The y axis flips, so the top edge gives
    // the smaller number.
    return {recordBox_.offset.x + (rect.left + half.x) * scale,
            recordBox_.offset.y + (half.y - rect.top) * scale,
            recordBox_.offset.x + (rect.right + half.x) * scale,
            recordBox_.offset.y + (half.y - rect.bottom) * scale};
}

// The noted counterpart of AddInElement: it must turn the corners in the same way, or the record
// would disagree with what is drawn.
DrawnRect SceneRenderer::InElement(const DrawnElement& element, const Quad& quad) const {
    Vector2 corners[4] = {
        {quad.left, quad.bottom}, {quad.right, quad.bottom}, {quad.right, quad.top}, {quad.left, quad.top}};
    if (!element.rect.IsUpright()) {
        for (Vector2& corner : corners) {
            // The quad is given in design coordinates as if the element were upright, while
            // FromOwnAxes takes an offset from the centre, so the centre is taken off first.
            corner = element.rect.FromOwnAxes(corner - element.rect.centre);
        }
    }
    return ToDrawn(corners, 4);
}

// Pictures and texts are kept in two lists but share one numbering, so their order on screen can
// be put together again: after 3 pictures and 2 texts the next number is 5. It must be read before
// the new entry is added.
uint32_t SceneRenderer::NextDrawOrder() const {
    return static_cast<uint32_t>(record_->pictures.size() + record_->texts.size());
}

void SceneRenderer::NotePicture(DrawnPicture::Shape shape, const Sprite* sprite, DrawnRect rect,
                                Color color) {
    record_->pictures.push_back({shape, NextDrawOrder(),
                                 sprite != nullptr ? std::string_view(sprite->name) : std::string_view(),
                                 rect, color});
}

void SceneRenderer::NoteText(std::string_view text, DrawnRect rect, Color color) {
    record_->texts.push_back({NextDrawOrder(), text, rect, color});
}

// Walks the tree depth first, passing each object's world transform and tint down to its children.
// An animation pose is joined to the object's own transform, so children move, turn and fade with
// it. For example, a pose alpha of 0.5 under a parent tint of 0.5 leaves the children 0.25.
void SceneRenderer::CollectSprites(const GameObject& object, const Affine2D& parentWorld,
                                   const Color& parentTint) {
    const VisualPose& pose = object.Pose();
    const Vector3 local = object.LocalPosition();
    const Vector2 scale = object.LocalScale();
    const Affine2D world = parentWorld.Then(Affine2D::Local(
        {local.x + pose.offset.x, local.y + pose.offset.y}, {scale.x * pose.scale.x, scale.y * pose.scale.y},
        object.LocalRotation() + pose.rotation));
    const Color tint = Multiply(parentTint, pose.tint);
    const auto [renderer, effect] = object.FindComponents<const SpriteRenderer, const ParticleEffect>();
    if (renderer != nullptr && renderer->Enabled() && renderer->GetSprite() != nullptr) {
        // A pose can swap the picture, but the test above looks at the renderer's own sprite, so a
        // renderer with none stays undrawn whatever its pose holds.
        const Sprite* sprite = pose.sprite != nullptr ? pose.sprite : renderer->GetSprite();
        // The key holds the index its entry is about to get, so it has to be added before the
        // entry. Sorting then moves small keys and leaves sprites_ in place.
        drawOrder_.push_back({DrawKeyOf(renderer->SortingLayerId(), renderer->OrderInLayer()),
                              static_cast<uint32_t>(sprites_.size())});
        // The renderer's own colour goes into this entry alone; children inherit the pose tint
        // without it.
        sprites_.push_back({renderer, nullptr, sprite, renderer->SharedMaterial().get(), world,
                            Multiply(renderer->GetColor(), tint)});
    }
    if (effect != nullptr && effect->Enabled() && effect->Pool().LiveCount() > 0) {
        hasParticlesOverUi_ = hasParticlesOverUi_ || effect->OverUi();
        drawOrder_.push_back({DrawKeyOf(effect->SortingLayerId(), effect->OrderInLayer()),
                              static_cast<uint32_t>(sprites_.size())});
        // The empty renderer is what tells DrawWorld that this entry is a particle effect.
        sprites_.push_back({nullptr, effect, effect->GetSprite(), nullptr, world, tint});
    }
    for (const GameObject* child : object.Children()) {
        // A child skipped here takes everything below it along, since the walk does not go further
        // down.
        if (child->ActiveInHierarchy() && !child->IsBeingDestroyed()) {
            CollectSprites(*child, world, tint);
        }
    }
}

void SceneRenderer::AddInElement(const DrawnElement& element, const Quad& quad, Color color) {
    if (element.rect.IsUpright()) {
        batch_->Add(quad, color);
        return;
    }
    const UiRect& rect = element.rect;
    const Vector2 centre = rect.centre;
    // Bottom left, bottom right, top right, top left: the batch pairs its texture coordinates with
    // the corners in this order.
    const Vector2 corners[4] = {rect.FromOwnAxes(Vector2{quad.left, quad.bottom} - centre),
                                rect.FromOwnAxes(Vector2{quad.right, quad.bottom} - centre),
                                rect.FromOwnAxes(Vector2{quad.right, quad.top} - centre),
                                rect.FromOwnAxes(Vector2{quad.left, quad.top} - centre)};
    const float x[4] = {corners[0].x, corners[1].x, corners[2].x, corners[3].x};
    const float y[4] = {corners[0].y, corners[1].y, corners[2].y, corners[3].y};
    // Here the quad supplies the texture coordinates; its edges were already used for the corners.
    batch_->Add(x, y, quad, color);
}

bool SceneRenderer::Draw(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox) {
    // The whole frame is gathered even when nothing moved, as comparing the finished batch is how
    // an unchanged frame is found.
    const GameArea area = Gather(runtime, pixelSize, letterbox, Fade::Advance);
    // The batch knows nothing of where the game sits on the drawable. A resized window can leave
    // the same quads and runs, so the area is compared as well.
    if (onlyChanges_ && !redraw_ && area == lastArea_ && batch_->SameAsLastDrawn()) {
        batch_->Discard();  // the screen shows this very frame already
        return false;
    }
    Submit(area);
    return true;
}

void SceneRenderer::KeepForFade(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox) {
    if (!drawnOnce_ || !fade_->WantsFrame()) {
        return;  // the first scene has nothing to fade from; a kept picture on show stays
    }
    DrawnFrame* const record = std::exchange(record_, nullptr);  // not a frame the player sees
    // Holding the fade keeps this additional picture from counting the frame's time a second time.
    // The cover of a fade in is still drawn, so the kept picture matches what was shown.
    const GameArea area = Gather(runtime, pixelSize, letterbox, Fade::Hold);
    record_ = record;
    Submit(area);
    if (area.fits) {
        // Copied after Submit, which is what puts the picture on the drawable.
        fade_->Keep(area.x, area.y, area.width, area.height);
    }
    redraw_ = true;  // the drawable holds this picture, not the frame on the screen
}

SceneRenderer::GameArea SceneRenderer::Gather(Runtime& runtime, Vector2 pixelSize, const Letterbox& letterbox,
                                              Fade fade) {
    // Counts are added when the batch draws, so a frame that is gathered and then left undrawn
    // reads as zero.
    batch_->ResetStats();
    batch_->Discard();
    const Vector2 design = runtime.GetScreenSize();
    if (record_ != nullptr) {
        record_->Clear();
        record_->pixelSize = pixelSize;
        recordBox_ = letterbox;
        recordDesign_ = design;
    }
    GameArea area;
    area.drawableWidth = static_cast<int32_t>(pixelSize.x);
    area.drawableHeight = static_cast<int32_t>(pixelSize.y);
    const Vector2 size = letterbox.Size(design);
    if (size.x < 1.0f || size.y < 1.0f) {
        return area;  // nothing of the game fits: a window shrunk to a line
    }
    area.fits = true;
    area.x = static_cast<int32_t>(std::lround(letterbox.offset.x));
    // The letterbox measures from the top, the device's area from the bottom. On a drawable 600
    // high, an offset of 20 and a height of 500 give 600 - 20 - 500 = 80.
    area.y = static_cast<int32_t>(std::lround(pixelSize.y - letterbox.offset.y - size.y));
    area.width = static_cast<int32_t>(std::lround(size.x));
    area.height = static_cast<int32_t>(std::lround(size.y));
    if (fade == Fade::Advance) {
        // Advanced before the phase is asked for below, so a load seen in this draw shows the kept
        // picture at once and the new scene does not flash up for a frame.
        fade_->Advance(runtime.GetSceneLoadCount(), runtime.GetTime().UnscaledDeltaTime());
        // Set after the size check, so a window too small to show the game does not count as
        // having shown the first scene.
        drawnOnce_ = true;
    }
    if (fade_->ShowsKeptFrame()) {
        if (record_ != nullptr) {
            record_->showsSceneLeft = true;
            record_->coverAlpha = fade_->CoverColor().a;
        }
        DrawKeptFrame(design);  // the scene that was left, darkening; the new one is not shown yet
        return area;
    }

    // These lists hold plain pointers into the scene, so they are filled anew for each gathered
    // scene; clearing them keeps their memory for the next one.
    sprites_.clear();
    drawOrder_.clear();
    hasParticlesOverUi_ = false;
    ui_.clear();
    runtime.ForEachActiveRoot(
        [&](const GameObject& root) { CollectSprites(root, Affine2D{}, Color::White()); });
    // The UI is laid out as the pointer router sees it, so what is drawn is what a tap reaches, moved
    // only by what its animations show for a moment.
    layout_.Build(runtime, UiLayout::Poses::Animated);
    for (const UiElement& element : layout_.DrawOrder()) {
        ui_.push_back({element.object, element.rect, element.tint, element.stretch});
    }
    // The order of these calls is the order on screen, from back to front: world, UI, particles
    // over the UI, overlay, then the fade's colour over them all. The second world pass relies on
    // the sorting done by the first.
    DrawWorld(runtime, design, WorldLayer::UnderUi);
    DrawUi(runtime, design);
    if (hasParticlesOverUi_) {
        DrawWorld(runtime, design, WorldLayer::OverUi);
    }
    DrawOverlay(runtime, design);
    DrawFadeCover(design);
    if (record_ != nullptr) {
        record_->coverAlpha = fade_->CoverColor().a;
    }
    return area;
}

void SceneRenderer::Submit(const GameArea& area) {
    // A scissor left from before would also limit the clear that paints the bars, so it is lifted
    // first.
    device_.ClearScissor();
    device_.SetViewport({0, 0, area.drawableWidth, area.drawableHeight});
    device_.Clear({settings_.bars.r, settings_.bars.g, settings_.bars.b, 1.0f});
    if (area.fits) {
        const PixelRect game{area.x, area.y, area.width, area.height};
        device_.SetViewport(game);
        // In OpenGL a viewport does not limit a clear, but a scissor does. Without it, the
        // background colour would cover the bars.
        device_.SetScissor(game);
        device_.Clear(settings_.background);
        batch_->Draw();
        device_.ClearScissor();
    } else {
        batch_->Discard();
    }
    lastArea_ = area;
    redraw_ = false;
}

void SceneRenderer::DrawKeptFrame(Vector2 design) {
    if (!fade_->KeptTexture() || design.x <= 0.0f || design.y <= 0.0f) {
        return;
    }
    // Design pixels from the centre to clip space: in a design 800 wide, x from -400 to 400
    // becomes -1 to 1.
    batch_->SetView(2.0f / design.x, 2.0f / design.y, 0.0f, 0.0f);
    batch_->SetState(fade_->KeptTexture(), BlendState::Alpha());
    // The drawable's rows are kept bottom first, as the quad's texture coordinates run.
    batch_->Add({-design.x * 0.5f, -design.y * 0.5f, design.x * 0.5f, design.y * 0.5f}, Color::White());
    DrawFadeCover(design);
}

void SceneRenderer::DrawFadeCover(Vector2 design) {
    const Color cover = fade_->CoverColor();
    // With no cover no quad is added, so the fade puts nothing in the batch while it is idle.
    if (cover.a <= 0.0f || design.x <= 0.0f || design.y <= 0.0f) {
        return;
    }
    batch_->SetView(2.0f / design.x, 2.0f / design.y, 0.0f, 0.0f);
    batch_->SetState(textures_->White(), BlendState::Alpha());
    batch_->Add({-design.x * 0.5f, -design.y * 0.5f, design.x * 0.5f, design.y * 0.5f}, cover);
}

// Runs once for what lies under the UI and again when live particles lie over it. Both passes walk
// the same sorted list and skip the other's entries.
void SceneRenderer::DrawWorld(Runtime& runtime, Vector2 design, WorldLayer layer) {
    const bool overUi = layer == WorldLayer::OverUi;
    const Camera* camera = Camera::Main(runtime);
    // Written as not greater than 0 so that a NaN size is turned away along with zero and negative
    // ones, before anything is divided by it.
    if (camera == nullptr || !(camera->OrthographicSize() > 0.0f) || design.y <= 0.0f) {
        return;  // no camera looks at the world
    }
    if (!overUi) {
        SortDrawOrder(drawOrder_, sortRoom_);
    }
    const Vector3 eye = camera->Object().Position();
    const float halfHeight = camera->OrthographicSize();
    // The camera's size is half the height it sees. A size of 5 with an 800 x 600 design sees 5
    // units up and about 6.67 to each side.
    const float halfWidth = halfHeight * design.x / design.y;
    batch_->SetView(1.0f / halfWidth, 1.0f / halfHeight, -eye.x / halfWidth, -eye.y / halfHeight);
    // Design pixels for one world unit, used for the record: 600 * 0.5 / 5 = 60.
    worldToDesign_ = design.y * 0.5f / halfHeight;
    recordEye_ = {eye.x, eye.y};
    // A turned camera turns the world the other way; its corners are turned here, about the eye.
    const float cameraTurn = camera->Object().Rotation();
    // The right-hand transform applies first: the eye is moved to the origin, the world is turned
    // there, and then it is moved back. The batch view takes the eye's position off afterwards, so
    // it must not be taken off here too.
    const Affine2D view = Affine2D::Local({eye.x, eye.y}, {1.0f, 1.0f}, -cameraTurn)
                              .Then(Affine2D::Local({-eye.x, -eye.y}, {1.0f, 1.0f}, 0.0f));
    const Material* lastMaterial = nullptr;
    size_t lastWrites = 0;
    BlendState blend = BlendState::Alpha();
    // Sorted sprites that show the same picture come together too: its texture is looked up once for them.
    const Sprite* lastSprite = nullptr;
    const TextureInfo* lastTexture = nullptr;
    Color placeholderTint = Color::White();
    float width = 0.0f;  // the picture's, in world units
    float height = 0.0f;
    for (const DrawKey& key : drawOrder_) {
        const WorldSprite& entry = sprites_[key.index];
        const bool entryOverUi = entry.effect != nullptr && entry.effect->OverUi();
        if (entryOverUi != overUi) {
            continue;
        }
        if (entry.renderer == nullptr) {
            DrawParticles(entry, view, cameraTurn != 0.0f);
            // The particles set a blend state of their own on the batch.
            lastMaterial = nullptr;  // the next sprite reads its material again
            blend = BlendState::Alpha();
            continue;
        }
        const Material* material = entry.material;
        // Sorted sprites that share a material come together: its properties are read once for them.
        if (material != lastMaterial || (material != nullptr && material->IntWrites().size() != lastWrites)) {
            bool invalid = false;
            blend = Checked(BlendStateOf(material, invalid), invalid);
            lastMaterial = material;
            // The number of writes is remembered beside the pointer, so a material that gets
            // another write is read again although it is the same object.
            lastWrites = material != nullptr ? material->IntWrites().size() : 0;
        }
        if (entry.sprite != lastSprite) {
            lastTexture = &textures_->Of(*entry.sprite);
            placeholderTint = lastTexture->placeholder
                                  ? FromRgba(TextureStore::PlaceholderTint(entry.sprite->name))
                                  : Color::White();
            lastSprite = entry.sprite;
            // A picture 200 pixels wide at 100 pixels per unit is 2 world units wide.
            width = static_cast<float>(lastTexture->width) / lastTexture->pixelsPerUnit;
            height = static_cast<float>(lastTexture->height) / lastTexture->pixelsPerUnit;
        }
        const TextureInfo& texture = *lastTexture;
        Color color = entry.tint;
        if (texture.placeholder) {
            color = Multiply(color, placeholderTint);
        }
        batch_->SetState(texture.id, blend);
        Quad quad;
        quad.v0 = 1.0f;  // rows are uploaded top first
        quad.v1 = 0.0f;
        // With no turn or scale anywhere, the position alone places the quad and the work for each
        // corner is spared. A picture 2 wide with its pivot at 0.5, placed at x = 3, runs from 2
        // to 4.
        if (entry.world.linearIsIdentity && cameraTurn == 0.0f) {
            quad.left = entry.world.tx - texture.pivot.x * width;
            quad.bottom = entry.world.ty - texture.pivot.y * height;
            quad.right = quad.left + width;
            quad.top = quad.bottom + height;
            batch_->Add(quad, color);
            if (record_ != nullptr) {
                const float x[4] = {quad.left, quad.right, quad.right, quad.left};
                const float y[4] = {quad.bottom, quad.bottom, quad.top, quad.top};
                NoteWorldSprite(entry.sprite, x, y, color);
            }
            continue;
        }
        // Corners are measured from the pivot, so the transform turns and stretches the picture
        // about that point.
        const float left = -texture.pivot.x * width;
        const float bottom = -texture.pivot.y * height;
        const Vector2 corners[4] = {
            {left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}};
        float x[4];
        float y[4];
        for (int corner = 0; corner < 4; ++corner) {
            // The object's transform places the corner in the world, then the view turns it about
            // the eye.
            const Vector2 placed = view.Apply(entry.world.Apply(corners[corner]));
            x[corner] = placed.x;
            y[corner] = placed.y;
        }
        batch_->Add(x, y, quad, color);
        if (record_ != nullptr) {
            NoteWorldSprite(entry.sprite, x, y, color);
        }
    }
}

void SceneRenderer::NoteWorldSprite(const Sprite* sprite, const float (&x)[4], const float (&y)[4],
                                    Color color) {
    Vector2 corners[4];
    for (int corner = 0; corner < 4; ++corner) {
        // The corners come in world units with any camera turn already applied, so taking off the
        // eye and scaling is enough: at 60 pixels per unit, a corner 2 units right of the eye
        // lands at 120. DrawWorld must have set both values for this frame.
        corners[corner] = (Vector2{x[corner], y[corner]} - recordEye_) * worldToDesign_;
    }
    NotePicture(DrawnPicture::Shape::Sprite, sprite, ToDrawn(corners, 4), color);
}

// Particle positions are taken as world positions, so the entry's transform is not applied to
// them. The entry's tint still is, which lets an effect fade with its parents.
void SceneRenderer::DrawParticles(const WorldSprite& entry, const Affine2D& view, bool turned) {
    const ParticleEffect& effect = *entry.effect;
    TextureId texture = textures_->White();
    float aspect = 1.0f;  // height over width
    Color placeholder = Color::White();
    if (entry.sprite != nullptr) {
        const TextureInfo& info = textures_->Of(*entry.sprite);
        texture = info.id;
        if (info.width > 0) {
            // Size is the particle's width, and the height follows the picture: one of 100 x 50
            // gives 0.5, so a particle of size 2 is 1 high. An effect with no sprite draws
            // squares.
            aspect = static_cast<float>(info.height) / static_cast<float>(info.width);
        }
        if (info.placeholder) {
            placeholder = FromRgba(TextureStore::PlaceholderTint(entry.sprite->name));
        }
    }
    batch_->SetState(texture, BlendState::Alpha());
    const ParticleSettings settings = effect.Settings();
    const Color tint = Multiply(entry.tint, placeholder);
    Quad quad;
    quad.v0 = 1.0f;  // rows are uploaded top first
    quad.v1 = 0.0f;
    for (const Particle& particle : effect.Pool().Live()) {
        const float halfWidth = 0.5f * ParticlePool::SizeAt(settings, particle);
        const float halfHeight = halfWidth * aspect;
        const Color color = Multiply(ParticlePool::ColorAt(settings, particle), tint);
        quad.left = particle.position.x - halfWidth;
        quad.right = particle.position.x + halfWidth;
        quad.bottom = particle.position.y - halfHeight;
        quad.top = particle.position.y + halfHeight;
        if (!turned) {
            batch_->Add(quad, color);
            continue;
        }
        // Particles have no turn of their own here; the corners are worked out one by one just for
        // a turned camera.
        const Vector2 corners[4] = {{quad.left, quad.bottom},
                                    {quad.right, quad.bottom},
                                    {quad.right, quad.top},
                                    {quad.left, quad.top}};
        float x[4];
        float y[4];
        for (int corner = 0; corner < 4; ++corner) {
            const Vector2 placed = view.Apply(corners[corner]);
            x[corner] = placed.x;
            y[corner] = placed.y;
        }
        batch_->Add(x, y, quad, color);
    }
}

void SceneRenderer::DrawImage(const DrawnElement& element, Color tint) {
    const auto* image = element.object->GetComponent<UiImage>();
    if (image == nullptr || !image->Enabled()) {
        return;
    }
    TextureId texture = textures_->White();
    // Four colours meet here: the image's own, its material's, the button state's and the
    // animation's. An image with no sprite shows the result as a plain rectangle, since the
    // texture is white.
    Color color = Multiply(Multiply(Multiply(image->GetColor(), image->MaterialColor()), tint), element.tint);
    const VisualPose& pose = element.object->Pose();
    const Sprite* sprite = pose.sprite != nullptr ? pose.sprite : image->GetSprite();
    if (sprite != nullptr) {
        const TextureInfo& info = textures_->Of(*sprite);
        texture = info.id;
        if (info.placeholder) {
            color = Multiply(color, FromRgba(TextureStore::PlaceholderTint(sprite->name)));
        }
    }
    // The animation's fill multiplies the image's own, so 0.5 of a bar that is half full shows a
    // quarter. The limit keeps the quad inside its element.
    const float fill = std::clamp(image->FillAmount() * pose.fill, 0.0f, 1.0f);
    if (fill <= 0.0f) {
        return;
    }
    // Filled from the left, as a timer bar empties toward it.
    Quad quad;
    quad.left = element.rect.centre.x - element.rect.size.x * 0.5f;
    quad.bottom = element.rect.centre.y - element.rect.size.y * 0.5f;
    // The rectangle and its texture coordinate are cut by the same share, so the picture is
    // cropped and not squeezed: 200 wide at a fill of 0.25 shows the first quarter of the picture
    // in 50.
    quad.right = quad.left + element.rect.size.x * fill;
    quad.top = quad.bottom + element.rect.size.y;
    quad.u1 = fill;
    quad.v0 = 1.0f;
    quad.v1 = 0.0f;
    batch_->SetState(texture, BlendState::Alpha());
    AddInElement(element, quad, color);
    if (record_ != nullptr) {
        NotePicture(DrawnPicture::Shape::UiImage, sprite, InElement(element, quad), color);
    }
}

void SceneRenderer::DrawSlider(const DrawnElement& element) {
    const auto* slider = element.object->GetComponent<UiSlider>();
    if (slider == nullptr || !slider->Enabled()) {
        return;
    }
    const float range = slider->MaxValue() - slider->MinValue();
    // An empty or reversed range would divide by zero or turn the slider round, so the handle then
    // rests at the left end. From 0 to 10, a value of 5 puts it in the middle.
    const float t =
        range > 0.0f ? std::clamp((slider->Value() - slider->MinValue()) / range, 0.0f, 1.0f) : 0.0f;
    const float x = element.rect.centre.x - element.rect.size.x * 0.5f + element.rect.size.x * t;
    // For a track 40 high this is 30, so the handle is 60 high and stands out 10 above and 10
    // below.
    const float halfHeight = element.rect.size.y * (0.5f + kHandleOverhang);
    batch_->SetState(textures_->White(), BlendState::Alpha());
    const float half = kHandleWidth * 0.5f;
    // The frame is a larger rectangle drawn first; the handle then covers its middle and leaves a
    // border.
    AddInElement(element,
                 {x - half - kHandleFrame, element.rect.centre.y - halfHeight - kHandleFrame,
                  x + half + kHandleFrame, element.rect.centre.y + halfHeight + kHandleFrame},
                 Multiply(kHandleFrameColor, element.tint));
    const Quad handle{x - half, element.rect.centre.y - halfHeight, x + half,
                      element.rect.centre.y + halfHeight};
    AddInElement(element, handle, Multiply(kHandleColor, element.tint));
    if (record_ != nullptr) {
        // The handle is noted without its frame, so the record gives 18 as its width before any
        // scaling.
        NotePicture(DrawnPicture::Shape::SliderHandle, nullptr, InElement(element, handle),
                    Multiply(kHandleColor, element.tint));
    }
}

void SceneRenderer::DrawLabel(const TextLabel& label, const DrawnElement& element, uint64_t frame) {
    // A label met for the first time gets a fresh entry here, with seenFrame at 0, and is laid out
    // below.
    CachedLabel& cached = labels_[&label];
    if (cached.seenFrame == 0 || cached.text != label.Text()) {
        cached.text = label.Text();  // laid out again only when the text changed
        text_->Layout(cached.text, cached.layout);
        cached.ink = InkOf(cached.layout);
        // No usable box comes within a quarter pixel of -1, so the new text is fitted again when
        // it needs fitting, even if its box stayed the same.
        cached.fittedFor = {-1.0f, -1.0f};
    }
    // Marked before the early returns, so an empty or fully faded label keeps its layout and need
    // not be laid out again when it shows.
    cached.seenFrame = frame;
    if (cached.layout.glyphs.empty()) {
        return;
    }
    const Color color = Multiply(label.GetColor(), element.tint);
    if (color.a <= 0.0f) {
        return;  // faded out by its animation
    }
    const float stretch = element.stretch;
    const TextLayout* layout = &cached.layout;
    float scale = kTextScale * stretch;
    float left = 0.0f;
    float top = 0.0f;
    const Vector2 box{element.rect.size.x, element.rect.size.y};
    if (!(box.x > 0.0f && box.y > 0.0f && stretch > 0.0f) ||
        TextFitter::FitsAsWritten(cached.layout, cached.ink, scale, box)) {
        // Text that fits, or whose box or stretch is not usable, is centred by its whole layout
        // block: 100 wide at scale 1 starts 50 left of the centre.
        left = element.rect.centre.x - layout->width * scale * 0.5f;
        top = element.rect.centre.y + layout->height * scale * 0.5f;
    } else {
        // Fitted in the label's own size, so an animation that stretches it and its box alike lays
        // nothing out again.
        const Vector2 ownBox = box / (kTextScale * stretch);
        if (std::abs(ownBox.x - cached.fittedFor.x) > 0.25f ||
            std::abs(ownBox.y - cached.fittedFor.y) > 0.25f) {
            cached.fittedScale = TextFitter::Fit(*text_, cached.text, ownBox, cached.fitted);
            cached.fittedInk = InkOf(cached.fitted);
            // Updated just when the text is fitted, so small changes of the box add up against the
            // last fitted size until they pass a quarter pixel.
            cached.fittedFor = ownBox;
        }
        layout = &cached.fitted;
        scale = cached.fittedScale * kTextScale * stretch;
        const InkBounds& ink = cached.fittedInk;
        // Fitted text is centred by its ink, not by its layout block. Ink from 10 to 90 at scale
        // 0.5 starts the block 25 left of the centre, so the ink runs from -20 to 20.
        left = element.rect.centre.x - (ink.left + ink.right) * scale * 0.5f;
        top = element.rect.centre.y + (ink.top + ink.bottom) * scale * 0.5f;
    }
    batch_->SetState(text_->Texture(), BlendState::Alpha());
    if (record_ != nullptr) {
        const Quad block{left, top - layout->height * scale, left + layout->width * scale, top};
        NoteText(cached.text, InElement(element, block), color);
    }
    for (const PlacedGlyph& glyph : layout->glyphs) {
        Quad quad;
        quad.left = left + glyph.x * scale;
        // Glyph positions run down from the top of the block while design coordinates run up,
        // hence the subtraction.
        quad.top = top - glyph.y * scale;
        quad.right = quad.left + glyph.width * scale;
        quad.bottom = quad.top - glyph.height * scale;
        quad.u0 = glyph.u0;
        quad.u1 = glyph.u1;
        quad.v0 = glyph.v1;  // the quad's bottom is the glyph's bottom row
        quad.v1 = glyph.v0;
        AddInElement(element, quad, color);
    }
}

void SceneRenderer::DrawUi(Runtime& runtime, Vector2 design) {
    if (design.x <= 0.0f || design.y <= 0.0f) {
        return;
    }
    batch_->SetView(2.0f / design.x, 2.0f / design.y, 0.0f, 0.0f);
    const InputState& input = runtime.GetInput();
    // Moves the origin to the design's centre, where the element rectangles have theirs: in an 800
    // x 600 design, (400, 300) becomes (0, 0).
    const Vector2 pointer = input.PointerPosition() - design * 0.5f;
    const uint64_t frame = runtime.GetTime().FrameCount() + 1;  // never 0: 0 marks a label not yet laid out
    const UiPointerRouter& router = UiPointerRouter::Of(runtime);
    const UiButton* pressed = router.PressedButton();
    const DrawnElement* held = nullptr;  // the button a hold is filling the ring of
    for (const DrawnElement& element : ui_) {
        if (pressed != nullptr && element.object == &pressed->Object()) {
            // Points into ui_, which must not change until the ring is drawn after the loop.
            held = &element;
        }
        Color tint = Color::White();
        if (const auto* button = element.object->GetComponent<UiButton>();
            button != nullptr && button->Enabled()) {
            const bool over = element.rect.Contains(pointer);
            // Being disabled wins over being pressed. The pressed colour also needs the pointer
            // over the button, so sliding off it shows that letting go there is different.
            if (!button->IsInteractable()) {
                tint = button->DisabledColor();
            } else if (over && button == pressed) {
                tint = button->PressedColor();
            }
        }
        if (element.object->GetComponent<UiImage>() == nullptr &&
            element.object->GetComponent<UiButton>() != nullptr &&
            element.object->GetComponent<UiRectangle>() != nullptr) {
            // A button with no picture still shows a plate to press, in its state's tint.
            batch_->SetState(textures_->White(), BlendState::Alpha());
            const Quad plate{element.rect.centre.x - element.rect.size.x * 0.5f,
                             element.rect.centre.y - element.rect.size.y * 0.5f,
                             element.rect.centre.x + element.rect.size.x * 0.5f,
                             element.rect.centre.y + element.rect.size.y * 0.5f};
            const Color color = Multiply(Multiply(kButtonPlate, tint), element.tint);
            AddInElement(element, plate, color);
            if (record_ != nullptr) {
                NotePicture(DrawnPicture::Shape::Plate, nullptr, InElement(element, plate), color);
            }
        }
        // Within one element the plate lies lowest, then the image, the slider's handle and the
        // label. The button's state tints the plate and the image, while the handle and the label
        // follow the element's animation tint alone.
        DrawImage(element, tint);
        DrawSlider(element);
        if (const auto* label = element.object->GetComponent<TextLabel>();
            label != nullptr && label->Enabled()) {
            DrawLabel(*label, element, frame);
        }
    }
    // Over all of the UI, so no later panel hides how long is left to hold.
    if (held != nullptr && router.IsHolding()) {
        batch_->SetState(textures_->White(), BlendState::Alpha());
        // The ring takes the alpha of the held button, so it fades together with it.
        AddHoldRing(*batch_, held->rect, router.HoldProgress(), held->tint.a);
    }
    // Labels whose objects are gone or hidden are forgotten.
    std::erase_if(labels_, [&](const auto& entry) { return entry.second.seenFrame != frame; });
}

void SceneRenderer::DrawOverlay(Runtime& runtime, Vector2 design) {
    const std::span<const OverlayDraw> draws = runtime.GetOverlay().DrawsThisFrame();
    if (draws.empty()) {
        return;
    }
    // Overlay rectangles are screen pixels from the top-left corner, y down.
    batch_->SetView(2.0f / design.x, -2.0f / design.y, -1.0f, 1.0f);
    batch_->SetState(textures_->White(), BlendState::Alpha());
    for (const OverlayDraw& draw : draws) {
        // With y running down, the rectangle's lower edge is y plus its height, and that goes in
        // as the quad's bottom. In a design 600 high the view sends y = 0 to 1 and y = 600 to -1.
        batch_->Add({draw.rect.x, draw.rect.y + draw.rect.height, draw.rect.x + draw.rect.width, draw.rect.y},
                    draw.Shown());
    }
}

}  // namespace platform
