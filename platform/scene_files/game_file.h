#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/game_folder.h"
#include "platform/files/game_sound_clip.h"
#include "platform/files/problem.h"
#include "platform/scene_files/asset_catalog.h"
#include "platform/scene_files/motion_file.h"
#include "platform/scene_files/scene_plan.h"
#include "platform/scripts/kind_registry.h"

namespace platform {

class Runtime;

struct GameScene {
    std::string name;
    // What a person reads for the scene (a window's title); empty when the game file gives none.
    std::string title;
    int32_t index = 0;
    std::string file;  // as problems name it: the game's folder joined with the path the game file gives
    // Null when the scene file was not read with the game (SceneReading::OnLoad): the scene is read when
    // it is loaded.
    std::shared_ptr<const ScenePlan> plan;
    std::filesystem::path path;  // the scene file inside the game's folder, checked

    // The title, or the name when there is none.
    const std::string& ShownTitle() const { return title.empty() ? name : title; }
};

// A sprite's picture: a PNG inside the game's folder, the point of it that sits on its object's position
// (0 to 1 from the bottom left) and its pixels per world unit.
struct GameSpriteImage {
    std::string sprite;
    std::filesystem::path file;  // inside the game's folder, checked
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
};

// How much of a game one read takes in.
enum class SceneReading {
    // Every scene file, checked with the game, so that one read reports every problem of the game: what
    // `pimo check` and the editor read.
    All,
    // The game file alone: each scene file is read and checked when its scene is loaded, so that start-up
    // and memory do not grow with the scenes that are not played.
    OnLoad,
};

// A game file, and its scenes as the read took them in.
struct GamePlan {
    std::string file;
    // The game's folder, opened as the game file was read: every later read of the game's files (its
    // pictures at their first draw, its sounds) goes through it.
    std::shared_ptr<const GameFolder> folder;
    std::vector<GameScene> scenes;  // by index, from 0
    std::vector<std::string> sprites;
    std::vector<GameSpriteImage> spriteImages;  // the sprites that have a picture
    // The game's own screen in pixels, portrait by default: what scripts, the UI and the overlay see.
    float designWidth = 1080.0f;
    float designHeight = 1920.0f;
    bool mouseAsTouch = false;  // see InputState::mouseAsTouch
    std::vector<GameSoundClip> soundClips;
    // The stored float setting that is the master volume of all the game's sound; empty: none, always 1.
    std::string masterVolumeSetting;
    // The stored int settings that hold the player's progress, and the scenes that show it (see
    // Runtime::FollowProgress).
    std::vector<std::string> progressSettings;
    std::vector<std::string> progressScenes;
    std::vector<std::string> shaders;  // by name, for the materials scripts make
    MotionPlan motion;                 // the animation clips and controllers (see motion_file.h)
    AssetCatalog catalog;
    // The kinds the scenes are read with; it outlives the plan and what is installed from it.
    const KindRegistry* kinds = nullptr;
};

struct GameFileResult {
    std::optional<GamePlan> game;
    std::vector<Problem> problems;
    bool Ok() const { return game.has_value(); }
};

// A game file is JSON:
//
//   {"scenes": [{"name": "Menu", "index": 0, "file": "scenes/menu.json", "title": "Start"}, ...],
//    "assets": {"sprites": ["Star", {"id": "Sun", "image": "images/sun.png", "pivot": [0.5, 0],
//                                    "pixelsPerUnit": 100}],
//               "soundClips": [{"id": "Pop", "file": "sounds/pop.wav"}, {"id": "Song", "seconds": 12.5},
//                              "Hum"],
//               "shaders": ["Custom/2D_Sprite_Shader"]},
//    "designSize": [1080, 1920],
//    "mouseAsTouch": true,
//    "masterVolumeSetting": "SoundVolume",
//    "progress": {"settings": ["levelAt"], "scenes": ["Menu"]},
//    "animations": {"clips": [...], "controllers": [...]}}
//
// A sprite given by its id alone has no picture and draws as a placeholder (`pimo check` warns); an image
// path, like a scene's file, stays inside the game's folder. "pivot" defaults to the picture's centre,
// "pixelsPerUnit" to 100 and "designSize", the game's screen in pixels, to 1080 x 1920. A scene's "title" is
// the words a person reads for it (the window's title shows it); "mouseAsTouch" (off by default) makes the
// mouse also read as a finger (see InputState::mouseAsTouch), for a game played by touch.
// "masterVolumeSetting" names a stored float setting (0 to 1, 1 while unset) that scales all the game's
// sound from the first frame on and is followed whenever it is written: a sound toggle that stores it
// mutes everything, in this run and the next. "progress" names the stored int settings that hold how far
// the player got, and the scenes that show it: when copies of the game run at once (two browser tabs, two
// windows on one settings file) and both raise a progress setting, the furthest wins, and a scene listed
// here that is showing when another copy raises it is built again to show it.
//
// Indices run from 0 without gaps, in any order in the list; the scene of index 0 is the first one played.
// A scene's file is a relative path inside the game file's folder: an absolute path, or one that leaves the
// folder (by "..", or through a link, now or when the file is read), is refused. With SceneReading::All every
// scene file is checked, so one read reports all the problems of the whole game; with OnLoad none is read
// (see ReadGameScene). A sound clip's file (WAV or OGG) follows the same
// rule; its length comes from its samples, so such a clip gives no "seconds". The file itself is read only
// where it is decoded: a clip without a file, or whose file cannot be decoded, plays silent.
// `folder`, when given, is the game file's folder as an earlier read opened it (GamePlan::folder): a game
// read again while it runs is read from the same folder as at its start.
GameFileResult ReadGameFile(const std::filesystem::path& gameFile, const KindRegistry& kinds,
                            std::shared_ptr<const GameFolder> folder = nullptr,
                            SceneReading reading = SceneReading::All);

// Reads one scene's file through the game's folder and checks it as a whole-game read does: its objects
// against the kinds and the game's assets, its state machines, and the scene names its settings give
// against the game's. Null, with the problems, when it cannot be played.
std::shared_ptr<const ScenePlan> ReadGameScene(const GamePlan& game, const GameScene& scene,
                                               std::vector<Problem>& problems);

// The scenes a runtime builds from, as installed. A scene is built from the plan found here at each load, so
// a plan replaced here (a scene file edited while the game runs) counts from the scene's next load on.
struct InstalledScenes {
    std::vector<GameScene> scenes;         // by index
    std::shared_ptr<const GamePlan> game;  // what a scene without a plan is read with
    // The plan read for the scene last made ready to load, of a scene without a plan of its own.
    std::shared_ptr<const ScenePlan> read;
    size_t readIndex = SIZE_MAX;
};

// Adds the game's assets and its scenes, in index order, to a runtime that has no scenes yet, and sets its
// master volume to follow the game's setting. Each scene is built from its plan when loaded; `onSceneBuilt`
// then hears of it (the runner's transcript does). A scene without a plan is read (ReadGameScene) as its
// load begins, and its plan is kept only while it is in play. One that cannot be read or has problems is
// not loaded: its problems and "Scene X cannot be loaded" go to the log as warnings, and the scene in play
// goes on as it was.
std::shared_ptr<InstalledScenes> InstallGame(const GamePlan& game, Runtime& runtime,
                                             std::function<void(const GameScene&)> onSceneBuilt = {});

}  // namespace platform
