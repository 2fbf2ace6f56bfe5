// The device model must find the trees a careless save can leave, or the power cut test would pass any
// save: each case is a save with one flush left out, and what the store may hold after it ends.

#include "tests/crash_consistency/power_cut_model.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace pimo_test {
namespace {

// The reverse of the model's Unhex. Going through unsigned char keeps byte >> 4 between 0 and 15
// for bytes of 0x80 and above, where a signed char could give a negative index.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Writes the flags in octal because Apply reads them so; a decimal number here would be taken for
// other flags.
std::string Open(int descriptor, int flags, const std::string& path) {
    char octal[32];
    std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(flags));
    return "open " + std::to_string(descriptor) + " " + octal + " " + path;
}

const int kCreate = O_WRONLY | O_CREAT | O_EXCL;
const int kFolder = O_RDONLY | O_DIRECTORY;

// What the store at `path` may hold after a cut at the end, "-" where it is missing.
std::set<std::string> Holdings(const FolderImage& start, const std::vector<std::string>& calls,
                               const std::string& path) {
    // A set gathers what the path holds over all outcomes, so trees that differ elsewhere, say in
    // a leftover s.tmp, count once. An empty file gives "", which keeps it apart from a missing
    // one.
    PowerCutModel model(start);
    for (const std::string& call : calls) {
        const std::string problem = model.Apply({call});
        EXPECT_TRUE(problem.empty()) << call << ": " << problem;
    }
    std::string problem;
    std::set<std::string> holdings;
    for (const PowerCutOutcome& outcome : model.Outcomes(problem)) {
        const auto found = outcome.image.find(path);
        holdings.insert(found == outcome.image.end() ? "-" : found->second.value_or("(a folder)"));
    }
    EXPECT_TRUE(problem.empty()) << problem;
    return holdings;
}

TEST(PowerCutModelTest, AFlushLeftOutOfASaveLeavesWhatItShould) {
    const FolderImage old = {{"s", "old"}};
    const std::string write = "write 3 -1 " + Hex("new");
    const std::string flushFolder = Open(3, kFolder, ".");
    struct Case {
        const char* name;
        FolderImage start;
        std::vector<std::string> calls;
        const char* store;
        std::set<std::string> holdings;
    };
    // Where only the last folder flush is left out, the root has two queued changes, making s.tmp
    // and renaming it: keeping 0 or 1 leaves "old", keeping 2 gives "new". Where only the contents
    // are unflushed, the rename is durable, so "old" is out and the new file holds "", "n" or
    // "new". In the last case d itself is the one queued change, so d/s is missing or whole.
    const Case cases[] = {
        {"every flush made",
         old,
         {Open(3, kCreate, "s.tmp"), write, "fsync 3", "close 3", "rename s.tmp\ts", flushFolder, "fsync 3",
          "close 3"},
         "s",
         {"new"}},
        {"fdatasync flushes the contents too",
         old,
         {Open(3, kCreate, "s.tmp"), write, "fdatasync 3", "close 3", "rename s.tmp\ts", "sync"},
         "s",
         {"new"}},
        {"the new file's contents not flushed",
         old,
         {Open(3, kCreate, "s.tmp"), write, "close 3", "rename s.tmp\ts", flushFolder, "fsync 3", "close 3"},
         "s",
         {"", "n", "new"}},
        {"the folder not flushed after the rename",
         old,
         {Open(3, kCreate, "s.tmp"), write, "fsync 3", "close 3", "rename s.tmp\ts"},
         "s",
         {"old", "new"}},
        {"written in place, truncated first",
         old,
         {Open(3, O_WRONLY | O_TRUNC, "s"), write, "close 3"},
         "s",
         {"old", "", "n", "new"}},
        {"a new folder not flushed into the one holding it",
         {},
         {"mkdir d", Open(3, kCreate, "d/s"), write, "fsync 3", "close 3", Open(3, kFolder, "d"), "fsync 3",
          "close 3"},
         "d/s",
         {"-", "new"}},
    };
    // The sets must match exactly, so a tree the model fails to find and one it wrongly adds both
    // fail the case.
    for (const Case& cut : cases) {
        EXPECT_EQ(Holdings(cut.start, cut.calls, cut.store), cut.holdings) << cut.name;
    }
}

TEST(PowerCutModelTest, CallsItCannotFollowAreRefused) {
    for (const std::string& call :
         {Open(3, O_RDONLY, "missing"), Open(3, kCreate, "no/such/folder/s"), std::string("write 9 -1 00"),
          std::string("rename missing\ts"), std::string("unlink missing"),
          std::string("unrecordable rename across the folder's edge")}) {
        // A fresh model for each call keeps one refusal from depending on the calls before it. The
        // store s exists, so the rename is refused for its missing source alone.
        PowerCutModel model(FolderImage{{"s", "old"}});
        EXPECT_FALSE(model.Apply({call}).empty()) << call;
    }
}

}  // namespace
}  // namespace pimo_test
