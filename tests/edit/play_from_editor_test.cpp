#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit/edit_command.h"
#include "app/edit/editor.h"
#include "platform/devices/sdl/sdl_window.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/objects/camera.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/render/screenshot.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/runtime.h"
#include "platform/scripts/declaration.h"
#include "platform/settings/stored_settings.h"
#include "tests/edit/edit_fixture.h"
#include "tests/edit/editor_driver.h"

namespace pimo {
namespace {

using testing::KindIndex;
using testing::PushKey;
using testing::ReadBytes;
using testing::SceneState;
using testing::ScratchFolder;

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 800.0f;

void PushFinger(Uint32 type, platform::Vector2 window) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = window.x / kWidth;
    event.tfinger.y = window.y / kHeight;
    SDL_PushEvent(&event);
}

// Where a world point of the playing scene shows: the play fills the window as `pimo play` does.
platform::Vector2 PlayedOnWindow(platform::Runtime& runtime, platform::SdlWindow& window,
                                 platform::Vector3 world) {
    const platform::Vector3 screen = platform::Camera::Main(runtime)->WorldToScreen(world);
    const platform::Letterbox box = window.PointLetterbox();
    return {box.offset.x + screen.x * box.scale,
            box.offset.y + (runtime.GetScreenSize().y - screen.y) * box.scale};
}

float DropDistance(const platform::GameObject& food) {
    for (size_t index = 0; index < food.ComponentCount(); ++index) {
        const platform::Component& component = food.GetComponentAt(index);
        if (const platform::FieldInfo* field = component.Type().FindField(platform::Name("dropDistance"))) {
            const platform::Value value = field->get(component);
            return value.Get<float>() != nullptr ? *value.Get<float>() : -1.0f;
        }
    }
    return -1.0f;
}

bool MarkerShown() {
    // The marker sits at the top of the window, in the middle.
    const platform::FramePixels pixels =
        platform::ReadFramePixels(static_cast<int32_t>(kWidth), static_cast<int32_t>(kHeight));
    uint8_t rgb[3];
    pixels.At(static_cast<int32_t>(kWidth / 2.0f) - 70, 12, rgb);
    return rgb[0] > 150 && rgb[1] < 80 && rgb[2] < 80;
}

// F5 plays the scene as edited, in the playing run mode, on a copy of the player's stored settings; what
// the game does meanwhile (a piece dragged, a value stored) stays in the play; Escape comes back to the
// edited scene exactly as it was, and the next F5 starts afresh from it.
TEST(PlayFromEditorTest, F5PlaysTheEditedSceneAndEscapeComesBackToItObjectByObject) {
    ScratchFolder folder("edit-play");
    const std::filesystem::path playerFile = folder.Path() / "player.json";
    platform::StoredSettings(playerFile).SetInt("fromPlayer", 3);
    const std::string playerBytes = ReadBytes(playerFile);
    const std::filesystem::path sceneFile = testing::SourceDir() / "games/pimo/scenes/Feeding.json";
    const std::string sceneBytes = ReadBytes(sceneFile);

    struct Seen {
        bool playing = false;
        bool marker = false;
        std::vector<std::string> editing;  // the editing runtime's scene
        std::string selected;
        // In the play, when there is one:
        bool playRuns = false;
        float dropDistance = 0.0f;
        int32_t fromPlayer = 0, storedBefore = 0;
        std::filesystem::path settingsFile;
        platform::Vector3 apple;
    };
    std::map<uint64_t, Seen> seen;
    std::optional<platform::Vector2> appleOnWindow;
    EditOptions options;
    options.gameFile = testing::SourceDir() / "games/pimo";
    options.scene = "Feeding";
    options.windowWidth = static_cast<int>(kWidth);
    options.windowHeight = static_cast<int>(kHeight);
    options.frames = 12;
    options.playerSettings = playerFile;
    options.beforeFrame = [&](uint64_t frame) {
        if (frame == 2 || frame == 10) {
            PushKey(SDLK_F5);
        } else if (frame == 8 || frame == 12) {
            PushKey(SDLK_ESCAPE);
        } else if (frame == 4 && appleOnWindow) {
            PushFinger(SDL_FINGERDOWN, *appleOnWindow);
        } else if ((frame == 5 || frame == 6) && appleOnWindow) {
            *appleOnWindow = *appleOnWindow + platform::Vector2{0.0f, -60.0f};
            PushFinger(SDL_FINGERMOTION, *appleOnWindow);
        }
    };
    options.afterDraw = [&](uint64_t frame, Editor& editor) {
        Seen& now = seen[frame];
        platform::Runtime& runtime = editor.GetRuntime();
        if (frame == 1) {
            platform::GameObject* apple = runtime.FindObject("Apple");
            EXPECT_NE(apple, nullptr);
            if (apple == nullptr) {
                return false;
            }
            editor.Selection().Select(apple);
            EXPECT_EQ(
                editor.Edits().SetSetting(*apple, KindIndex(*apple, "DraggableFood"), "dropDistance", 2.0),
                "");
        }
        now.playing = editor.Playing();
        now.marker = MarkerShown();
        now.editing = SceneState(runtime);
        now.selected = editor.Selection().Selected() != nullptr ? editor.Selection().Selected()->Name() : "";
        if (PlaySession* play = editor.Play()) {
            platform::Runtime& played = play->GetRuntime();
            now.playRuns = played.IsPlaying();
            const platform::GameObject* apple = played.FindObject("Apple");
            EXPECT_NE(apple, nullptr);
            if (apple == nullptr) {
                return false;
            }
            now.dropDistance = DropDistance(*apple);
            now.apple = apple->Position();
            now.fromPlayer = played.GetSettings().GetInt("fromPlayer");
            now.storedBefore = played.GetSettings().GetInt("storedInPlay");
            now.settingsFile = played.GetSettings().File();
            played.GetSettings().SetInt("storedInPlay", 9);  // as a game stores its progress
            if (frame == 3) {
                appleOnWindow = PlayedOnWindow(played, editor.Window(), apple->Position());
            }
        }
        return true;
    };
    std::ostringstream out;
    std::ostringstream told;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(EditGame(options, out, told), 0) << told.str();

    const Seen& before = seen[1];
    EXPECT_FALSE(before.playing);
    EXPECT_FALSE(before.marker);
    for (const uint64_t frame : {2u, 3u, 7u, 10u}) {
        SCOPED_TRACE(frame);
        const Seen& played = seen[frame];
        EXPECT_TRUE(played.playing);
        EXPECT_TRUE(played.marker);
        EXPECT_TRUE(played.playRuns);
        EXPECT_FLOAT_EQ(played.dropDistance, 2.0f);  // the edit, not the file's value
        EXPECT_EQ(played.fromPlayer, 3);
        EXPECT_NE(played.settingsFile, playerFile);
        EXPECT_EQ(played.editing, before.editing);  // the editing scene is not run during play
    }
    EXPECT_EQ(seen[2].storedBefore, 0);
    EXPECT_EQ(seen[3].storedBefore, 9);
    EXPECT_EQ(seen[10].storedBefore, 0);  // each play starts from the player's settings again
    // The finger dragged the apple in the play only.
    EXPECT_GT(seen[7].apple.y - seen[3].apple.y, 0.5f);
    EXPECT_NEAR(seen[10].apple.y, seen[3].apple.y, 1e-4f);  // the next play starts where the edit put it

    for (const uint64_t frame : {8u, 9u, 12u}) {
        SCOPED_TRACE(frame);
        EXPECT_FALSE(seen[frame].playing);
        EXPECT_FALSE(seen[frame].marker);
        EXPECT_EQ(seen[frame].selected, "Apple");  // the Escape ended the play and deselected nothing
        ASSERT_EQ(seen[frame].editing.size(), before.editing.size());
        for (size_t index = 0; index < before.editing.size(); ++index) {
            EXPECT_EQ(seen[frame].editing[index], before.editing[index]);
        }
    }
    EXPECT_EQ(ReadBytes(playerFile), playerBytes);
    EXPECT_EQ(ReadBytes(sceneFile), sceneBytes);
}

// The game's music goes when the play does; a voice the play did not start is left alone.
TEST(PlayFromEditorTest, EveryVoiceAPlayStartedStopsWhenItEnds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<platform::GameSoundClip> clips{
        {"Bite", 0.0f, testing::SourceDir() / "games/pimo/sounds/BiteCrunch.wav", "sounds/BiteCrunch.wav"}};
    std::vector<std::string> warnings;
    std::unique_ptr<platform::SdlAudioDevice> device =
        platform::MakeGameAudio(clips, [&](std::string_view warning) { warnings.emplace_back(warning); });
    ASSERT_NE(device, nullptr) << ::testing::PrintToString(warnings);
    const platform::SoundClip bite{"Bite", clips[0].lengthSeconds};
    const platform::VoiceSettings looped{.loop = true};
    const platform::VoiceId other = device->Play(bite, looped);
    platform::VoiceId music = 0;
    {
        PlayedVoices voices(*device);
        music = voices.Play(bite, looped);
        ASSERT_NE(music, 0u);
        EXPECT_TRUE(device->IsPlaying(music));
    }
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(other));
}

}  // namespace
}  // namespace pimo
