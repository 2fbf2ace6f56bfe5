#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/render/drawn_frame.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform {
namespace {

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

bool IsRed(const FramePixels& pixels, int x, int y) {
    uint8_t rgb[3];
    pixels.At(x, y, rgb);
    return rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60;
}

bool IsWhite(const FramePixels& pixels, int x, int y) {
    uint8_t rgb[3];
    pixels.At(x, y, rgb);
    return rgb[0] > 200 && rgb[1] > 200 && rgb[2] > 200;
}

// A 100 x 200 game in a window of the same size: window pixel (50 + x, 100 - y) shows design point
// (x, y). A 40 x 40 button hangs by the middle of its bottom edge from a parent at (10, 20), window pixel
// (60, 80); its picture is red in its own top-left quarter. However the parent mirrors it, the picture is
// drawn as its mirror image, and a tap reaches it where it is drawn and not on the other side of its pivot.
TEST(MirroredUiTest, AMirroredButtonIsDrawnAsItsMirrorImageWhereItsTapsLand) {
    testing::WindowScene scene({100.0f, 200.0f}, 100, 200, testing::WindowScene::InputFrom::Sdl);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    GameObject& parent = scene.Object("Mirror");
    parent.SetLocalPosition({10, 20, 0});
    GameObject& object = scene.Object("Button", &parent);
    UiRectangle& rectangle = object.AddComponent<UiRectangle>();
    rectangle.SetSize({40, 40});
    rectangle.SetPivot({0.5f, 0.0f});
    object.AddComponent<UiImage>().SetSprite(scene.Marked());
    int clicks = 0;
    object.AddComponent<UiButton>().OnClick().AddListener({&clicks, 1}, [&clicks] { ++clicks; });
    DrawnFrame drawn;
    scene.renderer().RecordInto(&drawn);

    enum Quarter { TopLeft, TopRight, BottomLeft, BottomRight };
    struct Case {
        const char* what;
        Vector2 scale;
        DrawnRect rect;  // window pixels
        Quarter red;
    };
    const Case cases[] = {
        {"as set", {1, 1}, {40, 40, 80, 80}, TopLeft},
        {"mirrored left to right", {-1, 1}, {40, 40, 80, 80}, TopRight},
        {"mirrored top to bottom", {1, -1}, {40, 80, 80, 120}, BottomLeft},
        {"mirrored both ways: a half turn", {-1, -1}, {40, 80, 80, 120}, BottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent.SetLocalScale(c.scale);
        const FramePixels pixels = scene.Frame();
        ASSERT_EQ(drawn.pictures.size(), 1u);
        const DrawnRect& rect = drawn.pictures[0].rect;
        EXPECT_NEAR(rect.left, c.rect.left, 0.01f);
        EXPECT_NEAR(rect.top, c.rect.top, 0.01f);
        EXPECT_NEAR(rect.right, c.rect.right, 0.01f);
        EXPECT_NEAR(rect.bottom, c.rect.bottom, 0.01f);
        // The middle of each quarter: only the marked one is red.
        const auto x = [&](int quarter) {
            return static_cast<int>(quarter % 2 == 0 ? c.rect.left + 10 : c.rect.left + 30);
        };
        const auto y = [&](int quarter) {
            return static_cast<int>(quarter < 2 ? c.rect.top + 10 : c.rect.top + 30);
        };
        for (int quarter = TopLeft; quarter <= BottomRight; ++quarter) {
            if (quarter == c.red) {
                EXPECT_TRUE(IsRed(pixels, x(quarter), y(quarter))) << "quarter " << quarter;
            } else {
                EXPECT_TRUE(IsWhite(pixels, x(quarter), y(quarter))) << "quarter " << quarter;
            }
        }

        // A tap on the drawn middle clicks; its reflection through the pivot does not.
        const Vector2 middle = c.rect.Centre();
        const Vector2 pivot{60, 80};
        const Vector2 across = pivot * 2.0f - middle;
        struct Tap {
            Vector2 at;
            int clicks;
        };
        for (const Tap tap : {Tap{middle, 1}, Tap{across, 0}}) {
            clicks = 0;
            PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(tap.at.x), static_cast<int>(tap.at.y));
            scene.Frame();
            PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(tap.at.x), static_cast<int>(tap.at.y));
            scene.Frame();
            EXPECT_EQ(clicks, tap.clicks) << "a tap at " << tap.at.x << ", " << tap.at.y;
        }
    }
}

}  // namespace
}  // namespace platform
