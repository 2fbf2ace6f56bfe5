/*
 * Checks how a broken rule in an edited scene is traced back to the object, component and setting
 * it concerns, and when the editor looks for such problems. The first test hands JSON pointers
 * straight to PlaceOfPointer. The other two run a whole editor on a game written to a scratch
 * folder: one callback pushes input, the other records by frame number what the editor holds and
 * then makes the next edit. Since the record comes before the edit, an edit made in frame n can
 * first show in the record of frame n + 1, and the expectations count frames on that basis.
 */
#include "app/edit/problems_panel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "app/edit/edit_command.h"
#include "app/edit/editor.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "tests/edit/edit_fixture.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::KindIndex;
using testing::PushKey;
using testing::PushPointerAt;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// The cases pin down that the deepest nameable place wins: steps past a setting are dropped, and a
// step that leads nowhere, such as children/x, still leaves the object found before it.
TEST(ProblemPlaceTest, APointerNamesTheObjectTheComponentAndTheSetting) {
    struct Case {
        const char* pointer;
        std::optional<ObjectAddress> object;  // nothing: the pointer names no object
        // Empty when the pointer stays on the object itself or its own members; 0 is a real value
        // here, the first component.
        std::optional<size_t> component;
        // The name directly under settings, or the object's own member when no component is named.
        // Empty when the pointer stops earlier or leads to something else, such as a component's
        // kind.
        const char* setting;
    };
    // In the second case the address {0, 3} is child 3 of object 0, and the trailing 2 is an entry
    // inside the setting items, so it is left out. In the third, ~1 and ~0 are the JSON Pointer
    // escapes for / and ~, so a~1b~0c reads a/b~c.
    const Case cases[] = {
        {"/objects/2/components/1/settings/speed", ObjectAddress{2}, 1, "speed"},
        {"/objects/0/children/3/components/0/settings/items/2", ObjectAddress{0, 3}, 0, "items"},
        {"/objects/0/components/0/settings/a~1b~0c", ObjectAddress{0}, 0, "a/b~c"},
        {"/objects/0/components/2", ObjectAddress{0}, 2, ""},
        {"/objects/0/components/2/kind", ObjectAddress{0}, 2, ""},
        {"/objects/1/position/0", ObjectAddress{1}, std::nullopt, "position"},
        {"/objects/0/children/1/name", ObjectAddress{0, 1}, std::nullopt, "name"},
        {"/objects/1/children", ObjectAddress{1}, std::nullopt, ""},
        {"/objects/1/children/x", ObjectAddress{1}, std::nullopt, ""},
        {"/objects", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, std::nullopt, ""},
        {"/scenes/0/file", std::nullopt, std::nullopt, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pointer);
        const std::optional<ProblemPlace> place = PlaceOfPointer(test.pointer);
        // This has to be an ASSERT: the comparison below reads *test.object whenever a place was
        // found, which is valid only if the case expects one too.
        ASSERT_EQ(place.has_value(), test.object.has_value());
        if (place) {
            EXPECT_EQ(place->object, *test.object);
            EXPECT_EQ(place->component, test.component);
            EXPECT_EQ(place->setting, test.setting);
        }
    }
}

std::string NameOf(const platform::GameObject* object) {
    return object != nullptr ? object->Name() : "(none)";
}

// A button that names a scene to go to, and a piece of food whose drop zone is another object.
constexpr const char* kHomeScene = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
    {"name": "Home", "components": [{"kind": "BackToMainMenu", "settings": {"sceneName": "Menu"}}]},
    {"name": "Mouth"},
    {"name": "Food",
     "components": [{"kind": "SpriteRenderer"},
                    {"kind": "DraggableFood", "settings": {"girlDropZone": "Mouth"}}]}
  ]
}
)";

// The game on disk that the editor opens. The menu scene is empty and is there so that Menu is a
// scene name the game knows; home.json is the scene being edited. Its objects count from 0, so
// Home is 1, Mouth 2 and Food 3, and the pointers and addresses in the test below depend on that
// order.
class HomeGame {
public:
    HomeGame() {
        WriteBytes(folder.Path() / "game.json",
                   R"({"scenes": [{"name": "Menu", "index": 0, "file": "menu.json"},
                                                         {"name": "Home", "index": 1, "file": "home.json"}],
                                              "assets": {}})");
        WriteBytes(folder.Path() / "menu.json", R"({"objects": []})");
        WriteBytes(Scene(), kHomeScene);
    }
    std::filesystem::path Game() const { return folder.Path() / "game.json"; }
    std::filesystem::path Scene() const { return folder.Path() / "home.json"; }

    // Members are built before the constructor body runs, so the folder is ready when the files
    // are written, although it is declared last.
    ScratchFolder folder{"edit-problems"};
};

// Edits that break a rule show as problems the frame they are made, each a click from the object and the
// setting it names, and go when the edit is mended; frames without an edit check nothing again.
TEST(ProblemsPanelTest, AnEditThatBreaksARuleShowsAProblemThatSelectsItsSettingAndGoesOnceMended) {
    HomeGame game;
    struct Seen {
        std::vector<std::string> where;
        // Each problem overwrites the one before it. The frames whose message is tested are also
        // held to exactly one problem, so it is clear whose message this is.
        std::string message;
        // A running count, so the difference between two frames tells whether a check ran between
        // them.
        uint64_t checks = 0;
        std::string selected;
        std::optional<EditSelection::SettingFocus> focus;
        bool playing = false;
        std::string status;
        bool marked = false;
    };
    std::map<uint64_t, Seen> seen;
    // The middle of the first problem's row, kept from the latest frame that had one, because
    // input for a frame is pushed before that frame is drawn.
    std::optional<platform::Vector2> row;
    EditOptions options;
    options.gameFile = game.Game();
    options.scene = "Home";
    const int result = testing::RunEditor(
        options, 11,
        [&](uint64_t frame, Editor& editor) {
            // The pointer is brought to the row first and clicked there two frames later. The
            // place is measured again after the frames in between, so the second click aims at the
            // row of the second problem.
            if ((frame == 3 || frame == 7) && row) {
                PushPointerAt(editor, *row, false);
            } else if ((frame == 5 || frame == 9) && row) {
                PushPointerAt(editor, *row, true);
            } else if (frame == 4) {
                PushKey(SDLK_F5);  // a scene with problems does not play
            }
        },
        [&](uint64_t frame, Editor& editor) {
            Seen& now = seen[frame];
            for (const platform::Problem& problem : editor.Problems().Problems()) {
                now.where.push_back(problem.where);
                now.message = problem.message;
            }
            now.checks = editor.Problems().Checks();
            now.selected = NameOf(editor.Selection().Selected());
            now.focus = editor.Selection().Focus();
            now.playing = editor.Playing();
            now.status = editor.Status();
            now.marked = editor.Focused().Marked();
            if (!editor.Problems().Rows().empty()) {
                row = (editor.Problems().Rows()[0].min + editor.Problems().Rows()[0].max) * 0.5f;
            }
            platform::Runtime& runtime = editor.GetRuntime();
            platform::GameObject* home = runtime.FindObject("Home");
            // A failed ASSERT in here leaves this callback, not the test, so it guards the uses of
            // home below and nothing after the run.
            ASSERT_NE(home, nullptr);
            // Frame 1 breaks the scene name, frame 6 mends it and breaks the drop zone instead,
            // and frame 10 mends that. Frame 6 is already recorded by then, so it still shows the
            // selection made for the first problem.
            if (frame == 1) {
                // As the settings panel writes it: a text the declaration accepts, naming a scene the game
                // lacks.
                ASSERT_EQ(
                    editor.Edits().SetSetting(*home, KindIndex(*home, "BackToMainMenu"), "sceneName", "Hmoe"),
                    "");
            } else if (frame == 6) {
                ASSERT_EQ(
                    editor.Edits().SetSetting(*home, KindIndex(*home, "BackToMainMenu"), "sceneName", "Menu"),
                    "");
                // The object the food's drop zone names, renamed: the reference is left pointing at nothing.
                ASSERT_EQ(editor.Document().SetObjectMember({2}, "name", "Lips"), "");
            } else if (frame == 10) {
                // Giving object 2 its old name back makes the reference good again without
                // touching the food that holds it.
                ASSERT_EQ(editor.Document().SetObjectMember({2}, "name", "Mouth"), "");
            }
        });
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(seen[1].where.empty());
    // The checks made while opening are taken as the base, so the test does not depend on how many
    // there were.
    const uint64_t firstChecks = seen[1].checks;

    ASSERT_EQ(seen[2].where, std::vector<std::string>{"/objects/1/components/0/settings/sceneName"});
    EXPECT_NE(seen[2].message.find("Hmoe"), std::string::npos) << seen[2].message;
    EXPECT_NE(seen[2].message.find("Home"), std::string::npos) << "the nearest name: " << seen[2].message;
    EXPECT_EQ(seen[2].checks, firstChecks + 1);
    EXPECT_EQ(seen[4].checks, firstChecks + 1);  // no edit, no check
    EXPECT_FALSE(seen[4].playing);
    EXPECT_NE(seen[4].status.find("problem"), std::string::npos) << seen[4].status;

    // A click lands as the button comes up, in the frame after the one it went down in.
    EXPECT_EQ(seen[5].selected, "(none)");
    EXPECT_EQ(seen[6].selected, "Home");
    ASSERT_TRUE(seen[6].focus);
    EXPECT_EQ(seen[6].focus->component, std::optional<size_t>(0));
    EXPECT_EQ(seen[6].focus->setting, "sceneName");
    // By frame 4 the pointer has been moved to the row but not clicked, so being over a row marks
    // nothing.
    EXPECT_FALSE(seen[4].marked);
    EXPECT_TRUE(seen[7].marked);  // the settings panel's line for it is marked

    // Component 1 of object 3 is the DraggableFood, after the SpriteRenderer. The problem is
    // placed on the object that holds the reference, not on the renamed one, and the mended
    // sceneName is gone from the list in the same frame.
    ASSERT_EQ(seen[7].where, std::vector<std::string>{"/objects/3/components/1/settings/girlDropZone"});
    EXPECT_NE(seen[7].message.find("Mouth"), std::string::npos) << seen[7].message;
    EXPECT_EQ(seen[10].selected, "Food");
    ASSERT_TRUE(seen[10].focus);
    EXPECT_EQ(seen[10].focus->setting, "girlDropZone");
    EXPECT_EQ(seen[10].focus->component, std::optional<size_t>(1));
    EXPECT_TRUE(seen[10].marked);
    EXPECT_TRUE(seen[11].where.empty());
    EXPECT_EQ(ReadBytes(game.Scene()), kHomeScene);  // nothing was saved unasked
}

// A long scene takes milliseconds to check: during a drag, which edits it in every frame, it is checked
// only once the edits rest, and then at once.
TEST(ProblemsPanelTest, ALongSceneIsCheckedOnceItsEditsRest) {
    ScratchFolder folder("edit-problems-long");
    WriteBytes(folder.Path() / "game.json", R"({"scenes": [{"name": "Menu", "index": 0, "file": "menu.json"},
                                                         {"name": "Long", "index": 1, "file": "long.json"}],
                                              "assets": {}})");
    WriteBytes(folder.Path() / "menu.json", R"({"objects": []})");
    // The objects array is left open after Home: each box brings its own leading comma, and the
    // closing brackets are added after the loop.
    std::string scene = R"({"objects": [
    {"name": "Home", "components": [{"kind": "BackToMainMenu", "settings": {"sceneName": "Menu"}}]})";
    for (int index = 0; index < 1500; ++index) {
        // Boxes stand in rows of 40, so box 85 gets x = 85 % 40 = 5 and y = 85 / 40 = 2.
        scene += ",\n    {\"name\": \"Box " + std::to_string(index) + "\", \"position\": [" +
                 std::to_string(index % 40) + ", " + std::to_string(index / 40) +
                 R"(, 0], "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 1}}, )" +
                 R"({"kind": "BoxCollider2D", "settings": {"size": [1, 1]}}]})";
    }
    scene += "\n  ]}\n";
    // The delay is for long scenes only, so a scene that shrank below 204800 bytes should stop the
    // test here rather than fail it later for an unclear reason.
    ASSERT_GT(scene.size(), 200u * 1024u);
    WriteBytes(folder.Path() / "long.json", scene);
    std::map<uint64_t, std::pair<uint64_t, size_t>> seen;  // checks made, problems shown
    EditOptions options;
    options.gameFile = folder.Path() / "game.json";
    options.scene = "Long";
    const int result = testing::RunEditor(
        options, 9, [](uint64_t, Editor&) {},
        [&](uint64_t frame, Editor& editor) {
            seen[frame] = {editor.Problems().Checks(), editor.Problems().Problems().size()};
            platform::Runtime& runtime = editor.GetRuntime();
            platform::GameObject* box = runtime.FindObject("Box 0");
            platform::GameObject* home = runtime.FindObject("Home");
            ASSERT_TRUE(box != nullptr && home != nullptr);
            // The x value runs from 0.2 in frame 2 to 0.6 in frame 6, different each time, so
            // every one of these frames brings a real change.
            if (frame >= 2 && frame <= 6) {  // a drag's moves, one a frame
                ASSERT_EQ(editor.Edits().SetTransform(*box, TransformMember::Position,
                                                      {static_cast<double>(frame) * 0.1, 0.0}),
                          "");
            }
            // A rule is broken in mid-drag. The problem is in the scene from here on, but it may
            // not show before the edits rest.
            if (frame == 4) {
                ASSERT_EQ(editor.Edits().SetSetting(*home, KindIndex(*home, "BackToMainMenu"), "sceneName",
                                                    "Nowhere"),
                          "");
            }
        });
    ASSERT_EQ(result, 0);
    const uint64_t opened = seen[1].first;
    // Frame 7 belongs to the busy stretch: the last move is made after frame 6 is recorded, so
    // frame 7 is the first to meet it. Frame 8 is the first with no new edit behind it.
    for (uint64_t frame = 2; frame <= 7; ++frame) {
        EXPECT_EQ(seen[frame], std::make_pair(opened, size_t{0})) << frame;
    }
    // Five moves and one setting come to a single check, which finds the one bad scene name.
    EXPECT_EQ(seen[8], std::make_pair(opened + 1, size_t{1}));
    EXPECT_EQ(seen[9], seen[8]);
}

}  // namespace
}  // namespace pimo
