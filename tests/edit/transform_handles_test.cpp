#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/editor.h"
#include "platform/objects/camera.h"
#include "platform/objects/game_object.h"
#include "platform/runtime/runtime.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using Handle = TransformHandles::Handle;
using testing::PushMouseButton;
using testing::PushMouseMotion;

platform::Vector2 WorldOnWindow(Editor& editor, platform::Vector2 world) {
    const platform::Camera* camera = platform::Camera::Main(editor.GetRuntime());
    const platform::Vector3 screen = camera->WorldToScreen({world.x, world.y, 0.0f});
    return editor.View().ScreenToWindow({screen.x, screen.y});
}

platform::Vector2 WindowOnWorld(Editor& editor, platform::Vector2 window) {
    const platform::Camera* camera = platform::Camera::Main(editor.GetRuntime());
    const platform::Vector2 screen = editor.View().WindowToScreen(window);
    const platform::Vector3 world = camera->ScreenToWorld({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

// A box under a parent that is moved and doubled, so a drag's world motion must be brought into the
// parent's space to become the box's own position.
constexpr const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]},
    {"name": "Holder", "position": [1, 0], "scale": 2, "children": [
      {"name": "Box", "position": [0.3, 0.2],
       "components": [{"kind": "SpriteRenderer"}, {"kind": "BoxCollider2D", "settings": {"size": [1, 1]}}]}
    ]},
    {"name": "Floor", "position": [-3, -3],
     "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": -1}},
                    {"kind": "BoxCollider2D", "settings": {"size": [12, 12]}}]}
  ]}
)";

struct Drag {
    const char* name;
    Handle handle;  // None: the box itself, grabbed where it is drawn
    bool snap;
    // Where the pointer goes from the press, in window points, given the press and the box's origin.
    std::function<platform::Vector2(platform::Vector2 press, platform::Vector2 origin)> to;
};

struct Outcome {
    platform::Vector2 pressWorld, toWorld;  // where the press and the release lie in the world
    platform::Vector3 position;
    platform::Vector2 scale;
    float rotation = 0.0f;
    std::vector<std::string> changed;  // the file's changed lines
    size_t steps = 0;                  // of the history
    bool moved = false;
};

// Selects the box, drags as `drag` says (the motion in five steps), and reads what came of it.
Outcome RunDrag(const Drag& drag) {
    testing::OneSceneGame game(std::string("handles-") + std::to_string(static_cast<int>(drag.handle)),
                               kScene);
    const std::string opened = testing::ReadBytes(game.Scene());
    Outcome outcome;
    std::optional<platform::Vector2> press, to;
    const int result = testing::DriveEditor(
        game.Game(), "Scene", 12,
        [&](uint64_t frame, Editor& editor) {
            platform::GameObject* box = editor.GetRuntime().FindObject("Holder/Box");
            if (frame == 2) {
                editor.Selection().Select(box);
                editor.Handles().Snap().on = drag.snap;
            } else if (frame == 3) {
                const platform::Vector2 origin = *editor.Handles().Grip(editor.View(), *box, Handle::Move);
                // Inside the box's collider, clear of every handle.
                press = drag.handle == Handle::None
                            ? WorldOnWindow(editor, {1.2f, -0.3f})
                            : *editor.Handles().Grip(editor.View(), *box, drag.handle);
                to = drag.to(*press, origin);
                outcome.pressWorld = WindowOnWorld(editor, *press);
                outcome.toWorld = WindowOnWorld(editor, *to);
                PushMouseButton(SDL_MOUSEBUTTONDOWN, *press);
            } else if (frame >= 4 && frame <= 8) {
                const float part = static_cast<float>(frame - 3) / 5.0f;
                PushMouseMotion(*press + (*to - *press) * part);
            } else if (frame == 9) {
                PushMouseButton(SDL_MOUSEBUTTONUP, *to);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame != 12) {
                return;
            }
            const platform::GameObject* box = editor.GetRuntime().FindObject("Holder/Box");
            outcome.moved = editor.Selection().Selected() == box;
            outcome.position = box->LocalPosition();
            outcome.scale = box->LocalScale();
            outcome.rotation = box->LocalRotation();
            outcome.changed = testing::ChangedLines(opened, editor.Document().Text().Text());
            outcome.steps = editor.Document().History().UndoCount();
        });
    EXPECT_EQ(result, 0);
    return outcome;
}

bool OnGrid(float value, float step) {
    return std::fabs(value / step - std::round(value / step)) < 1e-3f;
}

// A drag of a handle or of the box moves, turns or stretches it with the pointer, writes one line of the
// file and is one step of the history; with snapping, it comes to rest on the grid or the step.
TEST(TransformHandlesTest, ADragMovesTurnsOrStretchesTheSelectionInOneStepAndSnapsWhenAsked) {
    const auto by = [](platform::Vector2 shift) {
        return [shift](platform::Vector2 press, platform::Vector2) { return press + shift; };
    };
    // Round the ring from its grip (lower left on the window), by 40 degrees counter-clockwise.
    const auto turn = [](platform::Vector2 press, platform::Vector2 origin) {
        const platform::Vector2 from = press - origin;
        const float angle = std::atan2(from.y, from.x) - 40.0f / 57.29578f;
        const float radius = std::sqrt(from.x * from.x + from.y * from.y);
        return origin + platform::Vector2{std::cos(angle), std::sin(angle)} * radius;
    };
    const Drag drags[] = {
        {"the move square", Handle::Move, false, by({100.0f, -40.0f})},
        {"the move square, snapped", Handle::Move, true, by({100.0f, -40.0f})},
        {"the box itself", Handle::None, false, by({-60.0f, 30.0f})},
        {"the x arrow, snapped", Handle::MoveX, true, by({75.0f, -50.0f})},
        {"the y arrow", Handle::MoveY, false, by({40.0f, -60.0f})},
        {"the ring", Handle::Rotate, false, turn},
        {"the ring, snapped", Handle::Rotate, true, turn},
        {"the corner, snapped", Handle::Scale, true, by({30.0f, 0.0f})},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.name);
        const Outcome outcome = RunDrag(drag);
        EXPECT_TRUE(outcome.moved);  // the press kept the selection
        ASSERT_EQ(outcome.changed.size(), 2u) << ::testing::PrintToString(outcome.changed);
        EXPECT_EQ(outcome.steps, 1u);
        // The world's motion in the parent's space: half as far, the parent being doubled.
        const platform::Vector2 free{0.3f + (outcome.toWorld.x - outcome.pressWorld.x) / 2.0f,
                                     0.2f + (outcome.toWorld.y - outcome.pressWorld.y) / 2.0f};
        switch (drag.handle) {
            case Handle::Move:
            case Handle::None:
                EXPECT_NE(outcome.changed[1].find("\"position\": ["), std::string::npos)
                    << outcome.changed[1];
                if (drag.snap) {
                    EXPECT_TRUE(OnGrid(outcome.position.x, 0.5f) && OnGrid(outcome.position.y, 0.5f))
                        << outcome.position.x << ", " << outcome.position.y;
                    EXPECT_NEAR(outcome.position.x, free.x, 0.25f);
                    EXPECT_NEAR(outcome.position.y, free.y, 0.25f);
                } else {
                    EXPECT_NEAR(outcome.position.x, free.x, 1e-3f);
                    EXPECT_NEAR(outcome.position.y, free.y, 1e-3f);
                }
                break;
            case Handle::MoveX:
                EXPECT_TRUE(OnGrid(outcome.position.x, 0.5f)) << outcome.position.x;
                EXPECT_NEAR(outcome.position.x, free.x, 0.25f);
                EXPECT_FLOAT_EQ(outcome.position.y, 0.2f);  // along x only, and y left as it was
                break;
            case Handle::MoveY:
                EXPECT_FLOAT_EQ(outcome.position.x, 0.3f);
                EXPECT_NEAR(outcome.position.y, free.y, 1e-3f);
                break;
            case Handle::Rotate:
                EXPECT_NE(outcome.changed[1].find("\"rotation\": "), std::string::npos) << outcome.changed[1];
                EXPECT_NEAR(outcome.rotation, drag.snap ? 45.0f : 40.0f, drag.snap ? 1e-4f : 0.5f);
                break;
            case Handle::Scale: {
                // The corner lies 43.4 points along each axis from the origin: 30 more to the right is
                // 1.69 times as wide, snapped to 1.7; the height is left.
                EXPECT_NE(outcome.changed[1].find("\"scale\": [1.7, 1]"), std::string::npos)
                    << outcome.changed[1];
                EXPECT_NEAR(outcome.scale.x, 1.7f, 1e-5f);
                EXPECT_FLOAT_EQ(outcome.scale.y, 1.0f);
                break;
            }
        }
    }
}

// A press on the selection that does not move is a click: with a large object selected, a click where
// a smaller one lies over it selects that one and moves nothing.
TEST(TransformHandlesTest, APressOnTheSelectionThatStaysIsAClickOnWhatLiesThere) {
    testing::OneSceneGame game("handles-click", kScene);
    const std::string opened = testing::ReadBytes(game.Scene());
    std::string selected;
    std::string text;
    const int result = testing::DriveEditor(
        game.Game(), "Scene", 6,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                editor.Selection().Select(editor.GetRuntime().FindObject("Floor"));
            } else if (frame == 3) {
                const platform::Vector2 box = WorldOnWindow(editor, {1.6f, 0.4f});
                PushMouseButton(SDL_MOUSEBUTTONDOWN, box);
                PushMouseMotion(box + platform::Vector2{1.0f, 1.0f});  // a hand's wobble
                PushMouseButton(SDL_MOUSEBUTTONUP, box + platform::Vector2{1.0f, 1.0f});
            }
        },
        [&](uint64_t, Editor& editor) {
            const platform::GameObject* now = editor.Selection().Selected();
            selected = now != nullptr ? now->Name() : "(none)";
            text = editor.Document().Text().Text();
        });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(selected, "Box");
    EXPECT_EQ(text, opened);
}

}  // namespace
}  // namespace pimo
