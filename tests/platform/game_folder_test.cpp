/*
 * Builds a small folder on disk with plain files, links, a pipe and a neighbouring file outside
 * it, then checks what GameFolder agrees to read from it. A table of paths is run through both
 * ways of resolving, comparing the outcome, the bytes, the problem text and the answer of
 * LeadsOut. Further tests change the disk after the folder was opened, and open something that is
 * not a folder. The fixture makes the tree anew for each test and removes it afterwards.
 */
#include "platform/files/game_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class GameFolderTest : public testing::Test {
protected:
    GameFolderTest()
        : root_(fs::path(testing::TempDir()) / ("pimo-game-folder-" + std::to_string(::getpid()))),
          folder_(root_ / "game") {
        // Clears what an interrupted run with the same process id may have left, as creating a
        // link or pipe under an existing name would fail.
        fs::remove_all(root_);
        fs::create_directories(folder_ / "sub");
        Write(root_ / "secret.txt", "outside");
        Write(folder_ / "a.txt", "hello");
        Write(folder_ / "sub/b.txt", "nested");
        // Ten bytes, one more than the limit of 9 that the table of paths is read with.
        Write(folder_ / "big.txt", "0123456789");
        // A relative target is resolved from the folder that holds the link: this one ends at
        // sub/b.txt inside, the next at secret.txt beside the folder.
        fs::create_symlink("sub/b.txt", folder_ / "inside-link.txt");
        fs::create_symlink("../secret.txt", folder_ / "out-link.txt");
        fs::create_symlink(root_ / "secret.txt", folder_ / "absolute-link.txt");
        // Leads to the parent, so that "up/secret.txt" leaves the folder by a link in the middle
        // of a path.
        fs::create_symlink("..", folder_ / "up");
        EXPECT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0644), 0);
    }
    ~GameFolderTest() override { fs::remove_all(root_); }

    static void Write(const fs::path& file, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is written
        // out before the function returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path root_;
    fs::path folder_;
};

const char* OutcomeName(ReadOutcome outcome) {
    switch (outcome) {
        case ReadOutcome::Read:
            return "Read";
        case ReadOutcome::Missing:
            return "Missing";
        case ReadOutcome::NotPlain:
            return "NotPlain";
        case ReadOutcome::TooLarge:
            return "TooLarge";
        case ReadOutcome::LeadsOut:
            return "LeadsOut";
        case ReadOutcome::Failed:
            return "Failed";
    }
    return "?";
}

// Both ways of resolving: the kernel's, and the name-by-name walk of builds without it, which follows no
// link at all. Neither may leave the folder, wait on a pipe or read what is not a regular file.
TEST_F(GameFolderTest, OnlyRegularFilesInsideTheFolderAreReadAndNothingWaits) {
    ::alarm(20);  // a pipe opened for reading waits for a writer: a regression ends here, not in a hang
    struct Case {
        const char* what;
        fs::path file;
        ReadOutcome byKernel;
        // The two expectations differ in one case, the link that stays inside: the kernel can
        // follow it and see where it ends, while the walk refuses links altogether.
        ReadOutcome byName;
        std::string bytes;
    };
    // A path that climbs out is refused even if it comes back in, as "../game/a.txt" does.
    const Case cases[] = {
        {"a file", folder_ / "a.txt", ReadOutcome::Read, ReadOutcome::Read, "hello"},
        {"a file in a folder", folder_ / "sub/b.txt", ReadOutcome::Read, ReadOutcome::Read, "nested"},
        {"a link that stays inside", folder_ / "inside-link.txt", ReadOutcome::Read, ReadOutcome::LeadsOut,
         "nested"},
        {"a relative link out", folder_ / "out-link.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut, ""},
        {"an absolute link out", folder_ / "absolute-link.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut,
         ""},
        {"through a folder link out", folder_ / "up/secret.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut,
         ""},
        {"climbing out by ..", folder_ / "../secret.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut, ""},
        {"climbing out and back in", folder_ / "../game/a.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut,
         ""},
        {"an absolute path elsewhere", root_ / "secret.txt", ReadOutcome::LeadsOut, ReadOutcome::LeadsOut,
         ""},
        {"a relative path beside an absolute folder", "secret.txt", ReadOutcome::LeadsOut,
         ReadOutcome::LeadsOut, ""},
        {"a pipe", folder_ / "pipe", ReadOutcome::NotPlain, ReadOutcome::NotPlain, ""},
        {"a folder", folder_ / "sub", ReadOutcome::NotPlain, ReadOutcome::NotPlain, ""},
        {"the folder itself", folder_, ReadOutcome::NotPlain, ReadOutcome::NotPlain, ""},
        {"a missing file", folder_ / "none.txt", ReadOutcome::Missing, ReadOutcome::Missing, ""},
        {"a file where a folder should be", folder_ / "a.txt/c.txt", ReadOutcome::Missing,
         ReadOutcome::Missing, ""},
        {"a file past the limit", folder_ / "big.txt", ReadOutcome::TooLarge, ReadOutcome::TooLarge, ""},
    };
    for (const GameFolder::Resolution resolution :
         {GameFolder::Resolution::Best, GameFolder::Resolution::NameByName}) {
        const bool byKernel = resolution == GameFolder::Resolution::Best;
        std::string problem;
        const std::shared_ptr<const GameFolder> folder = GameFolder::Open(folder_, problem, resolution);
        ASSERT_NE(folder, nullptr) << problem;
        for (const Case& entry : cases) {
            SCOPED_TRACE(std::string(entry.what) + (byKernel ? ", by the kernel" : ", name by name"));
            std::string bytes;
            problem.clear();
            // The limit of 9 lets "hello" (5 bytes) and "nested" (6) through and stops big.txt
            // (10).
            const ReadOutcome outcome = folder->Read(entry.file, 9, bytes, problem);
            const ReadOutcome expected = byKernel ? entry.byKernel : entry.byName;
            EXPECT_STREQ(OutcomeName(outcome), OutcomeName(expected)) << problem;
            // The buffer starts out empty and must still be empty after any outcome but Read.
            EXPECT_EQ(bytes, expected == ReadOutcome::Read ? entry.bytes : "");
            // A missing file is an ordinary answer and leaves the problem empty, as a successful
            // read does. The other outcomes must give a reason.
            EXPECT_EQ(problem.empty(), expected == ReadOutcome::Read || expected == ReadOutcome::Missing)
                << problem;
            std::string why;
            // LeadsOut has to agree with Read under the same resolution, so the link that stays
            // inside counts as leading out in the walk by name.
            EXPECT_EQ(folder->LeadsOut(entry.file, why), expected == ReadOutcome::LeadsOut) << why;
        }
    }
    ::alarm(0);
}

// The folder is the one opened at the start: a file replaced afterwards by a link out is refused, and a
// folder put in its place under its name later is not the one read.
TEST_F(GameFolderTest, WhatChangesAfterTheFolderIsOpenedCannotLeadOut) {
    std::string problem;
    const std::shared_ptr<const GameFolder> folder = GameFolder::Open(folder_, problem);
    ASSERT_NE(folder, nullptr) << problem;
    fs::remove(folder_ / "a.txt");
    fs::create_symlink(root_ / "secret.txt", folder_ / "a.txt");
    std::string bytes;
    EXPECT_EQ(folder->Read(folder_ / "a.txt", 100, bytes, problem), ReadOutcome::LeadsOut);
    EXPECT_EQ(problem, "leads out of the game's folder (through a link, \"..\" or an absolute path)");
    EXPECT_EQ(bytes, "");

    // The opened folder is now called "moved", and its old name belongs to a new folder with other
    // content. The path below still uses the old name, yet the read must give "nested" from the
    // opened folder, not "planted".
    fs::rename(folder_, root_ / "moved");
    fs::create_directories(folder_ / "sub");
    Write(folder_ / "sub/b.txt", "planted");
    // The refusal above filled in the problem, which would otherwise be printed as the reason if
    // the next read failed.
    problem.clear();
    EXPECT_EQ(folder->Read(folder_ / "sub/b.txt", 100, bytes, problem), ReadOutcome::Read) << problem;
    EXPECT_EQ(bytes, "nested");
}

TEST_F(GameFolderTest, AFolderThatCannotBeOpenedIsToldWithItsName) {
    std::string problem;
    EXPECT_EQ(GameFolder::Open(folder_ / "a.txt", problem), nullptr);
    // Just the end of the path is looked for, since the temporary folder before it differs between
    // machines and runs.
    EXPECT_NE(problem.find("a.txt\" could not be opened"), std::string::npos) << problem;
}

}  // namespace
}  // namespace platform
