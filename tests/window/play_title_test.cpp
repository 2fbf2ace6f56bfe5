#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/play_command.h"

namespace pimo {
namespace {

const std::filesystem::path kTour =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games/tour";

void PushClick(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 135;  // the welcome scene's Start button in a 270 x 480 window
    event.button.y = 290;
    SDL_PushEvent(&event);
}

// The window's title names the scene a person sees, by its title in the game file ("Hello" for the
// welcome scene), or by its name when it has none (the garden), and follows each load.
TEST(PlayTitleTest, TheWindowTitleFollowsEverySceneLoad) {
    std::vector<std::string> titles;
    PlayOptions options;
    options.gameFile = kTour;
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.fast = true;
    options.frames = 30;
    options.settingsFile = std::filesystem::path(::testing::TempDir()) / "pimo-play-title-settings.json";
    options.beforeFrame = [&titles](uint64_t frame) {
        if (frame == 2 || frame == 30) {
            titles.emplace_back(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()));
        }
        if (frame == 8) {
            PushClick(SDL_MOUSEBUTTONDOWN);
        } else if (frame == 10) {
            PushClick(SDL_MOUSEBUTTONUP);
        }
    };
    std::ostringstream played;
    std::ostringstream problems;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int result = PlayGame(options, played, problems);
    unsetenv("SDL_AUDIODRIVER");
    if (result == 4) {
        GTEST_SKIP() << problems.str();
    }
    ASSERT_EQ(result, 0) << problems.str();
    ASSERT_NE(played.str().find("scene \"Garden\" loaded"), std::string::npos) << played.str();
    EXPECT_EQ(titles, (std::vector<std::string>{"Pimo - Hello", "Pimo - Garden"}));
    std::filesystem::remove(options.settingsFile);
}

}  // namespace
}  // namespace pimo
