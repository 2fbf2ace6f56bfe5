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

// The demo's sound toggle stores its volume under "SoundVolume", the game file's master volume setting. A
// run with sound, on its own stored settings (holding `stored` when given) and its own input.
struct HeardRun {
    DiskOutput output;
    std::string transcript;

    HeardRun(const char* scene, double seconds, std::optional<float> stored, const std::string& input) {
        const std::filesystem::path settings = output.Folder() / "settings.json";
        if (stored) {
            StoredSettings(settings).SetFloat("SoundVolume", *stored);
        }
        pimo::RunOptions options;
        options.gameFile = kPimo / "game.json";
        options.scene = scene;
        options.seconds = seconds;
        options.sound = true;
        options.settingsFile = settings;
        if (!input.empty()) {
            options.replayFile = output.Folder() / "input.json";
            std::ofstream(options.replayFile) << R"({"input": [)" << input << "]}";
        }
        std::ostringstream out;
        std::ostringstream problems;
        EXPECT_EQ(pimo::RunGame(options, out, problems), 0);
        EXPECT_EQ(problems.str(), "");
        transcript = out.str();
    }
    bool Told(const std::string& line) const { return transcript.find(line) != std::string::npos; }
};

TEST(MasterVolumeTest, ARelaunchWithTheSoundOffKeepsTheStartMenuSilentFromItsFirstFrame) {
    const HeardRun run("PimoStartMenu", 1.2, 0.0f, "");
    EXPECT_TRUE(run.Told("frame 0 (0.000 s): master volume now 0\n")) << run.transcript;
    EXPECT_TRUE(run.Told("frame 1 (0.017 s): sound \"MenuMusic\" played")) << run.transcript;
    const PcmRecording heard = run.output.Recording();
    EXPECT_GT(heard.Seconds(), 1.1);
    EXPECT_EQ(heard.Peak(), 0);
}

// Off from the start, on at 1 s from the pause screen: the memory game's tune, playing all along, is heard
// from then on.
TEST(MasterVolumeTest, TogglingTheSoundOnBringsBackWhatPlays) {
    const HeardRun run("MemoryRepeatGame", 2.0, 0.0f,
                       R"({"at": 0.3, "click": "StartCanvas/StartButton"},
                          {"at": 0.6, "click": "Canvas/PauseButton"},
                          {"at": 1.0, "click": "PauseCanvas/SoundToggle"})");
    EXPECT_TRUE(run.Told("frame 60 (1.000 s): master volume now 1\n")) << run.transcript;
    const PcmRecording heard = run.output.Recording();
    const std::optional<double> back = heard.FirstSoundAfter(0.0);
    ASSERT_TRUE(back);
    EXPECT_GE(*back, 0.95);  // silent through the first second
    EXPECT_NEAR(heard.Seconds() - *back, 1.0, 0.15);
    EXPECT_GT(heard.Rms(heard.Seconds() - 0.3, 0.2), 0.01);
}

// Off in the memory game's pause screen: the start menu its home button leaves to is silent too, its
// music included.
TEST(MasterVolumeTest, TheSoundTurnedOffInOneSceneStaysOffInTheNext) {
    const HeardRun run("MemoryRepeatGame", 6.0, std::nullopt,
                       R"({"at": 0.3, "click": "StartCanvas/StartButton"},
                          {"at": 0.5, "click": "Canvas/PauseButton"},
                          {"at": 0.7, "click": "PauseCanvas/SoundToggle"},
                          {"at": 1.0, "click": "PauseCanvas/HomeButton"})");
    EXPECT_TRUE(run.Told("frame 42 (0.700 s): master volume now 0\n")) << run.transcript;
    ASSERT_TRUE(run.Told("scene \"PimoStartMenu\" loaded")) << run.transcript;
    EXPECT_TRUE(run.Told("sound \"MenuMusic\" played")) << run.transcript;
    const PcmRecording heard = run.output.Recording();
    const std::optional<double> tune = heard.FirstSoundAfter(0.0);
    ASSERT_TRUE(tune);  // the tune, until the toggle
    EXPECT_EQ(heard.Peak(*tune + 0.8, heard.Seconds()), 0);
}

}  // namespace
}  // namespace platform::testing
