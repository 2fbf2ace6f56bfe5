#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "app/commands.h"
#include "tests/sdl_audio/disk_output.h"

namespace platform::testing {
namespace {

const std::filesystem::path kPimo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo";

// The pad's notes as the demo's sound files play them (games/pimo/sounds/make_sounds).
const std::map<std::string, double> kNoteFrequencies = {
    {"MemoryNoteDo", 523.25}, {"MemoryNoteMi", 659.26}, {"MemoryNoteSol", 783.99}, {"MemoryNoteTi", 987.77}};

// Each note, the judgements and the victory over the tune: the loudest overlaps the demo makes (round ends,
// the victory) stay at or under -1 dBFS, with no sample at full scale.
TEST(MemoryGameSoundTest, TheWonReplayHeardThroughTheDeviceSoundsEachNoteAtItsFrameAndNeverClips) {
    DiskOutput output;
    pimo::RunOptions options;
    options.gameFile = kPimo / "game.json";
    options.scene = "MemoryRepeatGame";
    options.replayFile = kPimo / "replays" / "MemoryRepeatGame.json";
    options.seconds = 12.0;  // past the last note, into the victory
    options.sound = true;
    std::ostringstream transcript;
    std::ostringstream problems;
    ASSERT_EQ(pimo::RunGame(options, transcript, problems), 0);
    EXPECT_EQ(problems.str(), "");
    const std::vector<float> samples = output.Samples();

    // The tune starts with the first frame: the output's first sound marks that frame.
    ASSERT_NE(transcript.str().find("frame 1 (0.017 s): sound \"MemoryTune\" played"), std::string::npos);
    const std::optional<Sounding> tune = FindSound(samples, 0.0, 1.0);
    ASSERT_TRUE(tune);
    const std::regex note(R"re(frame (\d+) \([^)]*\): sound "(MemoryNote\w+)" played)re");
    int heard = 0;
    std::istringstream lines(transcript.str());
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, note)) {
            continue;
        }
        const double at = tune->start + (std::stod(match[1]) - 1.0) / 60.0;
        const double frequency = kNoteFrequencies.at(match[2]);
        // Quiet at the note's pitch just before its frame, loud just after.
        EXPECT_LT(ToneAmplitude(samples, at - 0.08, 0.05, frequency), 0.02) << line;
        EXPECT_GT(ToneAmplitude(samples, at + 0.03, 0.05, frequency), 0.2) << line;
        ++heard;
    }
    EXPECT_GE(heard, 10) << transcript.str();

    const PcmRecording recording = output.Recording();
    EXPECT_LE(recording.Peak(), PcmRecording::kMinusOneDbfs);
    EXPECT_EQ(recording.CountAtLeast(PcmRecording::kFullScale), 0u);
    EXPECT_GT(recording.Peak(), PcmRecording::kFullScale / 2);  // the notes are heard loud, not turned down
}

}  // namespace
}  // namespace platform::testing
