/*
 * Drives the real editor for five frames over a three-object scene and checks that undo and redo
 * by key act on the document and on the running scene together. The callback before a frame pushes
 * a key, the one after it records Right's x, the selected name and the edited flag in a map keyed
 * by frame, and the records are compared once the editor has closed. The edit itself is made
 * directly in frame 1, so that the keys have one step to work on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/edit/editor.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::ReadBytes;

constexpr const char* kTwoSprites = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
    {"name": "Left", "position": [-1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}]},
    {"name": "Right", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}]}
  ]
}
)";

// The keys undo and redo both the file and the running scene; the selection stays on the same object of
// the file, and a save after them writes exactly the one value.
TEST(EditorHistoryTest, KeysUndoAndRedoTheFileAndTheRunningSceneKeepingTheSelection) {
    testing::OneSceneGame game("edit-history-keys", kTwoSprites);
    const std::string opened = ReadBytes(game.Scene());
    struct Seen {
        float rightX = 0.0f;
        std::string selected;
        bool edited = false;
    };
    std::map<uint64_t, Seen> seen;
    uint64_t rebuildsAtStart = 0;
    const int result = testing::DriveEditor(
        game.Game(), "Scene", 5,
        [&](uint64_t frame, Editor&) {
            if (frame == 2) {
                testing::PushKey(SDLK_z, KMOD_LCTRL);
            } else if (frame == 3) {
                testing::PushKey(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
            } else if (frame == 4) {
                testing::PushKey(SDLK_s, KMOD_LCTRL);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            // Looked up again in each frame, so that no pointer is carried over from before a
            // rebuild.
            platform::GameObject* right = editor.GetRuntime().FindObject("Right");
            ASSERT_NE(right, nullptr);
            if (frame == 1) {
                // Read before the edit: the two rebuilds expected by frame 5 then leave one each
                // for the undo and the redo, and none for the edit or the save.
                rebuildsAtStart = editor.Rebuilds();
                editor.Selection().Select(right);
                ASSERT_EQ(editor.Edits().SetTransform(*right, TransformMember::Position, {3, 0, 0}), "");
            }
            const platform::GameObject* selected = editor.Selection().Selected();
            seen[frame] = {right->LocalPosition().x, selected != nullptr ? selected->Name() : "(none)",
                           editor.Document().Edited()};
            if (frame == 5) {
                EXPECT_EQ(editor.Rebuilds(), rebuildsAtStart + 2);
            }
        });
    ASSERT_EQ(result, 0);
    EXPECT_FLOAT_EQ(seen[1].rightX, 3.0f);
    EXPECT_FLOAT_EQ(seen[2].rightX, 1.0f);
    EXPECT_FALSE(seen[2].edited);
    EXPECT_FLOAT_EQ(seen[3].rightX, 3.0f);
    EXPECT_FALSE(seen[4].edited);  // saved
    for (uint64_t frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(seen[frame].selected, "Right") << frame;
    }
    const std::vector<std::string> diff = testing::ChangedLines(opened, ReadBytes(game.Scene()));
    // One replaced line gives two entries, the old text and then the new one, so the size also
    // rules out a change elsewhere in the file.
    ASSERT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);
    EXPECT_EQ(diff[1], R"(+    {"name": "Right", "position": [3, 0, 0],)");
}

}  // namespace
}  // namespace pimo
