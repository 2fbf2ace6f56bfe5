#include "app/replay_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/temporary_folder.h"

namespace pimo {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
