// Copies of the game running at once on one store (two windows on one settings file, two browser tabs)
// never lose each other's changes: a save merges key by key with what the store holds now, a progress
// key keeps the furthest level and any other key the latest write, and two programs saving at once never
// lose a level.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = "levelAt";
constexpr const char* kVolume = "SoundVolume";
constexpr const char* kStars = "stars";

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The keys the cases use, as the store holds them.
std::string Reading(const StoredSettings& settings) {
    const auto one = [&](const char* key, bool isFloat) {
        const std::string value = !settings.HasKey(key) ? "none"
                                  : isFloat             ? std::to_string(settings.GetFloat(key))
                                                        : std::to_string(settings.GetInt(key));
        return std::string(key) + "=" + value;
    };
    return one(kLevel, false) + " " + one(kVolume, true) + " " + one(kStars, false);
}

// What the next program run reads from the file.
std::string ReadingOfFile(const fs::path& file) {
    return Reading(StoredSettings(file));
}

class StoredSettingsMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->name());
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ =
            fs::temp_directory_path() / ("pimo-settings-merge-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File() const { return folder_ / "settings.json"; }

    fs::path folder_;
};

// Two copies, A and B, both opened on the store before any step, so each starts with what it held then.
struct Step {
    char copy;
    std::function<void(StoredSettings&)> change;
};

struct MergeCase {
    const char* name;
    const char* before;  // the file's text when both copies open
    std::vector<Step> steps;
    std::string expected;  // the file after the last step, which the last copy to save holds too
    bool progress = true;  // whether levelAt is kept highest, as the game file declares it
};

void PrintTo(const MergeCase& merge, std::ostream* stream) {
    *stream << merge.name;
}

const auto kLevelTo = [](int32_t level) { return [level](StoredSettings& s) { s.SetInt(kLevel, level); }; };
const auto kVolumeTo = [](float volume) {
    return [volume](StoredSettings& s) { s.SetFloat(kVolume, volume); };
};
const auto kStarsTo = [](int32_t stars) { return [stars](StoredSettings& s) { s.SetInt(kStars, stars); }; };

const MergeCase kMergeCases[] = {
    {"ASavesLevel7ThenBFinishesLevel1",
     R"({"ints": {"levelAt": 1}})",
     {{'A', kLevelTo(7)}, {'B', kLevelTo(2)}},
     "levelAt=7 SoundVolume=none stars=none"},
    {"BFinishesLevel1ThenASavesLevel7",
     R"({"ints": {"levelAt": 1}})",
     {{'B', kLevelTo(2)}, {'A', kLevelTo(7)}},
     "levelAt=7 SoundVolume=none stars=none"},
    {"BothRaiseTheLevelAndChangeOtherKeys",
     R"({"ints": {"levelAt": 1}})",
     {{'A', kLevelTo(7)}, {'B', kVolumeTo(0.25f)}, {'A', kStarsTo(3)}, {'B', kLevelTo(2)}},
     "levelAt=7 SoundVolume=0.250000 stars=3"},
    {"TheLatestWriteOfAnotherKeyWinsAndAStaleValueNeverComesBack",
     R"({"ints": {"levelAt": 1}, "floats": {"SoundVolume": 1}})",
     {{'A', kVolumeTo(0.25f)}, {'B', kVolumeTo(0.75f)}, {'A', kStarsTo(3)}},
     "levelAt=1 SoundVolume=0.750000 stars=3"},
    {"ADeletionStandsWhenTheOtherCopyDidNotChangeTheKey",
     R"({"ints": {"levelAt": 1, "stars": 2}})",
     {{'A', [](StoredSettings& s) { s.DeleteKey(kStars); }}, {'B', kLevelTo(3)}},
     "levelAt=3 SoundVolume=none stars=none"},
    {"ProgressNeverGoesBack",
     R"({"ints": {"levelAt": 1}})",
     {{'A', kLevelTo(5)}, {'B', kVolumeTo(0.5f)}, {'B', kLevelTo(3)}, {'A', kLevelTo(2)}},
     "levelAt=5 SoundVolume=0.500000 stars=none"},
    {"ADeletionResetsProgress",
     R"({"ints": {"levelAt": 1}})",
     {{'A', kLevelTo(5)},
      {'B', kVolumeTo(0.5f)},
      {'B', [](StoredSettings& s) { s.DeleteKey(kLevel); }},
      {'A', kStarsTo(1)}},
     "levelAt=none SoundVolume=0.500000 stars=1"},
    {"ALevelNotKeptHighestTakesTheLatestWrite",
     R"({"ints": {"levelAt": 1}})",
     {{'A', kLevelTo(7)}, {'B', kLevelTo(2)}},
     "levelAt=2 SoundVolume=none stars=none",
     false},
};

class StoredSettingsMergeCaseTest : public StoredSettingsMergeTest,
                                    public ::testing::WithParamInterface<MergeCase> {};

TEST_P(StoredSettingsMergeCaseTest, TwoCopiesSavingInTurnKeepEachOthersChanges) {
    const MergeCase& merge = GetParam();
    WriteBytes(File(), merge.before);
    Log log;
    StoredSettings a(File(), &log);
    StoredSettings b(File(), &log);
    if (merge.progress) {
        a.KeepHighest(kLevel);
        b.KeepHighest(kLevel);
    }
    const StoredSettings* last = nullptr;
    for (const Step& step : merge.steps) {
        StoredSettings& copy = step.copy == 'A' ? a : b;
        step.change(copy);
        last = &copy;
    }
    EXPECT_EQ(ReadingOfFile(File()), merge.expected) << ReadBytes(File());
    EXPECT_EQ(Reading(*last), merge.expected);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(Interleavings, StoredSettingsMergeCaseTest, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST_F(StoredSettingsMergeTest, AnOpenCopyHearsWhatAnotherSavedAtItsNextSave) {
    WriteBytes(File(), R"({"ints": {"levelAt": 1}})");
    StoredSettings a(File());
    StoredSettings b(File());
    b.KeepHighest(kLevel);
    std::vector<std::string> changed;
    std::vector<std::string> elsewhere;
    b.Changed().Subscribe({this, 0}, [&](std::string_view key) { changed.emplace_back(key); });
    b.ChangedElsewhere().Subscribe({this, 0}, [&](std::string_view key) { elsewhere.emplace_back(key); });
    a.SetInt(kLevel, 7);
    b.SetFloat(kVolume, 0.5f);
    EXPECT_EQ(b.GetInt(kLevel), 7);
    EXPECT_EQ(changed, (std::vector<std::string>{kLevel, kVolume}));
    EXPECT_EQ(elsewhere, std::vector<std::string>{kLevel});
}

TEST_F(StoredSettingsMergeTest, ADamagedFileFoundAtASaveIsSetAsideAndTheCopyKeepsAllItHolds) {
    WriteBytes(File(), R"({"ints": {"levelAt": 3}})");
    Log log;
    StoredSettings settings(File(), &log);
    const std::string damaged = R"({"ints": {"levelAt": 9)";
    WriteBytes(File(), damaged);
    settings.SetFloat(kVolume, 0.5f);
    EXPECT_EQ(ReadingOfFile(File()), "levelAt=3 SoundVolume=0.500000 stars=none");
    EXPECT_EQ(ReadBytes(folder_ / "settings.json.corrupt-1"), damaged);
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("settings.json.corrupt-1"), std::string::npos) << warnings[0];
}

// The browser's way: each tab's store has a file of its own, and the page merges with the storage the
// tabs share. Here that storage is a text that hand-overs replace, as the page's lock lets one at a time.
class SharedStorage {
public:
    // The page's hand-over: reads the storage, merges, and puts the result back, unless the put fails.
    void HandOver(StoredSettings& settings, bool putSucceeds = true) {
        const std::optional<std::string> merged = Begin(settings);
        Finish(settings, merged, putSucceeds);
    }
    std::optional<std::string> Begin(StoredSettings& settings) {
        return settings.MergeShared(text_ ? std::optional<std::string_view>(*text_) : std::nullopt);
    }
    void Finish(StoredSettings& settings, const std::optional<std::string>& merged, bool putSucceeds = true) {
        if (merged && putSucceeds) {
            text_ = merged;
            settings.SharedSaved();
        }
    }
    std::string Reading(const fs::path& folder) const {
        const fs::path file = folder / "storage.json";
        WriteBytes(file, text_.value_or(""));
        return ReadingOfFile(file);
    }

private:
    std::optional<std::string> text_;
};

TEST_F(StoredSettingsMergeTest, TabsMergeWithTheSharedStorageAsCopiesDoWithTheFile) {
    SharedStorage storage;
    StoredSettings a(folder_ / "a.json", nullptr, StoredSettings::Sharing::Host);
    StoredSettings b(folder_ / "b.json", nullptr, StoredSettings::Sharing::Host);
    a.KeepHighest(kLevel);
    b.KeepHighest(kLevel);
    std::vector<std::string> elsewhere;
    b.ChangedElsewhere().Subscribe({this, 0}, [&](std::string_view key) { elsewhere.emplace_back(key); });

    a.SetInt(kLevel, 7);
    // The tab's own file has the change at once; the storage only at the hand-over.
    EXPECT_EQ(ReadingOfFile(folder_ / "a.json"), "levelAt=7 SoundVolume=none stars=none");
    EXPECT_EQ(storage.Reading(folder_), "levelAt=none SoundVolume=none stars=none");
    storage.HandOver(a);
    b.SetInt(kLevel, 2);
    storage.HandOver(b);
    EXPECT_EQ(storage.Reading(folder_), "levelAt=7 SoundVolume=none stars=none");
    EXPECT_EQ(b.GetInt(kLevel), 7);
    EXPECT_EQ(elsewhere, std::vector<std::string>{kLevel});

    // A change made while the put is under way is still the tab's own at its next hand-over.
    const std::optional<std::string> merged = storage.Begin(b);
    b.SetFloat(kVolume, 0.25f);
    storage.Finish(b, merged);
    storage.HandOver(a);
    storage.HandOver(b);
    EXPECT_EQ(storage.Reading(folder_), "levelAt=7 SoundVolume=0.250000 stars=none");

    // So is one whose put failed, though the storage still holds what it held before.
    b.SetInt(kStars, 3);
    storage.HandOver(b, false);
    storage.HandOver(a);
    storage.HandOver(b);
    EXPECT_EQ(storage.Reading(folder_), "levelAt=7 SoundVolume=0.250000 stars=3");
    EXPECT_EQ(Reading(a), "levelAt=7 SoundVolume=0.250000 stars=none");  // not yet told
    storage.HandOver(a);
    EXPECT_EQ(Reading(a), "levelAt=7 SoundVolume=0.250000 stars=3");
}

TEST_F(StoredSettingsMergeTest, DamagedOrEmptySharedStorageTakesNothingFromTheTab) {
    Log log;
    StoredSettings tab(folder_ / "tab.json", &log, StoredSettings::Sharing::Host);
    tab.SetInt(kLevel, 4);
    const std::optional<std::string> none = tab.MergeShared(std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(tab.GetInt(kLevel), 4);
    const std::optional<std::string> overDamaged = tab.MergeShared(std::string_view("{\"ints\": "));
    ASSERT_TRUE(overDamaged);
    EXPECT_EQ(*overDamaged, *none);
    EXPECT_EQ(ReadBytes(folder_ / "tab.json.corrupt-1"), "{\"ints\": ");
    // Met again, as it is at every merge until a put replaces it, the same text is kept and told once.
    ASSERT_TRUE(tab.MergeShared(std::string_view("{\"ints\": ")));
    EXPECT_FALSE(fs::exists(folder_ / "tab.json.corrupt-2"));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// Two programs on one file, each raising the level and a counter of its own as fast as it can: every
// save reads, merges and replaces the file under the lock, so no save of one ever drops the other's.
TEST_F(StoredSettingsMergeTest, TwoProgramsSavingAtOnceNeverLoseALevelOrACounter) {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : folder_;
    const fs::path folder = base / ("pimo-settings-merge-race-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    constexpr int32_t kSaves = 300;
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoredSettings settings(file);
            settings.KeepHighest(kLevel);
            const std::string counter = "counter" + std::to_string(program);
            for (int32_t save = 1; save <= kSaves; ++save) {
                settings.SetInt(counter, save);
                // The second program is always behind the first: its levels must never win.
                settings.SetInt(kLevel, program == 0 ? save : save / 2);
            }
            ::_exit(settings.GetInt(counter) == kSaves ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    Log log;
    const StoredSettings after(file, &log);
    EXPECT_EQ(after.GetInt(kLevel), kSaves);
    EXPECT_EQ(after.GetInt("counter0"), kSaves);
    EXPECT_EQ(after.GetInt("counter1"), kSaves);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    fs::remove_all(folder);
}

// A scene that shows the progress is built again when another copy raises it, and only then.
struct RebuildCase {
    const char* name;
    const char* showing;
    const char* raisedElsewhere;  // the key another copy raises, or null when this copy raises the level
    int expectedMenuBuilds;
};

void PrintTo(const RebuildCase& rebuild, std::ostream* stream) {
    *stream << rebuild.name;
}

class ProgressSceneTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(ProgressSceneTest, AProgressSceneShowingIsBuiltAgainWhenAnotherCopyRaisesTheProgress) {
    const RebuildCase& rebuild = GetParam();
    testing::SceneHarness harness;
    Runtime& runtime = harness.runtime();
    int menuBuilds = 0;
    runtime.AddScene("Menu", [&](Runtime&) { ++menuBuilds; });
    runtime.AddScene("Level", [](Runtime&) {});
    runtime.FollowProgress({kLevel}, {"Menu"});
    ASSERT_TRUE(harness.LoadSceneNow(rebuild.showing));
    const int builtAtStart = menuBuilds;
    if (rebuild.raisedElsewhere != nullptr) {
        StoredSettings other(harness.SettingsFile());
        other.SetInt(rebuild.raisedElsewhere, 7);
        // This copy meets the store at its next save.
        runtime.GetSettings().SetFloat(kVolume, 0.5f);
    } else {
        runtime.GetSettings().SetInt(kLevel, 7);
    }
    harness.Frames(2);
    EXPECT_EQ(menuBuilds - builtAtStart, rebuild.expectedMenuBuilds);
    EXPECT_EQ(runtime.GetActiveSceneName(), rebuild.showing);
}

const RebuildCase kRebuildCases[] = {
    {"MenuShowingAnotherCopyRaisesTheLevel", "Menu", kLevel, 1},
    {"LevelShowingAnotherCopyRaisesTheLevel", "Level", kLevel, 0},
    {"MenuShowingAnotherCopyChangesAnotherKey", "Menu", kStars, 0},
    {"MenuShowingThisCopyRaisesTheLevel", "Menu", nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressSceneTest, ::testing::ValuesIn(kRebuildCases),
                         [](const ::testing::TestParamInfo<RebuildCase>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
