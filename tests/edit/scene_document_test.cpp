/*
 * Exercises a scene file that is held as text and edited in place, from opening through edits to
 * saving. Most tests work on a copy of a demo scene in a scratch folder, so they can rewrite or
 * remove the file under the open document. An edit answers with an empty string when it was made
 * and with a message when it was refused, while Save reports through SaveOutcome. The tests follow
 * three things together: the text in memory, the bytes on disk, and Edited(), which tells whether
 * there are changes still to be saved.
 */
#include "app/edit/scene_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/edit/edit_fixture.h"

namespace pimo {
namespace {

using testing::ChangedLines;
using testing::OpenDemoCopy;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Runs over whatever scenes the demo folder holds, so a scene added later is covered without a
// change here. The text is compared once after opening and once after saving, which tells a loss
// in reading from a loss in writing.
TEST(SceneDocumentTest, EveryDemoSceneOpenedAndSavedWithoutEditsIsTheSameFileByteForByte) {
    ScratchFolder folder("scene-document-same");
    size_t scenes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::SourceDir() / "games/pimo/scenes")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string original = ReadBytes(entry.path());
        std::optional<SceneDocument> document = OpenDemoCopy(folder, entry.path().filename().string());
        ASSERT_TRUE(document);
        EXPECT_FALSE(document->Edited());
        EXPECT_EQ(document->Text().Text(), original);
        // Saving with nothing edited still counts as a success, not as a refusal.
        const SaveOutcome saved = document->Save();
        EXPECT_TRUE(saved.saved) << saved.message;
        EXPECT_EQ(ReadBytes(document->File()), original);
        ++scenes;
    }
    EXPECT_GE(scenes, 10u);  // the demo's scenes were found at all
}

// Each edit is one value written in place, or one member added on the line of its neighbour: a one-line
// diff that leaves the rest of the file, its order and its spacing, as it was.
TEST(SceneDocumentTest, OneValueEditIsAOneLineDiffWhetherTheValueWasWrittenOrNot) {
    // One edit and its expected trace in the file. The object is a path of names, with a slash
    // before a child, while pointer gives the same place by index: Girl/Mouth is
    // /objects/3/children/0.
    struct Case {
        const char* name;
        const char* object;
        const char* kind;  // null: the object's transform
        // For a transform edit this holds position, scale or rotation instead of a component's
        // setting.
        const char* setting;
        nlohmann::json value;
        const char* pointer;  // where the value lands
        const char* line;     // the changed line, as it now reads
    };
    // The cases differ in how much is already in the file. dropDistance is replaced where it
    // stands, sortingLayerId is added after the last setting, and MoveToNextLevel gets a whole
    // settings object. A transform member that was not there goes right after the name, ahead of
    // position or children. The expected lines include their indentation, so a shift in spacing
    // fails as well.
    const Case cases[] = {
        {"a setting written in the file", "Apple", "DraggableFood", "dropDistance", 2.25,
         "/objects/5/components/2/settings/dropDistance", R"(         "dropDistance": 2.25,)"},
        {"a setting left at its default", "Cake", "SpriteRenderer", "sortingLayerId", 3,
         "/objects/4/components/0/settings/sortingLayerId",
         R"(       {"kind": "SpriteRenderer", "settings": {"sprite": "CakeFourSlices", "orderInLayer": 5, "sortingLayerId": 3}},)"},
        {"a component with no settings at all", "Flow", "MoveToNextLevel", "note", "x",
         "/objects/9/components/1/settings/note",
         R"(       {"kind": "MoveToNextLevel", "settings": {"note": "x"}},)"},
        {"a position written in the file",
         "Girl",
         nullptr,
         "position",
         {0, 2.5, 0},
         "/objects/3/position",
         R"(    {"name": "Girl", "position": [0, 2.5, 0],)"},
        {"a scale the object never had",
         "Canvas",
         nullptr,
         "scale",
         {2, 2},
         "/objects/2/scale",
         R"(    {"name": "Canvas", "scale": [2, 2], "children": [)"},
        {"a child's rotation", "Girl/Mouth", nullptr, "rotation", 45, "/objects/3/children/0/rotation",
         R"(       {"name": "Mouth", "rotation": 45, "position": [0, 0.5, 0]})"},
    };
    ScratchFolder folder("scene-document-edit");
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.name);
        std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
        ASSERT_TRUE(document);
        const std::string before = document->Text().Text();
        std::string problem;
        if (edit.kind != nullptr) {
            problem = document->SetSetting(edit.object, edit.kind, edit.setting, edit.value);
        } else {
            const std::optional<ObjectAddress> object = document->Find(edit.object);
            ASSERT_TRUE(object);
            // A string_view makes the comparisons below go by characters; comparing the const
            // char* itself would compare addresses. Whatever is neither position nor scale is
            // taken as rotation.
            const std::string_view member = edit.setting;
            problem = document->SetTransform(*object,
                                             member == "position" ? TransformMember::Position
                                             : member == "scale"  ? TransformMember::Scale
                                                                  : TransformMember::Rotation,
                                             edit.value);
        }
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(document->Edited());
        const std::optional<std::string_view> written = document->Text().ValueAt(edit.pointer);
        ASSERT_TRUE(written);
        // Compared as parsed JSON, so this line is about the value alone; how it is spelled is
        // checked against the whole line further down.
        EXPECT_EQ(nlohmann::json::parse(*written), edit.value);
        ASSERT_TRUE(document->Save().saved);
        const std::vector<std::string> changed = ChangedLines(before, ReadBytes(document->File()));
        // Two entries make a one-line diff: the old line and then the new one, which carries a
        // leading plus sign.
        ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
        EXPECT_EQ(changed[1], std::string("+") + edit.line);
        // The save makes the edited text the new starting point, so the document no longer counts
        // as edited.
        EXPECT_FALSE(document->Edited());
    }
}

// Each call misses at a different step: an unknown top-level object, an unknown child of a known
// object, a component the object does not have, and an index past the last object. A refused edit
// must not leave a half-made change or mark the document as edited.
TEST(SceneDocumentTest, AnEditThatNamesNothingInTheFileIsRefusedAndChangesNothing) {
    ScratchFolder folder("scene-document-refused");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    const std::string before = document->Text().Text();
    EXPECT_NE(document->SetSetting("Nobody", "SpriteRenderer", "orderInLayer", 1), "");
    EXPECT_NE(document->SetSetting("Girl/Nose", "SpriteRenderer", "orderInLayer", 1), "");
    EXPECT_NE(document->SetSetting("Girl", "Camera", "orderInLayer", 1), "");
    EXPECT_NE(document->SetTransform({99}, TransformMember::Position, {0, 0}), "");
    EXPECT_EQ(document->Text().Text(), before);
    EXPECT_FALSE(document->Edited());
}

// A designer's texts carry quotes, line breaks and letters past ASCII as JSON escapes: they open, read as
// the text they stand for, and an edit elsewhere leaves their bytes alone.
TEST(SceneDocumentTest, EscapedTextsOpenReadAsTheirTextAndStayAsWritten) {
    ScratchFolder folder("scene-document-escapes");
    // The C++ escapes hide what the file holds: it has a backslash followed by u00e9, six plain
    // ASCII characters, and a backslash before each inner quote.
    const std::string text =
        "{\"objects\": [{\"name\": \"Sign\", \"position\": [0, 0, 0], \"components\": [\n"
        "  {\"kind\": \"TextLabel\", \"settings\": {\"text\": \"Say \\\"hi\\\"\\n caf\\u00e9 "
        "\\\\o/\"}}]}]}\n";
    WriteBytes(folder.Path() / "escapes.json", text);
    std::string problem;
    std::optional<SceneDocument> document = SceneDocument::Open(folder.Path() / "escapes.json", problem);
    ASSERT_TRUE(document) << problem;
    // TextAt gives the decoded text: real quotes, a real line break and the letter itself. The
    // search in Text().Text() below looks at the raw file text instead, where the escapes must
    // still be spelled as they were.
    EXPECT_EQ(document->Text().TextAt("/objects/0/components/0/settings/text"),
              "Say \"hi\"\n caf\u00e9 \\o/");
    // The edit is made in the same object as the label, so the text is rewritten close to the
    // escapes that have to survive.
    EXPECT_EQ(document->SetTransform({0}, TransformMember::Position, nlohmann::json::array({1, 2, 0})), "");
    EXPECT_NE(document->Text().Text().find("\"Say \\\"hi\\\"\\n caf\\u00e9 \\\\o/\""), std::string::npos);
}

TEST(SceneDocumentTest, AFileThatIsNotJsonDoesNotOpenAndSaysWhere) {
    ScratchFolder folder("scene-document-broken");
    // In order: an array left open, text after the end, a misspelled literal, an empty file, an
    // escape JSON does not have, and a missing colon.
    for (const char* text : {"{\"objects\": [", "{\"objects\": []} x", "{\"a\": tru}", "", "{\"a\": \"\\q\"}",
                             "{\"objects\" []}"}) {
        SCOPED_TRACE(text);
        WriteBytes(folder.Path() / "broken.json", text);
        // Declared anew for each text, so a message left from the round before cannot satisfy the
        // check.
        std::string problem;
        EXPECT_FALSE(SceneDocument::Open(folder.Path() / "broken.json", problem));
        EXPECT_NE(problem.find("is not JSON"), std::string::npos) << problem;
    }
    std::string problem;
    // A file that is not there fails to open in the same way, with no document and a message,
    // rather than opening as an empty scene.
    EXPECT_FALSE(SceneDocument::Open(folder.Path() / "missing.json", problem));
    EXPECT_NE(problem.find("missing"), std::string::npos) << problem;
}

// Someone else's version is never overwritten unseen: the save is refused, both versions stay (theirs on
// disk, the edits in the editor), and only an explicit overwrite replaces theirs.
TEST(SceneDocumentTest, AFileChangedOnDiskWhileOpenIsReportedAtSaveAndKept) {
    ScratchFolder folder("scene-document-external");
    // A file that has vanished counts as changed on disk just as a rewritten one does. Each round
    // opens its own document, so the overwrite at the end of the first does not reach the second.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "rewritten");
        std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
        ASSERT_TRUE(document);
        ASSERT_EQ(document->SetSetting("Apple", "DraggableFood", "dropDistance", 3), "");
        const std::string theirs = "{\"objects\": []}\n";
        if (removed) {
            std::filesystem::remove(document->File());
        } else {
            WriteBytes(document->File(), theirs);
        }
        const SaveOutcome refused = document->Save();
        EXPECT_FALSE(refused.saved);
        EXPECT_NE(refused.message.find("changed on disk"), std::string::npos) << refused.message;
        // A refused save must not bring the removed file back either.
        EXPECT_EQ(std::filesystem::exists(document->File()), !removed);
        if (!removed) {
            EXPECT_EQ(ReadBytes(document->File()), theirs);
        }
        // The edits are still unsaved after the refusal, which is what lets the overwrite below
        // write them out.
        EXPECT_TRUE(document->Edited());
        // Passing true overwrites whatever is on disk, and also writes the file anew when it was
        // removed.
        EXPECT_TRUE(document->Save(true).saved);
        EXPECT_EQ(ReadBytes(document->File()), document->Text().Text());
    }
}

// A save that cannot be written (here a folder stands where the temporary file must go) says so, and
// both the old file and the edits are kept for the next try.
TEST(SceneDocumentTest, ASaveThatFailsKeepsTheOldFileAndTheEdits) {
    ScratchFolder folder("scene-document-failed");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    const std::string before = ReadBytes(document->File());
    ASSERT_EQ(document->SetSetting("Apple", "DraggableFood", "dropDistance", 3), "");
    // The name must match the one Save uses, the scene's file name with .tmp added; under another
    // name the folder would block nothing and the save would succeed.
    std::filesystem::create_directory(document->File().string() + ".tmp");
    const SaveOutcome failed = document->Save();
    EXPECT_FALSE(failed.saved);
    EXPECT_NE(failed.message.find("was not saved"), std::string::npos) << failed.message;
    EXPECT_EQ(ReadBytes(document->File()), before);
    EXPECT_TRUE(document->Edited());
    // Removing a folder this way works only while it is empty and throws otherwise, so this also
    // shows that the failed save left nothing inside.
    std::filesystem::remove(document->File().string() + ".tmp");
    EXPECT_TRUE(document->Save().saved);
    EXPECT_EQ(ReadBytes(document->File()), document->Text().Text());
}

// What a history of edits builds on: an earlier text put back is that text exactly, a broken one is not
// taken.
TEST(SceneDocumentTest, AnEarlierTextPutBackUndoesTheEditsExactly) {
    ScratchFolder folder("scene-document-restore");
    std::optional<SceneDocument> document = OpenDemoCopy(folder, "Feeding.json");
    ASSERT_TRUE(document);
    // Two texts are kept, one from before the edits and one from between them, so the test can
    // step back one edit at a time.
    const std::string opened = document->Text().Text();
    ASSERT_EQ(document->SetSetting("Cake", "SpriteRenderer", "sortingLayerId", 3), "");
    const std::string edited = document->Text().Text();
    ASSERT_EQ(document->SetTransform(*document->Find("Canvas"), TransformMember::Scale, {2, 2}), "");
    // The broken text is turned down with false. The restores after it show that the document
    // remains usable.
    EXPECT_FALSE(document->RestoreText("{\"objects\": ["));
    ASSERT_TRUE(document->RestoreText(edited));
    // The text from between the edits has no scale for Canvas, so the member is gone altogether,
    // not set back to some default.
    EXPECT_EQ(document->Text().ValueAt("/objects/2/scale"), std::nullopt);
    ASSERT_TRUE(document->RestoreText(opened));
    // Going back to the opened text clears the edited state, although edits and restores were made
    // on the way and nothing was saved.
    EXPECT_FALSE(document->Edited());
    EXPECT_EQ(document->Text().Text(), opened);
    ASSERT_EQ(document->SetSetting("Apple", "DraggableFood", "dropDistance", 2),
              "");  // edits go on from there
    // ValueAt gives the value as written in the text, hence the string "2". Finding it at its
    // usual pointer shows that places are looked up in the restored text.
    EXPECT_EQ(document->Text().ValueAt("/objects/5/components/2/settings/dropDistance"), "2");
}

}  // namespace
}  // namespace pimo
