// A program killed at any moment of a save leaves a store that reads back whole, holding the last value
// it confirmed or the one it was saving, never an older one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Saves an ever larger counter, and after each save returns writes it down the pipe: what the pipe
// carries is what the program was told is on disk. Never returns; the test kills it.
[[noreturn]] void SaveCountersUntilKilled(const fs::path& file, int pipe) {
    StoredSettings settings(file);
    // Other keys, so that each save writes a few kilobytes rather than one short line.
    for (int key = 0; key < 100; ++key) {
        settings.SetInt("level" + std::to_string(key) + "Stars", key);
    }
    int32_t counter = settings.GetInt("counter");
    while (true) {
        ++counter;
        settings.SetInt("counter", counter);
        if (::write(pipe, &counter, sizeof counter) != sizeof counter) {
            ::_exit(2);
        }
    }
}

// The last whole counter in the pipe, or `previous` when nothing came.
int32_t LastConfirmed(int pipe, int32_t previous) {
    int32_t value = 0;
    while (::read(pipe, &value, sizeof value) == sizeof value) {
        previous = value;
    }
    return previous;
}

TEST(StoredSettingsKillTest, AProgramKilledAtAnyMomentOfASaveLosesNothingItWasToldIsSaved) {
    // In memory where the machine has such a folder: a save then takes microseconds instead of the
    // milliseconds of two flushes to a device, so the kills land all over its steps (opening, writing,
    // renaming), not mostly in the flushes, which a kill does not undo anyway.
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    const fs::path folder = base / ("pimo-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    constexpr int kills = 300;
    int32_t confirmed = 0;
    int32_t lastRead = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            SaveCountersUntilKilled(file, pipe[1]);
        }
        ::close(pipe[1]);
        // Mostly the kill comes somewhere in the saves after the first, sometimes while the program is
        // still starting and reading the store.
        if (random() % 4 != 0) {
            int32_t first = 0;
            ASSERT_EQ(::read(pipe[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            confirmed = first;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself";
        ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
        confirmed = LastConfirmed(pipe[0], confirmed);
        ::close(pipe[0]);

        Log log;
        StoredSettings settings(file, &log);
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        const int32_t counter = settings.GetInt("counter");
        ASSERT_GE(counter, lastRead) << "the counter went back";
        // Confirmed saves are on disk, and so is what was read last time, where the program started
        // from; at most the save in progress went further.
        ASSERT_GE(counter, confirmed);
        ASSERT_LE(counter, std::max(confirmed, lastRead) + 1);
        if (counter > 0) {
            ASSERT_EQ(settings.GetInt("level99Stars"), 99) << "a save keeps the keys it did not change";
        }
        lastRead = counter;
    }
    // The test means nothing if the saver never got going.
    EXPECT_GT(lastRead, kills);
    // Only the store and at most a leftover temporary file: no damaged copy was ever set aside.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.json" || name == "settings.json.tmp") << name;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
