/*
 * Checks that a scene which stays the same costs no GL draws or clears, and that a change to it is
 * drawn in the next frame. Each test first lets the scene settle, so that the setup's own drawing
 * is not mistaken for the change under test. PlayFrame then tells whether a frame was drawn, and
 * GlCallCount, where used, confirms it from the GL calls.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/media/particle_effect.h"
#include "platform/objects/camera.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "tests/window/gl_call_count.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

// A grey button on a canvas, in a window that draws only what changed, as `pimo play` does.
class DrawingOnlyChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also keeps the test body from running, so the bodies may use pad and image
        // without a null check.
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        scene.renderer().DrawOnlyChanges(true);
        GameObject& canvas = scene.Object("Canvas");
        canvas.AddComponent<UiRectangle>().SetSize({60.0f, 60.0f});
        pad = &scene.Object("Pad", &canvas);
        pad->AddComponent<UiRectangle>().SetSize({30.0f, 30.0f});
        image = &pad->AddComponent<UiImage>();
        image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        pad->AddComponent<UiButton>().SetPressedColor({1.0f, 0.0f, 0.0f, 1.0f});
    }

    // Plays frames until one draws nothing, and gives how many it took.
    int Settle() {
        // The still frame is counted too: 1 means nothing was left to draw, 2 that one frame drew
        // and the next did not. A scene still drawing after ten frames gives -1, which matches no
        // expected count.
        for (int frame = 1; frame <= 10; ++frame) {
            if (!scene.PlayFrame()) {
                return frame;
            }
        }
        return -1;
    }

    uint8_t GreenAtCentre() {
        const FramePixels pixels = scene.Frame();
        uint8_t rgb[3];
        // The pad, 30 wide in the middle of 60 pixels, covers 15 to 45, so this pixel is its own.
        // Green tells the states apart because the pressed red has none.
        pixels.At(30, 30, rgb);
        return rgb[1];
    }

    WindowScene scene{{60.0f, 60.0f}, 60, 60};
    GameObject* pad = nullptr;
    UiImage* image = nullptr;
};

TEST_F(DrawingOnlyChangesTest, AStillSceneCostsTheGpuNothingOnceDrawnAndEveryKindOfChangeDrawsIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases run in this order on one scene: the object must be hidden before bringing it back
    // can be a change.
    const Case cases[] = {
        {"a colour",
         [&] {
             image->SetColor({0.2f, 0.9f, 0.2f, 1.0f});
         }},
        {"a move of half a pixel",
         [&] {
             pad->SetLocalPosition({0.5f, 0.0f, 0.0f});
         }},
        {"an object hidden", [&] { pad->SetActive(false); }},
        {"an object back", [&] { pad->SetActive(true); }},
        {"the window resized", [&] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 80, 60); }},
        {"the host asking, as for an uncovered window", [&] { scene.renderer().Redraw(); }},
    };
    EXPECT_EQ(Settle(), 2) << "the first frame draws, the second is the same";
    GlCallCount gl;
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE(scene.PlayFrame());
    }
    EXPECT_EQ(gl.All(), 0) << "draws " << gl.Draws() << ", clears " << gl.Clears();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.change();
        gl.Reset();
        EXPECT_TRUE(scene.PlayFrame());
        // Clears rather than draws, because a hidden pad leaves no image to draw, yet the old one
        // must be wiped.
        EXPECT_GT(gl.Clears(), 0);
        gl.Reset();
        EXPECT_EQ(Settle(), 1);
        EXPECT_EQ(gl.All(), 0);
    }
}

TEST_F(DrawingOnlyChangesTest, AFingerOnTheButtonDrawsItPressedAndLiftedDrawsItAgainThenNothing) {
    Settle();
    scene.device().MovePointer({30.0f, 30.0f});
    scene.device().PressPointer();
    EXPECT_TRUE(scene.PlayFrame());
    EXPECT_EQ(Settle(), 1) << "held still, the pressed button is drawn once";
    EXPECT_LT(GreenAtCentre(), 3) << "pressed: the grey times the red pressed colour";
    scene.device().ReleasePointer();
    EXPECT_TRUE(scene.PlayFrame());
    EXPECT_EQ(Settle(), 1);
    EXPECT_NEAR(GreenAtCentre(), 128, 2) << "lifted: the button's own grey";
}

TEST_F(DrawingOnlyChangesTest, AFadingParticleBurstIsDrawnEveryFrameItLivesAndNothingOnceItHasDied) {
    scene.Object("Camera").AddComponent<Camera>().SetOrthographicSize(3.0f);
    auto& effect = scene.Object("Sparkles").AddComponent<ParticleEffect>();
    ParticleSettings settings;
    settings.burst = 4;
    settings.lifetime = 0.25f;  // 15 frames
    // With no motion and one size, only the fading alpha changes from frame to frame.
    settings.speed = 0.0f;
    settings.startSize = settings.endSize = 1.0f;
    settings.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    settings.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    effect.SetSettings(settings);
    effect.SetSprite(scene.White());
    Settle();
    effect.Play();
    int drawn = 0;
    for (int frame = 0; frame < 30; ++frame) {
        drawn += scene.PlayFrame() ? 1 : 0;
    }
    // 15 frames of life and one more to wipe the last particles make 16, with a little room for
    // rounding.
    EXPECT_GE(drawn, 14) << "every frame of the fade out";
    EXPECT_LE(drawn, 17) << "and the one without them, then nothing";
    GlCallCount gl;
    EXPECT_FALSE(scene.PlayFrame());
    EXPECT_EQ(gl.All(), 0);
}

}  // namespace
}  // namespace platform::testing
