/*
 * Edits a copied game's scene files on disk and checks what a running game makes of the change.
 * The fixture builds a headless runtime and a reloader over the copy. The reload tests then
 * rewrite a file, call LookNow, run a frame, and compare the load count, the objects found and the
 * message text with what held before. LookNow's result tells whether an edit was taken, which need
 * not mean that the scene restarted. The last test stands apart and covers saving a recording,
 * including when the device has no space.
 */
#include "app/scene_reloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/kinds.h"
#include "app/replay_writer.h"
#include "app/temporary_folder.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"

namespace pimo {
namespace {

// Three parent_path() steps climb from the file name to tests/app, then tests, then the folder
// that holds tests and games.
const std::filesystem::path kTour =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games" / "tour";

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the text is flushed to the
// file before the next LookNow reads it.
void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
}

// State a script kind keeps for the whole run.
struct ClassWide {
    int value = 0;
};

// The tour, copied, running in its first scene; its welcome scene is then edited on disk.
class SceneReloaderTest : public ::testing::Test {
protected:
    // The order matters: kinds are registered before the game file is read against them, and the
    // runtime exists before the game is installed into it. The settings file lies in the temporary
    // folder, so a run starts without another run's stars.
    void SetUp() override {
        std::filesystem::copy(kTour, folder.Path() / "tour", std::filesystem::copy_options::recursive);
        welcome = folder.Path() / "tour/scenes/welcome.json";
        original = ReadAll(welcome);
        RegisterGameKinds(kinds);
        platform::GameFileResult game = platform::ReadGameFile(folder.Path() / "tour/game.json", kinds);
        // A fatal failure here ends SetUp and skips the test body, so game.game is not
        // dereferenced after a failed read.
        ASSERT_TRUE(game.Ok());
        runtimeOptions.settingsFile = folder.Path() / "settings.json";
        runtime = std::make_unique<platform::Runtime>(device.AsDevices(), runtimeOptions);
        reloader.emplace(folder.Path() / "tour/game.json", kinds,
                         platform::InstallGame(*game.game, *runtime));
        platform::RuntimeHost(*runtime).LoadSceneNow("Welcome");
        runtime->Frame();
        // Neither 7 nor 3 is a default, so finding them after a reload shows that the state
        // survived rather than being made anew.
        runtime->PerRun<ClassWide>().value = 7;
        runtime->GetSettings().SetInt("stars", 3);
    }

    // The welcome scene with one more object, "Sign", at its top level.
    std::string WithSign() const {
        std::string edited = original;
        // 12 is the length of "objects": [ with its quotes. The inserted text ends in a comma, so
        // the array must already hold an object for the result to stay valid JSON.
        edited.replace(edited.find("\"objects\": ["), 12, "\"objects\": [{\"name\": \"Sign\"}, ");
        return edited;
    }

    TemporaryFolder folder;
    std::filesystem::path welcome;
    std::string original;
    platform::KindRegistry kinds;
    platform::HeadlessDevice device;
    platform::RuntimeOptions runtimeOptions;
    std::unique_ptr<platform::Runtime> runtime;
    std::optional<SceneReloader> reloader;
    std::ostringstream messages;
};

TEST_F(SceneReloaderTest, AGoodEditRestartsTheSceneFromItAndKeepsTheRunsState) {
    // Taken before the edit, so the check for loads + 1 catches both a missing restart and a
    // double one.
    const uint64_t loads = runtime->GetSceneLoadCount();
    EXPECT_FALSE(reloader->LookNow(*runtime, messages)) << "nothing changed yet";
    WriteAll(welcome, WithSign());
    EXPECT_TRUE(reloader->LookNow(*runtime, messages)) << messages.str();
    runtime->Frame();
    EXPECT_EQ(runtime->GetSceneLoadCount(), loads + 1);
    EXPECT_EQ(runtime->GetActiveSceneName(), "Welcome");
    EXPECT_NE(runtime->FindObject("Sign"), nullptr);
    EXPECT_NE(runtime->FindObject("Canvas/StartButton"), nullptr);
    EXPECT_EQ(runtime->PerRun<ClassWide>().value, 7);
    EXPECT_EQ(runtime->GetSettings().GetInt("stars"), 3);
    EXPECT_NE(messages.str().find("scene \"Welcome\" restarts"), std::string::npos) << messages.str();
}

// A file caught half-written, or saved with a mistake, is told with its problems and changes nothing; once
// it is saved whole it reloads.
TEST_F(SceneReloaderTest, ABadOrHalfWrittenEditLeavesTheRunningSceneAsItWas) {
    struct Case {
        const char* name;
        std::string text;
        const char* told;
    };
    const std::string sign = WithSign();
    // The half-written case cuts the JSON in the middle. The unknown kind case parses, but puts a
    // component after the name; the 6 skips "Sign" with its quotes.
    for (const Case& bad : {Case{"half-written", sign.substr(0, sign.size() / 2), "welcome.json:"},
                            Case{"an unknown kind",
                                 sign.substr(0, sign.find("\"Sign\"")) +
                                     "\"Sign\", \"components\": [{\"kind\": \"Signpost\"}]" +
                                     sign.substr(sign.find("\"Sign\"") + 6),
                                 "Signpost"},
                            Case{"gone", "", "welcome.json"}}) {
        SCOPED_TRACE(bad.name);
        // Emptied for each case, so an earlier case's message cannot satisfy this one's checks.
        messages.str("");
        const uint64_t loads = runtime->GetSceneLoadCount();
        // The address is kept to compare after the frame: finding an equal pointer shows the
        // button is still the same object.
        platform::GameObject* button = runtime->FindObject("Canvas/StartButton");
        // Only "gone" starts with g; it removes the file instead of writing its empty text.
        if (*bad.name == 'g') {
            std::filesystem::remove(welcome);
        } else {
            WriteAll(welcome, bad.text);
        }
        EXPECT_FALSE(reloader->LookNow(*runtime, messages));
        runtime->Frame();
        EXPECT_EQ(runtime->GetSceneLoadCount(), loads);
        EXPECT_EQ(runtime->FindObject("Canvas/StartButton"), button);
        EXPECT_EQ(runtime->FindObject("Sign"), nullptr);
        EXPECT_NE(messages.str().find("the running scene goes on as it was"), std::string::npos)
            << messages.str();
        EXPECT_NE(messages.str().find(bad.told), std::string::npos) << messages.str();
    }
    // This also brings back the file that the last case removed.
    WriteAll(welcome, sign);
    EXPECT_TRUE(reloader->LookNow(*runtime, messages)) << messages.str();
    runtime->Frame();
    EXPECT_NE(runtime->FindObject("Sign"), nullptr);
}

// Another scene's edit is taken for its next load; the running one goes on.
TEST_F(SceneReloaderTest, AnEditOfAnotherSceneCountsFromItsNextLoad) {
    const std::filesystem::path garden = folder.Path() / "tour/scenes/garden.json";
    std::string edited = ReadAll(garden);
    edited.replace(edited.find("\"objects\": ["), 12, "\"objects\": [{\"name\": \"Gate\"}, ");
    WriteAll(garden, edited);
    // The count must stay at this value, although LookNow returns true for the edit.
    const uint64_t loads = runtime->GetSceneLoadCount();
    EXPECT_TRUE(reloader->LookNow(*runtime, messages));
    runtime->Frame();
    EXPECT_EQ(runtime->GetSceneLoadCount(), loads);
    EXPECT_NE(messages.str().find("scene \"Garden\" loads from it next time"), std::string::npos)
        << messages.str();
    runtime->LoadScene("Garden");
    runtime->Frame();
    EXPECT_NE(runtime->FindObject("Gate"), nullptr);
}

// A recording that meets a full disk is not lost: the message says why, and the replay is kept elsewhere,
// whole.
TEST(SaveRecordingTest, AFullDiskIsToldAndTheReplayIsKeptInTheTemporaryFolder) {
    // On Linux, opening /dev/full succeeds and writing to it fails with ENOSPC, which gives the
    // "No space left on device" text below.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    }
    Replay replay;
    replay.frames = 9;
    ReplayInput tap;
    tap.frame = 3;
    tap.position = {10.5f, 20.25f};
    replay.inputs.push_back(tap);
    std::ostringstream messages;
    EXPECT_FALSE(SaveRecording(replay, "/dev/full", messages));
    const std::string told = messages.str();
    EXPECT_NE(told.find("could not be written to /dev/full: No space left on device"), std::string::npos)
        << told;
    const size_t at = told.find("kept in ");
    ASSERT_NE(at, std::string::npos) << told;
    // The path lies between "kept in ", 8 characters long, and " instead", so the wording of the
    // message is part of what is tested.
    const std::filesystem::path kept = told.substr(at + 8, told.find(" instead") - at - 8);
    EXPECT_EQ(ReadAll(kept), ReplayText(replay));
    std::filesystem::remove(kept);

    TemporaryFolder folder;
    messages.str("");
    EXPECT_TRUE(SaveRecording(replay, folder.Path() / "good.json", messages)) << messages.str();
    EXPECT_EQ(ReadAll(folder.Path() / "good.json"), ReplayText(replay));
}

}  // namespace
}  // namespace pimo
