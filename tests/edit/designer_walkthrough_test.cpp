#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/editor.h"
#include "app/edit/settings_panel.h"
#include "app/edit/tree_edits.h"
#include "platform/objects/camera.h"
#include "platform/objects/component.h"
#include "platform/objects/editor_guides.h"
#include "platform/objects/game_object.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "tests/edit/edit_fixture.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::PushKey;
using testing::PushMouseButton;
using testing::PushMouseMotion;
using testing::PushPointerAt;
using testing::ReadBytes;
using testing::ScratchFolder;

platform::Vector2 WorldOnWindow(Editor& editor, platform::Vector3 world) {
    const platform::Vector3 screen = platform::Camera::Main(editor.GetRuntime())->WorldToScreen(world);
    return editor.View().ScreenToWindow({screen.x, screen.y});
}

// How many of the samples around a circle of `radius` points about `centre` are the guide's green, each
// the greenest pixel within two points of its place.
int GreenSamples(const platform::FramePixels& pixels, platform::Vector2 centre, float radius) {
    constexpr int kSamples = 24;
    int green = 0;
    for (int index = 0; index < kSamples; ++index) {
        const float angle = 6.2831853f * (static_cast<float>(index) + 0.5f) / kSamples;
        const int x = static_cast<int>(std::lround(centre.x + std::cos(angle) * radius));
        const int y = static_cast<int>(std::lround(centre.y + std::sin(angle) * radius));
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                uint8_t rgb[3];
                pixels.At(x + dx, y + dy, rgb);
                found = rgb[1] > 200 && rgb[0] < 90 && rgb[2] < 90;
            }
        }
        green += found ? 1 : 0;
    }
    return green;
}

const SettingsPanel::ShownSetting* ShownOf(Editor& editor, std::string_view kind, std::string_view setting) {
    const platform::GameObject* selected = editor.Selection().Selected();
    for (const SettingsPanel::ShownSetting& shown : editor.SettingsView().Shown()) {
        if (selected != nullptr && selected->GetComponentAt(shown.component).Type().TypeName() == kind &&
            shown.field->name == setting) {
            return &shown;
        }
    }
    return nullptr;
}

float DropDistance(const platform::GameObject& food) {
    const platform::Component& component = food.GetComponentAt(testing::KindIndex(food, "DraggableFood"));
    return *component.Type().FindField(platform::Name("dropDistance"))->get(component).Get<float>();
}

void PushKeyEdge(Uint32 type, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&event);
}

void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    SDL_PushEvent(&event);
}

// A designer's session on the feeding scene, each step by the window's own events where a hand would
// act: the apple is selected where it is drawn and shows its drop zone; a typed drop distance moves the
// guide; a blend mode picked for it shows at once; undo takes each back; a drag moves the apple; the save
// is that one line; F5 plays and Escape comes back to the scene as it was.
TEST(DesignerWalkthroughTest, EditTheFeedingSceneSaveOneLinePlayAndComeBackUnchanged) {
    ScratchFolder folder("edit-walkthrough");
    std::filesystem::copy(testing::SourceDir() / "games/pimo", folder.Path() / "pimo",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path sceneFile = folder.Path() / "pimo/scenes/Feeding.json";
    const std::string opened = ReadBytes(sceneFile);

    // What each frame showed.
    struct Seen {
        std::string selected;
        float dropDistance = 0.0f;
        int ringAt15 = 0, ringAt25 = 0;  // green samples on a ring of each drop distance
        std::array<uint8_t, 3> apple{};  // the pixel at the apple's middle
        bool blending = false;           // the apple has a blend mode
        platform::Vector3 applePosition;
        bool playing = false;
        std::vector<std::string> scene;
        std::string text;
        std::string status;
    };
    std::map<uint64_t, Seen> seen;
    std::optional<platform::Vector2> appleOnWindow;
    std::optional<platform::Vector2> distanceField;
    std::optional<platform::Vector2> blendCombo;
    std::optional<platform::Vector2> multiplyItem;
    uint64_t multiplyPickedIn = 0;
    uint64_t blendAddedIn = 0;
    std::string addProblem = "not tried";

    EditOptions options;
    options.gameFile = folder.Path() / "pimo";
    options.scene = "Feeding";
    options.playerSettings = folder.Path() / "player.json";
    std::string told;
    const int result = testing::RunEditor(
        options, 72,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2 && appleOnWindow) {
                PushPointerAt(editor, *appleOnWindow, true);
            } else if ((frame == 25 || frame == 27) && distanceField) {
                PushPointerAt(editor, *distanceField, true);  // a double-click to type into the number
            } else if (frame == 29) {
                PushText("2.5");
            } else if (frame == 30) {
                PushKeyEdge(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
            } else if (frame == 31) {
                PushKeyEdge(SDL_KEYUP, SDL_SCANCODE_RETURN);
            } else if (frame == 34) {
                PushMouseMotion({testing::kEditorWidth - 150.0f, 400.0f});  // over the settings panel
            } else if (frame == 35) {
                // Down to the component just added, the last one: notch after notch of the wheel.
                for (int notch = 0; notch < 10; ++notch) {
                    SDL_Event wheel{};
                    wheel.type = SDL_MOUSEWHEEL;
                    wheel.wheel.y = -1;
                    wheel.wheel.preciseY = -1.0f;
                    wheel.wheel.mouseX = testing::kEditorWidth - 150;
                    wheel.wheel.mouseY = 400;
                    testing::PushPointerEvent(wheel);
                }
            } else if (frame == 38 && blendCombo) {
                PushPointerAt(editor, *blendCombo, true);
            } else if (frame > 38 && multiplyItem && multiplyPickedIn == 0) {
                PushPointerAt(editor, *multiplyItem, true);
                multiplyPickedIn = frame;
            } else if (frame == 45 || frame == 47 || frame == 49) {
                PushKey(SDLK_z, KMOD_LCTRL);
            } else if (frame == 52 && appleOnWindow) {
                PushMouseButton(SDL_MOUSEBUTTONDOWN, *appleOnWindow);
            } else if ((frame == 53 || frame == 54) && appleOnWindow) {
                *appleOnWindow = *appleOnWindow + platform::Vector2{30.0f, 0.0f};
                PushMouseMotion(*appleOnWindow);
            } else if (frame == 55 && appleOnWindow) {
                PushMouseButton(SDL_MOUSEBUTTONUP, *appleOnWindow);
            } else if (frame == 58) {
                PushKey(SDLK_s, KMOD_LCTRL);
            } else if (frame == 60) {
                PushKey(SDLK_F5);
            } else if (frame == 70) {
                PushKey(SDLK_ESCAPE);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            Seen& now = seen[frame];
            platform::Runtime& runtime = editor.GetRuntime();
            now.playing = editor.Playing();
            now.scene = testing::SceneState(runtime);
            now.text = editor.Document().Text().Text();
            now.status = editor.Status();
            platform::GameObject* apple = runtime.FindObject("Apple");
            const platform::GameObject* mouth = runtime.FindObject("Girl/Mouth");
            ASSERT_TRUE(apple != nullptr && mouth != nullptr);
            now.selected =
                editor.Selection().Selected() != nullptr ? editor.Selection().Selected()->Name() : "";
            now.dropDistance = DropDistance(*apple);
            now.applePosition = apple->LocalPosition();
            now.blending = testing::KindIndex(*apple, "SpriteBlendingMode") < apple->ComponentCount();
            if (now.playing) {
                return;  // the editor's view is not drawn while the game plays
            }
            const platform::FramePixels pixels =
                platform::ReadFramePixels(testing::kEditorWidth, testing::kEditorHeight);
            const platform::Vector2 centre = WorldOnWindow(editor, mouth->Position());
            const float pointsPerUnit =
                editor.View().Points().scale / platform::Camera::Main(runtime)->WorldUnitsPerPixel();
            now.ringAt15 = GreenSamples(pixels, centre, 1.5f * pointsPerUnit);
            now.ringAt25 = GreenSamples(pixels, centre, 2.5f * pointsPerUnit);
            // Below the apple's middle, clear of the handles drawn about its position.
            const platform::Vector2 middle =
                WorldOnWindow(editor, apple->Position() + platform::Vector3{0.0f, -0.25f, 0.0f});
            pixels.At(static_cast<int>(middle.x), static_cast<int>(middle.y), now.apple.data());
            if (frame == 1) {
                appleOnWindow = WorldOnWindow(editor, apple->Position());
            } else if (frame == 3) {
                const SettingsPanel::ShownSetting* shown = ShownOf(editor, "DraggableFood", "dropDistance");
                ASSERT_NE(shown, nullptr);
                distanceField = (shown->min + shown->max) * 0.5f;
            } else if (frame == 33) {
                // What the Object menu's "Add component" does.
                const std::optional<ObjectAddress> address = editor.Addresses().Of(*apple);
                ASSERT_TRUE(address);
                addProblem = TreeEdits(editor).AddComponent(*address, "SpriteBlendingMode");
                blendAddedIn = frame;
            } else if (frame == 35) {
                const SettingsPanel::ShownSetting* shown = ShownOf(editor, "SpriteBlendingMode", "blendMode");
                ASSERT_NE(shown, nullptr);
                blendCombo = (shown->min + shown->max) * 0.5f;
            } else if (blendCombo && !multiplyItem && frame > 38) {
                // The list that opened under the combo, once laid out: a line a member, Multiply the third.
                ImGuiContext& context = *ImGui::GetCurrentContext();
                const ImGuiWindow* list =
                    context.OpenPopupStack.empty() ? nullptr : context.OpenPopupStack.back().Window;
                if (list != nullptr && list->Active && !list->Hidden) {
                    const float line = ImGui::GetTextLineHeight() + context.Style.ItemSpacing.y;
                    multiplyItem = platform::Vector2{list->DC.CursorStartPos.x + 20.0f,
                                                     list->DC.CursorStartPos.y + line * 2.4f};
                }
            } else if (frame == 57) {
                appleOnWindow = WorldOnWindow(editor, apple->Position());
            }
        },
        &told);
    ASSERT_EQ(result, 0) << told;

    // Selected where it is drawn: its drop zone's ring, at the file's drop distance.
    EXPECT_EQ(seen[3].selected, "Apple");
    EXPECT_GE(seen[3].ringAt15, 22);
    EXPECT_LE(seen[3].ringAt25, 2);
    // The typed distance: the guide follows.
    EXPECT_FLOAT_EQ(seen[33].dropDistance, 2.5f);
    EXPECT_GE(seen[33].ringAt25, 22);
    EXPECT_LE(seen[33].ringAt15, 2);
    // A blend mode: added, then Multiply picked, which darkens the apple against the pink behind it.
    EXPECT_EQ(addProblem, "");
    EXPECT_EQ(blendAddedIn, 33u);
    EXPECT_TRUE(seen[34].blending);
    ASSERT_NE(multiplyPickedIn, 0u) << "the blend mode's list never opened";
    const std::array<uint8_t, 3> plain = seen[34].apple;
    const std::array<uint8_t, 3> multiplied = seen[44].apple;
    for (size_t channel = 0; channel < 3; ++channel) {
        EXPECT_LE(multiplied[channel], plain[channel] + 1) << channel;  // a product is never brighter
    }
    EXPECT_GE(plain[0] - multiplied[0] + plain[1] - multiplied[1] + plain[2] - multiplied[2], 30)
        << int(plain[0]) << "," << int(plain[1]) << "," << int(plain[2]) << " then " << int(multiplied[0])
        << "," << int(multiplied[1]) << "," << int(multiplied[2]);
    // Undo, step by step: the blend mode, the component, the distance.
    EXPECT_EQ(seen[46].apple, plain);
    EXPECT_TRUE(seen[46].blending);
    EXPECT_FALSE(seen[48].blending);
    EXPECT_FLOAT_EQ(seen[50].dropDistance, 1.5f);
    EXPECT_GE(seen[50].ringAt15, 22);
    EXPECT_EQ(seen[50].text, opened);
    EXPECT_EQ(seen[50].selected, "Apple");
    // The drag moved the apple to the right, as far as the pointer went, and the save wrote that line.
    EXPECT_GT(seen[57].applePosition.x, -1.5f + 0.2f);
    EXPECT_FLOAT_EQ(seen[57].applePosition.y, -3.0f);
    const std::string saved = ReadBytes(sceneFile);
    const std::vector<std::string> changed = testing::ChangedLines(opened, saved);
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_EQ(changed[0], R"(-    {"name": "Apple", "position": [-1.5, -3, 0],)");
    EXPECT_EQ(changed[1].rfind(R"(+    {"name": "Apple", "position": [)", 0), 0u) << changed[1];
    EXPECT_NE(seen[59].status.find("saved"), std::string::npos) << seen[59].status;
    // F5 plays; Escape comes back to the scene as it was before, object by object; nothing more written.
    EXPECT_TRUE(seen[60].playing);
    EXPECT_TRUE(seen[69].playing);
    EXPECT_FALSE(seen[70].playing);
    EXPECT_EQ(seen[70].scene, seen[59].scene);
    EXPECT_EQ(seen[72].scene, seen[59].scene);
    EXPECT_EQ(seen[72].text, saved);
    EXPECT_EQ(ReadBytes(sceneFile), saved);
    EXPECT_FALSE(std::filesystem::exists(options.playerSettings));
}

}  // namespace
}  // namespace pimo
