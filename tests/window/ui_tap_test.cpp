#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/window_scene.h"

namespace platform {
namespace {

// A 100 x 200 game in a 300 x 200 window: the game's area is letterboxed from x 100 to 200. The button sits
// 50 design pixels above the centre, which is window pixel (150, 50) from the top-left.
class UiTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        GameObject& object = scene.Object("Play");
        object.SetLocalPosition({0, 50, 0});
        object.AddComponent<UiRectangle>().SetSize({40, 40});
        object.AddComponent<UiImage>();
        object.AddComponent<UiButton>().OnClick().AddListener({this, 1}, [this] { ++clicks; });
        scene.Frame();
    }

    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    static void PushFinger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 3;
        event.tfinger.x = x / 300.0f;  // normalised to the window, as SDL reports touches
        event.tfinger.y = y / 200.0f;
        SDL_PushEvent(&event);
    }
    // A press in one frame and its release in the next, as a quick tap arrives.
    void Tap(Uint32 down, Uint32 up, int x, int y, bool finger) {
        finger ? PushFinger(down, static_cast<float>(x), static_cast<float>(y)) : PushMouse(down, x, y);
        scene.Frame();
        finger ? PushFinger(up, static_cast<float>(x), static_cast<float>(y)) : PushMouse(up, x, y);
        scene.Frame();
        scene.Frame();
    }

    testing::WindowScene scene{{100.0f, 200.0f}, 300, 200, testing::WindowScene::InputFrom::Sdl};
    int clicks = 0;
};

TEST_F(UiTapTest, AMouseOrFingerTapOnTheButtonClicksItOnceAndATapBesideItDoesNot) {
    struct Case {
        const char* name;
        int x, y;
        bool finger;
        int clicks;
    };
    for (const Case& tap :
         {Case{"mouse on the button", 150, 50, false, 1}, Case{"finger on the button", 150, 50, true, 1},
          Case{"mouse beside it", 150, 120, false, 0},
          Case{"finger in the letterbox bar", 40, 50, true, 0}}) {
        SCOPED_TRACE(tap.name);
        clicks = 0;
        if (tap.finger) {
            Tap(SDL_FINGERDOWN, SDL_FINGERUP, tap.x, tap.y, true);
        } else {
            Tap(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, tap.x, tap.y, false);
        }
        EXPECT_EQ(clicks, tap.clicks);
    }
}

TEST_F(UiTapTest, AScreenOverTheButtonBlocksTheTap) {
    GameObject& pause = scene.Object("Pause");  // made later, so it lies on top; full screen
    pause.AddComponent<UiImage>();
    scene.Frame();
    Tap(SDL_FINGERDOWN, SDL_FINGERUP, 150, 50, true);
    EXPECT_EQ(clicks, 0);
    pause.SetActive(false);
    Tap(SDL_FINGERDOWN, SDL_FINGERUP, 150, 50, true);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
