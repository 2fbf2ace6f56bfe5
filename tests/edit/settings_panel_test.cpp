#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/edit/editor.h"
#include "platform/media/sound_source.h"
#include "platform/objects/camera.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/runtime.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::DriveEditor;
using testing::OneSceneGame;
using testing::PushMouseButton;
using testing::PushMouseMotion;
using testing::ReadBytes;

void PushClick(platform::Vector2 window) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, window);
    PushMouseButton(SDL_MOUSEBUTTONUP, window);
}

// A key held for one frame and let go the next, as the panels see a key only while it is down.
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

platform::Vector2 WorldOnWindow(Editor& editor, platform::Vector2 world) {
    const platform::Camera* camera = platform::Camera::Main(editor.GetRuntime());
    const platform::Vector3 screen = camera->WorldToScreen({world.x, world.y, 0.0f});
    return editor.View().ScreenToWindow({screen.x, screen.y});
}

platform::Vector2 Middle(const SettingsPanel::ShownSetting& shown) {
    return (shown.min + shown.max) * 0.5f;
}

// The settings panel's line for a setting of the selection, when it drew one.
const SettingsPanel::ShownSetting* ShownOf(Editor& editor, std::string_view kind, std::string_view setting) {
    platform::GameObject* selected = editor.Selection().Selected();
    for (const SettingsPanel::ShownSetting& shown : editor.SettingsView().Shown()) {
        if (selected->GetComponentAt(shown.component).Type().TypeName() == kind &&
            shown.field->name == setting) {
            return &shown;
        }
    }
    return nullptr;
}

platform::GameObject* Find(Editor& editor, const char* path) {
    platform::GameObject* object = editor.GetRuntime().FindObject(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
}

constexpr const char* kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"kind": "Camera", "settings": {"orthographicSize": 5}}]})";

// A food that names an object, and a button on a canvas.
const std::string kNamesScene = std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Target"},
    {"name": "Food", "components": [
      {"kind": "SpriteRenderer", "settings": {"sprite": "Dot", "orderInLayer": 3}},
      {"kind": "DraggableFood", "settings": {"girlDropZone": "Target", "dropDistance": 2,
                                             "foodSprites": ["Dot", "Dot"]}}]},
    {"name": "Canvas", "children": [
      {"name": "Button", "components": [{"kind": "UiRectangle", "settings": {"size": [200, 100]}},
                                        {"kind": "UiImage"}, {"kind": "UiButton"}]},
      {"name": "Label", "components": [{"kind": "UiRectangle"}, {"kind": "TextLabel", "settings": {"text": "Hi"}}]}]}
  ]}
)";

// Every setting each component's kind declares is drawn, once, and no other; what the file leaves out
// shows as the default; a name that no longer reaches anything in the running scene shows as missing.
TEST(SettingsPanelTest, ShowsEveryDeclaredSettingOfEachComponentWithDefaultsAndMissingNamesMarked) {
    OneSceneGame names("inspect-names", kNamesScene, R"({"sprites": ["Dot"]})");
    struct Case {
        std::filesystem::path game;
        std::string scene;
        const char* object;
    };
    const Case cases[] = {
        {names.Game(), "Scene", "Food"},
        {names.Game(), "Scene", "Canvas/Button"},
        {testing::SourceDir() / "games/pimo", "Feeding", "Apple"},
        {testing::SourceDir() / "games/pimo", "Feeding", "Flow"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.object);
        const bool food = std::string(each.object) == "Food";
        std::multiset<std::string> expected;
        std::multiset<std::string> drawn;
        std::map<std::string, std::pair<bool, bool>> marks;  // setting: default, missing
        std::string problems;
        const int result = DriveEditor(
            each.game, each.scene, 3,
            [&](uint64_t frame, Editor& editor) {
                if (frame == 2) {
                    if (food) {
                        Find(editor, "Target")->SetName("Moved");  // behind the file's back
                    }
                    editor.Selection().Select(Find(editor, each.object));
                }
            },
            [&](uint64_t frame, Editor& editor) {
                platform::GameObject* selected = editor.Selection().Selected();
                if (frame != 3 || selected == nullptr) {
                    return;
                }
                for (size_t index = 0; index < selected->ComponentCount(); ++index) {
                    const platform::TypeInfo& type = selected->GetComponentAt(index).Type();
                    for (const platform::FieldInfo& field : type.Fields()) {
                        if (field.access == platform::FieldAccess::Setting) {
                            expected.insert(std::to_string(index) + " " + field.name);
                        }
                    }
                }
                for (const SettingsPanel::ShownSetting& shown : editor.SettingsView().Shown()) {
                    const std::string key = std::to_string(shown.component) + " " + shown.field->name;
                    drawn.insert(key);
                    marks[key] = {shown.isDefault, shown.missing};
                    EXPECT_GT(shown.max.x - shown.min.x, 100.0f) << key;  // an editor wide enough to use
                }
            },
            &problems);
        ASSERT_EQ(result, 0) << problems;
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(drawn, expected);
        if (food) {
            EXPECT_EQ(marks["0 sprite"], std::make_pair(false, false));
            EXPECT_EQ(marks["0 orderInLayer"], std::make_pair(false, false));
            EXPECT_EQ(marks["0 color"], std::make_pair(true, false));
            EXPECT_EQ(marks["1 girlDropZone"], std::make_pair(false, true));
            EXPECT_EQ(marks["1 foodSprites"], std::make_pair(false, false));
            EXPECT_EQ(marks["1 dropDistance"], std::make_pair(false, false));
        }
        if (std::string(each.object) == "Apple") {
            EXPECT_EQ(marks["2 girlDropZone"], std::make_pair(false, false));
        }
    }
}

// Colours as the vertex stream carries them: 8 bits a channel.
float Quantised(float value) {
    return std::round(value * 255.0f) / 255.0f;
}

// A blend mode picked from its list in the settings panel is drawn in the very frame it is picked: the script
// hears the edit once, and the pixels under the sprite follow the new mode's formula.
TEST(SettingsPanelTest, ABlendModePickedInTheSettingsPanelShowsInTheSameFrame) {
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Back", "scale": 3, "components": [
      {"kind": "SpriteRenderer", "settings": {"sprite": "White", "color": [0.25, 0.5, 0.75, 1]}}]},
    {"name": "Front", "components": [
      {"kind": "SpriteRenderer", "settings": {"sprite": "White", "orderInLayer": 1, "color": [0.8, 0.4, 0.1, 1]}},
      {"kind": "SpriteBlendingMode", "settings": {"blendMode": "Opaque"}}]}
  ]}
)";
    OneSceneGame game("inspect-blend", scene,
                      R"({"sprites": [{"id": "White", "image": "white.png", "pixelsPerUnit": 2}],
                          "shaders": ["Custom/2D_Sprite_Shader"]})");
    {
        platform::FramePixels white{4, 4, std::vector<uint8_t>(4 * 4 * 3, 255)};
        std::string error;
        ASSERT_TRUE(platform::SavePng(white, game.Game().parent_path() / "white.png", error)) << error;
    }
    const std::string opened = ReadBytes(game.Scene());
    struct Look {
        uint64_t heard = 0;
        uint8_t rgb[3] = {0, 0, 0};
    };
    std::map<uint64_t, Look> looks;
    std::optional<platform::Vector2> combo;
    std::optional<platform::Vector2> multiply;
    bool picked = false;
    std::string written;
    const int result = DriveEditor(
        game.Game(), "Scene", 9,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                editor.Selection().Select(Find(editor, "Front"));
            } else if (frame == 4 && combo) {
                PushClick(*combo);
            } else if (multiply && !picked) {
                PushClick(*multiply);
                picked = true;
            }
        },
        [&](uint64_t frame, Editor& editor) {
            const platform::FramePixels pixels = platform::ReadFramePixels(1280, 800);
            // Inside the sprite, clear of the handles drawn about its position.
            const platform::Vector2 centre = WorldOnWindow(editor, {-0.5f, -0.5f});
            Look look;
            look.heard = editor.GetRuntime().GetSettingsEditsHeard();
            pixels.At(static_cast<int>(centre.x), static_cast<int>(centre.y), look.rgb);
            looks[frame] = look;
            if (frame == 3) {
                ASSERT_EQ(editor.Selection().Selected(), Find(editor, "Front"));
                const SettingsPanel::ShownSetting* shown = ShownOf(editor, "SpriteBlendingMode", "blendMode");
                ASSERT_NE(shown, nullptr);
                combo = Middle(*shown);
            } else if (combo && !multiply) {
                // The list that opened under the combo, once it is laid out: a line a member, in the
                // declared order, Multiply the third.
                ImGuiContext& context = *ImGui::GetCurrentContext();
                const ImGuiWindow* list =
                    context.OpenPopupStack.empty() ? nullptr : context.OpenPopupStack.back().Window;
                if (list != nullptr && list->Active && !list->Hidden) {
                    const float line = ImGui::GetTextLineHeight() + context.Style.ItemSpacing.y;
                    multiply = platform::Vector2{list->DC.CursorStartPos.x + 20.0f,
                                                 list->DC.CursorStartPos.y + line * 2.0f + line * 0.4f};
                }
            }
            written = editor.Document().Text().Text();
        });
    ASSERT_EQ(result, 0);
    const float s[3] = {Quantised(0.8f), Quantised(0.4f), Quantised(0.1f)};
    const float d[3] = {Quantised(0.25f), Quantised(0.5f), Quantised(0.75f)};
    const auto shows = [&](const Look& look, auto formula) {
        for (int channel = 0; channel < 3; ++channel) {
            if (std::fabs(look.rgb[channel] / 255.0f - formula(s[channel], d[channel])) > 1.5f / 255.0f) {
                return false;
            }
        }
        return true;
    };
    const auto over = [](float source, float) { return source; };  // opaque: the source alone
    const auto multiplied = [](float source, float behind) { return source * behind; };
    // The frame that heard the edit is the first that shows it; the one before still showed the old mode.
    std::optional<uint64_t> heardIn;
    for (const auto& [frame, look] : looks) {
        if (!heardIn && look.heard > 0) {
            heardIn = frame;
        }
    }
    ASSERT_TRUE(heardIn) << "the pick never reached the script";
    EXPECT_TRUE(shows(looks[*heardIn - 1], over));
    EXPECT_FALSE(shows(looks[*heardIn - 1], multiplied));
    for (uint64_t frame = *heardIn; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(looks[frame].heard, 1u);
        EXPECT_TRUE(shows(looks[frame], multiplied))
            << int(looks[frame].rgb[0]) << " " << int(looks[frame].rgb[1]) << " " << int(looks[frame].rgb[2]);
    }
    const std::vector<std::string> changed = testing::ChangedLines(opened, written);
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed[1].find(R"("blendMode": "Multiply")"), std::string::npos) << changed[1];
}

// A typed number is written once the field is left: one out of the declared range is refused there,
// with the range shown, and changes nothing; one within it is a one-line change of the file.
TEST(SettingsPanelTest, ATypedNumberOutOfItsRangeIsRefusedWithTheRangeAndChangesNothing) {
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Speaker", "components": [{"kind": "SoundSource", "settings": {"volume": 0.5}}]}
  ]}
)";
    OneSceneGame game("inspect-range", scene);
    const std::string opened = ReadBytes(game.Scene());
    std::optional<platform::Vector2> volume;
    struct Look {
        std::string refusal;
        std::string text;
        float volume = -1.0f;
        uint64_t edits = 0;
    };
    std::map<uint64_t, Look> looks;
    // Double-click the number to type into it, type, press Enter: once refused, once taken. The two are
    // far enough apart in time that no click of one makes a double-click with a click of the other.
    const auto type = [&](uint64_t frame, uint64_t from, const char* text) {
        if (frame == from || frame == from + 2) {
            PushClick(*volume);
        } else if (frame == from + 4) {
            PushText(text);
        } else if (frame == from + 5) {
            PushKeyEdge(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
        } else if (frame == from + 6) {
            PushKeyEdge(SDL_KEYUP, SDL_SCANCODE_RETURN);
        }
    };
    const int result = DriveEditor(
        game.Game(), "Scene", 70,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                editor.Selection().Select(Find(editor, "Speaker"));
            } else if (volume && frame < 60) {
                type(frame, 30, "5");
            } else if (volume) {
                type(frame, 60, "0.25");
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame == 3) {
                const SettingsPanel::ShownSetting* shown = ShownOf(editor, "SoundSource", "volume");
                ASSERT_NE(shown, nullptr);
                volume = Middle(*shown);
            }
            platform::GameObject* speaker = Find(editor, "Speaker");
            const platform::Component& source = *speaker->GetComponent<platform::SoundSource>();
            const platform::FieldInfo* field = source.Type().FindField(platform::Name("volume"));
            looks[frame] = {editor.SettingsView().Refusal(), editor.Document().Text().Text(),
                            *field->get(source).Get<float>(), editor.Edits().Count()};
        });
    ASSERT_EQ(result, 0);
    const Look& refused = looks[40];
    EXPECT_NE(refused.refusal.find("5 is out of range: expected 0 to 1"), std::string::npos)
        << refused.refusal;
    EXPECT_EQ(refused.text, opened);
    EXPECT_FLOAT_EQ(refused.volume, 0.5f);
    EXPECT_EQ(refused.edits, 0u);
    for (uint64_t frame = 1; frame <= 60; ++frame) {
        EXPECT_FLOAT_EQ(looks[frame].volume, 0.5f) << "frame " << frame;  // not even while typed
    }
    const Look& taken = looks[70];
    EXPECT_EQ(taken.refusal, "");
    EXPECT_FLOAT_EQ(taken.volume, 0.25f);
    EXPECT_EQ(taken.edits, 1u);
    const std::vector<std::string> changed = testing::ChangedLines(opened, taken.text);
    ASSERT_EQ(changed.size(), 2u) << ::testing::PrintToString(changed);
    EXPECT_NE(changed[1].find(R"("volume": 0.25)"), std::string::npos) << changed[1];
}

// Dragging a number writes it as the pointer goes, so what it drives follows, and stops at the end of
// its range however far the pointer goes; the whole drag undoes as one step.
TEST(SettingsPanelTest, ADraggedNumberFollowsThePointerUpToItsRangeAndIsOneStep) {
    const std::string scene = std::string(R"({"objects": [)") + kCamera + R"(,
    {"name": "Speaker", "components": [{"kind": "SoundSource", "settings": {"volume": 0.5}}]}
  ]}
)";
    OneSceneGame game("inspect-drag", scene);
    std::optional<platform::Vector2> volume;
    std::map<uint64_t, float> volumes;
    uint64_t edits = 0;
    size_t steps = 0;
    const int result = DriveEditor(
        game.Game(), "Scene", 14,
        [&](uint64_t frame, Editor& editor) {
            if (frame == 2) {
                editor.Selection().Select(Find(editor, "Speaker"));
            } else if (volume && frame == 4) {
                // A real pointer: the panels see a held button only through the display.
                testing::MovePointer(editor, *volume);
            } else if (volume && frame == 5) {
                testing::PressPointer(true);
            } else if (volume && frame >= 6 && frame <= 11) {
                testing::MovePointer(
                    editor, *volume + platform::Vector2{40.0f * static_cast<float>(frame - 5), 0.0f});
            } else if (volume && frame == 12) {
                testing::PressPointer(false);
            }
        },
        [&](uint64_t frame, Editor& editor) {
            if (frame == 3) {
                const SettingsPanel::ShownSetting* shown = ShownOf(editor, "SoundSource", "volume");
                ASSERT_NE(shown, nullptr);
                volume = Middle(*shown);
            }
            const platform::Component& source =
                *Find(editor, "Speaker")->GetComponent<platform::SoundSource>();
            volumes[frame] = *source.Type().FindField(platform::Name("volume"))->get(source).Get<float>();
            edits = editor.Edits().Count();
            steps = editor.Document().History().UndoCount();
        });
    ASSERT_EQ(result, 0);
    EXPECT_GT(volumes[7], 0.5f);  // already moving while the button is held
    EXPECT_LT(volumes[7], 1.0f);
    EXPECT_FLOAT_EQ(volumes[14], 1.0f);
    EXPECT_GT(edits, 2u);
    EXPECT_EQ(steps, 1u);
}

// Text typed in is written once the field is left: into a text setting as one value, and into the name
// field as a rename, a change of the tree after which what named the object by its path names it by its
// new one.
TEST(SettingsPanelTest, TextTypedInIsWrittenAndANewNameIsFollowedByWhatNamedTheObject) {
    struct Case {
        const char* object;
        const char* setting;  // null: the object's name
        const char* typed;
        const char* pointer;  // where the file shows it
        const char* written;
    };
    const Case cases[] = {
        {"Target", nullptr, "Goal", "/objects/2/components/1/settings/girlDropZone", "\"Goal\""},
        {"Canvas/Label", "text", "Hello", "/objects/3/children/1/components/1/settings/text", "\"Hello\""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        OneSceneGame game("inspect-typed", kNamesScene, R"({"sprites": ["Dot"]})");
        std::optional<platform::Vector2> field;
        std::string written;
        std::string selected;
        const int result = DriveEditor(
            game.Game(), "Scene", 50,
            [&](uint64_t frame, Editor& editor) {
                if (frame == 2) {
                    editor.Selection().Select(Find(editor, each.object));
                } else if (field && (frame == 30 || frame == 32)) {
                    PushClick(*field);  // a double-click selects the one word there
                } else if (frame == 34) {
                    PushText(each.typed);
                } else if (frame == 35) {
                    PushKeyEdge(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
                } else if (frame == 36) {
                    PushKeyEdge(SDL_KEYUP, SDL_SCANCODE_RETURN);
                }
            },
            [&](uint64_t frame, Editor& editor) {
                if (frame == 3 && each.setting != nullptr) {
                    const SettingsPanel::ShownSetting* shown = ShownOf(editor, "TextLabel", each.setting);
                    ASSERT_NE(shown, nullptr);
                    field = platform::Vector2{shown->min.x + 10.0f, Middle(*shown).y};
                } else if (frame == 3) {
                    // The name field is the first line under the selection's path.
                    const ImGuiWindow* panel = ImGui::FindWindowByName("Selection");
                    ASSERT_NE(panel, nullptr);
                    const float line = ImGui::GetTextLineHeightWithSpacing();
                    field =
                        platform::Vector2{panel->DC.CursorStartPos.x + 10.0f,
                                          panel->DC.CursorStartPos.y + line + ImGui::GetFrameHeight() * 0.5f};
                }
                platform::GameObject* object = editor.Selection().Selected();
                selected = object != nullptr ? object->Name() : "(none)";
                written = std::string(editor.Document().Text().ValueAt(each.pointer).value_or("(none)"));
            });
        ASSERT_EQ(result, 0);
        EXPECT_EQ(written, each.written);
        if (each.setting == nullptr) {
            EXPECT_EQ(selected, each.typed);
        }
    }
}

}  // namespace
}  // namespace pimo
