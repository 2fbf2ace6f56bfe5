/*
 * Checks the list of drawn things that the renderer fills in when given a DrawnFrame. One scene
 * holds a sprite in the world and a button with a label on the UI; a frame is drawn, and each
 * picture's rectangle is compared with pixels worked out by hand. Later frames show that the list
 * is refilled each time and left alone once recording stops.
 */
#include "platform/render/drawn_frame.h"

#include <gtest/gtest.h>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform {
namespace {

void ExpectRect(const DrawnRect& rect, float left, float top, float right, float bottom) {
    EXPECT_NEAR(rect.left, left, 0.01f);
    EXPECT_NEAR(rect.top, top, 0.01f);
    EXPECT_NEAR(rect.right, right, 0.01f);
    EXPECT_NEAR(rect.bottom, bottom, 0.01f);
}

// A 100 x 200 game letterboxed into a 300 x 200 window (its area from x 100 to 200): the listed
// rectangles are the window pixels the things cover, world and UI alike, in draw order.
TEST(DrawnFrameTest, ListsEachPictureAndTextWhereTheWindowShowsIt) {
    testing::WindowScene scene({100.0f, 200.0f}, 300, 200);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    GameObject& cameraObject = scene.Object("Camera");
    cameraObject.SetPosition({1.0f, -1.0f, -10.0f});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(4.0f);  // 25 design pixels a unit
    GameObject& sprite = scene.Object("Sprite");
    sprite.SetPosition({2.0f, 1.0f, 0.0f});  // 25 right of the eye and 50 above it
    sprite.AddComponent<SpriteRenderer>().SetSprite(scene.White());
    GameObject& button = scene.Object("Button");
    button.SetLocalPosition({0.0f, -50.0f, 0.0f});
    button.AddComponent<UiRectangle>().SetSize({40.0f, 40.0f});
    button.AddComponent<UiImage>().SetSprite(scene.White());
    button.AddComponent<UiButton>().SetInteractable(false);
    button.AddComponent<TextLabel>().SetText("Go");

    DrawnFrame drawn;
    scene.renderer().RecordInto(&drawn);
    scene.Frame();
    ASSERT_EQ(drawn.pictures.size(), 2u);
    ASSERT_EQ(drawn.texts.size(), 1u);
    EXPECT_EQ(drawn.pixelSize.x, 300.0f);
    EXPECT_FALSE(drawn.showsSceneLeft);

    const DrawnPicture& world = drawn.pictures[0];
    EXPECT_EQ(world.shape, DrawnPicture::Shape::Sprite);
    EXPECT_EQ(world.sprite, "White");
    // The eye maps to the middle of the game's area, (150, 100). The sprite's centre is 25 right
    // and 50 up, so (175, 50), as window y grows downwards; one unit of 25 pixels around it gives
    // 162.5 to 187.5 and 37.5 to 62.5.
    ExpectRect(world.rect, 162.5f, 37.5f, 187.5f, 62.5f);

    const DrawnPicture& image = drawn.pictures[1];
    EXPECT_EQ(image.shape, DrawnPicture::Shape::UiImage);
    // 50 below the middle is y 150, and half of 40 either side gives 130 to 170.
    ExpectRect(image.rect, 130.0f, 130.0f, 170.0f, 170.0f);
    EXPECT_EQ(image.color.a, 0.5f) << "a button that cannot be used is drawn dimmed, and listed so";

    const DrawnText& text = drawn.texts[0];
    EXPECT_EQ(text.text, "Go");
    EXPECT_GT(text.order, image.order) << "the label lies on its button";
    // The text's size depends on the font, so only its centre and its staying inside the button
    // are checked.
    EXPECT_NEAR(text.rect.Centre().x, 150.0f, 1.0f);
    EXPECT_NEAR(text.rect.Centre().y, 150.0f, 1.0f);
    EXPECT_TRUE(image.rect.Contains({text.rect.left, text.rect.top}));
    EXPECT_TRUE(image.rect.Contains({text.rect.right, text.rect.bottom}));

    // The list is the last frame's only; without one given, nothing is listed.
    button.SetActive(false);
    scene.Frame();
    EXPECT_EQ(drawn.pictures.size(), 1u);
    EXPECT_TRUE(drawn.texts.empty());
    scene.renderer().RecordInto(nullptr);
    button.SetActive(true);
    scene.Frame();
    // Recording would have listed the button again and made this 2.
    EXPECT_EQ(drawn.pictures.size(), 1u);
}

}  // namespace
}  // namespace platform
