#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/runtime_host.h"
#include "platform/ui/ui_image.h"
#include "tests/window/gl_call_count.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

struct Shown {
    int red, blue, green;
};

// Two scenes, each a canvas of one colour, in a window that fades between them by default (0.3 s out,
// 0.4 s in, through black: 18 and 24 frames of 1/60 s).
class SceneFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scene.Ready()) {
            GTEST_SKIP() << scene.Error();
        }
        for (const auto& [name, color] : {std::pair{"Red", Color{1.0f, 0.0f, 0.0f, 1.0f}},
                                          std::pair{"Blue", Color{0.0f, 0.0f, 1.0f, 1.0f}},
                                          std::pair{"Green", Color{0.0f, 1.0f, 0.0f, 1.0f}}}) {
            scene.runtime().AddScene(name, [color](Runtime& runtime) {
                runtime.CreateObject("Canvas").AddComponent<UiImage>().SetColor(color);
            });
        }
        RuntimeHost(scene.runtime()).LoadSceneNow("Red");
    }

    Shown Frame() {
        const FramePixels pixels = scene.Frame();
        uint8_t rgb[3];
        pixels.At(20, 20, rgb);
        return {rgb[0], rgb[2], rgb[1]};
    }

    WindowScene scene{{60.0f, 60.0f}, 60, 60};
};

TEST_F(SceneFadeTest, TheSceneThatIsLeftDarkensThenTheNewOneBrightensAndTheFirstSceneShowsAtOnce) {
    const Shown first = Frame();
    EXPECT_EQ(first.red, 255) << "nothing to fade from at the first scene";
    Frame();
    scene.runtime().LoadScene("Blue");  // replaces the scene at the end of the next frame

    std::vector<Shown> shown;
    for (int frame = 0; frame < 50; ++frame) {
        shown.push_back(Frame());
    }
    // The kept picture of the red scene darkens; no blue shows until it is black.
    size_t index = 0;
    for (; index < shown.size() && shown[index].blue == 0 && shown[index].red > 0; ++index) {
        if (index > 0) {
            EXPECT_LT(shown[index].red, shown[index - 1].red) << "frame " << index;
        }
    }
    EXPECT_GT(shown.front().red, 200) << "the fade out starts softly";
    EXPECT_GE(index, 15u);
    EXPECT_LE(index, 19u);
    // Then the blue scene comes out of black, with no red, and is whole by the end of the fade in.
    for (size_t next = index + 1; next < shown.size(); ++next) {
        EXPECT_EQ(shown[next].red, 0) << "frame " << next;
        EXPECT_GE(shown[next].blue, shown[next - 1].blue) << "frame " << next;
    }
    EXPECT_LT(shown[index + 12].blue, 200) << "half way in";
    EXPECT_GT(shown[index + 12].blue, 60) << "half way in";
    EXPECT_EQ(shown[index + 26].blue, 255);
}

TEST_F(SceneFadeTest, ALoadWhileFadingInFadesOutFromTheCoverThereIsWithNoFlash) {
    Frame();
    scene.runtime().LoadScene("Blue");
    int blue = 0;
    for (int frame = 0; frame < 30; ++frame) {
        blue = Frame().blue;  // 0.5 s: well into the fade in
    }
    ASSERT_GT(blue, 0);
    ASSERT_LT(blue, 255);
    scene.runtime().LoadScene("Red");
    const Shown next = Frame();
    EXPECT_EQ(next.red, 0) << "the kept picture is the blue scene";
    EXPECT_LE(next.blue, blue);
    EXPECT_GE(next.blue, blue - 8) << "the kept picture darkens from where it was";
    Shown last{};
    for (int frame = 0; frame < 60; ++frame) {
        last = Frame();
    }
    EXPECT_EQ(last.red, 255);
    EXPECT_EQ(last.blue, 0);
}

TEST_F(SceneFadeTest, OnlyTheFrameBeforeALoadIsCopiedForTheFadeAndAStillSceneAfterItDrawsNothing) {
    scene.renderer().DrawOnlyChanges(true);
    GlCallCount gl;
    for (int frame = 0; frame < 30; ++frame) {
        scene.PlayFrame();
    }
    EXPECT_EQ(gl.Copies(), 0) << "no load was asked for";
    scene.runtime().LoadScene("Blue");
    scene.PlayFrame();
    EXPECT_EQ(gl.Copies(), 1) << "the red scene, once, just before it went";
    int drawn = 0;
    for (int frame = 0; frame < 60; ++frame) {
        drawn += scene.PlayFrame() ? 1 : 0;  // 0.3 s out and 0.4 s in: 42 frames that change
    }
    EXPECT_EQ(gl.Copies(), 1);
    EXPECT_GE(drawn, 40);
    EXPECT_LE(drawn, 44);
    gl.Reset();
    EXPECT_FALSE(scene.PlayFrame()) << "the blue scene, whole and still";
    EXPECT_EQ(gl.All(), 0);
    EXPECT_EQ(Frame().blue, 255);
}

TEST_F(SceneFadeTest, ALoadWithNoPictureKeptForItFadesInRatherThanShowAnOlderScene) {
    Frame();
    scene.runtime().LoadScene("Blue");  // keeps the red scene
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    RuntimeHost(scene.runtime()).BeforeSceneLoad({});  // as a hidden page keeps nothing
    scene.runtime().LoadScene("Green");
    const Shown first = Frame();
    EXPECT_EQ(first.red, 0) << "the red scene is long gone";
    EXPECT_EQ(first.blue, 0) << "nothing kept the blue one";
    Shown last{};
    for (int frame = 0; frame < 30; ++frame) {
        last = Frame();
    }
    EXPECT_EQ(last.green, 255);
}

}  // namespace
}  // namespace platform::testing
