// A power cut at every step of a real settings save, on a device that keeps only what was flushed: the
// store must then read as its old contents or its new ones, whole, and once the save has returned, as
// the new ones. A real program saves one setting with the recording library preloaded; the model of
// the device then replays its calls, and the real settings reader reads every tree a cut could leave.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/stored_settings.h"
#include "platform/text/log.h"
#include "tests/crash_consistency/power_cut_model.h"

extern char** environ;

namespace pimo_test {
namespace {

namespace fs = std::filesystem;

// The keys the cases store; the reading of a tree names each, so that a store that lost one shows.
constexpr const char* kLevel = "level";
constexpr const char* kVolume = "volume";
constexpr int kSavedLevel = 4;

std::string ReadAll(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// What the real reader makes of the store at `file`.
std::string ReadStore(const fs::path& file) {
    platform::Log log;
    const platform::StoredSettings settings(file, &log);
    std::string reading;
    reading += std::string(kLevel) + "=" +
               (settings.HasKey(kLevel) ? std::to_string(settings.GetInt(kLevel)) : "none");
    reading += std::string(" ") + kVolume + "=" +
               (settings.HasKey(kVolume) ? std::to_string(settings.GetFloat(kVolume)) : "none");
    return reading;
}

// A shorter line for messages: the bytes of a write are counted, not shown.
std::string Summarise(std::string line) {
    if (const size_t tab = line.find('\t'); tab != std::string::npos) {
        line.replace(tab, 1, " to ");
    }
    if (line.rfind("write ", 0) != 0) {
        return line;
    }
    std::istringstream stream(line);
    std::string kind, descriptor, offset, bytes;
    stream >> kind >> descriptor >> offset >> bytes;
    return "write of " + std::to_string(bytes.size() / 2) + " bytes to descriptor " + descriptor;
}

// The address sanitizer's runtime, when this program carries it as a library: it has to come first in
// any list of preloaded libraries, or a sanitized program refuses to start.
std::string SanitizerRuntime() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t at = line.find('/');
        if (at != std::string::npos && line.find("libasan.so", at) != std::string::npos) {
            return line.substr(at);
        }
    }
    return {};
}

struct SaveRun {
    int status = -1;
    std::string errors;
};

// Runs the saving program on `file` with every file call beneath `folder` recorded to `log`.
SaveRun SaveRecorded(const fs::path& folder, const fs::path& file, const fs::path& log,
                     const fs::path& errors) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("LD_PRELOAD=", 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    const std::string runtime = SanitizerRuntime();
    variables.push_back("LD_PRELOAD=" + (runtime.empty() ? "" : runtime + ":") +
                        PIMO_FILE_OPERATION_RECORDER);
    variables.push_back("RECORD_FILE_OPERATIONS_UNDER=" + folder.string());
    variables.push_back("RECORD_FILE_OPERATIONS_TO=" + log.string());
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = PIMO_SAVE_ONE_SETTING;
    std::string fileArgument = file.string();
    std::string key = kLevel;
    std::string value = std::to_string(kSavedLevel);
    char* arguments[] = {program.data(), fileArgument.data(), key.data(), value.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    SaveRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data()) == 0) {
        ::waitpid(child, &run.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = ReadAll(errors);
    return run;
}

struct PowerCutCase {
    const char* name;
    // The store's path within the folder.
    const char* file;
    // Fills the folder before the save; all of it is on the device when the save starts.
    std::function<void(const fs::path& folder)> before;
    // Bytes that must still be in some file of the folder after any cut and the next start's reading:
    // a damaged store set aside for the player is never destroyed either.
    std::string kept;
};

// The case's name, not its bytes, in the test's messages.
void PrintTo(const PowerCutCase& cut, std::ostream* stream) {
    *stream << cut.name;
}

void StoreLevelAndVolume(const fs::path& folder) {
    platform::StoredSettings settings(folder / "settings.json");
    settings.SetInt(kLevel, 3);
    settings.SetFloat(kVolume, 0.5f);
}

constexpr const char* kDamaged = "{\"ints\": {\"level\": 3";

const PowerCutCase kCases[] = {
    {"FirstSaveMakesItsFolder", "pimo/settings.json", [](const fs::path&) {}, ""},
    {"FirstSaveInAnEmptyFolder", "settings.json", [](const fs::path&) {}, ""},
    {"SaveOverStoredValues", "settings.json", StoreLevelAndVolume, ""},
    {"SaveBesideTheLeftoverOfAnInterruptedSave", "settings.json",
     [](const fs::path& folder) {
         StoreLevelAndVolume(folder);
         const std::string text = ReadAll(folder / "settings.json");
         std::ofstream(folder / "settings.json.tmp") << text.substr(0, text.size() / 2);
     },
     ""},
    {"SaveOverADamagedStore", "settings.json",
     [](const fs::path& folder) { std::ofstream(folder / "settings.json") << kDamaged; }, kDamaged},
};

class SettingsPowerCutTest : public testing::TestWithParam<PowerCutCase> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("pimo-power-cut-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "live");
    }
    // A failed case's folder stays, its recorded calls with it, to be looked at.
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(root_);
        }
    }
    fs::path root_;
};

TEST_P(SettingsPowerCutTest, EveryCutLeavesTheOldOrTheNewStoreWholeAndAReturnedSaveStays) {
    const PowerCutCase& cut = GetParam();
    const fs::path live = root_ / "live";
    const fs::path after = root_ / "after";
    cut.before(live);
    const FolderImage start = ScanFolder(live);
    WriteFolder(start, after);
    const std::string oldReading = ReadStore(after / cut.file);

    const SaveRun run = SaveRecorded(live, live / cut.file, root_ / "operations.log", root_ / "errors.txt");
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the saving program failed (status " << run.status << "): " << run.errors;
    const FolderImage end = ScanFolder(live);
    const std::string newReading = ReadStore(live / cut.file);
    ASSERT_NE(newReading.find(std::string(kLevel) + "=" + std::to_string(kSavedLevel)), std::string::npos)
        << "the save did not store the level: " << newReading << "\n"
        << run.errors;
    ASSERT_NE(oldReading, newReading);

    const std::vector<FileOperation> operations = ReadOperationLog(root_ / "operations.log");
    PowerCutModel model(start);
    int failures = 0;
    for (size_t step = 0; step <= operations.size(); ++step) {
        std::string problem;
        const std::vector<PowerCutOutcome> outcomes = model.Outcomes(problem);
        ASSERT_TRUE(problem.empty()) << problem;
        const std::string when =
            step == 0 ? "before the first of " + std::to_string(operations.size()) + " calls"
                      : "after call " + std::to_string(step) + " of " + std::to_string(operations.size()) +
                            " (" + Summarise(operations[step - 1].line) + ")";
        const bool returned = step == operations.size();
        for (const PowerCutOutcome& outcome : outcomes) {
            WriteFolder(outcome.image, after);
            const std::string reading = ReadStore(after / cut.file);
            const bool whole = reading == newReading || (!returned && reading == oldReading);
            bool kept = cut.kept.empty();
            for (const auto& [path, contents] : ScanFolder(after)) {
                kept = kept || (contents && *contents == cut.kept);
            }
            if ((!whole || !kept) && ++failures <= 5) {
                ADD_FAILURE() << "A power cut " << when << ", where" << outcome.how << "\nleaves"
                              << DescribeImage(outcome.image) << "\nwhich reads as \"" << reading << "\"; "
                              << (returned ? "the save had returned, so only the new \"" + newReading + "\""
                                           : "expected the old \"" + oldReading + "\" or the new \"" +
                                                 newReading + "\"")
                              << (kept ? "" : ", and the damaged store set aside is gone");
            }
        }
        if (step < operations.size()) {
            const std::string modelProblem = model.Apply(operations[step]);
            ASSERT_TRUE(modelProblem.empty()) << "call " << step + 1 << ": " << modelProblem;
        }
    }
    EXPECT_EQ(failures, 0) << "trees a cut could leave that read wrong, the first five shown above";
    // The recording missed nothing: replayed, it gives the very tree the save left.
    EXPECT_EQ(DescribeImage(model.Visible()), DescribeImage(end));
    EXPECT_EQ(model.Visible(), end);
}

INSTANTIATE_TEST_SUITE_P(Saves, SettingsPowerCutTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PowerCutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pimo_test
