#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/commands.h"

namespace pimo {
namespace {

const std::filesystem::path kPimo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo";

// A pad's note, once for each tap and once for each note of the playback: never twice in one frame, and
// always the tapped pad's own note. Both replays: the won game, and the lost one with its retry.
TEST(MemoryPadSoundTest, EachTapOnAPadSoundsItsOwnNoteOnce) {
    const std::map<std::string, std::string> notes = {{"Pad0", "MemoryNoteDo"},
                                                      {"Pad1", "MemoryNoteMi"},
                                                      {"Pad2", "MemoryNoteSol"},
                                                      {"Pad3", "MemoryNoteTi"}};
    const std::regex tap(R"re(^frame (\d+) .*input: click on "Canvas/ButtonsHolder/(Pad\d)"$)re");
    const std::regex note(R"re(^frame (\d+) .*: sound "(MemoryNote\w+)" played)re");
    for (const char* replay : {"MemoryRepeatGame.json", "MemoryRepeatGame-GameOver.json"}) {
        SCOPED_TRACE(replay);
        RunOptions options;
        options.gameFile = kPimo / "game.json";
        options.scene = "MemoryRepeatGame";
        options.replayFile = kPimo / "replays" / replay;  // each played to its end
        std::ostringstream transcript;
        std::ostringstream problems;
        ASSERT_EQ(RunGame(options, transcript, problems), 0);
        EXPECT_EQ(problems.str(), "");

        std::map<std::string, std::string> tappedAt;  // frame: pad
        std::map<std::string, std::vector<std::string>> notesAt;
        std::istringstream lines(transcript.str());
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, tap)) {
                tappedAt[match[1]] = match[2];
            } else if (std::regex_search(line, match, note)) {
                notesAt[match[1]].push_back(match[2]);
            }
        }
        ASSERT_GE(tappedAt.size(), 2u) << transcript.str();
        for (const auto& [frame, pad] : tappedAt) {
            EXPECT_EQ(notesAt[frame], std::vector<std::string>{notes.at(pad)}) << "frame " << frame;
        }
        for (const auto& [frame, played] : notesAt) {
            EXPECT_EQ(played.size(), 1u) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace pimo
