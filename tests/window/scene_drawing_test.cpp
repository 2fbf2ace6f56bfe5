/*
 * Draws small scenes in a real window and checks the pixels read back from it, so what is tested
 * is the picture and not the objects' own state. Each test builds a WindowScene, skips itself when
 * that is not ready, adds objects and components, and calls Frame, which returns the pixels.
 * Expected values come from the scene's own numbers or from what a component reports, such as the
 * fade's alpha or the camera's conversion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "screen_effects/camera_fade.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

// Ints rather than bytes, so that a channel can be compared with plain numbers and with the result
// of lround.
struct Pixel {
    int r, g, b;
};
// Coordinates are cut to whole pixels, so 62.5 reads pixel 62. Rows count from the top of the
// picture.
Pixel At(const FramePixels& pixels, float x, float y) {
    uint8_t rgb[3];
    pixels.At(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

TEST(SceneDrawingTest, ACameraFadeAtAKnownFramePutsItsColourAndAlphaIntoThePixels) {
    WindowScene scene({60.0f, 60.0f}, 60, 60);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    GameObject& camera = scene.Object("Camera");
    camera.AddComponent<Camera>();
    auto& fade = camera.AddComponent<CameraFade>();
    fade.fadeColor = {1.0f, 0.0f, 0.0f, 1.0f};
    scene.Frame();
    fade.FadeOut();  // one second: after 30 frames of 1/60 s the overlay is half there
    FramePixels pixels;
    for (int frame = 0; frame < 30; ++frame) {
        pixels = scene.Frame();
    }
    // The pixel is compared with the alpha the fade reports, not with exactly 0.5, so a frame more
    // or less does not matter. An alpha of 0.5 gives 127.5, rounded to 128, and the tolerance of 1
    // takes up rounding on the way to the screen.
    const float alpha = fade.GetCurrentAlpha();
    ASSERT_GT(alpha, 0.4f);
    ASSERT_LT(alpha, 0.6f);
    const Pixel centre = At(pixels, 30, 30);
    EXPECT_NEAR(centre.r, std::lround(alpha * 255.0f), 1);  // red over the black background
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    const Pixel corner = At(pixels, 0, 59);
    EXPECT_NEAR(corner.r, centre.r, 1) << "the overlay covers the whole screen";
}

// A sprite shows where the camera's world-to-screen conversion puts it, in a window of the design's own
// shape and in one of another shape, where the design area is letterboxed.
TEST(SceneDrawingTest, ASpriteAppearsWhereTheCameraSaysAlsoInALetterboxedWindow) {
    struct Case {
        int width, height;
    };
    // The design is 100 x 200. The first window fits it exactly, the second leaves bars of 100
    // pixels left and right, the third bars of 100 pixels above and below; the scale is 1 in all
    // three.
    for (const Case window : {Case{100, 200}, Case{300, 200}, Case{100, 400}}) {
        WindowScene scene({100.0f, 200.0f}, window.width, window.height);
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        GameObject& cameraObject = scene.Object("Camera");
        cameraObject.SetPosition({1.0f, -1.0f, -10.0f});
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.SetOrthographicSize(4.0f);  // 8 units high: 25 design pixels a unit
        GameObject& sprite = scene.Object("Sprite");
        sprite.SetPosition({2.0f, 1.0f, 0.0f});
        auto& renderer = sprite.AddComponent<SpriteRenderer>();
        renderer.SetSprite(scene.White());
        renderer.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
        const FramePixels pixels = scene.Frame();

        // The sprite is 1 unit right of the camera and 2 above it, so it lies at 50 + 25 = 75 and
        // 100 + 50 = 150 in design pixels.
        const Vector3 screen = camera.WorldToScreen(sprite.Position());
        const Letterbox box = scene.window().PixelLetterbox();
        // Design pixels (y up) to window pixels (y down).
        const float x = box.offset.x + screen.x * box.scale;
        // The flip happens in design pixels, before the scale and offset: 200 - 150 puts the
        // sprite 50 below the top of the design area.
        const float y = box.offset.y + (200.0f - screen.y) * box.scale;
        const float half = 0.5f * 25.0f * box.scale;  // the sprite is one unit across
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        EXPECT_EQ(At(pixels, x, y).g, 255);
        // The probes stay two pixels off the sprite's edges, where rounding could decide either
        // way: one inside its top right corner, one past its right side, one below it.
        EXPECT_EQ(At(pixels, x + half - 2, y - half + 2).g, 255);
        EXPECT_EQ(At(pixels, x + half + 2, y).g, 0);
        EXPECT_EQ(At(pixels, x, y + half + 2).g, 0);
        if (window.width == 300) {
            EXPECT_EQ(box.offset.x, 100.0f);
            EXPECT_EQ(At(pixels, 50, 100).g, 0) << "the bars show nothing of the game";
        }
    }
}

TEST(SceneDrawingTest, UiImagesDrawInChildOrderAndFillFromTheLeft) {
    WindowScene scene({100.0f, 100.0f}, 100, 100);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    GameObject& canvas = scene.Object("Canvas");
    auto& back = canvas.AddComponent<UiImage>();  // no rectangle: the whole canvas
    back.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    GameObject& bar = scene.Object("Bar", &canvas);
    // The position counts from the canvas centre with y up, so 20 puts the bar's middle at 50 - 20
    // = 30 from the top.
    bar.SetLocalPosition({0.0f, 20.0f, 0.0f});
    bar.AddComponent<UiRectangle>().SetSize({80.0f, 20.0f});
    auto& fill = bar.AddComponent<UiImage>();
    fill.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    fill.SetFillAmount(0.25f);
    const FramePixels pixels = scene.Frame();
    // The bar spans x 10..90 and y 20..40 from the top; a quarter of it is red.
    EXPECT_EQ(At(pixels, 15, 30).r, 255);
    EXPECT_EQ(At(pixels, 25, 30).r, 255);
    EXPECT_EQ(At(pixels, 35, 30).b, 255) << "past the fill the canvas shows";
    EXPECT_EQ(At(pixels, 50, 70).b, 255);
}

TEST(SceneDrawingTest, DrawCallsFollowTextureAndMaterialChangesNotTheNumberOfSprites) {
    WindowScene scene({100.0f, 100.0f}, 100, 100);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    scene.Object("Camera").AddComponent<Camera>();
    for (int index = 0; index < 500; ++index) {
        GameObject& sprite = scene.Object("Sprite");
        // Ten columns and ten rows for 500 sprites: five lie on each place, and each still counts
        // as a quad of its own.
        sprite.SetPosition({static_cast<float>(index % 10) - 5.0f, static_cast<float>(index / 50), 0.0f});
        sprite.AddComponent<SpriteRenderer>().SetSprite(scene.White());
    }
    scene.Frame();
    EXPECT_EQ(scene.renderer().LastFrame().drawCalls, 1u);
    EXPECT_EQ(scene.renderer().LastFrame().quads, 500u);
}

}  // namespace
}  // namespace platform::testing
