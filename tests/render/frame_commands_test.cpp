// What the renderer asks of the GPU for a frame, read from the null device's record: the order of the
// quads, where a frame's draws break, and the blend state each draw runs with. No display is needed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/material.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/render/null/null_gpu_device.h"
#include "platform/render/quad_batch.h"
#include "platform/render/scene_renderer.h"
#include "platform/runtime/shader_library.h"
#include "platform/ui/ui_image.h"
#include "tests/support/media_bytes.h"
#include "tests/support/scene_harness.h"

namespace platform::testing {
namespace {

using Kind = GpuCommand::Kind;

// A scene on the headless core drawn by a renderer on the null device, into a drawable of the design's
// own size. `Picture` is a sprite with a picture of its own (a texture apart from the placeholders').
class FrameCommands {
public:
    // Writes a tiny picture to disk, maps the name Picture to it and creates the renderer with
    // that setting. Star is given no image in the settings, so sprites that use it are drawn with
    // a placeholder. The features decide which blend equations the null device claims to support.
    explicit FrameCommands(GpuFeatures features = {}) : device_(features) {
        // Two of these objects alive at once have different addresses, so neither writes into or
        // deletes the other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("pimo-frame-commands-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        const std::filesystem::path png = folder_ / "picture.png";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the renderer is created. The length is passed to the string because
        // its first byte is zero, which would otherwise end it at once.
        std::ofstream(png, std::ios::binary)
            << PngBytes(1, 1, kPngRgba, std::string("\0\xff\xff\xff\xff", 5));
        RendererSettings settings;
        settings.images["Picture"] = SpriteImage{png};
        renderer_ = SceneRenderer::Create(device_, harness_.log(), std::move(settings), error_);
        picture_ = harness_.runtime().GetAssets().AddSprite("Picture");
        placeholder_ = harness_.runtime().GetAssets().AddSprite("Star");
    }
    ~FrameCommands() {
        // Released by hand so that the renderer is gone before the folder with its picture is
        // removed.
        renderer_.reset();
        std::error_code ignored;
        // With an error code to fill, a folder that cannot be removed is reported there and not
        // thrown out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }

    SceneHarness& harness() { return harness_; }
    SceneRenderer& renderer() { return *renderer_; }
    NullGpuDevice& device() { return device_; }
    const Sprite* Picture() const { return picture_; }
    const Sprite* Placeholder() const { return placeholder_; }

    // Adds an object to the harness's scene and returns its renderer, so a test can go on to set a
    // material or a sorting layer. Nothing is drawn until Frame is called.
    SpriteRenderer& AddSprite(const platform::Sprite* sprite, Color color, int32_t order) {
        auto& renderer = harness_.Object("Sprite").AddComponent<SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetColor(color);
        renderer.SetOrderInLayer(order);
        return renderer;
    }

    // Runs a frame and draws it into a drawable of `size` (none: the design's); the device's record holds
    // only this draw's calls. True if it drew.
    bool Frame(Vector2 size = {}) {
        // The scene is updated before the record is cleared, so that whatever the update asks of
        // the device is not counted as part of the draw.
        harness_.Frames(1);
        device_.ClearCommands();
        // A size whose x is not above zero stands for the design's size.
        size = size.x > 0.0f ? size : harness_.runtime().GetScreenSize();
        return renderer_->Draw(harness_.runtime(), size,
                               Letterbox::Fit(size, harness_.runtime().GetScreenSize()));
    }
    // What the host does just before a scene load; the record holds only its calls.
    void KeepForFade(Vector2 size) {
        device_.ClearCommands();
        // Unlike Frame, this does not advance the scene, so what is kept is the scene as the last
        // Frame left it.
        renderer_->KeepForFade(harness_.runtime(), size,
                               Letterbox::Fit(size, harness_.runtime().GetScreenSize()));
    }
    // Returns copies in the order recorded, so a test can still read them after a later frame has
    // cleared the record.
    std::vector<GpuCommand> Only(Kind kind) const {
        std::vector<GpuCommand> found;
        for (const GpuCommand& command : device_.Commands()) {
            if (command.kind == kind) {
                found.push_back(command);
            }
        }
        return found;
    }

    std::vector<GpuCommand> Draws() const { return Only(Kind::Draw); }
    // The red byte of each quad drawn, in the order drawn.
    std::vector<int> QuadReds() const {
        std::vector<int> reds;
        for (const GpuCommand& command : Draws()) {
            // One draw can cover many quads, so the quads are walked inside each draw to get the
            // order for the whole frame.
            for (const QuadInstance& quad : device_.QuadsOf(command)) {
                reds.push_back(quad.r);
            }
        }
        return reds;
    }

private:
    // The harness and the device come before renderer_, so they are destroyed after it; the
    // renderer works with the device and with the harness's log.
    SceneHarness harness_;
    NullGpuDevice device_;
    std::filesystem::path folder_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::string error_;
    const platform::Sprite* picture_ = nullptr;
    const platform::Sprite* placeholder_ = nullptr;
};

// Only red varies, so a sprite can be told apart by one byte. Red(51), for example, is 0.2 with
// the other channels full.
Color Red(int value) {
    return {static_cast<float>(value) / 255.0f, 1.0f, 1.0f, 1.0f};
}

TEST(FrameCommandsTest, AFrameClearsTheBarsThenTheGameAreaThenDrawsInsideItsScissor) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    scene.AddSprite(scene.Placeholder(), Color::White(), 0);
    ASSERT_TRUE(scene.Frame());
    std::vector<Kind> kinds;
    for (const GpuCommand& command : scene.device().Commands()) {
        kinds.push_back(command.kind);
    }
    // The scissor is lifted first so that the first clear can reach the whole drawable. The second
    // viewport and the scissor then limit the second clear and the draw to the game area. The
    // quads are unmapped before the draw that reads them, and the last command leaves no scissor
    // set for whatever follows.
    const std::vector<Kind> wanted = {Kind::ClearScissor, Kind::SetViewport, Kind::Clear,
                                      Kind::SetViewport,  Kind::SetScissor,  Kind::Clear,
                                      Kind::UnmapQuads,   Kind::Draw,        Kind::ClearScissor};
    EXPECT_EQ(kinds, wanted);
    const Vector2 size = scene.harness().runtime().GetScreenSize();
    const PixelRect whole{0, 0, static_cast<int32_t>(size.x), static_cast<int32_t>(size.y)};
    // Entry 1 is the first viewport, for the whole drawable, and entry 4 is the scissor around the
    // game area.
    EXPECT_EQ(scene.device().Commands()[1].rect, whole);
    EXPECT_EQ(scene.device().Commands()[4].rect, whole) << "the design's own size: no bars";
}

TEST(FrameCommandsTest, SpritesDrawByLayerThenOrderAndEqualOnesInWalkOrder) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    // Added out of order on purpose. By order alone the four sprites on the default layer come out
    // as 10, 21, 22, 30, with 21 before 22 because it was added first. The sprite with red 40 has
    // order 0 but a higher layer, so it has to come last, which makes the reds ascend.
    scene.AddSprite(scene.Placeholder(), Red(30), 2);
    scene.AddSprite(scene.Placeholder(), Red(10), -1);
    scene.AddSprite(scene.Placeholder(), Red(21), 1);
    scene.AddSprite(scene.Placeholder(), Red(22), 1);
    // The placeholder's tint multiplies the colour, so compare the order of the reds, not their values.
    scene.AddSprite(scene.Placeholder(), Red(40), 0).SetSortingLayerId(1);
    ASSERT_TRUE(scene.Frame());
    const std::vector<int> reds = scene.QuadReds();
    ASSERT_EQ(reds.size(), 5u);
    EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end())) << "drawn out of order";
    EXPECT_EQ(scene.Draws().size(), 1u) << "one texture, one blend, one view: one draw";
}

TEST(FrameCommandsTest, ADrawBreaksWhereTheTextureChangesAndNotBetweenSpritesThatShareOne) {
    struct Case {
        const char* name;
        std::vector<bool> pictures;  // in draw order: the own picture, or the placeholder
        size_t draws;
    };
    // The expected count is the number of runs of equal texture. False, true, false, true changes
    // three times and so needs four draws; grouping by texture would save two of them but would
    // change what covers what.
    const Case cases[] = {
        {"one texture", {false, false, false}, 1},
        {"two, each in a run", {true, true, false, false}, 2},
        {"back and forth", {false, true, false, true}, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FrameCommands scene;
        scene.harness().Object("Camera").AddComponent<Camera>();
        for (size_t index = 0; index < test.pictures.size(); ++index) {
            // The index doubles as the order in the layer, so the sprites are drawn in the order
            // of the vector.
            scene.AddSprite(test.pictures[index] ? scene.Picture() : scene.Placeholder(), Color::White(),
                            static_cast<int32_t>(index));
        }
        ASSERT_TRUE(scene.Frame());
        const std::vector<GpuCommand> draws = scene.Draws();
        ASSERT_EQ(draws.size(), test.draws);
        uint32_t quads = 0;
        for (size_t index = 0; index < draws.size(); ++index) {
            // With two runs of two, the draws start at quads 0 and 2 and the total ends at 4, so
            // no quad is skipped or drawn twice.
            EXPECT_EQ(draws[index].first, quads) << "each draw takes up the quads where the one before ended";
            quads += draws[index].count;
            if (index > 0) {
                EXPECT_FALSE(draws[index].texture == draws[index - 1].texture) << "a break with no change";
            }
        }
        EXPECT_EQ(quads, test.pictures.size());
    }
}

TEST(FrameCommandsTest, UiImagesBreakTheirDrawWhereTheirTextureChangesInChildOrder) {
    // No camera is added here, unlike in the sprite tests; the images are drawn all the same.
    FrameCommands scene;
    GameObject& canvas = scene.harness().Object("Canvas");
    canvas.AddComponent<UiImage>();  // no picture: the white texture
    scene.harness().Object("A", &canvas).AddComponent<UiImage>().SetSprite(scene.Placeholder());
    scene.harness().Object("B", &canvas).AddComponent<UiImage>().SetSprite(scene.Placeholder());
    scene.harness().Object("C", &canvas).AddComponent<UiImage>();
    ASSERT_TRUE(scene.Frame());
    const std::vector<GpuCommand> draws = scene.Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The canvas draws its own image before its children, so the textures run white, placeholder,
    // placeholder, white, which makes counts of 1, 2 and 1.
    EXPECT_EQ(draws[0].count, 1u);
    EXPECT_EQ(draws[1].count, 2u);
    EXPECT_EQ(draws[2].count, 1u);
    // The first and last draw share the white texture but cannot be joined, because A and B have
    // to be drawn between them.
    EXPECT_TRUE(draws[0].texture == draws[2].texture);
}

// A sprite of the blend shader between two ordinary ones: its own draw, with its table row's state.
std::shared_ptr<Material> BlendMaterial(SceneHarness& harness, int32_t source, int32_t destination,
                                        int32_t operation) {
    // The game names the shader in its game file; this run has none, so it is named here.
    ShaderLibrary& shaders = harness.runtime().GetShaders();
    // Looked up first so that a second material in the same scene uses the shader already added.
    const Shader* shader = shaders.Find(kBlendShaderName);
    if (shader == nullptr) {
        shader = shaders.Add(std::string(kBlendShaderName));
    }
    // Each call makes a new material, so sprites given the same three numbers still hold separate
    // objects.
    auto material = std::make_shared<Material>(*shader);
    material->SetInt("_SourceBlend", source);
    material->SetInt("_DestinationBlend", destination);
    material->SetInt("_BlendOp", operation);
    return material;
}

TEST(FrameCommandsTest, ABlendMaterialDrawsApartWithItsOwnStateAndTheNextSpriteGoesBackToAlpha) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    scene.AddSprite(scene.Placeholder(), Color::White(), 0);
    scene.AddSprite(scene.Placeholder(), Color::White(), 1)
        .SetMaterial(BlendMaterial(scene.harness(), 1, 1, 0));
    scene.AddSprite(scene.Placeholder(), Color::White(), 2);
    ASSERT_TRUE(scene.Frame());
    const std::vector<GpuCommand> draws = scene.Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The material's numbers 1, 1 and 0 have to come out as One, One and Add, with the colour
    // premultiplied by its alpha.
    const BlendState additive{BlendFactor::One, BlendFactor::One, BlendOperation::Add,
                              ColorOutput::Premultiplied, false};
    EXPECT_EQ(draws[0].blend, BlendState::Alpha());
    EXPECT_EQ(draws[1].blend, additive);
    EXPECT_EQ(draws[2].blend, BlendState::Alpha());
    EXPECT_TRUE(draws[0].texture == draws[1].texture) << "the break is the blend's alone";
}

TEST(FrameCommandsTest, HardLightTakesTheAdvancedProgramOrFallsBackToAMultiplyWithoutIt) {
    struct Case {
        const char* name;
        GpuFeatures features;
        size_t draws;  // of two overlapping hard-light sprites
        BlendOperation operation;
        bool advancedProgram;
    };
    // Without advanced equations both sprites fall back to a plain blend and share a draw. With
    // coherent ones the overlap needs no help, so one draw is enough as well. Without coherence
    // each quad needs a draw of its own, since a barrier can only be placed between draws.
    const Case cases[] = {
        {"no advanced equations", {false, false}, 1, BlendOperation::Add, false},
        {"advanced, coherent", {true, true}, 1, BlendOperation::HardLight, true},
        {"advanced, with a barrier between quads", {true, false}, 2, BlendOperation::HardLight, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FrameCommands scene(test.features);
        scene.harness().Object("Camera").AddComponent<Camera>();
        for (int32_t order = 0; order < 2; ++order) {
            // The two sprites have separate materials with equal values, so the cases that expect
            // one draw also show that draws are joined by blend state and not by material object.
            scene.AddSprite(scene.Placeholder(), Color::White(), order)
                .SetMaterial(BlendMaterial(scene.harness(), 2, 10, 28));
        }
        ASSERT_TRUE(scene.Frame());
        const std::vector<GpuCommand> draws = scene.Draws();
        ASSERT_EQ(draws.size(), test.draws);
        uint32_t next = 0;
        for (const GpuCommand& draw : draws) {
            EXPECT_EQ(draw.first, next) << "each draw takes up the quads where the one before ended";
            next += draw.count;
            EXPECT_EQ(draw.blend.operation, test.operation);
            EXPECT_EQ(draw.blend.advanced, test.advancedProgram);
            EXPECT_EQ(draw.program.value != 1, test.advancedProgram) << "the plain program is made first";
        }
        const std::vector<std::string> warnings = scene.harness().Warnings();
        // Two sprites fall back in the first case, yet only one warning is logged between them.
        EXPECT_EQ(warnings.size(), test.advancedProgram ? 0u : 1u);
    }
}

TEST(FrameCommandsTest, AStillFrameAsksNothingOfTheDeviceWhenOnlyChangesAreDrawn) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    SpriteRenderer& sprite = scene.AddSprite(scene.Placeholder(), Color::White(), 0);
    scene.renderer().DrawOnlyChanges(true);
    // The first frame has no earlier one to match, so it is drawn even in this mode.
    ASSERT_TRUE(scene.Frame());
    EXPECT_FALSE(scene.Frame());
    // Not even the clears are issued, so the picture already on the screen stays as it is.
    EXPECT_TRUE(scene.device().Commands().empty());
    // Changes the red from full to zero, which is enough to make the frame differ from the last
    // one drawn.
    sprite.SetColor(Red(0));
    EXPECT_TRUE(scene.Frame());
    EXPECT_EQ(scene.Draws().size(), 1u);
}

// Which quads a frame told the device had changed: its one unmap's span, as [first, end).
std::pair<uint32_t, uint32_t> ChangedSpan(const FrameCommands& scene) {
    const std::vector<GpuCommand> unmaps = scene.Only(Kind::UnmapQuads);
    EXPECT_EQ(unmaps.size(), 1u);
    // The expectation above does not stop the test, so an empty record is answered with an empty
    // span and not by reading a first element that is not there.
    return unmaps.empty() ? std::pair{0u, 0u} : std::pair{unmaps[0].first, unmaps[0].first + unmaps[0].count};
}

TEST(FrameCommandsTest, OnlyTheQuadsOfSpritesThatChangedAreRewrittenAndTheRestKeepTheirPlaces) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    std::vector<SpriteRenderer*> sprites;
    // The order equals the index, so sprite i is also quad i in the buffer and the spans below can
    // be read as sprite numbers.
    for (int32_t order = 0; order < 4; ++order) {
        sprites.push_back(&scene.AddSprite(scene.Placeholder(), Red(10 * order), order));
    }
    ASSERT_TRUE(scene.Frame());
    EXPECT_EQ(ChangedSpan(scene), (std::pair{0u, 4u})) << "the first frame writes every quad";
    const std::vector<GpuCommand> first = scene.Draws();
    ASSERT_EQ(first.size(), 1u);
    // Single values are copied out here, to be compared after later frames have changed the quads.
    const float left = scene.device().QuadsOf(first[0])[2].x[0];
    const uint8_t red = scene.device().QuadsOf(first[0])[1].r;

    ASSERT_TRUE(scene.Frame());
    // The unmap is still recorded when nothing changed, only with a count of zero, which is why
    // ChangedSpan can expect exactly one in every frame.
    EXPECT_EQ(ChangedSpan(scene).second - ChangedSpan(scene).first, 0u) << "nothing moved, nothing rewritten";
    EXPECT_EQ(scene.Draws().size(), 1u) << "and still drawn, as a host that reads every frame needs";

    sprites[2]->Object().SetPosition({1.0f, 0.0f, 0.0f});
    sprites[1]->SetColor(Red(11));
    ASSERT_TRUE(scene.Frame());
    // Sprites 2 and 1 changed, in that order, and the span has to cover both: it starts at 1 and
    // ends before 3, leaving quads 0 and 3 out.
    EXPECT_EQ(ChangedSpan(scene), (std::pair{1u, 3u}));
    const std::span<const QuadInstance> quads = scene.device().QuadsOf(scene.Draws()[0]);
    ASSERT_EQ(quads.size(), 4u);
    // Moving the object by 1 along x shifts the quad's corner by exactly 1, so the quad holds
    // scene units and not pixels.
    EXPECT_FLOAT_EQ(quads[2].x[0], left + 1.0f);
    EXPECT_NE(quads[1].r, red);
}

TEST(FrameCommandsTest, QuadsWrittenInAFrameLeftUndrawnStillReachTheDeviceWithTheNextDrawnOne) {
    NullGpuDevice device;
    QuadBatch batch(device);
    std::string error;
    batch.Attach(device.CreateSpriteProgram(platform::GpuDevice::Blending::Standard, error), {}, true);
    const Quad still{0.0f, 0.0f, 1.0f, 1.0f};
    const Quad moved{2.0f, 0.0f, 3.0f, 1.0f};
    // Every frame gathers two quads and only the second can differ, so a change always shows at
    // quad 1.
    const auto frame = [&](const Quad& second) {
        batch.Add(still, Color::White());
        batch.Add(second, Color::White());
    };
    frame(still);
    // Brings both quads to the device in their first place, which is the state that the later
    // frames are measured against.
    batch.Draw();
    frame(moved);
    batch.Discard();  // gathered, never drawn: the device still holds the quad where it stood
    // Cleared after the discard, so the unmap counted below can only come from the last Draw.
    device.ClearCommands();
    frame(moved);  // the buffer already holds it there, so it is not written again
    EXPECT_FALSE(batch.SameAsLastDrawn()) << "the screen does not show it there yet";
    batch.Draw();
    std::vector<GpuCommand> unmaps;
    std::copy_if(device.Commands().begin(), device.Commands().end(), std::back_inserter(unmaps),
                 [](const GpuCommand& command) { return command.kind == Kind::UnmapQuads; });
    // Comparing only the last two gatherings would find them equal and send nothing, and the
    // device would go on showing the quad in its old place. The change from the discarded frame
    // has to be carried over until a draw delivers it: one quad, starting at 1.
    ASSERT_EQ(unmaps.size(), 1u);
    EXPECT_EQ(unmaps[0].first, 1u);
    EXPECT_EQ(unmaps[0].count, 1u);
}

TEST(FrameCommandsTest, TheFrameKeptForAFadeIsCopiedIntoAnOpaqueTextureMadeAgainOnlyWhenTheAreaResizes) {
    FrameCommands scene;
    scene.harness().Object("Camera").AddComponent<Camera>();
    scene.AddSprite(scene.Placeholder(), Color::White(), 0);
    const Vector2 design = scene.harness().runtime().GetScreenSize();
    const Vector2 half = design * 0.5f;
    ASSERT_TRUE(scene.Frame(design));
    struct Step {
        Vector2 size;
        size_t made;  // textures
        size_t deleted;
    };
    // The first keep has no texture yet and makes one. The second has the same size and uses it
    // again. The third, at half the size, makes a new one and deletes the old, so that only one is
    // held at a time.
    const Step steps[] = {{design, 1, 0}, {design, 0, 0}, {half, 1, 1}};
    // Declared outside the loop because the second step makes no texture: its copy has to go into
    // the one remembered from the first.
    TextureId kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.size.x));
        scene.KeepForFade(step.size);
        EXPECT_EQ(scene.Draws().size(), 1u) << "the frame is drawn once more before it is kept";
        const std::vector<GpuCommand> made = scene.Only(Kind::CreateTexture);
        ASSERT_EQ(made.size(), step.made);
        EXPECT_EQ(scene.Only(Kind::DeleteTexture).size(), step.deleted);
        const PixelRect area{0, 0, static_cast<int32_t>(step.size.x), static_cast<int32_t>(step.size.y)};
        if (!made.empty()) {
            // The format has no alpha channel, so the kept picture is opaque whatever alpha the
            // drawable holds.
            EXPECT_EQ(made[0].format, PixelFormat::Rgb8);
            EXPECT_EQ(made[0].rect, area);
            kept = made[0].texture;
        }
        const std::vector<GpuCommand> copies = scene.Only(Kind::CopyDrawableToTexture);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].rect, area);
        EXPECT_TRUE(copies[0].texture == kept);
        EXPECT_TRUE(scene.device().Commands().back().kind == Kind::CopyDrawableToTexture)
            << "copied after the frame is drawn";
    }
    // With no load coming, the next frame draws the scene, not the kept picture.
    ASSERT_TRUE(scene.Frame(half));
    for (const GpuCommand& draw : scene.Draws()) {
        EXPECT_FALSE(draw.texture == kept);
    }
}

}  // namespace
}  // namespace platform::testing
