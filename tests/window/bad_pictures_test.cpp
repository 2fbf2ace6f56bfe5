/*
 * Draws a scene whose picture files and font cannot be loaded, and checks that rendering goes on
 * without repeating its warnings. The renderer is created from settings that point at a garbage
 * file and at two nonexistent paths, then draws the same scene for three frames. Afterwards one
 * pixel is read back and the warnings are counted by what they mention.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/camera.h"
#include "platform/media/sprite_renderer.h"
#include "platform/ui/text_label.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

// A broken picture, a missing one and a missing font: each is said once in the log, and the frame is
// still drawn, with placeholders and boxes where the files failed.
TEST(BadPicturesTest, BrokenOrMissingFilesDrawPlaceholdersAndAreToldOnce) {
    WindowScene scene({64.0f, 64.0f}, 64, 64);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    // The process id in the name keeps test processes running side by side from sharing the file.
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("pimo-broken-" + std::to_string(getpid()) + ".png");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the renderer is created.
    std::ofstream(broken) << "this is not a picture";
    RendererSettings settings;
    settings.images["Broken"] = {broken, {0.5f, 0.5f}, 64.0f};
    settings.images["Missing"] = {"/nonexistent/missing.png", {0.5f, 0.5f}, 64.0f};
    settings.font = "/nonexistent/font.ttf";
    std::string error;
    std::unique_ptr<SceneRenderer> renderer =
        SceneRenderer::Create(scene.runtime().GetLog(), settings, error);
    ASSERT_NE(renderer, nullptr) << error;

    scene.Object("Camera").AddComponent<Camera>().SetOrthographicSize(0.5f);
    for (const char* name : {"Broken", "Missing"}) {
        auto& sprite = scene.Object(name).AddComponent<SpriteRenderer>();
        sprite.SetSprite(scene.runtime().GetAssets().AddSprite(name));
    }
    // The byte 0xff never occurs in valid UTF-8, so the label also carries a malformed string. The
    // space after it ends the hex escape.
    scene.Object("Label").AddComponent<TextLabel>().SetText("Hi \xff there");
    // Several frames, since a warning repeated on each draw would show up only as a count above
    // one.
    for (int frame = 0; frame < 3; ++frame) {
        scene.runtime().Frame();
        renderer->Draw(scene.runtime(), scene.window().PixelSize(), scene.window().PixelLetterbox());
    }
    const FramePixels pixels = ReadFramePixels(64, 64);
    uint8_t centre[3];
    pixels.At(32, 32, centre);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0) << "a placeholder shows where the picture failed";

    const std::vector<std::string> warnings = scene.runtime().GetLog().Texts(LogLevel::Warning);
    int broken_told = 0;
    int missing_told = 0;
    int font_told = 0;
    for (const std::string& warning : warnings) {
        broken_told += warning.find("\"Broken\"") != std::string::npos;
        missing_told += warning.find("\"Missing\"") != std::string::npos;
        font_told += warning.find("font") != std::string::npos;
    }
    EXPECT_EQ(broken_told, 1);
    EXPECT_EQ(missing_told, 1);
    EXPECT_EQ(font_told, 1);
    std::filesystem::remove(broken);
}

}  // namespace
}  // namespace platform::testing
