#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "platform/settings/stored_settings.h"
#include "tests/sdl_audio/disk_output.h"

namespace platform::testing {
namespace {

const std::filesystem::path kPimo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo";

// A heard run of the start menu on the given stored settings, its sound switch tapped at the given second.
struct MenuRun {
    DiskOutput output;
    std::string transcript;

    MenuRun(const std::filesystem::path& settings, double seconds, double switchAt) {
        pimo::RunOptions options;
        options.gameFile = kPimo / "game.json";
        options.scene = "PimoStartMenu";
        options.seconds = seconds;
        options.sound = true;
        options.settingsFile = settings;
        options.replayFile = output.Folder() / "input.json";
        std::ofstream(options.replayFile)
            << R"({"input": [{"at": )" << switchAt << R"(, "click": "Canvas/SoundToggle"}]})";
        std::ostringstream out;
        std::ostringstream problems;
        EXPECT_EQ(pimo::RunGame(options, out, problems), 0);
        EXPECT_EQ(problems.str(), "");
        transcript = out.str();
    }
};

// The game's frames keep to the clock only as well as the machine lets them; on a loaded one the tap's
// frame is heard up to this late in the output, which the disk driver writes in real time.
constexpr double kFrameLateness = 0.3;

// First run: the menu music is heard until the switch turns it off. The next run starts silent and stays
// so until the switch turns the sound back on, at full master volume (not the music's own 0.45).
TEST(StartMenuSoundSwitchTest, OffSilencesTheMusicForThisRunAndTheNextUntilSwitchedOn) {
    const pimo::TemporaryFolder stored;
    const std::filesystem::path settings = stored.Path() / "settings.json";
    {
        const MenuRun first(settings, 2.0, 1.0);
        const PcmRecording heard = first.output.Recording();
        EXPECT_GT(heard.Rms(0.5, 0.4), 0.005) << "the music plays before the switch";
        EXPECT_EQ(heard.Peak(1.0 + kFrameLateness, heard.Seconds()), 0) << first.transcript;
        EXPECT_EQ(StoredSettings(settings).GetFloat("SoundVolume", -1.0f), 0.0f);
    }
    const MenuRun next(settings, 2.0, 1.0);
    EXPECT_NE(next.transcript.find("frame 0 (0.000 s): master volume now 0\n"), std::string::npos)
        << next.transcript;
    const PcmRecording heard = next.output.Recording();
    EXPECT_EQ(heard.Peak(0.0, 0.98), 0) << "silent from the first frame";
    const std::optional<double> back = heard.FirstSoundAfter(0.0);
    ASSERT_TRUE(back);
    EXPECT_GE(*back, 0.9);
    EXPECT_LE(*back, 1.0 + kFrameLateness);
    EXPECT_GT(heard.Rms(1.5, 0.4), 0.005) << "the music is back";
    EXPECT_EQ(StoredSettings(settings).GetFloat("SoundVolume", -1.0f), 1.0f);
}

}  // namespace
}  // namespace platform::testing
