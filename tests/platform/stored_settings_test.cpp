/*
 * Runs StoredSettings against real files. The fixture gives a test its own folder and Log; the
 * test plants or changes files there and judges the store by its getters, the bytes on disk, the
 * other names in the folder and the warnings logged. What was saved is checked through a second
 * instance, because the first could answer from memory. Loading happens in the constructor, so
 * damaged files, links and pipes have to be in place before the store under test is built. The
 * last test needs no folder: it sets environment variables and checks the default path.
 */
#include "platform/settings/stored_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/log.h"
#include "platform/text/text_format.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps zero bytes and line ends as they are, so results can be compared byte for
// byte. A file that cannot be opened reads as an empty string, so an empty result does not prove
// that the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Replaces earlier content. The stream's destructor flushes and closes the file before the call
// returns, so a store built on the next line sees all the bytes. An existing symbolic link at the
// path would be followed.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

// GoogleTest builds a new fixture object for each test, so log_ starts empty and warning counts
// never carry over from one test to another.
class StoredSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process.
        folder_ = fs::temp_directory_path() /
                  ("pimo-stored-settings-" + std::to_string(::getpid()) + "-" + test->name());
        // A process that had the same id may have ended before its TearDown. Its leftovers would
        // upset the tests that list the folder or expect the first free copy number.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // SetUp creates only the folder, so a test that writes nothing here begins with no store at
    // all.
    fs::path File() const { return folder_ / "settings.json"; }
    // The log is shared by the stores a test passes it to, so this is a running total over all of
    // them. A test that expects one warning early and one at the end proves that nothing in
    // between added another.
    std::vector<std::string> Warnings() const { return log_.Texts(LogLevel::Warning); }
    // The names of everything in the folder besides the store itself.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        // The listing does not descend: a subfolder counts as one name, whatever it holds.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            if (entry.path() != File()) {
                names.push_back(entry.path().filename().string());
            }
        }
        // Directory order is unspecified, so the names are sorted to compare equal to a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    // Stores are given its address and log through it on later saves too. As a fixture member it
    // outlives the stores local to a test body.
    Log log_;
};

TEST_F(StoredSettingsTest, ValuesSurviveANewProgramRun) {
    {
        // The inner scope destroys this instance before the next one opens the file, as the end of
        // a program would.
        StoredSettings settings(File(), &log_);
        settings.SetInt("levelAt", 7);
        // The magnitude 2147483648 does not fit an int32_t, so code that read the digits first and
        // negated afterwards would overflow.
        settings.SetInt("lowest", std::numeric_limits<int32_t>::min());
        settings.SetFloat("SoundVolume", 0.1f);
        settings.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        settings.SetFloat("negativeZero", -0.0f);
        // JSON has no number for infinity or NaN, so these two values need a form of their own in
        // the file.
        settings.SetFloat("huge", std::numeric_limits<float>::infinity());
        settings.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
        settings.SetInt("gone", 1);
        settings.DeleteKey("gone");
    }
    StoredSettings settings(File(), &log_);
    EXPECT_EQ(settings.GetInt("levelAt"), 7);
    EXPECT_EQ(settings.GetInt("lowest"), std::numeric_limits<int32_t>::min());
    // Bit for bit: a float must not drift by a last digit through the text file.
    EXPECT_EQ(std::bit_cast<uint32_t>(settings.GetFloat("SoundVolume")), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(std::bit_cast<uint32_t>(settings.GetFloat("tiny")),
              std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()));
    // -0.0f == 0.0f is true, so a plain comparison would miss a lost sign. The bits differ:
    // 0x80000000 against 0.
    EXPECT_EQ(std::bit_cast<uint32_t>(settings.GetFloat("negativeZero")), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(settings.GetFloat("huge"), std::numeric_limits<float>::infinity());
    // The default is 1.0f, so a NaN can only have come from the file.
    EXPECT_TRUE(std::isnan(settings.GetFloat("broken", 1.0f)));
    EXPECT_FALSE(settings.HasKey("gone"));
    EXPECT_EQ(settings.File(), File());
    EXPECT_TRUE(Warnings().empty());
    // Nothing is left behind but the store.
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(StoredSettingsTest, EveryChangeIsOnDiskAtOnce) {
    StoredSettings writer(File(), &log_);
    writer.SetInt("levelAt", 3);
    // The reading store is a temporary built while writer is still alive, so the value cannot have
    // been saved by writer's destructor.
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 3);
    writer.SetFloat("levelAt", 2.5f);  // the key changes type
    EXPECT_EQ(StoredSettings(File()).GetFloat("levelAt"), 2.5f);
    // The int must have left the file when the float came in. Had both been kept, this would give
    // 3 instead of the default.
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt", -1), -1);
    writer.DeleteKey("levelAt");
    EXPECT_FALSE(StoredSettings(File()).HasKey("levelAt"));
}

TEST_F(StoredSettingsTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
    StoredSettings settings(File(), &log_);
    EXPECT_EQ(settings.GetInt("levelAt"), 0);
    EXPECT_EQ(settings.GetInt("levelAt", 4), 4);
    EXPECT_EQ(settings.GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(settings.GetFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_FALSE(settings.HasKey("levelAt"));

    settings.SetInt("levelAt", 5);
    settings.SetFloat("SoundVolume", 0.5f);
    // Types are not converted: the stored int 5 does not come back as 5.0f, the caller's default
    // does.
    EXPECT_EQ(settings.GetFloat("levelAt", 9.0f), 9.0f);
    EXPECT_EQ(settings.GetInt("SoundVolume", 9), 9);
    EXPECT_TRUE(settings.HasKey("levelAt"));
    EXPECT_TRUE(settings.HasKey("SoundVolume"));

    // Setting the other type replaces the value rather than keeping both.
    settings.SetFloat("levelAt", 1.0f);
    EXPECT_EQ(settings.GetInt("levelAt", -1), -1);
    EXPECT_EQ(settings.GetFloat("levelAt"), 1.0f);
    settings.DeleteKey("levelAt");
    // The key held the int 5 before the float 1.0f replaced it. Deleting must leave neither, so
    // the old int cannot resurface.
    EXPECT_FALSE(settings.HasKey("levelAt"));
    EXPECT_EQ(settings.GetFloat("levelAt", 2.0f), 2.0f);
    settings.DeleteKey("neverThere");  // harmless
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredSettingsTest, MissingFolderIsCreated) {
    const fs::path file = folder_ / "deeper" / "still" / "settings.json";
    // Neither "deeper" nor "still" exists yet, so the save has to create both levels before it can
    // write.
    StoredSettings(file, &log_).SetInt("levelAt", 2);
    EXPECT_EQ(StoredSettings(file).GetInt("levelAt"), 2);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredSettingsTest, HandWrittenFileIsRead) {
    WriteBytes(File(), R"({"ints": {"levelAt": 4, "min": -2147483648}, "floats": {"volume": 0.1, "whole": 1,
                          "nan": "NaN", "down": "-Infinity"}})");
    StoredSettings settings(File(), &log_);
    EXPECT_EQ(settings.GetInt("levelAt"), 4);
    EXPECT_EQ(settings.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(settings.GetFloat("volume"), 0.1f);
    // A whole JSON number is accepted among the floats. The reverse, 4.5 among the ints, counts as
    // damage in the table of the next test.
    EXPECT_EQ(settings.GetFloat("whole"), 1.0f);
    EXPECT_TRUE(std::isnan(settings.GetFloat("nan")));
    EXPECT_EQ(settings.GetFloat("down"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Warnings().empty());

    // A file with only one section, or none, is a valid store too.
    WriteBytes(File(), R"({"ints": {"levelAt": 4}})");
    EXPECT_EQ(StoredSettings(File(), &log_).GetInt("levelAt"), 4);
    WriteBytes(File(), "{}");
    EXPECT_FALSE(StoredSettings(File(), &log_).HasKey("levelAt"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredSettingsTest, DamagedFileGivesDefaultsOneWarningAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A picture header, a zero byte and bytes that are not UTF-8.
    const char garbage[] = "\x89PNG\r\n\x1a\n\0\xff\xfe junk";
    // Several rows hold a perfectly good levelAt beside the damage, to show that a file is taken
    // whole or not at all. The garbage row passes its length explicitly, because a C string would
    // end at the embedded zero. The oversized row is valid JSON followed by kMostFileBytes spaces,
    // so its size alone condemns it.
    const Case cases[] = {
        {"garbage bytes", std::string(garbage, sizeof garbage - 1)},
        {"empty file", ""},
        {"truncated JSON", R"({"ints": {"levelAt": 4}, "floats": {"vol)"},
        {"top level is an array", R"([{"ints": {"levelAt": 4}}])"},
        {"top level is a number", "42"},
        {"section is an array", R"({"ints": [4], "floats": {}})"},
        {"unknown section", R"({"ints": {"levelAt": 4}, "strings": {"name": "x"}})"},
        {"unknown section with control characters", "{\"ints\": {}, \"fl\x7f\x1b[2J\": {}}"},
        {"int as a string", R"({"ints": {"levelAt": "4"}})"},
        {"int as a fraction", R"({"ints": {"levelAt": 4.5}})"},
        {"int out of range", R"({"ints": {"levelAt": 2147483648}})"},
        {"int below range", R"({"ints": {"levelAt": -2147483649}})"},
        {"int as a boolean", R"({"ints": {"levelAt": true}})"},
        {"float as null", R"({"floats": {"volume": null}})"},
        {"float as other text", R"({"floats": {"volume": "loud"}})"},
        {"float beyond float range", R"({"floats": {"volume": 1e39}})"},
        {"float as an object", R"({"floats": {"volume": {"value": 1}}})"},
        {"key in both sections", R"({"ints": {"levelAt": 4}, "floats": {"levelAt": 4.0}})"},
        // Past the limits the file is not read whole, let alone parsed.
        {"larger than a store may take",
         R"({"ints": {"levelAt": 4}})" + std::string(StoredSettings::kMostFileBytes, ' ')},
        {"nested too deep", R"({"ints": {"levelAt": )" + std::string(10000, '[')},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The rounds share one log and one folder. Without this clearing, the second case would be
        // moved to corrupt-2 and bring the warning count to 2.
        log_.ClearLines();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteBytes(File(), entry.bytes);

        StoredSettings settings(File(), &log_);
        // This holds even where the bytes contain a readable "levelAt": 4, because nothing is kept
        // from a file that fails to load.
        EXPECT_FALSE(settings.HasKey("levelAt"));
        EXPECT_FALSE(settings.HasKey("volume"));
        EXPECT_EQ(settings.GetInt("levelAt", 11), 11);
        EXPECT_EQ(settings.GetFloat("volume", 0.25f), 0.25f);

        const std::vector<std::string> warnings = Warnings();
        // ASSERT rather than EXPECT, since the next lines index warnings[0] and must not run on an
        // empty list.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("settings.json.corrupt-1"), std::string::npos) << warnings[0];
        // Escaping leaves a text unchanged only if it holds nothing to escape, so equality shows
        // that no raw control character, such as the ESC in one row's section name, reached the
        // log.
        EXPECT_EQ(EscapeControlCharacters(warnings[0]), warnings[0]) << "names from the file come escaped";

        // The damaged bytes are kept, untouched, for someone to recover by hand.
        EXPECT_FALSE(fs::exists(File()));
        ASSERT_EQ(OtherFiles(), std::vector<std::string>{"settings.json.corrupt-1"});
        EXPECT_EQ(ReadBytes(folder_ / "settings.json.corrupt-1"), entry.bytes);

        // The recovered store works normally from here on.
        settings.SetInt("levelAt", 6);
        // This store reports to the same log, so the count below also shows that the newly saved
        // file loads without complaint.
        EXPECT_EQ(StoredSettings(File(), &log_).GetInt("levelAt"), 6);
        EXPECT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(ReadBytes(folder_ / "settings.json.corrupt-1"), entry.bytes);
    }
}

TEST_F(StoredSettingsTest, EachDamagedFileGetsItsOwnCopy) {
    WriteBytes(File(), "first damage");
    // Building the store is enough to load the file and move it aside. No save follows, so the
    // path is free for the second damaged file.
    StoredSettings(File(), &log_);
    WriteBytes(File(), "second damage");
    StoredSettings(File(), &log_);
    EXPECT_EQ(Warnings().size(), 2u);
    // The second copy takes the next number instead of overwriting the first, so the bytes of both
    // survive.
    EXPECT_EQ(OtherFiles(), (std::vector<std::string>{"settings.json.corrupt-1", "settings.json.corrupt-2"}));
    EXPECT_EQ(ReadBytes(folder_ / "settings.json.corrupt-1"), "first damage");
    EXPECT_EQ(ReadBytes(folder_ / "settings.json.corrupt-2"), "second damage");
}

TEST_F(StoredSettingsTest, UnreadableFileIsMovedAsideWithOneWarning) {
    // A folder where the file should be cannot be read as one, even by a privileged user.
    fs::create_directories(File() / "inside");
    StoredSettings settings(File(), &log_);
    EXPECT_FALSE(settings.HasKey("levelAt"));
    ASSERT_EQ(Warnings().size(), 1u);
    // Finding the inner folder under the new name shows that the whole tree was moved, not deleted
    // and not replaced by an empty one.
    EXPECT_TRUE(fs::is_directory(folder_ / "settings.json.corrupt-1" / "inside"));
    settings.SetInt("levelAt", 3);
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 3);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(StoredSettingsTest, APipeWhereTheFileShouldBeIsMovedAsideWithoutWaiting) {
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // A store that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    StoredSettings settings(File(), &log_);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("not a plain file"), std::string::npos) << Warnings()[0];
    // The pipe itself is moved, which frees the name for the plain file that the next save writes.
    EXPECT_TRUE(fs::is_fifo(folder_ / "settings.json.corrupt-1"));
    settings.SetInt("levelAt", 3);
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 3);
}

// Whatever is set, the file stays one the next start reads: a save past the size limit is refused.
TEST_F(StoredSettingsTest, ASaveTooLargeToReadBackIsRefusedAndTheFileKept) {
    StoredSettings settings(File(), &log_);
    settings.SetInt("levelAt", 3);
    const std::string savedBytes = ReadBytes(File());
    // The key alone is as long as the limit, so the quotes and braces around it are sure to push
    // the file past it.
    const std::string hugeKey(StoredSettings::kMostFileBytes, 'k');
    settings.SetInt(hugeKey, 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("more than the 1048576"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(settings.GetInt(hugeKey), 1) << "kept for the run";
    EXPECT_EQ(ReadBytes(File()), savedBytes);

    StoredSettings next(File(), &log_);
    EXPECT_EQ(next.GetInt("levelAt"), 3);
    EXPECT_FALSE(next.HasKey(hugeKey));
    // The second store logs here too, so a count still at 1 means the kept file loaded cleanly.
    EXPECT_EQ(Warnings().size(), 1u);
}

// A link planted where the store or its temporary file lives must not turn a save into a write elsewhere.
// The store that was a link becomes a plain file, and the log says so once, naming it: whoever made the
// link learns why the file it points at no longer follows the game.
TEST_F(StoredSettingsTest, ASaveNeverWritesThroughASymbolicLinkAndSaysSoOnce) {
    const fs::path elsewhere = folder_ / "elsewhere";
    WriteBytes(elsewhere, R"({"ints": {"levelAt": 4}})");
    fs::create_symlink(elsewhere, File());
    StoredSettings settings(File(), &log_);
    EXPECT_EQ(settings.GetInt("levelAt"), 4) << "read through the link";
    settings.SetInt("levelAt", 5);
    // is_symlink looks at the link itself. A check that follows links, such as fs::exists, could
    // not tell the link from the plain file that replaces it.
    EXPECT_FALSE(fs::is_symlink(File())) << "replaced by a plain file";
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 5);
    // Still 4 while the store holds 5: the save replaced the link and left its target alone.
    EXPECT_EQ(ReadBytes(elsewhere), R"({"ints": {"levelAt": 4}})");

    // Opening this name for writing in the usual way would follow the link and put the 6 into
    // elsewhere.
    fs::create_symlink(elsewhere, folder_ / "settings.json.tmp");
    settings.SetInt("levelAt", 6);
    // Renaming the planted link over the store would make the store a link again, so this is
    // checked a second time.
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 6);
    EXPECT_EQ(ReadBytes(elsewhere), R"({"ints": {"levelAt": 4}})");
    const std::vector<std::string> warnings = Warnings();
    // The single warning is about the store's own link. The one at the temporary name adds none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"" + File().string() + "\" was a symbolic link"), std::string::npos)
        << warnings[0];
}

TEST_F(StoredSettingsTest, LeftoverOfAnInterruptedSaveDoesNotDisturb) {
    StoredSettings(File(), &log_).SetInt("levelAt", 4);
    // What a crash in the middle of writing the temporary file leaves behind.
    WriteBytes(folder_ / "settings.json.tmp", R"({"ints": {"levelAt": 5)");
    StoredSettings settings(File(), &log_);
    EXPECT_EQ(settings.GetInt("levelAt"), 4);
    // The save must replace the leftover's half-written text, not add to it, and must leave no
    // temporary file behind, as the folder listing below confirms.
    settings.SetInt("levelAt", 6);
    EXPECT_EQ(StoredSettings(File(), &log_).GetInt("levelAt"), 6);
    EXPECT_TRUE(OtherFiles().empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(StoredSettingsTest, FailedSaveWarnsKeepsTheValueInMemoryAndTheOldFileIntact) {
    StoredSettings settings(File(), &log_);
    settings.SetInt("levelAt", 1);
    const std::string savedBytes = ReadBytes(File());
    // A folder in the way of the temporary file makes the next save fail before it touches the store.
    fs::create_directories(folder_ / "settings.json.tmp" / "blocker");

    // The blocker keeps settings.json.tmp from being empty, so a plain remove cannot clear it
    // away. From here memory holds 2 while the file still holds 1.
    settings.SetInt("levelAt", 2);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];
    EXPECT_EQ(settings.GetInt("levelAt"), 2);
    EXPECT_EQ(ReadBytes(File()), savedBytes);
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 1);

    // Once the way is clear, the next change saves everything held in memory, including the value
    // whose own save failed; even setting the same value again retries.
    fs::remove_all(folder_ / "settings.json.tmp");
    // Memory already holds 2, so a store that skipped unchanged values would leave the 1 on disk.
    settings.SetInt("levelAt", 2);
    EXPECT_EQ(StoredSettings(File()).GetInt("levelAt"), 2);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(StoredSettingsTest, SaveIntoAnImpossibleFolderWarnsAndDoesNotThrow) {
    WriteBytes(folder_ / "plain-file", "x");
    // One parent in this path is a plain file, so no folder can be created below it, whatever the
    // user's rights.
    const fs::path file = folder_ / "plain-file" / "settings.json";
    StoredSettings settings(file, &log_);
    // Loading finds no file, which counts as an empty store and not as damage.
    EXPECT_TRUE(Warnings().empty());
    settings.SetFloat("SoundVolume", 0.5f);
    settings.DeleteKey("SoundVolume");
    // One warning comes from SetFloat and one from DeleteKey, as both try to save.
    EXPECT_EQ(Warnings().size(), 2u);
    // Without a log the problems go unreported, but nothing breaks either.
    StoredSettings quiet(file);
    quiet.SetInt("levelAt", 3);
    EXPECT_EQ(quiet.GetInt("levelAt"), 3);
}

// The file is JSON, whose keys are UTF-8 text; a key that is not cannot be written as itself, and any
// stand-in could meet another key's name.
TEST_F(StoredSettingsTest, KeysThatAreNotUtf8LastForTheRunAndNeverSpoilTheFile) {
    StoredSettings settings(File(), &log_);
    settings.SetInt("levelAt", 5);
    // The byte 0xff occurs nowhere in well-formed UTF-8.
    settings.SetInt("a\xff", 1);
    settings.SetFloat("a\xfe", 2.0f);  // the same name but for one invalid byte, and another type
    settings.SetInt("b\xc0\xaf", 3);   // an overlong '/'
    EXPECT_EQ(settings.GetInt("a\xff"), 1);
    EXPECT_EQ(settings.GetFloat("a\xfe"), 2.0f);
    EXPECT_EQ(settings.GetInt("b\xc0\xaf"), 3);
    settings.SetInt("levelAt", 6);  // saved with those keys in memory

    const std::vector<std::string> warnings = Warnings();
    // One warning for each of the three keys. The later save of levelAt, made with them still in
    // memory, does not repeat any.
    ASSERT_EQ(warnings.size(), 3u);
    // The log shows the bad byte as the four characters \xff, which keeps the message itself valid
    // UTF-8.
    EXPECT_NE(warnings[0].find("\"a\\xff\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"a\\xfe\""), std::string::npos) << warnings[1];
    for (const std::string& warning : warnings) {
        EXPECT_TRUE(IsValidUtf8(warning)) << warning;
    }

    StoredSettings next(File(), &log_);
    EXPECT_EQ(next.GetInt("levelAt"), 6);
    EXPECT_FALSE(next.HasKey("a\xff"));
    EXPECT_FALSE(next.HasKey("a\xfe"));
    EXPECT_FALSE(next.HasKey("b\xc0\xaf"));
    EXPECT_EQ(Warnings().size(), 3u);
    EXPECT_TRUE(OtherFiles().empty());
}

// Restores one environment variable when the test ends, so tests stay independent.
class ScopedVariable {
public:
    // The old value is taken before Set overwrites it. nullopt means that the variable is not set
    // at all, both for the new value and for the remembered one.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because a later setenv may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_); }
    // A copy would restore the variable a second time, possibly over a value set since.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object. The callers pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoredSettingsDefaultFileTest, FollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // PIMO_DATA_DIR comes first and names the folder itself. XDG_DATA_HOME follows with pimo below
    // it, then HOME with .local/share/pimo below it. With none of them, the result is a bare
    // relative name.
    const Case cases[] = {
        {"/games/pimo", "/xdg", "/home/kid", "/games/pimo/settings.json"},
        {"", "/xdg", "/home/kid", "/xdg/pimo/settings.json"},
        {std::nullopt, "/xdg", "/home/kid", "/xdg/pimo/settings.json"},
        {"", "", "/home/kid", "/home/kid/.local/share/pimo/settings.json"},
        {std::nullopt, std::nullopt, "/home/kid", "/home/kid/.local/share/pimo/settings.json"},
        {std::nullopt, std::nullopt, std::nullopt, "settings.json"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.expected.string());
        // All three variables are set or unset in every round, so the environment of whoever runs
        // the tests cannot leak in. The guards undo this at the end of the round.
        ScopedVariable dataDir("PIMO_DATA_DIR", entry.dataDir);
        ScopedVariable xdgDataHome("XDG_DATA_HOME", entry.xdgDataHome);
        ScopedVariable home("HOME", entry.home);
        // The rounds run in one process and expect different paths, so the environment must be
        // read on each call and not remembered from the first.
        EXPECT_EQ(StoredSettings::DefaultFile(), entry.expected);
    }
}

}  // namespace
}  // namespace platform
