/*
 * Writes small games into scratch folders, runs the editor on them for a few frames, and checks
 * how it treats a scene it cannot read and a save it cannot write. Each run takes two callbacks:
 * one pushes keys before a frame, the other looks at the editor once that frame is drawn. What the
 * frames showed is kept in maps by frame number for the checks after the run, so a key's effect is
 * looked up under the frame that pushed it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/edit/editor.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "tests/edit/edit_fixture.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// A scene that does not read opens read-only: shown with every problem of the read, the reference to a
// missing object or asset among them, and neither played nor saved.
TEST(BadInputTest, ASceneThatDoesNotReadOpensReadOnlyWithItsProblems) {
    struct Case {
        const char* what;
        const char* scene;
        const char* where;    // the problem's pointer
        const char* message;  // a part of its message
    };
    // The scenes fail against the game.json written below: its one sprite is Sun, so Moon is
    // missing, and no object in the first scene is called Nobody. For the text that is not JSON
    // the expected pointer is empty.
    const Case cases[] = {
        {"a reference to a missing object",
         R"({"objects": [{"name": "Food", "components": [
              {"kind": "DraggableFood", "settings": {"girlDropZone": "Nobody"}}]}]})",
         "/objects/0/components/0/settings/girlDropZone", "Nobody"},
        {"a missing sprite",
         R"({"objects": [{"name": "Star", "components": [
              {"kind": "SpriteRenderer", "settings": {"sprite": "Moon"}}]}]})",
         "/objects/0/components/0/settings/sprite", "Moon"},
        {"an unknown kind", R"({"objects": [{"name": "Star", "components": [{"kind": "Sparkle"}]}]})",
         "/objects/0/components/0/kind", "Sparkle"},
        {"a file that is not JSON", "{\"objects\": [{\"name\": ", "", "JSON"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ScratchFolder folder("edit-broken");
        WriteBytes(folder.Path() / "game.json",
                   R"({"scenes": [{"name": "Broken", "index": 0, "file": "broken.json"}],
                       "assets": {"sprites": ["Sun"]}})");
        const std::filesystem::path scene = folder.Path() / "broken.json";
        WriteBytes(scene, test.scene);
        // Holds copies, because the editor is handed out inside the callbacks and the checks run
        // after them.
        struct Seen {
            bool readOnly = false;
            bool playing = false;
            std::vector<std::string> problems;
            std::string status;
        };
        std::map<uint64_t, Seen> seen;
        EditOptions options;
        options.gameFile = folder.Path();
        std::string told;
        const int result = testing::RunEditor(
            options, 3,
            [&](uint64_t frame, Editor&) {
                // Keys start in frame 2, since RunEditor has no editor to pass on until a frame is
                // drawn. One key a frame gives each refusal a status of its own to check.
                if (frame == 2) {
                    testing::PushKey(SDLK_F5);
                } else if (frame == 3) {
                    testing::PushKey(SDLK_s, KMOD_LCTRL);
                }
            },
            [&](uint64_t frame, Editor& editor) {
                Seen& now = seen[frame];
                now.readOnly = editor.ReadOnly();
                now.playing = editor.Playing();
                now.status = editor.Status();
                for (const platform::Problem& problem : editor.Problems().Problems()) {
                    now.problems.push_back(problem.where + ": " + problem.message);
                }
            },
            &told);
        // A read-only opening still ends with 0 and tells its reason in the problems text. A
        // failed ASSERT here leaves the whole test, so the cases after it do not run.
        ASSERT_EQ(result, 0) << told;
        EXPECT_NE(told.find("read-only"), std::string::npos) << told;
        EXPECT_TRUE(seen[1].readOnly);
        EXPECT_NE(seen[1].status.find("Read-only"), std::string::npos) << seen[1].status;
        bool named = false;
        for (const std::string& problem : seen[1].problems) {
            // rfind from position 0 matches at the start alone, so the problem must begin with the
            // full pointer, as in "/objects/0/components/0/kind: ". An empty pointer makes the
            // prefix ": ". Other problems may stand beside the expected one.
            named = named || (problem.rfind(std::string(test.where) + ": ", 0) == 0 &&
                              problem.find(test.message) != std::string::npos);
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(seen[1].problems);
        EXPECT_FALSE(seen[2].playing);
        EXPECT_NE(seen[2].status.find("Not played"), std::string::npos) << seen[2].status;
        EXPECT_NE(seen[3].status.find("Not saved"), std::string::npos) << seen[3].status;
        EXPECT_EQ(ReadBytes(scene), test.scene);
    }
}

// A save that fails says so, and keeps the old file and the edits, which a later save writes.
TEST(BadInputTest, ASaveThatFailsSaysSoAndKeepsTheEditsAndTheOldFile) {
    ScratchFolder folder("edit-save-fails");
    WriteBytes(folder.Path() / "game.json",
               R"({"scenes": [{"name": "One", "index": 0, "file": "one.json"}], "assets": {}})");
    const std::filesystem::path scene = folder.Path() / "one.json";
    const std::string opened = R"({"objects": [{"name": "Star", "position": [1, 2]}]})"
                               "\n";
    WriteBytes(scene, opened);
    // The save's temporary file cannot be made where a folder has its name.
    const std::filesystem::path blocker = scene.string() + ".tmp";
    std::map<uint64_t, std::string> status;
    std::map<uint64_t, bool> edited;
    EditOptions options;
    options.gameFile = folder.Path();
    // Frame 1 edits the star and then puts the folder in the way, frame 2 fails to save, frame 3
    // clears the way and frame 4 saves.
    const int result = testing::RunEditor(
        options, 4,
        [&](uint64_t frame, Editor&) {
            if (frame == 2 || frame == 4) {
                testing::PushKey(SDLK_s, KMOD_LCTRL);
            } else if (frame == 3) {
                std::filesystem::remove(blocker);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            status[frame] = editor.Status();
            edited[frame] = editor.Document().Edited();
            if (frame == 1) {
                platform::GameObject* star = editor.GetRuntime().FindObject("Star");
                // An ASSERT inside a lambda leaves the lambda and not the test, so the frames go
                // on after a failure.
                ASSERT_NE(star, nullptr);
                ASSERT_EQ(editor.Edits().SetTransform(*star, TransformMember::Position, {3, 2}), "");
                std::filesystem::create_directory(blocker);
            } else if (frame == 2) {
                // Read during the run, because the save in frame 4 rewrites the file.
                EXPECT_EQ(ReadBytes(scene), opened);
            }
        });
    ASSERT_EQ(result, 0);
    EXPECT_NE(status[2].find("was not saved"), std::string::npos) << status[2];
    EXPECT_TRUE(edited[2]);
    EXPECT_TRUE(edited[3]);
    // The failure's message holds the word "saved" too, so the flag and the file's bytes below
    // settle that this save went through.
    EXPECT_NE(status[4].find("saved"), std::string::npos) << status[4];
    EXPECT_FALSE(edited[4]);
    EXPECT_EQ(ReadBytes(scene), R"({"objects": [{"name": "Star", "position": [3, 2]}]})"
                                "\n");
}

}  // namespace
}  // namespace pimo
