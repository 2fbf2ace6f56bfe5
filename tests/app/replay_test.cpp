/*
 * Exercises the reading of replays, from JSON text and from a file on disk. Text goes through
 * ParseReplayText together with the length of a frame in seconds, and the result holds either a
 * replay, whose inputs are ordered by frame, or a list of problems, each with a message and the
 * path of the JSON value at fault. The tests check both outcomes, the limit on the number of
 * entries, and the refusal of paths that are not regular files. One test reads its replay out of
 * the project's documentation, so that page and the parser have to change together.
 */
#include "app/replay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pimo {
namespace {

// The entries are listed out of frame order on purpose: the result is sorted by frame, and entries
// of the same frame keep the order of the text. Frame 3 therefore holds the click before the Space
// key, and frame 4 the Cancel button before the move.
TEST(ReplayTest, EntriesBecomeInputOnTheirFramesInOrder) {
    const ReplayResult result = ParseReplayText(R"({"input": [
        {"at": 0.3, "click": "Canvas/Go"},
        {"frame": 1, "tap": [10, 20]},
        {"at": 0.3, "key": "Space"},
        {"at": 0, "press": [1, 2], "pointerButton": 1},
        {"at": 0.31, "button": "Cancel"},
        {"frame": 2, "touch": {"position": [5, 6], "phase": "Moved", "finger": 3}},
        {"frame": 4, "move": [7, 8]}]})",
                                                "replay.json", 0.1f);
    ASSERT_TRUE(result.replay) << platform::FormatProblems(result.problems);
    const auto& inputs = result.replay->inputs;
    ASSERT_EQ(inputs.size(), 7u);
    EXPECT_EQ(inputs[0].kind, ReplayInput::Kind::Tap);
    EXPECT_EQ(inputs[0].frame, 1u);
    EXPECT_EQ(inputs[1].kind, ReplayInput::Kind::Press);  // at 0 is the first frame
    EXPECT_EQ(inputs[1].frame, 1u);
    EXPECT_EQ(inputs[1].button, 1);
    EXPECT_EQ(inputs[2].kind, ReplayInput::Kind::Touch);
    EXPECT_EQ(inputs[2].touch.fingerId, 3);
    EXPECT_EQ(inputs[3].kind, ReplayInput::Kind::Click);  // 0.3 s at 0.1 s a frame is frame 3
    EXPECT_EQ(inputs[3].frame, 3u);
    EXPECT_EQ(inputs[4].key, platform::KeyCode::Space);
    EXPECT_EQ(inputs[4].frame, 3u);
    // A button entry arrives as a key, here Cancel as Escape. Its time falls between frames and is
    // rounded up: 0.31 s at 0.1 s a frame is 3.1, so frame 4.
    EXPECT_EQ(inputs[5].key, platform::KeyCode::Escape);
    EXPECT_EQ(inputs[5].frame, 4u);
    EXPECT_EQ(inputs[6].kind, ReplayInput::Kind::Move);
    EXPECT_EQ(inputs[6].position, (platform::Vector2{7, 8}));
}

TEST(ReplayTest, TheDocumentedExampleHoldsEveryKindOfEntryAndReads) {
    const std::filesystem::path doc =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" / "replays.md";
    std::ostringstream text;
    // A document that can't be opened leaves the text empty, so the search for the fence below
    // fails and prints the path.
    text << std::ifstream(doc).rdbuf();
    const std::string markdown = text.str();
    const size_t start = markdown.find("```json\n");
    ASSERT_NE(start, std::string::npos) << doc;
    // The opening fence with its newline is 8 characters long, so the search for the closing one
    // starts just past it. Only the first json block of the page is read.
    const size_t end = markdown.find("```", start + 8);
    const ReplayResult result =
        ParseReplayText(markdown.substr(start + 8, end - start - 8), "replays.md", 0.02f);
    ASSERT_TRUE(result.replay) << platform::FormatProblems(result.problems);
    // One slot for each kind, indexed by the enumerator's value. A new kind needs a larger count
    // here and below, and an entry in the documented example.
    std::vector<bool> seen(9, false);
    for (const ReplayInput& input : result.replay->inputs) {
        seen[static_cast<size_t>(input.kind)] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(9, true));
}

// Each text breaks one rule and must give exactly one problem, so a mistake that sets off
// follow-up problems fails too. The message is matched by a fragment, the path in full.
TEST(ReplayTest, EachBrokenReplayIsRefusedWithItsProblem) {
    struct Case {
        std::string text;
        std::string message;
        std::string where;
    };
    // Malformed JSON has an empty path, even for 1e400, which stands inside an entry: the text as
    // a whole is refused.
    std::vector<Case> cases = {
        {"{\"input\": [", "malformed JSON", ""},
        {"{\"input\": [], \"inputs\": 1}", "(did you mean \"input\"?)", "/inputs"},
        {R"({"input": [{"tap": [1, 2]}]})", "either \"at\" (seconds) or \"frame\"", "/input/0"},
        {R"({"input": [{"at": -1, "tap": [1, 2]}]})", "expected seconds from 0", "/input/0/at"},
        {R"({"input": [{"frame": 0, "tap": [1, 2]}]})", "expected a frame number from 1", "/input/0/frame"},
        {R"({"input": [{"at": 1, "tap": [1, 2], "key": "A"}]})", "exactly one of", "/input/0"},
        {R"({"input": [{"at": 1, "tap": [1]}]})", "expected a screen position", "/input/0/tap"},
        {R"({"input": [{"at": 1, "tap": [1e400, 2]}]})", "malformed JSON: the number \"1e400\" is too large",
         ""},
        {R"({"input": [{"at": 1, "key": "Spacebar"}]})", "expected a key name", "/input/0/key"},
        {R"({"input": [{"at": 1, "button": "Sumbit"}]})", "(did you mean \"Submit\"?)", "/input/0/button"},
        {R"({"input": [{"at": 1, "touch": {"position": [1, 2], "phase": "Start"}}]})",
         "a touch needs a \"phase\"", "/input/0/touch/phase"},
        {R"({"input": [{"at": 1, "tap": [1, 2], "pointerButton": 0}]})", "only a press or a release",
         "/input/0/pointerButton"},
        {R"({"input": [{"at": 1, "click": ""}]})", "expected the path of an object", "/input/0/click"},
        {R"({"input": [{"at": 1, "move": [1, 2], "pointerButton": 0}]})", "only a press or a release",
         "/input/0/pointerButton"},
    };
    // The entry limit, cheaply: the list's length is refused before any entry is read.
    std::string tooMany = R"({"input": [0)";
    // With the 0 already in the list this makes 100001 entries, one over the limit.
    for (int index = 0; index < 100000; ++index) {
        tooMany += ",0";
    }
    cases.push_back({tooMany + "]}", "more than 100000 entries", "/input"});
    for (const auto& broken : cases) {
        // Cut short because the case over the limit is more than 200000 characters long.
        SCOPED_TRACE(broken.text.substr(0, 100));
        const ReplayResult result = ParseReplayText(broken.text, "replay.json", 0.1f);
        EXPECT_FALSE(result.replay);
        ASSERT_EQ(result.problems.size(), 1u) << platform::FormatProblems(result.problems);
        EXPECT_NE(result.problems[0].message.find(broken.message), std::string::npos)
            << result.problems[0].message;
        EXPECT_EQ(result.problems[0].where, broken.where);
    }
}

// A replay is named on the command line: whatever stands there, only a regular file is read, and a pipe
// is refused without waiting for a writer.
TEST(ReplayTest, AReplayFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("pimo-replay-" + std::to_string(::getpid()));
    // A pipe left by an earlier run with the same process id would make mkfifo fail.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0644), 0);
    ::alarm(20);  // a pipe opened for reading waits for a writer: a regression ends here, not in a hang
    // The empty name joins to the folder itself, so the second case is a directory.
    for (const char* name : {"pipe.json", ""}) {
        SCOPED_TRACE(name);
        const ReplayResult result = ReadReplayFile(folder / name, 0.1f);
        EXPECT_FALSE(result.replay);
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.problems[0].message, "not a regular file");
    }
    ::alarm(0);
    std::filesystem::remove_all(folder);
}

// At the limit the list is taken and every entry is read: here each is refused on its own, 100 listed and
// the rest counted.
TEST(ReplayTest, AReplayOfAsManyEntriesAsTheLimitIsRead) {
    std::string text = R"({"input": [0)";
    // Counting from 1 makes exactly 100000 entries with the 0 already there.
    for (int index = 1; index < 100000; ++index) {
        text += ",0";
    }
    const ReplayResult result = ParseReplayText(text + "]}", "replay.json", 0.1f);
    EXPECT_FALSE(result.replay);
    // The 100 problems listed and one closing line that counts the rest: 100000 - 100 = 99900.
    ASSERT_EQ(result.problems.size(), 101u) << platform::FormatProblems(result.problems);
    EXPECT_EQ(result.problems[0].where, "/input/0");
    EXPECT_NE(result.problems[0].message.find("expected an entry"), std::string::npos);
    EXPECT_EQ(result.problems.back().message, "99900 more problems not listed");
}

}  // namespace
}  // namespace pimo
