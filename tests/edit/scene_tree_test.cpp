/*
 * Checks changes to the tree of objects in a scene document: moving, adding, duplicating and
 * removing objects, and adding and removing components. An object is addressed by child indexes
 * from the root list down, so in the small sample tree {0, 1} is A2 and {} stands for the root
 * list itself. The first test compares the resulting text exactly, the second checks refusals, and
 * the third parses a demo scene after each change. Accepted changes are undone and the text
 * compared with the one opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/edit/scene_document.h"
#include "app/kinds.h"
#include "platform/files/problem.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scripts/kind_registry.h"
#include "tests/edit/edit_fixture.h"

namespace pimo {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Children on lines of their own, a one-line leaf, a multi-line leaf, a one-line root.
constexpr const char* kTree = R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1"},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]}
     ]},
    {"name": "B"}
  ]
}
)";

// Writes the text into the folder as scene.json and opens it. The caller owns the folder, so the
// file lasts as long as the test needs it, and the document is moved out to the caller.
SceneDocument OpenText(const ScratchFolder& folder, const std::string& text) {
    WriteBytes(folder.Path() / "scene.json", text);
    std::string problem;
    std::optional<SceneDocument> document = SceneDocument::Open(folder.Path() / "scene.json", problem);
    EXPECT_TRUE(document) << problem;
    return std::move(*document);
}

// Each change of the tree writes the objects where they now go in the file's own style, and one undo
// gives the text back byte for byte.
TEST(SceneTreeTest, MovesAndAdditionsAreWrittenInTheFilesStyleAndUndoneExactly) {
    // The edit returns its problem, empty on success, and reports through its second parameter
    // where the object ended up. That address is compared with placed, and the whole text with
    // text.
    struct Case {
        const char* name;
        std::function<std::string(SceneDocument&, ObjectAddress&)> edit;
        ObjectAddress placed;
        const char* text;
    };
    const Case cases[] = {
        {"a child out to the roots, its lines shifted left",
         [](SceneDocument& d, ObjectAddress& at) {
             // A2 leaves A and becomes root 1, which pushes B to 2. Its lines all shift left by
             // the same three spaces, and A1, now the last child, loses its comma.
             return d.MoveObject({0, 1}, {}, 1, &at);
         },
         {1},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1"}
     ]},
    {"name": "A2",
     "components": [
       {"kind": "BoxCollider2D"}
     ]},
    {"name": "B"}
  ]
}
)"},
        {"a root into a leaf that had no children",
         [](SceneDocument& d, ObjectAddress& at) {
             // A1 was a single line without children; it gets a children list on lines of its own,
             // and B becomes {0, 0, 0}. A is then the last root and loses its comma.
             return d.MoveObject({1}, {0, 0}, 0, &at);
         },
         {0, 0, 0},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1",
        "children": [
          {"name": "B"}
        ]},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]}
     ]}
  ]
}
)"},
        {"the last root first",
         [](SceneDocument& d, ObjectAddress& at) { return d.MoveObject({1}, {}, 0, &at); },
         {0},
         R"({
  "objects": [
    {"name": "B"},
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1"},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]}
     ]}
  ]
}
)"},
        {"a first child after its sibling, counted before it left",
         [](SceneDocument& d, ObjectAddress& at) {
             // The target index is counted while A1 is still in the list: 2 means after A2. Once
             // A1 has left, that place is index 1, so the address reported is {0, 1} and not {0,
             // 2}.
             return d.MoveObject({0, 0}, {0}, 2, &at);
         },
         {0, 1},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]},
       {"name": "A1"}
     ]},
    {"name": "B"}
  ]
}
)"},
        {"a new empty child, named apart from its sibling",
         [](SceneDocument& d, ObjectAddress& at) {
             // A1 is already taken among the children of A, so FreeName answers "A1 2".
             return d.AddObject({0}, 2, {{"name", d.FreeName({0}, "A1")}}, &at);
         },
         {0, 2},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1"},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]},
       {"name": "A1 2"}
     ]},
    {"name": "B"}
  ]
}
)"},
        {"a duplicate, all it holds, right after it",
         [](SceneDocument& d, ObjectAddress& at) {
             // The copy lands one place after its source, at {0, 2}, with its components, and is
             // renamed "A2 2" so that siblings keep different names.
             return d.DuplicateObject({0, 1}, &at);
         },
         {0, 2},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A1"},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]},
       {"name": "A2 2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]}
     ]},
    {"name": "B"}
  ]
}
)"},
        {"a component on an object that had none, and one after another",
         [](SceneDocument& d, ObjectAddress& at) {
             // AddComponent reports no address, so it is set by hand to satisfy the common check.
             // B had no components and gets a new list on its own lines, while A's list stands on
             // one line and grows within it.
             at = {1};
             const std::string problem = d.AddComponent({1}, {{"kind", "Camera"}});
             return problem.empty()
                        ? d.AddComponent({0}, {{"kind", "CircleCollider2D"}, {"settings", {{"radius", 2}}}})
                        : problem;
         },
         {1},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}, {"kind": "CircleCollider2D", "settings": {"radius": 2}}],
     "children": [
       {"name": "A1"},
       {"name": "A2",
        "components": [
          {"kind": "BoxCollider2D"}
        ]}
     ]},
    {"name": "B",
     "components": [
       {"kind": "Camera"}
     ]}
  ]
}
)"},
        {"a component, and an object, taken out",
         [](SceneDocument& d, ObjectAddress& at) {
             // Set by hand, as neither removal reports an address. The component goes first, while
             // A2 is still {0, 1}; removing A1 turns A2 into {0, 0}. Taking the only component
             // leaves an empty list, not a missing one.
             at = {0};
             const std::string problem = d.RemoveComponent({0, 1}, 0);
             return problem.empty() ? d.RemoveObject({0, 0}) : problem;
         },
         {0},
         R"({
  "objects": [
    {"name": "A", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "A2",
        "components": []}
     ]},
    {"name": "B"}
  ]
}
)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new folder and document for every case, so each starts from the same tree with an
        // empty history.
        ScratchFolder folder("scene-tree");
        SceneDocument document = OpenText(folder, kTree);
        ObjectAddress placed;
        {
            // Some cases make two edits; the group turns them into one step, so a single undo is
            // enough. It has to end before the steps are counted, which is why it has a block of
            // its own.
            EditGroup step(document);
            ASSERT_EQ(test.edit(document, placed), "");
        }
        EXPECT_EQ(document.Text().Text(), test.text);
        EXPECT_EQ(placed, test.placed);
        EXPECT_EQ(document.History().UndoCount(), 1u);
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.Text().Text(), kTree);
        EXPECT_FALSE(document.Edited());
    }
}

TEST(SceneTreeTest, AnObjectCannotGoInsideItselfAndARefusedMoveChangesNothing) {
    ScratchFolder folder("scene-tree-cycle");
    SceneDocument document = OpenText(folder, kTree);
    // Refused in turn: A into itself, A into its own child, a root that does not exist (there are
    // only 0 and 1), a parent that does not exist, and a component taken from B, which has none.
    EXPECT_NE(document.MoveObject({0}, {0}, 0), "");
    EXPECT_NE(document.MoveObject({0}, {0, 1}, 0), "");
    EXPECT_NE(document.MoveObject({3}, {}, 0), "");
    EXPECT_NE(document.MoveObject({1}, {0, 7}, 0), "");
    EXPECT_NE(document.RemoveComponent({1}, 0), "");
    // Unlike the refusals above this one succeeds: A2 is already child 1 of A, so neither the text
    // nor the history changes.
    EXPECT_EQ(document.MoveObject({0, 1}, {0}, 1), "");  // dropped where it was: no step
    EXPECT_EQ(document.Text().Text(), kTree);
    EXPECT_FALSE(document.CanUndo());
}

// On a real scene every change of the tree that keeps the paths of names still reads as a scene, by the
// reader a load uses, and its undo gives back the opened file byte for byte. (Moves that change paths
// are the editor's, which makes the references follow.)
TEST(SceneTreeTest, EveryChangeOfADemoSceneStillReadsAndItsUndoIsTheOpenedFile) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    ScratchFolder folder("scene-tree-demo");
    const std::string opened = ReadBytes(testing::SourceDir() / "games/pimo/scenes/Feeding.json");
    SceneDocument document = OpenText(folder, opened);
    // These addresses are looked up once and used by several edits. They stay right because the
    // loop undoes each edit before it runs the next; without that, moving Cake to the front would
    // shift the other roots.
    const ObjectAddress girl = *document.Find("Girl");
    const ObjectAddress cake = *document.Find("Cake");
    const ObjectAddress mouth = *document.Find("Girl/Mouth");
    const std::function<std::string()> edits[] = {
        [&] { return document.MoveObject(cake, {}, 0); },
        [&] { return document.DuplicateObject(cake); },
        [&] { return document.DuplicateObject(*document.Find("Canvas")); },
        [&] {
            return document.AddObject(girl, 0, {{"name", "Empty"}});
        },
        [&] {
            return document.AddComponent(mouth, {{"kind", "BoxCollider2D"}});
        },
        [&] { return document.RemoveComponent(cake, 1); },
        [&] { return document.RemoveObject(*document.Find("Background")); },
    };
    // The scene parser needs the game's catalog as well as the registered kinds, so the game file
    // is read once before the loop.
    const platform::GameFileResult game =
        platform::ReadGameFile(testing::SourceDir() / "games/pimo/game.json", kinds);
    ASSERT_TRUE(game.Ok());
    for (size_t index = 0; index < std::size(edits); ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(edits[index](), "");
        platform::SceneFileResult read =
            platform::ParseSceneText(document.Text().Text(), "scene.json", kinds, game.game->catalog);
        // On a failure the problems are printed together with the whole text, since the edited
        // scene exists only in memory.
        EXPECT_TRUE(read.Ok()) << platform::FormatProblems(read.problems) << document.Text().Text();
        // Puts the opened text back for the next edit as well as checking the undo.
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.Text().Text(), opened);
    }
}

}  // namespace
}  // namespace pimo
