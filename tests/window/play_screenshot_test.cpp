/*
 * Runs the windowed play command, PlayGame, on real game files and judges it by its result code,
 * its messages and the PNG it saves. The demo test plays each scene twice with the same replay,
 * loads both pictures through ReadPng and compares their bytes. Result 4 is taken as a reason to
 * skip, 0 as success, and 1 is expected for a game file that is not there.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "app/play/play_command.h"

namespace pimo {
namespace {

// The environment variable wins over the path compiled in. It is tested for null first because a
// path must not be built from a null pointer.
const std::filesystem::path kGames =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games";

struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Gives the picture as tightly packed RGB bytes, top row first. A file that cannot be loaded gives
// an empty Png of width 0, which the caller's size check turns into a failure.
Png ReadPng(const std::filesystem::path& file) {
    Png png;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return png;
    }
    // Whatever format the PNG was loaded in, three bytes a pixel in the order red, green, blue
    // come out, which the colour count below relies on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    png.width = rgb->w;
    png.height = rgb->h;
    for (int row = 0; row < rgb->h; ++row) {
        // Rows are found by pitch, which may be larger than width x 3. Copying row by row keeps
        // any padding out of the comparison.
        const auto* line = static_cast<const uint8_t*>(rgb->pixels) + row * rgb->pitch;
        png.rgb.insert(png.rgb.end(), line, line + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return png;
}

// Every demo scene, replayed for two seconds in a small window: the picture has the window's size, is
// not one flat colour, and the same run twice gives the same pixels.
TEST(PlayScreenshotTest, EveryDemoSceneGivesTheSamePictureTwiceAndItShowsSomething) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pimo-play-shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const char* scenes[] = {"PimoStartMenu", "MiningMinigame",   "FishingMinigame", "CookingMinigame",
                            "MochiPounding", "MemoryRepeatGame", "DragAndSnap",     "Feeding",
                            "HiddenItems",   "ButtonPress"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        std::vector<Png> shots;
        for (int run = 0; run < 2; ++run) {
            PlayOptions options;
            options.gameFile = kGames / "pimo/game.json";
            options.scene = scene;
            options.replayFile = kGames / "pimo/replays" / (std::string(scene) + ".json");
            options.frames = 120;
            options.fast = true;
            options.windowWidth = 180;
            options.windowHeight = 320;
            // Each run has a settings file of its own, so nothing stored there by the first run
            // can change the picture of the second.
            options.settingsFile = folder / (std::string(scene) + std::to_string(run) + ".json");
            options.screenshot = folder / (std::string(scene) + std::to_string(run) + ".png");
            std::ostringstream out;
            std::ostringstream problems;
            const int result = PlayGame(options, out, problems);
            if (result == 4) {
                GTEST_SKIP() << problems.str();
            }
            ASSERT_EQ(result, 0) << problems.str();
            shots.push_back(ReadPng(options.screenshot));
        }
        // Checked before the pixels are compared: two unreadable pictures would both be empty and
        // so count as equal.
        ASSERT_EQ(shots[0].width, 180);
        ASSERT_EQ(shots[0].height, 320);
        EXPECT_TRUE(shots[0].rgb == shots[1].rgb) << "two runs gave different pictures";
        std::set<uint32_t> colours;
        // Written as at + 2 < size so that an empty vector ends the loop at once; size() - 2 would
        // wrap round to a huge number.
        for (size_t at = 0; at + 2 < shots[0].rgb.size(); at += 3) {
            // Packs a pixel into one number, so (255, 128, 0) becomes 0xFF8000 and the set counts
            // distinct colours.
            colours.insert(shots[0].rgb[at] << 16 | shots[0].rgb[at + 1] << 8 | shots[0].rgb[at + 2]);
        }
        EXPECT_GT(colours.size(), 8u) << "the picture is (nearly) one flat colour";
    }
    std::filesystem::remove_all(folder);
}

TEST(PlayScreenshotTest, AGameThatIsNotThereIsAProblemNotACrash) {
    PlayOptions options;
    options.gameFile = kGames / "no-such-game.json";
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(PlayGame(options, out, problems), 1);
    EXPECT_FALSE(problems.str().empty());
}

}  // namespace
}  // namespace pimo
