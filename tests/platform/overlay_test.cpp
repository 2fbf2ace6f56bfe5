/*
 * Checks that overlay draws and the tint last for one frame, and that a texture keeps the pixels
 * being set apart from those last uploaded. A pixel shows in a draw only after SetPixel, Upload
 * and DrawTexture, in that order.
 */
#include "platform/runtime/overlay.h"

#include <gtest/gtest.h>

#include "platform/runtime/overlay_texture.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

TEST(OverlayTest, KeepsOnlyTheCurrentFramesDrawsAndStartsEachFrameUntinted) {
    testing::SceneHarness harness;
    harness.device().SetScreenSize({320.0f, 240.0f});
    Overlay& overlay = harness.runtime().GetOverlay();
    EXPECT_EQ(overlay.GetScreenSize(), (Vector2{320.0f, 240.0f}));

    OverlayTexture texture(1, 1);
    texture.SetPixel(0, 0, {0.5f, 1.0f, 1.0f, 1.0f});
    texture.Upload();
    harness.Frames(1);
    // The shown colour is texel times tint, channel by channel: (0.5 * 1, 1 * 0.5, 1 * 1, 1 * 0.5)
    // = (0.5, 0.5, 1, 0.5).
    overlay.SetTint({1.0f, 0.5f, 1.0f, 0.5f});
    overlay.DrawTexture({10.0f, 20.0f, 30.0f, 40.0f}, texture);
    ASSERT_EQ(overlay.DrawsThisFrame().size(), 1u);
    EXPECT_EQ(overlay.DrawsThisFrame()[0].rect, (ScreenRect{10.0f, 20.0f, 30.0f, 40.0f}));
    EXPECT_EQ(overlay.DrawsThisFrame()[0].Shown(), (Color{0.5f, 0.5f, 1.0f, 0.5f}));

    harness.Frames(1);
    EXPECT_TRUE(overlay.DrawsThisFrame().empty());
    EXPECT_EQ(overlay.Tint(), Color::White());
}

TEST(OverlayTest, ADrawShowsTheLastUploadedPixelsNotTheLastSetOnes) {
    testing::SceneHarness harness;
    Overlay& overlay = harness.runtime().GetOverlay();
    OverlayTexture texture(0, -3);  // taken as 1 x 1
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.Height(), 1);
    texture.SetPixel(0, 0, Color::Black());
    texture.Upload();
    texture.SetPixel(0, 0, Color::White());
    texture.SetPixel(5, 5, Color::White());  // outside: ignored
    overlay.DrawTexture({}, texture);
    EXPECT_EQ(overlay.DrawsThisFrame()[0].texel, Color::Black());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::White());
    // Reading outside gives Clear, not the nearest pixel, which is white by now.
    EXPECT_EQ(texture.GetPixel(5, 5), Color::Clear());
}

}  // namespace
}  // namespace platform
