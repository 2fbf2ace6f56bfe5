#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/game_file.h"
#include "tests/window/window_scene.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

void SaveColourPng(const fs::path& file, uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> rgba;
    for (int pixel = 0; pixel < 16; ++pixel) {
        rgba.insert(rgba.end(), {red, green, blue, 255});
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 4, 4, 32, 16, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// A game's pictures are read at their first draw, long after the game was checked. A picture replaced
// in between by a link to a file outside the game's folder is refused, and one that is a pipe is refused
// without waiting for a writer: both draw as placeholders with one warning each, while a good picture
// beside them draws as itself. A font that is a pipe is refused as well.
TEST(GamePicturesTest, APictureMadeALinkOutAfterTheStartOrAPipeDrawsAsAPlaceholder) {
    WindowScene scene({64.0f, 64.0f}, 64, 64);
    if (!scene.Ready()) {
        GTEST_SKIP() << scene.Error();
    }
    const fs::path root = fs::temp_directory_path() / ("pimo-game-pictures-" + std::to_string(getpid()));
    const fs::path folder = root / "game";
    fs::remove_all(root);
    fs::create_directories(folder / "scenes");
    SaveColourPng(folder / "good.png", 255, 0, 0);
    SaveColourPng(folder / "swapped.png", 255, 0, 0);
    SaveColourPng(root / "outside.png", 0, 255, 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.ttf").c_str(), 0644), 0);
    std::ofstream(folder / "scenes/main.json") << R"({"objects": []})";
    std::ofstream(folder / "game.json")
        << R"({"scenes": [{"name": "Main", "index": 0, "file": "scenes/main.json"}],
        "assets": {"sprites": [{"id": "Good", "image": "good.png", "pixelsPerUnit": 4},
                               {"id": "Swapped", "image": "swapped.png", "pixelsPerUnit": 4},
                               {"id": "Piped", "image": "pipe.png", "pixelsPerUnit": 4}]}})";
    KindRegistry kinds;
    RegisterBuiltInKinds(kinds);
    const GameFileResult game = ReadGameFile(folder / "game.json", kinds);
    ASSERT_TRUE(game.Ok()) << FormatProblems(game.problems);

    // As `pimo play` starts: the renderer gets the game's pictures and the folder they are read beneath.
    RendererSettings settings;
    for (const GameSpriteImage& image : game.game->spriteImages) {
        settings.images[image.sprite] = {
            image.file, {image.pivotX, image.pivotY}, image.pixelsPerUnit, game.game->folder};
    }
    settings.background = Color::Black();
    settings.font = folder / "pipe.ttf";
    std::string error;
    ::alarm(20);  // a pipe opened for reading waits for a writer: a regression ends here, not in a hang
    std::unique_ptr<SceneRenderer> renderer =
        SceneRenderer::Create(scene.runtime().GetLog(), settings, error);
    ASSERT_NE(renderer, nullptr) << error;

    // After the start, before the first draw.
    fs::remove(folder / "swapped.png");
    fs::create_symlink(root / "outside.png", folder / "swapped.png");

    scene.Object("Camera").AddComponent<Camera>().SetOrthographicSize(1.5f);  // three units across
    const char* const names[] = {"Swapped", "Good", "Piped"};
    std::vector<const Sprite*> sprites;
    for (int index = 0; index < 3; ++index) {
        GameObject& object = scene.Object(names[index]);
        object.SetPosition({static_cast<float>(index - 1), 0.0f, 0.0f});
        sprites.push_back(scene.runtime().GetAssets().AddSprite(names[index]));
        object.AddComponent<SpriteRenderer>().SetSprite(sprites.back());
    }
    for (int frame = 0; frame < 2; ++frame) {
        scene.runtime().Frame();
        renderer->Draw(scene.runtime(), scene.window().PixelSize(), scene.window().PixelLetterbox());
    }
    ::alarm(0);

    EXPECT_TRUE(renderer->Textures().Of(*sprites[0]).placeholder);
    EXPECT_FALSE(renderer->Textures().Of(*sprites[1]).placeholder);
    EXPECT_TRUE(renderer->Textures().Of(*sprites[2]).placeholder);
    const FramePixels pixels = ReadFramePixels(64, 64);
    uint8_t swapped[3];
    uint8_t good[3];
    pixels.At(11, 32, swapped);
    pixels.At(32, 32, good);
    EXPECT_GT(swapped[0], 100) << "the picture outside the folder is not what is drawn";
    EXPECT_EQ(good[0], 255);
    EXPECT_EQ(good[1], 0);

    int swappedTold = 0;
    int pipedTold = 0;
    int fontTold = 0;
    for (const std::string& warning : scene.runtime().GetLog().Texts(LogLevel::Warning)) {
        swappedTold += warning.find("\"Swapped\"") != std::string::npos &&
                       warning.find("leads out of the game's folder") != std::string::npos;
        pipedTold += warning.find("\"Piped\"") != std::string::npos &&
                     warning.find("is not a plain file") != std::string::npos;
        fontTold += warning.find("pipe.ttf is not a plain file; labels show as boxes") != std::string::npos;
    }
    EXPECT_EQ(swappedTold, 1);
    EXPECT_EQ(pipedTold, 1);
    EXPECT_EQ(fontTold, 1);
    renderer.reset();
    fs::remove_all(root);
}

}  // namespace
}  // namespace platform::testing
