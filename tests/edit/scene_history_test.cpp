/*
 * Checks the undo history of a scene document opened from a copy of a demo scene, with no runtime
 * involved. Accepted edits change the document's text and add a step, undo and redo move between
 * those texts, and saving writes the current text to the file and makes it the one that later
 * edits are measured against. Edits made inside a group, nested or not, become a single step. Most
 * checks compare whole texts, so a stray change in spacing would fail them as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/scene_document.h"
#include "tests/edit/edit_fixture.h"

namespace pimo {
namespace {

using testing::ChangedLines;
using testing::OpenDemoCopy;
using testing::ReadBytes;
using testing::ScratchFolder;

TEST(SceneHistoryTest, EditUndoRedoSaveLeavesExactlyTheOneValueInTheFile) {
    ScratchFolder folder("history-one-value");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    // Read from the file and not from the document, so the comparison after the undo also shows
    // that the document holds the file's exact bytes.
    const std::string opened = ReadBytes(document->File());
    EXPECT_FALSE(document->CanUndo());
    ASSERT_EQ(document->SetSetting("Apple", "DraggableFood", "dropDistance", 2.5), "");
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Text().Text(), opened);
    EXPECT_FALSE(document->Edited());
    ASSERT_TRUE(document->Redo());
    EXPECT_FALSE(document->Redo());  // one step, redone once
    ASSERT_TRUE(document->Save().saved);
    // Compares the file as opened with the file as saved. One altered line gives two entries, the
    // second being the new line.
    const std::vector<std::string> diff = ChangedLines(opened, ReadBytes(document->File()));
    ASSERT_EQ(diff.size(), 2u);
    EXPECT_NE(diff[1].find("\"dropDistance\": 2.5"), std::string::npos) << diff[1];
}

// Every kind of edit is a step, undone in the reverse order back to the opened text byte for byte; a
// refused edit is none.
TEST(SceneHistoryTest, EveryEditIsOneStepAndUndoingAllGivesTheOpenedTextBack) {
    ScratchFolder folder("history-all");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    const std::string opened = document->Text().Text();
    const ObjectAddress canvas = *document->Find("Canvas");
    // texts[n] is the text after n steps, with the opened text at 0. The undo and redo loops below
    // walk this list.
    std::vector<std::string> texts{opened};
    ASSERT_EQ(document->SetSetting("Cake", "SpriteRenderer", "sortingLayerId", 3), "");  // added member
    texts.push_back(document->Text().Text());
    ASSERT_EQ(document->SetTransform(canvas, TransformMember::Scale, {2, 2}), "");
    texts.push_back(document->Text().Text());
    ASSERT_EQ(document->SetObjectMember(canvas, "active", false), "");
    texts.push_back(document->Text().Text());
    // Refused, so nothing is added to the list, and the count of four below shows that the history
    // took no step either.
    ASSERT_NE(document->SetSetting("Cake", "NoSuchKind", "x", 1), "");
    // The text now equals texts[0], yet it is the fourth step: the first undo has to lead back to
    // texts[3], not stop because the text is already the opened one.
    ASSERT_TRUE(document->RestoreText(opened));  // a text put back is a step too
    texts.push_back(document->Text().Text());
    EXPECT_EQ(document->History().UndoCount(), 4u);
    // Runs from 4 down to 1 and compares with texts[3] to texts[0]. Stopping above 0 keeps the
    // unsigned counter from wrapping around.
    for (size_t step = texts.size() - 1; step > 0; --step) {
        ASSERT_TRUE(document->Undo()) << step;
        EXPECT_EQ(document->Text().Text(), texts[step - 1]) << step;
    }
    EXPECT_FALSE(document->Undo());
    EXPECT_FALSE(document->Edited());
    for (size_t step = 1; step < texts.size(); ++step) {
        ASSERT_TRUE(document->Redo()) << step;
        EXPECT_EQ(document->Text().Text(), texts[step]) << step;
    }
}

TEST(SceneHistoryTest, AGroupIsOneStepAndANewEditAfterAnUndoDropsTheRedo) {
    ScratchFolder folder("history-group");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    const std::string opened = document->Text().Text();
    const ObjectAddress mouth = *document->Find("Girl/Mouth");
    {
        // The outer group ends at the closing brace, while the nested one opens and ends in every
        // pass. The ten edits of the five passes therefore have to come out as one step.
        EditGroup drag(*document);
        for (int step = 1; step <= 5; ++step) {
            ASSERT_EQ(document->SetTransform(mouth, TransformMember::Position, {0.1 * step, 1}), "");
            EditGroup nested(*document);  // an inner group ends with no step of its own
            ASSERT_EQ(document->SetTransform(mouth, TransformMember::Rotation, step * 10), "");
        }
    }
    EXPECT_EQ(document->History().UndoCount(), 1u);
    const std::string dragged = document->Text().Text();
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Text().Text(), opened);
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(document->Text().Text(), dragged);

    // An empty group leaves no step; an undo while a group is open ends the group first.
    { EditGroup nothing(*document); }
    EXPECT_EQ(document->History().UndoCount(), 1u);
    // Opened by hand rather than with an EditGroup, so that the undo falls while the group is
    // open. The undo takes back the scale, and the EndGroup that follows has no group left to end
    // and must change nothing.
    document->BeginGroup();
    ASSERT_EQ(document->SetTransform(mouth, TransformMember::Scale, 3), "");
    ASSERT_TRUE(document->Undo());
    document->EndGroup();
    EXPECT_EQ(document->Text().Text(), dragged);

    // Takes back the drag too, so both the drag and the scale could be redone. The new edit drops
    // them and is the only step left, hence the count of 1.
    ASSERT_TRUE(document->Undo());
    ASSERT_EQ(document->SetObjectMember(mouth, "active", false), "");
    EXPECT_FALSE(document->CanRedo());
    EXPECT_EQ(document->History().UndoCount(), 1u);
}

// Edited() says whether the text differs from the file last saved, wherever the history stands.
TEST(SceneHistoryTest, TheSavedTextIsTheCleanPointUndoneToOrAwayFrom) {
    ScratchFolder folder("history-clean");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    const ObjectAddress cake = *document->Find("Cake");
    ASSERT_EQ(document->SetTransform(cake, TransformMember::Rotation, 15), "");
    // From here the file holds 15 degrees. Undoing from 30 to 15 is clean, undoing once more to
    // the opened text is not, and redoing to 15 is clean again.
    ASSERT_TRUE(document->Save().saved);
    ASSERT_EQ(document->SetTransform(cake, TransformMember::Rotation, 30), "");
    EXPECT_TRUE(document->Edited());
    ASSERT_TRUE(document->Undo());
    EXPECT_FALSE(document->Edited());
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(document->Edited());  // now before what was saved
    ASSERT_TRUE(document->Redo());
    EXPECT_FALSE(document->Edited());
}

}  // namespace
}  // namespace pimo
