/*
 * Checks which blend values SpriteBlendingMode writes to a sprite's material, and when it makes
 * that material. A mode set on the component reaches the material by two routes:
 * NotifySettingsEdited in an editing runtime, and the next frame in a running one. The tests read
 * the material's IntWrites, which pile up over its life, so they compare sizes before and after a
 * step and look at the last three entries. The shader has to be registered by the time the
 * component sets itself up; otherwise the renderer keeps what it had.
 */
#include "screen_effects/sprite_blending_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/devices/headless/headless_device.h"
#include "platform/media/sprite_renderer.h"
#include "platform/runtime/runtime.h"
#include "tests/support/scene_harness.h"

namespace {

using CustomBlendModes::BlendModes;
using CustomBlendModes::SpriteBlendingMode;
using Writes = std::vector<platform::Material::IntWrite>;

// Vectors compare element by element, so a test using this checks the order of the three writes as
// well as their values.
Writes BlendWrites(int32_t source, int32_t destination, int32_t operation) {
    return {{"_SourceBlend", source}, {"_DestinationBlend", destination}, {"_BlendOp", operation}};
}

// The last `count` writes, or all when fewer.
Writes Last(const Writes& writes, size_t count) {
    // Stepping back past begin() would be undefined. With two writes and a count of 3 this steps
    // back two, and the caller's comparison fails on the size.
    return Writes(writes.end() - static_cast<std::ptrdiff_t>(std::min(count, writes.size())), writes.end());
}

struct BlendRow {
    BlendModes mode;
    int32_t source;
    int32_t destination;
    int32_t operation;
};

// Several rows differ in one column only: Add, Lighten and Subtract all use 1, 1 and are told
// apart by operations 0, 4 and 2. All three values must be compared to know which mode was
// written.
constexpr BlendRow kRows[] = {
    {BlendModes::Opaque, 5, 10, 0},
    {BlendModes::Add, 1, 1, 0},
    {BlendModes::Multiply, 2, 10, 0},
    {BlendModes::Screen, 4, 1, 0},
    {BlendModes::Overlay, 1, 6, 0},
    {BlendModes::Darken, 5, 10, 3},
    {BlendModes::Lighten, 1, 1, 4},
    {BlendModes::Subtract, 1, 1, 2},
    {BlendModes::HardLightApproximation, 2, 10, 28},
    {BlendModes::SoftLightApproximation, 2, 10, 29},
};

TEST(SpriteBlendingModeEditingTest, EditingASettingWritesTheModesRowInOrderForEveryMode) {
    platform::HeadlessDevice device;
    platform::RuntimeOptions options;
    options.mode = platform::RunMode::Editing;
    options.settingsFile = std::filesystem::path(::testing::TempDir()) / "blend-editing-settings.json";
    platform::Runtime runtime(device.AsDevices(), options);
    // Registered before the first frame, which is when the component looks for its shader and
    // makes the material.
    runtime.GetShaders().Add(std::string(SpriteBlendingMode::kShaderName));
    platform::GameObject& sprite = runtime.CreateObject("sprite");
    auto& renderer = sprite.AddComponent<platform::SpriteRenderer>();
    auto& blending = sprite.AddComponent<SpriteBlendingMode>();
    runtime.Frame();
    ASSERT_NE(renderer.SharedMaterial(), nullptr) << "made on creation while editing too";
    EXPECT_EQ(renderer.SharedMaterial()->GetShader().name, "Custom/2D_Sprite_Shader");

    for (const BlendRow& row : kRows) {
        // Puts the mode's number into a failure message, since all rows fail on the same lines.
        SCOPED_TRACE(static_cast<int>(row.mode));
        blending.blendMode = row.mode;
        // Taken anew for each row because earlier rows' writes stay: the second row starts with at
        // least three already there.
        const size_t before = renderer.SharedMaterial()->IntWrites().size();
        runtime.NotifySettingsEdited(blending);
        const Writes& writes = renderer.SharedMaterial()->IntWrites();
        EXPECT_EQ(writes.size(), before + 3);
        EXPECT_EQ(Last(writes, 3), BlendWrites(row.source, row.destination, row.operation));
        runtime.Frame();  // the mode just written is the last one: the frame writes nothing
        EXPECT_EQ(renderer.SharedMaterial()->IntWrites().size(), before + 3);
    }
}

class SpriteBlendingModeTest : public ::testing::Test {
protected:
    // The references are bound to objects that live in the harness, so the harness must be
    // declared, and so built, before them. The shader can be added after the component because
    // setup waits for the first frame.
    SpriteBlendingModeTest()
        : sprite(harness.Object("sprite")),
          renderer(sprite.AddComponent<platform::SpriteRenderer>()),
          blending(sprite.AddComponent<SpriteBlendingMode>()) {
        harness.runtime().GetShaders().Add(std::string(SpriteBlendingMode::kShaderName));
    }
    // Valid only once a frame has made the material, as the pointer is null before that. It
    // follows the renderer's current material, so a swap would show another list.
    const Writes& MaterialWrites() { return renderer.SharedMaterial()->IntWrites(); }

    platform::testing::SceneHarness harness;
    platform::GameObject& sprite;
    platform::SpriteRenderer& renderer;
    SpriteBlendingMode& blending;
};

// The list grows 3, 6, 9: one row each for Add, Subtract and Opaque, and nothing for the steps
// between.
TEST_F(SpriteBlendingModeTest, WhileRunningTheTableIsWrittenOnlyWhenTheModeChanges) {
    blending.blendMode = BlendModes::Add;
    harness.Frames(1);
    EXPECT_EQ(MaterialWrites(), BlendWrites(1, 1, 0)) << "the scene's mode, on the first frame";
    harness.Frames(3);
    EXPECT_EQ(MaterialWrites().size(), 3u) << "an unchanged mode writes nothing";

    blending.blendMode = BlendModes::Subtract;
    harness.Frames(1);
    EXPECT_EQ(MaterialWrites().size(), 6u);
    EXPECT_EQ(Last(MaterialWrites(), 3), BlendWrites(1, 1, 2));

    blending.blendMode = BlendModes::Subtract;  // set back to the value it had
    harness.Frames(1);
    EXPECT_EQ(MaterialWrites().size(), 6u);

    blending.blendMode = static_cast<BlendModes>(12);  // outside the table: nothing written
    harness.Frames(1);
    EXPECT_EQ(MaterialWrites().size(), 6u);
    // Opaque writes its row here because another mode came before it, unlike a sprite that has
    // been Opaque from the start. It also shows that the unknown value 12 does not stop later
    // changes.
    blending.blendMode = BlendModes::Opaque;
    harness.Frames(1);
    EXPECT_EQ(Last(MaterialWrites(), 3), BlendWrites(5, 10, 0));
    EXPECT_EQ(MaterialWrites().size(), 9u);
}

TEST_F(SpriteBlendingModeTest, OpaqueFromTheStartLeavesTheShadersOwnDefaults) {
    harness.Frames(3);
    ASSERT_NE(renderer.SharedMaterial(), nullptr);
    EXPECT_TRUE(MaterialWrites().empty());
    // An absent value is told apart from a written 0, which is what Opaque's own row would have
    // put there.
    EXPECT_FALSE(renderer.SharedMaterial()->GetInt("_BlendOp").has_value());
}

TEST_F(SpriteBlendingModeTest, ReactivationKeepsTheMaterialInPlaceAndReplacesOneThatWasSwappedOut) {
    harness.Frames(1);
    // Holding a shared_ptr keeps the first material alive, so a later one cannot reuse its address
    // and pass for it in the pointer comparisons.
    const std::shared_ptr<platform::Material> first = renderer.SharedMaterial();
    ASSERT_NE(first, nullptr);
    sprite.SetActive(false);
    sprite.SetActive(true);
    EXPECT_EQ(renderer.SharedMaterial(), first) << "OnActivate after OnCreate made no second material";

    auto foreign =
        std::make_shared<platform::Material>(*harness.runtime().GetShaders().Add("Sprites/Default"));
    // A material with another shader is not kept at reactivation. The component makes a fresh one
    // instead of going back to the first.
    renderer.SetMaterial(foreign);
    sprite.SetActive(false);
    sprite.SetActive(true);
    ASSERT_NE(renderer.SharedMaterial(), foreign);
    EXPECT_NE(renderer.SharedMaterial(), first);
    EXPECT_EQ(renderer.SharedMaterial()->GetShader().name, "Custom/2D_Sprite_Shader");
}

TEST(SpriteBlendingModeWithoutPiecesTest, WithoutASpriteRendererNothingIsMadeOrWritten) {
    platform::testing::SceneHarness harness;
    harness.runtime().GetShaders().Add(std::string(SpriteBlendingMode::kShaderName));
    platform::GameObject& object = harness.Object("bare");
    auto& blending = object.AddComponent<SpriteBlendingMode>();
    blending.blendMode = BlendModes::Add;
    harness.Frames(2);
    blending.blendMode = BlendModes::Screen;
    harness.Frames(1);
    // Adding the renderer does not set up the blending by itself, so its material is still null on
    // the next line.
    auto& renderer = object.AddComponent<platform::SpriteRenderer>();
    EXPECT_EQ(renderer.SharedMaterial(), nullptr);
    EXPECT_TRUE(harness.Warnings().empty());
    // A renderer added later is looked for again at the next activation.
    object.SetActive(false);
    // No frame runs before the check, so the material is made within this call.
    object.SetActive(true);
    EXPECT_NE(renderer.SharedMaterial(), nullptr);
}

TEST(SpriteBlendingModeWithoutPiecesTest, AMissingShaderLeavesTheSpritesMaterialAndWarnsOnce) {
    platform::testing::SceneHarness harness;
    platform::GameObject& object = harness.Object("glow");
    auto& renderer = object.AddComponent<platform::SpriteRenderer>();
    auto& blending = object.AddComponent<SpriteBlendingMode>();
    auto current =
        std::make_shared<platform::Material>(*harness.runtime().GetShaders().Add("Sprites/Default"));
    renderer.SetMaterial(current);
    blending.blendMode = BlendModes::Add;
    harness.Frames(2);  // Add passed over for want of a material
    // A second setup attempt with the shader still missing: the list below holds one warning, not
    // two.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(renderer.SharedMaterial(), current);
    EXPECT_TRUE(current->IntWrites().empty());
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{"SpriteBlendingMode on \"glow\": shader \"Custom/2D_Sprite_Shader\" "
                                        "not found; the sprite keeps its material"}));

    // Once the shader is there, the next setup makes the material; Add, already passed over, is not
    // written until the mode changes again.
    harness.runtime().GetShaders().Add(std::string(SpriteBlendingMode::kShaderName));
    object.SetActive(false);
    object.SetActive(true);
    ASSERT_NE(renderer.SharedMaterial(), current);
    // This frame has a material to write to, yet Add counts as handled from the earlier frames, so
    // the list stays empty until Lighten.
    harness.Frames(1);
    EXPECT_TRUE(renderer.SharedMaterial()->IntWrites().empty());
    blending.blendMode = BlendModes::Lighten;
    harness.Frames(1);
    EXPECT_EQ(renderer.SharedMaterial()->IntWrites(), BlendWrites(1, 1, 4));
}

}  // namespace
