#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/play/play_command.h"

namespace pimo {
namespace {

const std::filesystem::path kGames =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games";

// The memory game played in the window is heard: SDL's disk driver takes the mix, and the scene's music
// sounds through it. A run for a screenshot stays silent, so this one takes none.
TEST(PlaySoundTest, TheWindowedGameIsHeardThroughTheSoundDevice) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pimo-play-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path output = folder / "output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    PlayOptions options;
    options.gameFile = kGames / "pimo/game.json";
    options.scene = "MemoryRepeatGame";
    options.replayFile = kGames / "pimo/replays/MemoryRepeatGame.json";
    options.frames = 100;
    options.windowWidth = 180;
    options.windowHeight = 320;
    options.settingsFile = folder / "settings.json";
    std::ostringstream out;
    std::ostringstream problems;
    const int result = PlayGame(options, out, problems);
    unsetenv("SDL_AUDIODRIVER");
    if (result == 4) {
        GTEST_SKIP() << problems.str();
    }
    ASSERT_EQ(result, 0) << problems.str();
    EXPECT_EQ(out.str().find("warning:"), std::string::npos) << out.str();

    std::ifstream in(output, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t loud = 0;
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto sample =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        loud += std::abs(sample) > 300 ? 1 : 0;
    }
    // 100 frames are 1.67 s; the tune plays through them at half volume (16-bit stereo, 44.1 kHz).
    EXPECT_GT(loud, static_cast<size_t>(1.2 * 44100 * 2)) << bytes.size() << " bytes";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pimo
