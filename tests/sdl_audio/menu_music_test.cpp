#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "tests/sdl_audio/disk_output.h"

namespace platform::testing {
namespace {

const std::filesystem::path kPimo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo";

// What a child hears as the start menu opens: its music at once, softly under the game's louder sounds,
// never clipped, and going on rather than one short sound.
TEST(MenuMusicTest, TheStartMenuSoundsItsMusicSoftlyFromItsFirstFrame) {
    DiskOutput output;
    pimo::RunOptions options;
    options.gameFile = kPimo / "game.json";
    options.scene = "PimoStartMenu";
    options.seconds = 1.2;
    options.sound = true;
    std::ostringstream transcript;
    std::ostringstream problems;
    ASSERT_EQ(pimo::RunGame(options, transcript, problems), 0);
    EXPECT_EQ(problems.str(), "");
    ASSERT_NE(transcript.str().find("frame 1 (0.017 s): sound \"MenuMusic\" played"), std::string::npos)
        << transcript.str();

    const std::vector<float> samples = output.Samples();
    const std::optional<Sounding> music = FindSound(samples, 0.0, 1.2);
    ASSERT_TRUE(music);
    EXPECT_LT(music->start, 0.2);
    for (double at = music->start; at + 0.25 <= 1.1; at += 0.25) {
        const float peak = Peak(samples, at, at + 0.25);
        EXPECT_GT(peak, 0.1f) << "at " << at;   // each beat is heard
        EXPECT_LT(peak, 0.35f) << "at " << at;  // and stays soft
    }
}

}  // namespace
}  // namespace platform::testing
