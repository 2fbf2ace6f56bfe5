/*
 * Checks changes to the object tree made by mouse drags, by keys and by direct calls to TreeEdits.
 * Each run compares the document with the running scene after a change, then undoes it and expects
 * the opened text back byte for byte. FileTree and SceneTree write the two sides in the same
 * notation, so one expected string serves for both. The drag tests read their result at least one
 * frame after the release, when the drop has been carried out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/assets_panel.h"
#include "app/edit/editor.h"
#include "app/edit/hierarchy_panel.h"
#include "app/edit/live_value.h"
#include "app/edit/tree_edits.h"
#include "platform/media/sprite_renderer.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/runtime/runtime.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::ReadBytes;

constexpr const char* kThree = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
    {"name": "High",
     "components": [{"kind": "SpriteRenderer"}],
     "children": [
       {"name": "Inner"}
     ]},
    {"name": "Low", "position": [1, 0, 0],
     "components": [{"kind": "SpriteRenderer"}]}
  ]
}
)";

// Tells three outcomes apart in one string: "(gone)" when the path reaches nothing, "(root)" when
// the object has no parent, else the parent's name. "Girl/HomeButton" gives "Girl" once the button
// has moved there.
std::string ParentOf(Editor& editor, const char* name) {
    const platform::GameObject* object = FindInScene(editor.GetRuntime(), name);
    if (object == nullptr) {
        return "(gone)";
    }
    return object->Parent() != nullptr ? object->Parent()->Name() : "(root)";
}

// A row dragged with the mouse, frame by frame, from the middle of one row to a place on another.
struct RowDrag {
    const char* from;
    const char* onto;
    float height = 0.5f;  // where on the target row, from its top (0) to its bottom (1)
};

// Pushes the drag's events over frames start .. start + 5; the editor carries the drop out at the next
// frame's start.
void Drag(uint64_t frame, uint64_t start, Editor& editor, const RowDrag& drag) {
    // A point on a row: 40 points in from its left edge and the given share of the way down. On a
    // row from y 100 to y 120, a height of 0.05 gives 101, 0.5 gives 110 and 0.95 gives 119. An
    // object that is gone or has no row gives nothing.
    const auto rowPoint = [&](const char* name, float height) -> std::optional<platform::Vector2> {
        const platform::GameObject* object = FindInScene(editor.GetRuntime(), name);
        const std::optional<HierarchyPanel::Row> row =
            object != nullptr ? editor.Hierarchy().RowOf(*object) : std::nullopt;
        if (!row) {
            return std::nullopt;
        }
        return platform::Vector2{row->min.x + 40.0f, row->min.y + (row->max.y - row->min.y) * height};
    };
    // Both places are worked out again in each frame of the drag, so a row that shifts is still
    // found. Both rows must be there even in the frames that use only one of them, or even
    // neither.
    const std::optional<platform::Vector2> from = rowPoint(drag.from, 0.5f);
    const std::optional<platform::Vector2> onto = rowPoint(drag.onto, drag.height);
    ASSERT_TRUE(from && onto) << drag.from << " or " << drag.onto << " has no row";
    if (frame == start) {
        testing::MovePointer(editor, *from);
    } else if (frame == start + 1) {
        testing::PressPointer(true);
    } else if (frame == start + 2) {
        // A short move with the button already down comes before the long one, and the pointer is
        // put on the target in two frames before the release, so the panel sees a drag under way
        // and then a pointer resting on the target, as a hand would give them.
        testing::MovePointer(editor, *from + platform::Vector2{0.0f, 12.0f});
    } else if (frame == start + 3 || frame == start + 4) {
        testing::MovePointer(editor, *onto);
    } else if (frame == start + 5) {
        testing::PressPointer(false);
    }
}

// The tree as the file holds it, and as the running scene does: "A(B, C), D".
std::string FileTree(const SceneDocument& document, const ObjectAddress& parent = {}) {
    // An address is the list of child indexes from the scene down, the empty one standing for the
    // scene itself. In kThree {1} is High and {1, 0} is Inner, so the walk gives "Main Camera,
    // High(Inner), Low".
    std::string tree;
    for (size_t index = 0; index < document.ChildCount(parent); ++index) {
        ObjectAddress child = parent;
        child.push_back(index);
        tree += (index == 0 ? "" : ", ") + document.Name(child);
        if (document.ChildCount(child) > 0) {
            tree += "(" + FileTree(document, child) + ")";
        }
    }
    return tree;
}

std::string SceneTree(const platform::GameObject& object) {
    // The first child opens the bracket and later ones bring a comma; the closing bracket is added
    // only when there was a child to open one, so a leaf is its bare name.
    std::string tree = object.Name();
    for (size_t index = 0; index < object.ChildCount(); ++index) {
        tree += (index == 0 ? "(" : ", ") + SceneTree(*object.Child(index));
    }
    return tree + (object.ChildCount() > 0 ? ")" : "");
}

std::string SceneTree(Editor& editor) {
    std::string tree;
    editor.GetRuntime().ForEachRootInPlay(
        [&](const platform::GameObject& root) { tree += (tree.empty() ? "" : ", ") + SceneTree(root); });
    return tree;
}

// Dragging rows reparents and reorders in the file and the running scene at once; each drop is one step
// that Ctrl+Z takes back to the opened text byte for byte; a drop of an object into itself or what it
// holds is refused.
TEST(EditorTreeTest, RowsDraggedOntoRowsMoveTheObjectsInTheFileAndTheSceneAsOneStepEach) {
    struct Case {
        const char* name;
        RowDrag drag;
        const char* tree;  // after the drop, in the file and in the scene
    };
    constexpr const char* kOpened = "Main Camera, High(Inner), Low";
    // The height on the row chooses the drop: near the top goes before it, the middle goes into
    // it, near the bottom goes after it. Inner dropped at 0.95 of Low therefore leaves High and
    // becomes the last root.
    const Case cases[] = {
        {"into a row", {"Low", "High", 0.5f}, "Main Camera, High(Inner, Low)"},
        {"above a row", {"Low", "High", 0.05f}, "Main Camera, Low, High(Inner)"},
        {"below a row", {"High", "Low", 0.95f}, "Main Camera, Low, High(Inner)"},
        {"below a child, out of its parent", {"High/Inner", "Low", 0.95f}, "Main Camera, High, Low, Inner"},
        {"into what it holds", {"High", "High/Inner", 0.5f}, kOpened},
        {"into itself", {"High", "High", 0.5f}, kOpened},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testing::OneSceneGame game("edit-tree-drag", kThree);
        const std::string opened = ReadBytes(game.Scene());
        std::string fileTree;
        std::string sceneTree;
        std::string afterUndo;
        size_t steps = 0;
        const int result = testing::DriveEditor(
            game.Game(), "Scene", 13,
            [&](uint64_t frame, Editor& editor) {
                // The button goes up in frame 8, the move is made as frame 9 starts, and the
                // result is read after frame 10, before the undo in frame 11.
                if (frame >= 3 && frame <= 8) {
                    Drag(frame, 3, editor, test.drag);
                } else if (frame == 11) {
                    testing::PushKey(SDLK_z, KMOD_LCTRL);
                }
            },
            [&](uint64_t frame, Editor& editor) {
                if (frame == 1) {
                    // Two of the cases need Inner's row, which Drag cannot find while High is
                    // closed.
                    editor.Selection().Select(FindInScene(editor.GetRuntime(), "High/Inner"));  // opens High
                } else if (frame == 10) {
                    fileTree = FileTree(editor.Document());
                    sceneTree = SceneTree(editor);
                    steps = editor.Document().History().UndoCount();
                } else if (frame == 13) {
                    afterUndo = editor.Document().Text().Text();
                    EXPECT_EQ(SceneTree(editor), kOpened);
                }
            });
        ASSERT_EQ(result, 0);
        EXPECT_EQ(fileTree, test.tree);
        EXPECT_EQ(sceneTree, test.tree);
        // Compares pointers, not text: a case that expects a refusal has to give kOpened itself as
        // its tree, for an equal literal written out would not be certain to match. A refused drop
        // must leave no step behind.
        EXPECT_EQ(steps, test.tree == kOpened ? 0u : 1u);
        // Holds for refused drops too: the undo key then finds no step, and the text stays as it
        // was opened.
        EXPECT_EQ(afterUndo, opened);
    }
}

// On the demo's Feeding scene: each change of the tree reaches the running scene, settings that name a
// moved or removed object follow it, and its undo gives back the opened text byte for byte and the
// scene as it was.
TEST(EditorTreeTest, EveryChangeOfTheTreeReachesTheSceneAndItsUndoGivesTheOpenedTextBack) {
    // edit returns the problem as text, empty when it succeeded, and check looks at the document
    // and the running scene straight after, in the same frame.
    struct Case {
        const char* name;
        std::function<std::string(TreeEdits&, SceneDocument&)> edit;
        std::function<void(Editor&)> check;
    };
    // The path must reach an object of the file, since the result is used without a check. It is
    // looked up at the moment of use because an address is made of indexes, which shift when the
    // tree changes.
    const auto at = [](SceneDocument& document, const char* path) { return *document.Find(path); };
    const Case cases[] = {
        {"a button moved under the girl, its own click target following",
         [&](TreeEdits& edits, SceneDocument& d) {
             return edits.Move(at(d, "Canvas/HomeButton"), at(d, "Girl"), 0);
         },
         [](Editor& editor) {
             EXPECT_EQ(ParentOf(editor, "Girl/HomeButton"), "Girl");
             EXPECT_NE(editor.Document().Text().Text().find(R"({"object": "Girl/HomeButton", "kind")"),
                       std::string::npos);
         }},
        {"the canvas renamed, the paths through it following",
         [&](TreeEdits& edits, SceneDocument& d) {
             // The refused rename must leave no step: the count after the edit is one, which is
             // the second rename alone.
             EXPECT_NE(edits.Rename(at(d, "Canvas"), "Girl"), "");  // a sibling's name
             return edits.Rename(at(d, "Canvas"), "Panel");
         },
         [](Editor& editor) {
             EXPECT_EQ(ParentOf(editor, "Panel/HomeButton"), "Panel");
             EXPECT_NE(editor.Document().Text().Text().find(R"({"object": "Panel/HomeButton", "kind")"),
                       std::string::npos);
             EXPECT_NE(editor.Document().Text().Text().find(R"("deactivate": ["Cake", "Panel/HintHand"],)"),
                       std::string::npos);
         }},
        {"a hint removed, and from the list that named it",
         [&](TreeEdits& edits, SceneDocument& d) { return edits.Remove(at(d, "Canvas/HintHand")); },
         [](Editor& editor) {
             EXPECT_EQ(ParentOf(editor, "Canvas/HintHand"), "(gone)");
             EXPECT_NE(editor.Document().Text().Text().find(R"("deactivate": ["Cake"],)"), std::string::npos);
         }},
        {"the cake duplicated, the copy selected",
         [&](TreeEdits& edits, SceneDocument& d) { return edits.Duplicate(at(d, "Cake")); },
         [](Editor& editor) {
             ASSERT_NE(editor.Selection().Selected(), nullptr);
             EXPECT_EQ(editor.Selection().Selected()->Name(), "Cake 2");
             EXPECT_NE(editor.Selection().Selected()->GetComponent<platform::SpriteRenderer>(), nullptr);
         }},
        {"an empty child of the girl",
         [&](TreeEdits& edits, SceneDocument& d) { return edits.AddEmpty(at(d, "Girl")); },
         [](Editor& editor) { EXPECT_EQ(ParentOf(editor, "Girl/Object"), "Girl"); }},
        {"a sprite dropped at a point",
         [&](TreeEdits& edits, SceneDocument&) {
             // The empty address makes the new object a root. The x of 1.254 is expected back as
             // 1.25, so a dropped place is rounded, and the name comes with a number, "WinStar 2".
             return edits.AddSprite({}, "WinStar", {1.254f, -2.0f});
         },
         [](Editor& editor) {
             const platform::GameObject* star = FindInScene(editor.GetRuntime(), "WinStar 2");
             ASSERT_NE(star, nullptr);
             EXPECT_FLOAT_EQ(star->LocalPosition().x, 1.25f);
             EXPECT_EQ(star->GetComponent<platform::SpriteRenderer>()->GetSprite(),
                       editor.GetRuntime().GetAssets().FindSprite("WinStar"));
         }},
        {"a collider with its declared defaults, and a component taken off",
         [&](TreeEdits& edits, SceneDocument& d) {
             // The removal runs only when the collider was added, so the first problem is the one
             // returned. Place 1 in the cake's component list is its BoxCollider2D, which the
             // check expects to be gone.
             const std::string problem = edits.AddComponent(at(d, "Girl/Mouth"), "BoxCollider2D");
             return problem.empty() ? edits.RemoveComponent(at(d, "Cake"), 1) : problem;
         },
         [](Editor& editor) {
             const platform::GameObject* mouth = FindInScene(editor.GetRuntime(), "Girl/Mouth");
             ASSERT_NE(mouth, nullptr);
             const auto* box = mouth->GetComponent<platform::BoxCollider2D>();
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->Size(), (platform::Vector2{1.0f, 1.0f}));
             EXPECT_EQ(FindInScene(editor.GetRuntime(), "Cake")->GetComponent<platform::BoxCollider2D>(),
                       nullptr);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string opened;
        size_t objects = 0;
        const int result = testing::DriveEditor(
            testing::SourceDir() / "games/pimo", "Feeding", 3, [](uint64_t, Editor&) {},
            [&](uint64_t frame, Editor& editor) {
                // Counts the objects in play at all depths. The inner lambda is passed to itself
                // because a lambda has no name to call, and its return type is written out because
                // it is called before its body has been read to the end.
                const auto count = [&] {
                    size_t all = 0;
                    const auto visit = [&](auto& self, const platform::GameObject& object) -> void {
                        ++all;
                        for (size_t index = 0; index < object.ChildCount(); ++index) {
                            self(self, *object.Child(index));
                        }
                    };
                    editor.GetRuntime().ForEachRootInPlay(
                        [&](const platform::GameObject& root) { visit(visit, root); });
                    return all;
                };
                if (frame == 1) {
                    opened = editor.Document().Text().Text();
                    objects = count();
                    TreeEdits edits(editor);
                    {
                        // The block ends the group before the steps are counted, so an edit made
                        // of two changes, such as a collider added and a component removed, is
                        // still one undo.
                        EditGroup step(editor.Document());
                        ASSERT_EQ(test.edit(edits, editor.Document()), "");
                    }
                    EXPECT_EQ(editor.Document().History().UndoCount(), 1u);
                    // Run with no frame in between, so the running scene has to be up to date as
                    // soon as the group closes.
                    test.check(editor);
                } else if (frame == 2) {
                    ASSERT_TRUE(editor.Undo());
                    EXPECT_EQ(editor.Document().Text().Text(), opened);
                    EXPECT_FALSE(editor.Document().Edited());
                    // The object count catches a copy or a new child left in the scene when the
                    // file's text is already back.
                    EXPECT_EQ(count(), objects);
                }
            });
        ASSERT_EQ(result, 0);
    }
}

// Ctrl+D duplicates the selection and selects the copy; Delete removes the selection; each is a step.
TEST(EditorTreeTest, KeysDuplicateAndRemoveTheSelection) {
    testing::OneSceneGame game("edit-tree-keys", kThree);
    const std::string opened = ReadBytes(game.Scene());
    std::map<uint64_t, std::string> trees;
    std::map<uint64_t, std::string> selected;
    const int result = testing::DriveEditor(
        game.Game(), "Scene", 6,
        [&](uint64_t frame, Editor&) {
            // Frame 2 makes the copy, frame 3 removes it while it is still selected, and frames 4
            // and 5 take those two steps back in turn.
            if (frame == 2) {
                testing::PushKey(SDLK_d, KMOD_LCTRL);
            } else if (frame == 3) {
                testing::PushKey(SDLK_DELETE);
            } else if (frame == 4 || frame == 5) {
                testing::PushKey(SDLK_z, KMOD_LCTRL);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame == 1) {
                editor.Selection().Select(FindInScene(editor.GetRuntime(), "High"));
            }
            trees[frame] = FileTree(editor.Document()) + " / " + SceneTree(editor);
            selected[frame] =
                editor.Selection().Selected() != nullptr ? editor.Selection().Selected()->Name() : "";
            if (frame == 6) {
                EXPECT_EQ(editor.Document().Text().Text(), opened);
            }
        });
    ASSERT_EQ(result, 0);
    // Each key is carried out before the frame it came in is drawn.
    const std::string both = "Main Camera, High(Inner), High 2(Inner), Low";
    const std::string none = "Main Camera, High(Inner), Low";
    EXPECT_EQ(trees[2], both + " / " + both);
    EXPECT_EQ(selected[2], "High 2");
    EXPECT_EQ(trees[3], none + " / " + none);
    EXPECT_EQ(selected[3], "");
    // The first undo brings the removed copy back; the second undoes the duplication, which leaves
    // the same tree as the removal did.
    EXPECT_EQ(trees[4], trees[2]);
    EXPECT_EQ(trees[5], trees[3]);
}

// Sprites dragged from the assets panel: onto the scene view, a new root object where it was let go; onto
// a row, a new child of it. Each is one step.
TEST(EditorTreeTest, ASpriteDraggedFromTheAssetsAddsAnObjectWhereItIsDropped) {
    const platform::Vector2 world{1.0f, -1.5f};
    std::string opened;
    std::map<std::string, std::optional<platform::Vector3>> placed;
    std::string afterUndo;
    // The same six-frame gesture as Drag, but between any two points, and with its first short
    // move sideways.
    const auto press = [](Editor& editor, uint64_t frame, uint64_t start, platform::Vector2 from,
                          platform::Vector2 to) {
        if (frame == start) {
            testing::MovePointer(editor, from);
        } else if (frame == start + 1) {
            testing::PressPointer(true);
        } else if (frame == start + 2) {
            testing::MovePointer(editor, from + platform::Vector2{12.0f, 0.0f});
        } else if (frame == start + 3 || frame == start + 4) {
            testing::MovePointer(editor, to);
        } else if (frame == start + 5) {
            testing::PressPointer(false);
        }
    };
    const auto middle = [](platform::Vector2 min, platform::Vector2 max) { return (min + max) * 0.5f; };
    const int result = testing::DriveEditor(
        testing::SourceDir() / "games/pimo", "Feeding", 20,
        [&](uint64_t frame, Editor& editor) {
            // Looked up anew in each frame, since the first drop adds a root and may shift the
            // rows the second drag aims at.
            const std::optional<AssetsPanel::Row> core = editor.Assets().RowOf("AppleCore");
            const std::optional<AssetsPanel::Row> bitten = editor.Assets().RowOf("AppleBitten");
            const platform::GameObject* girl = FindInScene(editor.GetRuntime(), "Girl");
            const std::optional<HierarchyPanel::Row> girlRow =
                girl != nullptr ? editor.Hierarchy().RowOf(*girl) : std::nullopt;
            ASSERT_TRUE(core && bitten && girlRow);
            const platform::Camera* camera = platform::Camera::Main(editor.GetRuntime());
            // A world point goes to the game's screen and then to the window, where the pointer
            // lives; the drop has to come back the same way to land at (1, -1.5).
            const platform::Vector3 screen = camera->WorldToScreen({world.x, world.y, 0.0f});
            if (frame >= 2 && frame <= 7) {
                press(editor, frame, 2, middle(core->min, core->max),
                      editor.View().ScreenToWindow({screen.x, screen.y}));
            } else if (frame >= 9 && frame <= 14) {
                press(editor, frame, 9, middle(bitten->min, bitten->max), middle(girlRow->min, girlRow->max));
            } else if (frame == 16 || frame == 17) {
                testing::PushKey(SDLK_z, KMOD_LCTRL);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame == 1) {
                opened = editor.Document().Text().Text();
            } else if (frame == 15) {
                for (const char* path : {"AppleCore", "Girl/AppleBitten"}) {
                    const platform::GameObject* object = FindInScene(editor.GetRuntime(), path);
                    placed[path] = object != nullptr ? std::optional(object->LocalPosition()) : std::nullopt;
                }
                EXPECT_EQ(editor.Document().History().UndoCount(), 2u);
            } else if (frame == 20) {
                afterUndo = editor.Document().Text().Text();
            }
        });
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(placed["AppleCore"]);
    // Near, not equal: the place has been through window points and back, and a dropped place is
    // rounded.
    EXPECT_NEAR(placed["AppleCore"]->x, world.x, 0.02f);
    EXPECT_NEAR(placed["AppleCore"]->y, world.y, 0.02f);
    ASSERT_TRUE(placed["Girl/AppleBitten"]);
    // A sprite dropped on a row has no point in the view to land on, so it sits at its parent's
    // origin.
    EXPECT_EQ(*placed["Girl/AppleBitten"], (platform::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(afterUndo, opened);
}

}  // namespace
}  // namespace pimo
