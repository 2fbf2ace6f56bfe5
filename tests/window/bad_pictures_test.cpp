/*
 * Draws scenes whose picture and font files are missing, damaged or far too large, and checks that
 * the renderer still starts, still draws and logs what failed. Each test writes its bad files to
 * the temporary folder, lists them in the renderer settings under a sprite name, adds sprites of
 * those names and runs frames. The log is then searched for the quoted sprite name, which ties a
 * warning to its picture. The files must be in place before the renderer is created, and are
 * removed at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/ui/text_label.h"
#include "tests/support/media_bytes.h"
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
    // The process id in the name keeps test runs going on at the same time from writing or
    // deleting each other's file.
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / ("pimo-broken-" + std::to_string(getpid()) + ".png");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the renderer can open the file.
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
    // The byte 0xff never occurs in valid UTF-8, so the label also takes malformed text through
    // drawing. The space after it ends the hex escape.
    scene.Object("Label").AddComponent<TextLabel>().SetText("Hi \xff there");
    // More than one frame is needed to show that a failure is told once: a warning repeated on
    // every draw would be counted three times.
    for (int frame = 0; frame < 3; ++frame) {
        scene.runtime().Frame();
        renderer->Draw(scene.runtime(), scene.window().PixelSize(), scene.window().PixelLetterbox());
    }
    const FramePixels pixels = ReadFramePixels(64, 64);
    uint8_t centre[3];
    pixels.At(32, 32, centre);
    // Only a fully black pixel fails here; the placeholder's exact colour is left open.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0) << "a placeholder shows where the picture failed";

    const std::vector<std::string> warnings = scene.runtime().GetLog().Texts(LogLevel::Warning);
    int broken_told = 0;
    int missing_told = 0;
    int font_told = 0;
    for (const std::string& warning : warnings) {
        // The comparison adds 1 or 0, so each total is the number of warnings that mention the
        // name.
        broken_told += warning.find("\"Broken\"") != std::string::npos;
        missing_told += warning.find("\"Missing\"") != std::string::npos;
        font_told += warning.find("font") != std::string::npos;
    }
    EXPECT_EQ(broken_told, 1);
    EXPECT_EQ(missing_told, 1);
    EXPECT_EQ(font_told, 1);
    std::filesystem::remove(broken);
}

// Pictures that once crashed the game or took gigabytes are refused before decoding, each with its reason,
// and drawn as placeholders.
TEST(BadPicturesTest, EachBadPictureIsToldWithItsReasonAndDrawnAsAPlaceholder) {
    WindowScene scene({64.0f, 64.0f}, 64, 64);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    // Each row of a PNG starts with a filter byte, so 8 grey pixels take 9 bytes and the 8 rows
    // take 72.
    const std::string whole = PngBytes(8, 8, kPngGrey, std::string(8 * 9, '\0'));
    const struct {
        const char* sprite;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"Overflowing", PngBytes(32768, 32768, kPngGrey, std::string(4 * 32769, '\0')),
         "it is 32768 x 32768 pixels, more than the 8192 pixels a side"},
        {"Bomb", PngBytes(100000, 100000, kPngGrey, ""), "it is 100000 x 100000 pixels"},
        {"Truncated", whole.substr(0, whole.size() - 20), "its PNG data does not decode"},
        {"NotAPicture", "this is not a picture", "it is not a PNG picture"},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pimo-bad-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    RendererSettings settings;
    for (const auto& c : cases) {
        const std::filesystem::path file = folder / (std::string(c.sprite) + ".png");
        // Binary mode keeps the bytes as they are on platforms that translate line ends.
        std::ofstream(file, std::ios::binary) << c.bytes;
        settings.images[c.sprite] = {file, {0.5f, 0.5f}, 64.0f};
    }
    std::string error;
    std::unique_ptr<SceneRenderer> renderer =
        SceneRenderer::Create(scene.runtime().GetLog(), settings, error);
    ASSERT_NE(renderer, nullptr) << error;
    scene.Object("Camera").AddComponent<Camera>().SetOrthographicSize(0.5f);
    for (const auto& c : cases) {
        auto& sprite = scene.Object(c.sprite).AddComponent<SpriteRenderer>();
        sprite.SetSprite(scene.runtime().GetAssets().AddSprite(c.sprite));
    }
    scene.runtime().Frame();
    renderer->Draw(scene.runtime(), scene.window().PixelSize(), scene.window().PixelLetterbox());

    const std::vector<std::string> warnings = scene.runtime().GetLog().Texts(LogLevel::Warning);
    for (const auto& c : cases) {
        // The quotes are part of the search, so a bare name inside a file path such as Bomb.png
        // does not count as a match.
        const std::string name = std::string("\"") + c.sprite + "\"";
        const auto told = std::find_if(warnings.begin(), warnings.end(), [&](const std::string& warning) {
            return warning.find(name) != std::string::npos;
        });
        // Has to be fatal, because the next checks dereference the iterator.
        ASSERT_NE(told, warnings.end()) << c.sprite;
        EXPECT_NE(told->find(c.reason), std::string::npos) << *told;
        EXPECT_NE(told->find("it shows as a placeholder"), std::string::npos) << *told;
    }
    EXPECT_EQ(renderer->Textures().LoadedCount(), 0u) << "none of them is uploaded";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::testing
