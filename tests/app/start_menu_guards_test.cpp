#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/temporary_folder.h"

namespace pimo {
namespace {

const std::filesystem::path kPimo =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "pimo";

// The start menu's Quit button, drawn in the bottom-left corner, in the screen's pixels from there, y up.
constexpr const char* kQuit = "[90, 110]";

// Only a parent's 2 s hold on Quit ends the game; what a child does by chance does not. Each case is the
// menu's input and the second at which the game quits (0: it never does in the 4 s run).
TEST(StartMenuGuardsTest, QuitNeedsAPressHeldTwoSeconds) {
    const struct {
        const char* what;
        std::string input;
        double quitsAt;
    } cases[] = {
        {"a tap", R"({"at": 1.0, "tap": )" + std::string(kQuit) + "}", 0.0},
        {"taps in a row",
         R"({"at": 1.0, "tap": )" + std::string(kQuit) + R"(}, {"at": 1.2, "tap": )" + kQuit +
             R"(}, {"at": 1.4, "tap": )" + kQuit + "}",
         0.0},
        {"a press let go after 1.5 s",
         R"({"at": 1.0, "press": )" + std::string(kQuit) + R"(}, {"at": 2.5, "release": )" + kQuit + "}",
         0.0},
        {"a press slid off before 2 s",
         R"({"at": 1.0, "press": )" + std::string(kQuit) +
             R"(}, {"at": 1.5, "move": [540, 960]}, {"at": 3.5, "release": [540, 960]})",
         0.0},
        {"the Cancel key", R"({"at": 1.0, "button": "Cancel"})", 0.0},
        {"a press held", R"({"at": 1.0, "press": )" + std::string(kQuit) + "}", 3.0},
    };
    const std::regex quit(R"re(frame \d+ \(([\d.]+) s\): the game quits)re");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        RunOptions options;
        options.gameFile = kPimo / "game.json";
        options.scene = "PimoStartMenu";
        options.seconds = 4.0;
        options.replayFile = folder.Path() / "input.json";
        std::ofstream(options.replayFile) << R"({"input": [)" << c.input << "]}";
        std::ostringstream transcript;
        std::ostringstream problems;
        ASSERT_EQ(RunGame(options, transcript, problems), 0);
        EXPECT_EQ(problems.str(), "");
        std::smatch match;
        const std::string told = transcript.str();
        if (c.quitsAt == 0.0) {
            EXPECT_FALSE(std::regex_search(told, match, quit)) << told;
            EXPECT_NE(told.find("end of the run in scene \"PimoStartMenu\""), std::string::npos) << told;
        } else {
            ASSERT_TRUE(std::regex_search(told, match, quit)) << told;
            EXPECT_NEAR(std::stod(match[1]), c.quitsAt, 0.05) << told;
        }
    }
}

}  // namespace
}  // namespace pimo
