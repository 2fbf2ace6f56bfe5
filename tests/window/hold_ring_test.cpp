#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform {
namespace {

// A 200 x 200 game in a window of the same size over black: a white 100 x 60 button at the centre that
// needs a 1 s hold, 60 frames. Its band runs 4 to 12 pixels outside its edges.
class HoldRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        GameObject& object = scene.Object("Quit");
        object.AddComponent<UiRectangle>().SetSize({100, 60});
        object.AddComponent<UiImage>();
        UiButton& button = object.AddComponent<UiButton>();
        button.SetHoldSeconds(1.0f);
        button.OnClick().AddListener({this, 1}, [this] { ++clicks; });
        scene.Frame();
    }

    static void PushMouse(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 100;
        event.button.y = 100;
        SDL_PushEvent(&event);
    }

    // The brightest channel of a window pixel, from the top-left corner.
    static int Brightness(const FramePixels& pixels, int x, int y) {
        uint8_t rgb[3];
        pixels.At(x, y, rgb);
        return std::max({rgb[0], rgb[1], rgb[2]});
    }

    testing::WindowScene scene{{200.0f, 200.0f}, 200, 200, testing::WindowScene::InputFrom::Sdl};
    int clicks = 0;
};

TEST_F(HoldRingTest, ABandFillsClockwiseAroundTheHeldButtonAndGoesWithTheRelease) {
    // Where the band's middle line crosses: above the button's top centre, beside its right and left
    // edges (a quarter and three quarters of the way round), and a point well clear of it.
    const int topX = 100, topY = 100 - 38;
    const int rightX = 100 + 58, leftX = 100 - 58, sideY = 100;
    FramePixels pixels = scene.Frame();
    EXPECT_EQ(Brightness(pixels, rightX, sideY), 0) << "no band before the press";

    PushMouse(SDL_MOUSEBUTTONDOWN);
    pixels = scene.Frame();
    EXPECT_LT(Brightness(pixels, rightX, sideY), 60) << "only the dark track at first";
    EXPECT_GT(Brightness(pixels, rightX, sideY), 5);
    EXPECT_LT(Brightness(pixels, leftX, sideY), 60);

    for (int frame = 0; frame < 29; ++frame) {
        scene.Frame();
    }
    pixels = scene.Frame();  // half way
    EXPECT_GT(Brightness(pixels, topX + 10, topY), 200);
    EXPECT_GT(Brightness(pixels, rightX, sideY), 200);
    EXPECT_LT(Brightness(pixels, leftX, sideY), 60);
    EXPECT_LT(Brightness(pixels, topX - 10, topY), 60);
    EXPECT_EQ(Brightness(pixels, 100, 20), 0);
    EXPECT_NEAR(Brightness(pixels, 100, 100), 199, 2) << "the button shows in its pressed tint, uncovered";
    EXPECT_EQ(clicks, 0);

    for (int frame = 0; frame < 30; ++frame) {
        pixels = scene.Frame();
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(Brightness(pixels, leftX, sideY), 200) << "full once the hold has clicked";
    EXPECT_GT(Brightness(pixels, topX - 10, topY), 200);

    PushMouse(SDL_MOUSEBUTTONUP);
    pixels = scene.Frame();
    EXPECT_EQ(Brightness(pixels, leftX, sideY), 0);
    EXPECT_EQ(Brightness(pixels, rightX, sideY), 0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
