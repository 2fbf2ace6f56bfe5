#include "app/replay_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/temporary_folder.h"
#include "platform/text/text_format.h"

namespace pimo {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One entry a line, laid out as a person writes JSON; names and keys escaped as JSON needs.
TEST(ReplayTextTest, EachEntryIsOneLineOfJson) {
    Replay replay;
    replay.frames = 40;
    auto add = [&](ReplayInput::Kind kind, auto&& fill) {
        ReplayInput input;
        input.kind = kind;
        input.frame = replay.inputs.size() + 1;
        fill(input);
        replay.inputs.push_back(input);
    };
    add(ReplayInput::Kind::Tap, [](ReplayInput& in) { in.position = {540.0f, 0.1f}; });
    add(ReplayInput::Kind::Press, [](ReplayInput& in) { in.position = {-3.5f, 1e-7f}, in.button = 1; });
    add(ReplayInput::Kind::Release, [](ReplayInput& in) { in.position = {100.25f, 333.3333f}; });
    add(ReplayInput::Kind::Move, [](ReplayInput& in) { in.position = {-0.0f, 123456792.0f}; });
    add(ReplayInput::Kind::KeyTap, [](ReplayInput& in) { in.key = platform::KeyCode::Space; });
    add(ReplayInput::Kind::KeyDown, [](ReplayInput& in) { in.key = platform::KeyCode::LeftArrow; });
    add(ReplayInput::Kind::KeyUp, [](ReplayInput& in) { in.key = platform::KeyCode::LeftArrow; });
    add(ReplayInput::Kind::Touch, [](ReplayInput& in) {
        in.touch = {2, platform::TouchPhase::Canceled, {10.0f, 20.5f}};
    });
    add(ReplayInput::Kind::Click, [](ReplayInput& in) { in.name = "Canvas/\"Go\"\\\u00e9\n"; });
    EXPECT_EQ(ReplayText(replay), R"({"frames": 40,
 "input": [
  {"frame": 1, "tap": [540, 0.1]},
  {"frame": 2, "press": [-3.5, 1e-07], "pointerButton": 1},
  {"frame": 3, "release": [100.25, 333.3333]},
  {"frame": 4, "move": [-0.0, 123456792]},
  {"frame": 5, "key": "Space"},
  {"frame": 6, "keyDown": "LeftArrow"},
  {"frame": 7, "keyUp": "LeftArrow"},
  {"frame": 8, "touch": {"position": [10, 20.5], "phase": "Canceled", "finger": 2}},
  {"frame": 9, "click": "Canvas/\"Go\"\\é\n"}
]}
)");
    EXPECT_EQ(ReplayText(Replay{}), "{\"input\": []}\n");
}

// Whatever a position holds, within the ten million pixels a replay's reader takes, the text reads back
// as the very same float: whole, fractional, tiny, negative zero and a spread of random bit patterns.
TEST(ReplayTextTest, PositionsReadBackToTheLastBit) {
    std::vector<float> values = {0.0f,         -0.0f,     1.0f,       0.1f,        1e-7f,      1e-45f,
                                 1e7f,         -1e7f,     9999999.0f, 8388609.0f,  0.0001f,    2397.15625f,
                                 -1108.53125f, 333.3333f, 166.58887f, -255.83887f, 1234567.8f, 0.33333334f};
    std::mt19937 random(23);
    while (values.size() < 20000) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value) && std::fabs(value) <= 1e7f) {
            values.push_back(value);
        }
    }
    Replay replay;
    for (size_t index = 0; index + 1 < values.size(); index += 2) {
        ReplayInput tap;
        tap.position = {values[index], values[index + 1]};
        replay.inputs.push_back(tap);
    }
    const ReplayResult read = ParseReplayText(ReplayText(replay), "floats.json", 1.0f / 60.0f);
    ASSERT_TRUE(read.replay) << platform::FormatProblems(read.problems);
    ASSERT_EQ(read.replay->inputs.size(), replay.inputs.size());
    for (size_t index = 0; index < replay.inputs.size(); ++index) {
        const platform::Vector2 wrote = replay.inputs[index].position;
        const platform::Vector2 back = read.replay->inputs[index].position;
        ASSERT_EQ(std::bit_cast<uint32_t>(back.x), std::bit_cast<uint32_t>(wrote.x)) << wrote.x;
        ASSERT_EQ(std::bit_cast<uint32_t>(back.y), std::bit_cast<uint32_t>(wrote.y)) << wrote.y;
    }
}

// Asked before a recording starts, the probe says whether the place can be written, and leaves the place
// as it found it: no new empty file, an old one untouched.
TEST(ReplayDestinationTest, TheProbeLeavesNothingBehind) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_TRUE(ProbeReplayDestination(folder.Path() / "new.json", error)) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "new.json")));

    std::ofstream(folder.Path() / "old.json") << "an older replay";
    EXPECT_TRUE(ProbeReplayDestination(folder.Path() / "old.json", error)) << error;
    EXPECT_EQ(ReadAll(folder.Path() / "old.json"), "an older replay");

    EXPECT_FALSE(ProbeReplayDestination(folder.Path() / "no-folder" / "new.json", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(ProbeReplayDestination(folder.Path(), error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// In a child process: probes `fresh`, saves into it and over `old` with every file this process writes
// held to 64 bytes, and tells on stderr what came of it and what the folder then holds.
void SaveWithTheDiskFull(const Replay& replay, const fs::path& folder, const fs::path& fresh,
                         const fs::path& old) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("TMPDIR", folder.c_str(), 1);
    std::string error;
    std::ostringstream messages;
    const bool probed = ProbeReplayDestination(fresh, error);
    const bool leftByProbe = fs::exists(fs::symlink_status(fresh));
    const bool saved = SaveRecording(replay, fresh, messages);
    const bool savedOverOld = SaveRecording(replay, old, messages);
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);  // what the death test reads of stderr is a file too
    std::string files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files += " " + entry.path().filename().string();
    }
    std::fprintf(stderr, "probed %d, left by the probe %d, saved %d and %d, files:%s\n", probed, leftByProbe,
                 saved, savedOverOld, files.c_str());
    std::exit(0);
}

// A disk that fills during the run: the probe passes, the save at the end fails. A limit on the size of
// the files this process writes stands for the full disk (in a child process, which the limit and the
// signal it sends stay in). Where there was no file, none is left; one that was there is never removed;
// the copy the temporary folder could not take is not left there either.
TEST(ReplayDestinationTest, ASaveThatFailsLeavesNoFileWhereNoneWas) {
    TemporaryFolder folder;
    const fs::path fresh = folder.Path() / "fresh.json";
    const fs::path old = folder.Path() / "old.json";
    std::ofstream(old) << "an older replay";
    Replay replay;
    replay.frames = 90;
    for (uint64_t frame = 1; frame <= 20; ++frame) {
        ReplayInput tap;
        tap.frame = frame;
        tap.position = {10.5f, 20.25f};
        replay.inputs.push_back(tap);
    }
    EXPECT_EXIT(SaveWithTheDiskFull(replay, folder.Path(), fresh, old), testing::ExitedWithCode(0),
                "probed 1, left by the probe 0, saved 0 and 0, files: old.json\n");
}

}  // namespace
}  // namespace pimo
