/*
 * Drives the editor's window with mouse, wheel, finger and key events and checks what is selected,
 * how the view moves, what is drawn and what is saved. The tests push events before a frame,
 * record state after it, and compare the records once the editor has closed. Places are given in
 * the game's own terms and turned into window points by DesignOnWindow and WorldOnWindow; these go
 * through the current view, so they must be worked out in the frame that uses them, not kept
 * across a pan or a zoom.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit/edit_command.h"
#include "app/edit/editor.h"
#include "app/edit/hierarchy_panel.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_layout.h"
#include "tests/edit/edit_fixture.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Press and release are queued together, so the whole click is taken in by one frame.
void PushClick(platform::Vector2 window) {
    testing::PushMouseButton(SDL_MOUSEBUTTONDOWN, window);
    testing::PushMouseButton(SDL_MOUSEBUTTONUP, window);
}

// Takes a window point and gives SDL the share of the width and height it wants: (500, 400)
// becomes (0.390625, 0.5). The divisors must stay equal to kEditorWidth and kEditorHeight. The
// touch id is the same for each finger, so two fingers belong to one touch device and are told
// apart by fingerId.
void PushFinger(Uint32 type, SDL_FingerID finger, platform::Vector2 window) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = window.x / 1280.0f;  // normalised to the window, as SDL reports touches
    event.tfinger.y = window.y / 800.0f;
    SDL_PushEvent(&event);
}

// Pushes the press and the release together, so no key is left held for a later frame.
void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
}

// Where a point of the game's UI (design pixels from the screen's centre) shows in the editor's window.
platform::Vector2 DesignOnWindow(Editor& editor, platform::Vector2 design) {
    // Two steps: design pixels to a pixel of the game's screen, then through the view's pan and
    // zoom to the window.
    return editor.View().ScreenToWindow(
        platform::DesignToScreen(design, editor.GetRuntime().GetScreenSize()));
}

// The point is taken on the plane z = 0. The scene must have a main camera, as the pointer is used
// without a check.
platform::Vector2 WorldOnWindow(Editor& editor, platform::Vector2 world) {
    const platform::Camera* camera = platform::Camera::Main(editor.GetRuntime());
    const platform::Vector3 screen = camera->WorldToScreen({world.x, world.y, 0.0f});
    return editor.View().ScreenToWindow({screen.x, screen.y});
}

std::string NameOf(const platform::GameObject* object) {
    return object != nullptr ? object->Name() : "(none)";
}

int RunEditor(const std::filesystem::path& game, const std::string& scene, uint64_t frames,
              std::function<void(uint64_t, Editor&)> act, std::function<void(uint64_t, Editor&)> look,
              std::string* problems = nullptr) {
    return testing::DriveEditor(game, scene, frames, std::move(act), std::move(look), problems);
}

// Two overlapping colliders (the one listed first is drawn above), a label over them that a tap passes
// through, and a button above them all.
constexpr const char* kStackScene = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
    {"name": "High",
     "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 5}},
                    {"kind": "BoxCollider2D", "settings": {"size": [2, 2]}}]},
    {"name": "Low", "position": [0.5, 0, 0],
     "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 1}},
                    {"kind": "BoxCollider2D", "settings": {"size": [2, 2]}}]},
    {"name": "Canvas", "children": [
      {"name": "Label",
       "components": [{"kind": "UiRectangle", "settings": {"size": [300, 300]}},
                      {"kind": "TextLabel", "settings": {"text": "Hi"}}]},
      {"name": "Button", "position": [0, 600],
       "components": [{"kind": "UiRectangle", "settings": {"size": [200, 200]}},
                      {"kind": "UiImage"}, {"kind": "UiButton"}]}
    ]}
  ]
}
)";

class StackGame {
public:
    // The folder member is made before this body runs, so both files have a place to go. The scene
    // name "Stack" in game.json is the one the tests open, and its file entry must match Scene().
    StackGame() {
        WriteBytes(folder.Path() / "game.json",
                   R"({"scenes": [{"name": "Stack", "index": 0, "file": "stack.json"}], "assets": {}})");
        WriteBytes(Scene(), kStackScene);
    }
    std::filesystem::path Game() const { return folder.Path() / "game.json"; }
    std::filesystem::path Scene() const { return folder.Path() / "stack.json"; }

    ScratchFolder folder{"edit-stack"};
};

TEST(EditorWindowTest, AClickSelectsWhatATapWouldHitTabGoesBeneathAndTheTreeFollows) {
    StackGame game;
    struct Step {
        const char* action;
        std::string selected;
    };
    // Frame by frame: what is done before it, and what is selected and shown selected in the tree after it.
    const std::map<uint64_t, Step> steps{
        {2, {"click where all three lie", "High"}},
        {3, {"Tab", "Low"}},
        {4, {"Tab", "Label"}},
        {5, {"Tab", "High"}},
        {6, {"click the button", "Button"}},
        {7, {"click where nothing is", "(none)"}},
        {8, {"click where only the low one lies", "Low"}},
    };
    std::map<uint64_t, std::pair<std::string, std::string>> seen;
    const int result = RunEditor(
        game.Game(), "Stack", 8,
        [&](uint64_t frame, Editor& editor) {
            // Frame 1 is not in the table, so its action is empty and nothing is pushed. The
            // table's wording picks the event below, so the two texts must match exactly.
            const std::string action = steps.count(frame) != 0 ? steps.at(frame).action : "";
            if (action == "click where all three lie") {
                PushClick(WorldOnWindow(editor, {0.2f, 0.2f}));
            } else if (action == "Tab") {
                PushKey(SDLK_TAB);
            } else if (action == "click the button") {
                PushClick(DesignOnWindow(editor, {0.0f, 600.0f}));
            } else if (action == "click where nothing is") {
                PushClick(DesignOnWindow(editor, {400.0f, -700.0f}));
            } else if (action == "click where only the low one lies") {
                PushClick(WorldOnWindow(editor, {1.3f, 0.0f}));
            }
        },
        [&](uint64_t frame, Editor& editor) {
            seen[frame] = {NameOf(editor.Selection().Selected()), NameOf(editor.Hierarchy().ShownSelected())};
        });
    ASSERT_EQ(result, 0);
    for (const auto& [frame, step] : steps) {
        SCOPED_TRACE(std::to_string(frame) + ": " + step.action);
        EXPECT_EQ(seen[frame].first, step.selected);
        EXPECT_EQ(seen[frame].second, step.selected);
    }
}

// An object named as the editor starts (for a screenshot of it selected) is selected from the first
// frame, the tree following; a path that reaches nothing is told and selects nothing.
TEST(EditorWindowTest, AnObjectNamedAtTheStartIsSelected) {
    StackGame game;
    const struct {
        const char* path;
        const char* selected;
        bool told;
    } cases[] = {{"Canvas/Button", "Button", false}, {"Canvas/Nobody", "(none)", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        EditOptions options;
        options.gameFile = game.Game();
        options.scene = "Stack";
        options.select = each.path;
        std::string selected;
        std::string shown;
        std::string told;
        const int result = testing::RunEditor(
            options, 2, [](uint64_t, Editor&) {},
            [&](uint64_t frame, Editor& editor) {
                if (frame == 2) {
                    selected = NameOf(editor.Selection().Selected());
                    shown = NameOf(editor.Hierarchy().ShownSelected());
                }
            },
            &told);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(selected, each.selected);
        EXPECT_EQ(shown, each.selected);
        // Checked both ways: the missing path must be named in what the editor told, and the good
        // path must not be.
        EXPECT_EQ(told.find(each.path) != std::string::npos, each.told) << told;
    }
}

// A click on a row of the tree selects its object; one that only passes over it does not.
TEST(EditorWindowTest, AClickOnATreeRowSelectsItsObject) {
    StackGame game;
    std::optional<platform::Vector2> row;
    std::map<uint64_t, std::string> selected;
    const int result = RunEditor(
        game.Game(), "Stack", 5,
        [&](uint64_t frame, Editor&) {
            // The row is known only after frame 1 has drawn the tree, and stays empty if an
            // assertion there ended the callback early. Frame 2 only passes over it, and frame 3
            // is left free so that a selection made by the pass would show.
            if (frame == 2 && row) {
                SDL_Event motion{};
                motion.type = SDL_MOUSEMOTION;
                motion.motion.x = static_cast<int>(row->x);
                motion.motion.y = static_cast<int>(row->y);
                testing::PushPointerEvent(motion);
            } else if (frame == 4 && row) {
                PushClick(*row);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame == 1) {
                const platform::GameObject* low = editor.GetRuntime().FindObject("Low");
                ASSERT_NE(low, nullptr);
                const std::optional<HierarchyPanel::Row> shown = editor.Hierarchy().RowOf(*low);
                ASSERT_TRUE(shown);
                row = (shown->min + shown->max) * 0.5f;
            }
            selected[frame] = NameOf(editor.Selection().Selected());
        });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(selected[3], "(none)");
    EXPECT_EQ(selected[4], "Low");
    EXPECT_EQ(selected[5], "Low");
}

// Panning and zooming move the view only: the scene's objects and camera stay where the file put them,
// and a click still selects what is drawn under it.
TEST(EditorWindowTest, WheelAndMiddleDragMoveTheViewNotTheSceneAndClicksFollowTheView) {
    StackGame game;
    std::map<uint64_t, platform::Letterbox> views;
    std::map<uint64_t, std::string> selected;
    std::vector<std::string> scene;  // what the objects and camera are, frame after frame
    // Positions and camera size as one line of text, so a frame in which one of them moved differs
    // from the first. The four paths must exist, as they are read without a check.
    const auto sceneState = [](Editor& editor) {
        platform::Runtime& runtime = editor.GetRuntime();
        const platform::Camera* camera = platform::Camera::Main(runtime);
        std::ostringstream state;
        for (const char* path : {"High", "Low", "Main Camera", "Canvas/Button"}) {
            const platform::Vector3 position = runtime.FindObject(path)->Position();
            state << path << " " << position.x << " " << position.y << " " << position.z << "; ";
        }
        state << camera->OrthographicSize();
        return state.str();
    };
    const int result = RunEditor(
        game.Game(), "Stack", 6,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                SDL_Event wheel{};
                wheel.type = SDL_MOUSEWHEEL;
                wheel.wheel.y = 3;
                // The wheel event carries the pointer's place as well, cast to whole points as SDL
                // stores it; here it is where the world's origin shows.
                const platform::Vector2 at = WorldOnWindow(editor, {0.0f, 0.0f});
                wheel.wheel.mouseX = static_cast<int>(at.x);
                wheel.wheel.mouseY = static_cast<int>(at.y);
                testing::PushPointerEvent(wheel);
            } else if (frame == 3) {
                // The whole drag happens before one frame: press at (500, 400), move to (600,
                // 450), release there, so the view should shift by 100 and 50. SDL_Event is a
                // union, so it is cleared before each reuse, lest fields of the last event be read
                // as the next one's.
                SDL_Event drag{};
                drag.type = SDL_MOUSEBUTTONDOWN;
                drag.button.button = SDL_BUTTON_MIDDLE;
                drag.button.x = 500;
                drag.button.y = 400;
                testing::PushPointerEvent(drag);
                drag = {};
                drag.type = SDL_MOUSEMOTION;
                drag.motion.x = 600;
                drag.motion.y = 450;
                testing::PushPointerEvent(drag);
                drag = {};
                drag.type = SDL_MOUSEBUTTONUP;
                drag.button.button = SDL_BUTTON_MIDDLE;
                drag.button.x = 600;
                drag.button.y = 450;
                testing::PushPointerEvent(drag);
            } else if (frame == 4) {
                // The view has been zoomed and moved by now, so this selects Low only if the click
                // is turned back through the same view.
                PushClick(WorldOnWindow(editor, {1.3f, 0.0f}));
            } else if (frame == 5) {
                // High reaches from -1 to 1 and Low begins at -0.5, so -0.8 touches High alone of
                // the two.
                const platform::Vector2 high = WorldOnWindow(editor, {-0.8f, 0.0f});  // where only High lies
                PushFinger(SDL_FINGERDOWN, 1, high);
                PushFinger(SDL_FINGERUP, 1, high);
            } else if (frame == 6) {
                // Two fingers 100 points apart move to 200: twice the size, about the point between them.
                PushFinger(SDL_FINGERDOWN, 1, {500.0f, 400.0f});
                PushFinger(SDL_FINGERDOWN, 2, {600.0f, 400.0f});
                PushFinger(SDL_FINGERMOTION, 2, {700.0f, 400.0f});
                PushFinger(SDL_FINGERUP, 2, {700.0f, 400.0f});
                PushFinger(SDL_FINGERUP, 1, {500.0f, 400.0f});
            }
        },
        [&](uint64_t frame, Editor& editor) {
            views[frame] = editor.View().Points();
            selected[frame] = NameOf(editor.Selection().Selected());
            scene.push_back(sceneState(editor));
        });
    ASSERT_EQ(result, 0);
    // Each notch multiplies the scale by 1.15, so three give about 1.52 times.
    EXPECT_NEAR(views[2].scale, views[1].scale * std::pow(1.15f, 3.0f), 1e-4f);
    EXPECT_NEAR(views[3].offset.x - views[2].offset.x, 100.0f, 1e-3f);
    EXPECT_NEAR(views[3].offset.y - views[2].offset.y, 50.0f, 1e-3f);
    EXPECT_NEAR(views[3].scale, views[2].scale, 1e-6f);
    EXPECT_EQ(selected[4], "Low");
    EXPECT_EQ(selected[5], "High");  // a finger's tap selects as a click does
    EXPECT_NEAR(views[6].scale, views[5].scale * 2.0f, 1e-3f);
    // The game point under the fingers' first midpoint moved with it, 50 points right, and the zoom kept
    // the new midpoint (600, 400) where it was.
    const platform::Vector2 before = views[5].WindowToScreen({550.0f, 400.0f}, {1080.0f, 1920.0f});
    // WindowToScreen is given the size of the game's screen, 1080 by 1920, and the same screen
    // point should come out under the midpoint of the fingers before and after.
    const platform::Vector2 after = views[6].WindowToScreen({600.0f, 400.0f}, {1080.0f, 1920.0f});
    EXPECT_NEAR(after.x, before.x, 0.05f);
    EXPECT_NEAR(after.y, before.y, 0.05f);
    ASSERT_EQ(scene.size(), 6u);
    for (const std::string& state : scene) {
        EXPECT_EQ(state, scene.front());
    }
}

// How many of the samples around a circle of `radius` points about `centre` are the guide's green, each
// sample taken as the greenest pixel within two points of it.
int GreenSamples(const platform::FramePixels& pixels, platform::Vector2 centre, float radius) {
    constexpr int kSamples = 24;
    int green = 0;
    for (int index = 0; index < kSamples; ++index) {
        // The half step starts the samples at 7.5 degrees and sets them 15 apart, so none falls
        // straight along an axis from the centre.
        const float angle = 6.2831853f * (static_cast<float>(index) + 0.5f) / kSamples;
        const int x = static_cast<int>(std::lround(centre.x + std::cos(angle) * radius));
        const int y = static_cast<int>(std::lround(centre.y + std::sin(angle) * radius));
        bool found = false;
        // One fitting pixel among the 25 is enough, and found stops both loops at it. The margin
        // of two takes up the rounding of the sample's place.
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                uint8_t rgb[3];
                pixels.At(x + dx, y + dy, rgb);
                // Green has to be strong and both others weak, so white or yellow parts of the art
                // do not count.
                found = rgb[1] > 200 && rgb[0] < 90 && rgb[2] < 90;
            }
        }
        green += found ? 1 : 0;
    }
    return green;
}

// The feeding piece's guide: a green ring about the girl's mouth, as wide as the piece's drop distance,
// while the piece is selected, and gone once it is not.
TEST(EditorWindowTest, TheSelectedFeedingPieceShowsItsDropZoneAtItsDropDistanceUntilDeselected) {
    const std::filesystem::path scene = testing::SourceDir() / "games/pimo/scenes/Feeding.json";
    const std::string before = ReadBytes(scene);
    struct Look {
        std::string selected;
        // Samples that counted as green, out of 24, on the circle of the drop distance and on
        // circles of 0.6 and 1.4 times it.
        int onRing = 0, inside = 0, outside = 0;
    };
    std::map<uint64_t, Look> looks;
    const int result = RunEditor(
        testing::SourceDir() / "games/pimo", "Feeding", 4,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                PushClick(WorldOnWindow(editor, {-1.5f, -3.0f}));  // the apple
            } else if (frame == 4) {
                PushKey(SDLK_ESCAPE);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            platform::Runtime& runtime = editor.GetRuntime();
            const platform::GameObject* mouth = runtime.FindObject("Girl/Mouth");
            const platform::Camera* camera = platform::Camera::Main(runtime);
            ASSERT_TRUE(mouth != nullptr && camera != nullptr);
            // The ring is looked for where the mouth shows through the current view. World units
            // become screen pixels through the camera and then window points through the view's
            // scale, so the radius follows both.
            const platform::Vector2 centre =
                WorldOnWindow(editor, {mouth->Position().x, mouth->Position().y});
            // The scene gives the apple a drop distance of 1.5 world units.
            const float radius = 1.5f / camera->WorldUnitsPerPixel() * editor.View().Points().scale;
            // Read after the frame is drawn and at the full window size, since the samples use
            // window points as pixel places.
            const platform::FramePixels pixels = platform::ReadFramePixels(1280, 800);
            // With a drop distance of 1.5 the extra circles lie at 0.9 and 2.1 world units: a
            // filled disc would show on the inner one, a ring that much too large on the outer.
            looks[frame] = {NameOf(editor.Selection().Selected()), GreenSamples(pixels, centre, radius),
                            GreenSamples(pixels, centre, radius * 0.6f),
                            GreenSamples(pixels, centre, radius * 1.4f)};
        });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(looks[1].selected, "(none)");
    // Before the selection nothing on that circle may count as green, which shows that the art
    // itself does not pass for the guide.
    EXPECT_EQ(looks[1].onRing, 0);
    EXPECT_EQ(looks[2].selected, "Apple");
    for (const uint64_t frame : {2u, 3u}) {
        SCOPED_TRACE(frame);
        EXPECT_GE(looks[frame].onRing, 22);  // all round, but where the art could hide a sample
        EXPECT_LE(looks[frame].inside, 2);   // a ring of that radius, not a disc nor a larger ring
        EXPECT_LE(looks[frame].outside, 2);
    }
    EXPECT_EQ(looks[4].selected, "(none)");
    EXPECT_EQ(looks[4].onRing, 0);
    EXPECT_EQ(ReadBytes(scene), before);  // nothing was saved unasked
}

// Frame 1 sets the value to 7 and frame 2 saves it. After that frame the value becomes 8 and
// another text is written over the file, so the save in frame 3 finds a file that is not the one
// last saved, refuses, and leaves that text in place.
TEST(EditorWindowTest, CtrlSSavesAOneLineEditAndRefusesToOverwriteAFileChangedMeanwhile) {
    StackGame game;
    const std::string opened = ReadBytes(game.Scene());
    const std::string theirs = "{\"objects\": []}\n";
    std::map<uint64_t, std::string> status;
    std::string afterFirstSave;
    std::string problems;
    const int result = RunEditor(
        game.Game(), "Stack", 4,
        [&](uint64_t frame, Editor&) {
            if (frame == 2 || frame == 3) {
                PushKey(SDLK_s, KMOD_LCTRL);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            status[frame] = editor.Status();
            if (frame == 1) {
                ASSERT_EQ(editor.Document().SetSetting("Low", "SpriteRenderer", "orderInLayer", 7), "");
            } else if (frame == 2) {
                // The saved text has to be read before the other text replaces it just below.
                afterFirstSave = ReadBytes(game.Scene());
                // A second unsaved value gives the next save something to write, and is what the
                // editor reports as not saved in the end.
                ASSERT_EQ(editor.Document().SetSetting("Low", "SpriteRenderer", "orderInLayer", 8), "");
                WriteBytes(game.Scene(), theirs);
            }
        },
        &problems);
    ASSERT_EQ(result, 0);
    const std::vector<std::string> changed = testing::ChangedLines(opened, afterFirstSave);
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_EQ(changed[1],
              R"(+     "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 7}},)");
    EXPECT_NE(status[2].find("saved"), std::string::npos) << status[2];
    EXPECT_NE(status[3].find("changed on disk"), std::string::npos) << status[3];
    EXPECT_EQ(ReadBytes(game.Scene()), theirs);
    EXPECT_NE(problems.find("not saved"), std::string::npos) << problems;  // the edits left behind are told
}

}  // namespace
}  // namespace pimo
