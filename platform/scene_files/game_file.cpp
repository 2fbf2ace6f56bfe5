/*
 * Turns a game file into a checked GamePlan, and that plan into scenes registered with a Runtime.
 * ReadGameFile opens the folder, parses the JSON and runs GameChecker, which gathers problems
 * instead of stopping at the first and gives a plan only when the game file and the scenes it
 * checked are good. Scene files are checked at once, or left until their scene is loaded, when the
 * prepare step registered by InstallGame calls ReadGameScene; both ways use the same scene check.
 * The plan points to the kinds it was read with, so that registry must outlive it.
 */
#include "platform/scene_files/game_file.h"

#include <algorithm>
#include <climits>
#include <map>
#include <system_error>

#include "platform/runtime/runtime.h"
#include "platform/scene_files/file_float.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/scene_files/scene_file.h"
#include "platform/scene_files/scene_name_check.h"
#include "platform/scene_files/state_machine_check.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Bounds on what one game may make the loader read, so that a hostile game file (one scene file listed a
// million times) is refused rather than read for hours.
constexpr size_t kMaxScenes = 1000;
// Counted over the different scene files of one game reading: 64 << 20 is 67108864 bytes. A file
// that several scenes share counts once.
constexpr uintmax_t kMaxSceneBytes = 64u << 20;

// One item of the game's scene list, as far as it could be read. An index of -1 or an empty path
// marks an item whose problem has already been reported.
struct SceneEntry {
    std::string name;
    std::string title;
    int32_t index = -1;
    std::filesystem::path path;  // checked, inside the folder
    // The path as problems show it: the game file's folder as the caller wrote it, joined with the
    // normalized path.
    std::string file;
};

// A scene file's text checked as a scene of the game: its objects against the kinds and the assets, then,
// when those read, its state machines and the scene names it gives. Null when anything is wrong.
std::shared_ptr<const ScenePlan> CheckSceneText(std::string_view text, const std::string& file,
                                                const KindRegistry& kinds, const AssetCatalog& catalog,
                                                const std::vector<std::string>& sceneNames,
                                                std::vector<Problem>& problems) {
    SceneFileResult scene = ParseSceneText(text, file, kinds, catalog);
    problems.insert(problems.end(), scene.problems.begin(), scene.problems.end());
    if (!scene.Ok()) {
        return nullptr;
    }
    // The list may already hold problems of other files, so new ones are recognised by its growth,
    // not by its being non-empty. Those from this position on are placed with the text they came
    // from.
    const size_t first = problems.size();
    CheckStateMachines(*scene.plan, problems);
    CheckSceneNames(*scene.plan, sceneNames, problems);
    if (problems.size() > first) {
        PlaceProblems(text, problems, first);
        return nullptr;
    }
    // Shared and const, because several scenes of a game may name the same file and then hold the
    // same plan.
    return std::make_shared<const ScenePlan>(std::move(*scene.plan));
}

// Checks one parsed game file section by section and fills a GamePlan. The document and the
// problem list are held by reference and must outlive the checker; the folder is shared, and the
// plan and its sound clips take shares of it that last beyond the checker.
class GameChecker {
public:
    // Members are initialised in the order of their declarations, not of this list. folder_ is
    // declared before files_, so it copies the path before the pointer is moved away; with the two
    // declarations swapped it would read through an empty pointer.
    GameChecker(const JsonDocument& document, std::vector<Problem>& problems,
                std::filesystem::path shownFolder, std::shared_ptr<const GameFolder> folder,
                SceneReading reading)
        : reading_(reading),
          document_(document),
          problems_(problems),
          report_(document, problems),
          shownFolder_(std::move(shownFolder)),
          folder_(folder->Path()),
          files_(std::move(folder)) {}

    // Later sections lean on earlier ones: the animations and the scene files need the assets, and
    // the progress needs the scene list. An optional key left out keeps the plan's default. A bad
    // value is reported and the reading goes on, so that one run tells as much as it can.
    std::optional<GamePlan> Check(const KindRegistry& kinds) {
        const Json& root = document_.root;
        // No section can be looked up in a root that is not an object, so this ends the check at
        // once.
        if (!root.is_object()) {
            report_.Add("", "a game file is an object {\"scenes\": [...], \"assets\": {...}}; found " +
                                JsonTypeName(root));
            report_.Finish();
            return std::nullopt;
        }
        CheckKeys(root, "",
                  {"scenes", "assets", "designSize", "mouseAsTouch", "masterVolumeSetting", "progress",
                   "animations"},
                  "a game", report_);
        GamePlan game;
        game.file = document_.file;
        game.folder = files_;
        if (auto design = root.find("designSize"); design != root.end()) {
            CheckDesignSize(*design, game);
        }
        if (auto mouse = root.find("mouseAsTouch"); mouse != root.end()) {
            if (mouse->is_boolean()) {
                game.mouseAsTouch = mouse->get<bool>();
            } else {
                report_.Add("/mouseAsTouch", "expected true or false; found " + JsonTypeName(*mouse));
            }
        }
        if (auto assets = root.find("assets"); assets != root.end()) {
            CheckAssets(*assets, game);
        }
        if (auto volume = root.find("masterVolumeSetting"); volume != root.end()) {
            if (volume->is_string() && !volume->get<std::string>().empty()) {
                game.masterVolumeSetting = volume->get<std::string>();
            } else {
                report_.Add("/masterVolumeSetting", "expected the name of a stored float setting");
            }
        }
        if (auto animations = root.find("animations"); animations != root.end()) {
            CheckMotion(*animations, "/animations", game.sprites, report_, game.motion);
        }
        // Stays empty when the list is missing, malformed or too long. No scene file is opened
        // then, and the reported problem keeps the plan from being given out.
        std::vector<SceneEntry> entries;
        auto scenes = root.find("scenes");
        if (scenes == root.end()) {
            report_.Add("", "a game needs \"scenes\": the list of its scenes");
        } else if (!scenes->is_array() || scenes->empty()) {
            report_.Add("/scenes",
                        "expected a list of at least one scene; found " +
                            (scenes->is_array() ? std::string("an empty list") : JsonTypeName(*scenes)));
        } else if (scenes->size() > kMaxScenes) {
            report_.Add("/scenes", "a game has at most " + std::to_string(kMaxScenes) + " scenes");
        } else {
            entries = CheckScenes(*scenes);
        }
        if (auto progress = root.find("progress"); progress != root.end()) {
            CheckProgress(*progress, entries, game);
        }
        report_.Finish();
        // Taken before the scene files are read. Their problems go straight into the list, past
        // the reporter, and are tracked by scenesGood, so this flag speaks for the game file
        // alone.
        const bool gameFileGood = !report_.Any();

        // Every scene's name is known before any scene is checked: a state may load any of them.
        std::vector<std::string> sceneNames;
        for (const SceneEntry& entry : entries) {
            sceneNames.push_back(entry.name);
        }
        // ReadGameScene needs the kinds again when it reads a scene after this checker is gone.
        game.kinds = &kinds;
        // No scene file is read on this path: the plans stay null, and what is wrong inside a
        // scene file shows when that scene is loaded. The names, indices and paths have been
        // checked all the same.
        if (reading_ == SceneReading::OnLoad) {
            if (!gameFileGood) {
                return std::nullopt;
            }
            for (SceneEntry& entry : entries) {
                game.scenes.push_back(
                    {entry.name, entry.title, entry.index, entry.file, nullptr, std::move(entry.path)});
            }
            // A good game file gives n scenes n different indices from 0 to n - 1, so after
            // sorting each scene stands at the position its index names: indices listed as 2, 0, 1
            // end as 0, 1, 2.
            std::sort(game.scenes.begin(), game.scenes.end(),
                      [](const GameScene& a, const GameScene& b) { return a.index < b.index; });
            return game;
        }

        // Each scene file on its own, so that one run reports them all.
        bool scenesGood = true;
        uintmax_t bytes = 0;
        // A file that several scenes share is read and checked once; its problems are told once.
        std::map<std::filesystem::path, std::shared_ptr<const ScenePlan>> read;
        for (SceneEntry& entry : entries) {
            // The path was missing or refused and is already reported, so gameFileGood is false
            // and the game fails without scenesGood being changed here.
            if (entry.path.empty()) {
                continue;
            }
            // A null plan found here means that the file was tried before and failed. scenesGood
            // is false by then, so the repeat is passed over without a second report.
            if (auto found = read.find(entry.path); found != read.end()) {
                if (found->second) {
                    game.scenes.push_back(
                        {entry.name, entry.title, entry.index, entry.file, found->second, entry.path});
                }
                continue;
            }
            // The lookup enters a null plan first, so a file that fails to read or check is
            // remembered as bad. The reference stays valid while the plan is made, as a std::map
            // does not move its elements.
            std::shared_ptr<const ScenePlan>& plan = read[entry.path];
            std::optional<std::string> text = ReadTextFile(entry.path, entry.file, problems_, files_.get());
            if (!text) {
                scenesGood = false;
                continue;
            }
            bytes += text->size();
            // Tested after the read but before the check, so the file that crosses the bound is
            // not parsed. With 60 MiB counted, a file of 5 MiB makes 65 and ends the loop.
            if (bytes > kMaxSceneBytes) {
                // Line and column 0 say that the problem has no place in the text; SortProblems
                // puts it after the placed ones of the same file.
                problems_.push_back({document_.file,
                                     0,
                                     0,
                                     {},
                                     "the scene files add up to more than " +
                                         std::to_string(kMaxSceneBytes >> 20) +
                                         " MiB; the rest are not read"});
                scenesGood = false;
                break;
            }
            plan = CheckSceneText(*text, entry.file, kinds, game.catalog, sceneNames, problems_);
            if (!plan) {
                scenesGood = false;
                continue;
            }
            game.scenes.push_back({entry.name, entry.title, entry.index, entry.file, plan, entry.path});
        }
        if (!gameFileGood || !scenesGood) {
            return std::nullopt;
        }
        // Each entry has been added by now, since one that was skipped would have failed the game
        // just above. The order is the same as for scenes read on load.
        std::sort(game.scenes.begin(), game.scenes.end(),
                  [](const GameScene& a, const GameScene& b) { return a.index < b.index; });
        return game;
    }

private:
    // Fills the catalog that scene files are checked against, and the lists, in file order, that
    // InstallGame adds to the runtime. Shaders go into their list alone.
    void CheckAssets(const Json& assets, GamePlan& game) {
        if (!assets.is_object()) {
            report_.Add("/assets",
                        "expected {\"sprites\": [...], \"soundClips\": [...], \"shaders\": [...]}; found " +
                            JsonTypeName(assets));
            return;
        }
        CheckKeys(assets, "/assets", {"sprites", "soundClips", "shaders"}, "the assets", report_);
        CheckSprites(assets, game);
        // Serves to find repeated names and ends with this call, as the catalog holds no shaders.
        std::set<std::string, std::less<>> shaderNames;
        CheckNames(assets, "shaders", "shader", shaderNames, game.shaders);
        if (auto clips = assets.find("soundClips"); clips != assets.end()) {
            if (!clips->is_array()) {
                report_.Add("/assets/soundClips",
                            "expected a list of sound clips; found " + JsonTypeName(*clips));
                return;
            }
            for (size_t index = 0; index < clips->size(); ++index) {
                const std::string pointer = PointerChild("/assets/soundClips", index);
                const Json& item = (*clips)[index];
                GameSoundClip clip;
                // A bare text is the short form: an id without a file, its length left at the
                // clip's default.
                if (item.is_string()) {
                    clip.id = item.get<std::string>();
                } else if (item.is_object()) {
                    if (!CheckClipObject(item, pointer, clip)) {
                        continue;
                    }
                } else {
                    report_.Add(pointer, "expected a sound clip id or {\"id\": ..., \"file\": ...}; found " +
                                             JsonTypeName(item));
                    continue;
                }
                // The id is entered last, once the entry has proved to be a clip. Of two clips
                // with one id the first stands; the second is reported and dropped.
                if (AddId(game.catalog.soundClips, clip.id, "sound clip", pointer)) {
                    game.soundClips.push_back(std::move(clip));
                }
            }
        }
    }

    // {"id": ..., "file": ...} or {"id": ..., "seconds": ...}; false when the entry is no clip at all.
    bool CheckClipObject(const Json& item, const std::string& pointer, GameSoundClip& clip) {
        CheckKeys(item, pointer, {"id", "file", "seconds"}, "a sound clip", report_);
        auto id = item.find("id");
        if (id == item.end() || !id->is_string()) {
            report_.Add(pointer, "a sound clip needs an \"id\" text");
            return false;
        }
        clip.id = id->get<std::string>();
        auto file = item.find("file");
        auto seconds = item.find("seconds");
        if (file != item.end()) {
            // Giving both is reported, but the file is still looked at below, so a bad path shows
            // in the same run.
            if (seconds != item.end()) {
                report_.Add(PointerChild(pointer, "seconds"),
                            "a clip with a file takes its length from the file's samples; drop \"seconds\"");
            }
            if (!file->is_string()) {
                report_.Add(PointerChild(pointer, "file"),
                            "expected the path of a .wav or .ogg file inside the game's folder; found " +
                                JsonTypeName(*file));
                // The id itself is good, so the entry still counts as a clip: its id enters the
                // catalog, and scenes that use it are not told that it is unknown.
                return true;
            }
            const std::string text = file->get<std::string>();
            std::optional<std::filesystem::path> normal =
                InsideFolder(text, PointerChild(pointer, "file"), "sound file");
            // When InsideFolder gives nothing it has reported why, so neither branch adds to that.
            if (normal && !IsSoundFileName(*normal)) {
                report_.Add(PointerChild(pointer, "file"),
                            "the sound file " + Quoted(text) + " is not a .wav or .ogg file");
            } else if (normal) {
                // The first path is built on the opened folder's own name, the second on the
                // folder as the caller wrote it, so that messages match what the author knows.
                clip.path = folder_ / *normal;
                clip.file = (shownFolder_ / *normal).generic_string();
                clip.folder = files_;
            }
        } else if (seconds != item.end()) {
            // Both ends are allowed, so a length of 0 passes.
            if (!ReadFloatOrTell(*seconds, PointerChild(pointer, "seconds"), {0.0f, 86400.0f},
                                 "expected a length in seconds, 0 to 86400", report_, clip.lengthSeconds)) {
                return false;
            }
        }
        return true;
    }

    static bool IsSoundFileName(const std::filesystem::path& path) {
        // The last extension counts, without regard to case: "Theme.OGG" gives ".ogg" and passes,
        // "theme.wav.txt" gives ".txt" and fails. What the file holds is not looked at here.
        std::string extension = path.extension().string();
        // The character is taken as unsigned because std::tolower is undefined for negative values
        // other than EOF, which bytes outside ASCII would be where char is signed.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
        return extension == ".wav" || extension == ".ogg";
    }

    // A list of names of one kind of asset, each given once.
    void CheckNames(const Json& assets, const std::string& key, const std::string& what,
                    std::set<std::string, std::less<>>& ids, std::vector<std::string>& names) {
        auto list = assets.find(key);
        if (list == assets.end()) {
            return;
        }
        const std::string listPointer = "/assets/" + key;
        if (!list->is_array()) {
            report_.Add(listPointer, "expected a list of " + what + " names; found " + JsonTypeName(*list));
            return;
        }
        // A bad item does not end the list: ["a", "b", "a"] leaves a and b in the names and one
        // problem at the third item.
        for (size_t index = 0; index < list->size(); ++index) {
            const std::string pointer = PointerChild(listPointer, index);
            const Json& item = (*list)[index];
            if (!item.is_string()) {
                report_.Add(pointer, "expected a " + what + " name; found " + JsonTypeName(item));
            } else if (AddId(ids, item.get<std::string>(), what.c_str(), pointer)) {
                names.push_back(item.get<std::string>());
            }
        }
    }

    // {"settings": [stored int names], "scenes": [names of scenes in the list]}; either may be left out.
    void CheckProgress(const Json& progress, const std::vector<SceneEntry>& entries, GamePlan& game) {
        if (!progress.is_object()) {
            report_.Add("/progress",
                        "expected {\"settings\": [...], \"scenes\": [...]}; found " + JsonTypeName(progress));
            return;
        }
        CheckKeys(progress, "/progress", {"settings", "scenes"}, "the progress", report_);
        // Reads either list. The last argument decides whether a well-formed name is accepted;
        // accepted names are kept in file order, and each bad item is reported at its own place.
        const auto names = [&](const char* key, const char* what, std::vector<std::string>& into,
                               const std::function<bool(const std::string&)>& known) {
            auto list = progress.find(key);
            if (list == progress.end()) {
                return;
            }
            const std::string listPointer = std::string("/progress/") + key;
            if (!list->is_array()) {
                report_.Add(listPointer, std::string("expected a list of ") + what + " names; found " +
                                             JsonTypeName(*list));
                return;
            }
            for (size_t index = 0; index < list->size(); ++index) {
                const Json& item = (*list)[index];
                if (!item.is_string() || item.get<std::string>().empty()) {
                    report_.Add(PointerChild(listPointer, index), std::string("expected the name of a ") +
                                                                      what + "; found " + JsonTypeName(item));
                } else if (!known(item.get<std::string>())) {
                    report_.Add(PointerChild(listPointer, index),
                                "no scene is named " + Quoted(item.get<std::string>()));
                } else {
                    into.push_back(item.get<std::string>());
                }
            }
        };
        // Setting names have nothing here to be compared with, so any non-empty text is accepted
        // and the message about an unknown scene cannot come from this list.
        names("settings", "stored int setting", game.progressSettings,
              [](const std::string&) { return true; });
        // Compares with the whole scene list, entries with other problems included, so a scene
        // with a bad index or file is not also called unknown.
        names("scenes", "scene", game.progressScenes, [&](const std::string& name) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const SceneEntry& entry) { return entry.name == name; });
        });
    }

    // Enters an id in the set the caller picks, or reports why not. As each kind of asset has its
    // own set, a sprite and a sound clip may share an id, but two sprites may not.
    bool AddId(std::set<std::string, std::less<>>& ids, const std::string& id, const char* what,
               const std::string& pointer) {
        if (id.empty()) {
            report_.Add(pointer, std::string("a ") + what + " id is not empty");
            return false;
        }
        // The insert is test and entry in one step: it gives false, and leaves the set as it was,
        // when the id is already there.
        if (!ids.insert(id).second) {
            report_.Add(pointer, std::string("the ") + what + " id " + Quoted(id) + " is listed twice");
            return false;
        }
        return true;
    }

    // Gives an entry for every object in the list, even when parts of it are wrong, because its
    // name is still needed to check the progress and the other scenes. The reported problem keeps
    // such an entry out of a finished plan.
    std::vector<SceneEntry> CheckScenes(const Json& scenes) {
        std::vector<SceneEntry> entries;
        // These two lead from a name or an index to the place in the list where it was first used,
        // for the message about a repeat.
        std::map<std::string, size_t> names;
        std::map<int64_t, size_t> indices;
        for (size_t number = 0; number < scenes.size(); ++number) {
            const std::string pointer = PointerChild("/scenes", number);
            const Json& json = scenes[number];
            if (!json.is_object()) {
                report_.Add(pointer,
                            "expected a scene {\"name\": ..., \"index\": ..., \"file\": ...}; found " +
                                JsonTypeName(json));
                continue;
            }
            CheckKeys(json, pointer, {"name", "index", "file", "title"}, "a scene entry", report_);
            SceneEntry entry;
            auto name = json.find("name");
            if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
                report_.Add(name == json.end() ? pointer : PointerChild(pointer, "name"),
                            "a scene needs a \"name\" text, not empty");
            } else {
                entry.name = name->get<std::string>();
                // An emplace that fails leaves the first use in place, so a third scene of the
                // same name is also told where the first one stands.
                auto [found, added] = names.emplace(entry.name, number);
                if (!added) {
                    report_.Add(PointerChild(pointer, "name"), "the scene name " + Quoted(entry.name) +
                                                                   " is used twice (first at /scenes/" +
                                                                   std::to_string(found->second) + ")");
                }
            }
            if (auto title = json.find("title"); title != json.end()) {
                if (title->is_string() && !title->get<std::string>().empty()) {
                    entry.title = title->get<std::string>();
                } else {
                    report_.Add(PointerChild(pointer, "title"),
                                "a scene's title is the text a person reads for it, not empty");
                }
            }
            auto index = json.find("index");
            if (index == json.end() || !index->is_number_integer()) {
                report_.Add(index == json.end() ? pointer : PointerChild(pointer, "index"),
                            "a scene needs an \"index\": a whole number from 0");
            } else {
                // A value beyond the range of int64_t would come out negative (2^64 - 1 as -1).
                // Large unsigned values are therefore set to the largest int64_t, which the range
                // check below refuses as too high.
                const int64_t value = index->is_number_unsigned() && index->get<uint64_t>() > INT32_MAX
                                          ? INT64_MAX
                                          : index->get<int64_t>();
                // The bound counts every item of the list, bad ones included: with 3 items, 0, 1
                // and 2 are allowed and 3 is refused.
                if (value < 0 || value >= static_cast<int64_t>(scenes.size())) {
                    report_.Add(PointerChild(pointer, "index"),
                                "the index is " + std::to_string(value) + "; with " +
                                    std::to_string(scenes.size()) + " scenes, indices run from 0 to " +
                                    std::to_string(scenes.size() - 1));
                } else if (auto [found, added] = indices.emplace(value, number); !added) {
                    report_.Add(PointerChild(pointer, "index"), "the index " + std::to_string(value) +
                                                                    " is used twice (first at /scenes/" +
                                                                    std::to_string(found->second) + ")");
                } else {
                    // The value fits, since it is below the number of scenes and Check admits at
                    // most kMaxScenes of them. After a refusal the index stays -1.
                    entry.index = static_cast<int32_t>(value);
                }
            }
            auto file = json.find("file");
            if (file == json.end() || !file->is_string()) {
                report_.Add(file == json.end() ? pointer : PointerChild(pointer, "file"),
                            "a scene needs a \"file\": the path of its scene file inside the game's folder");
            } else {
                CheckScenePath(file->get<std::string>(), PointerChild(pointer, "file"), entry);
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // The file of a scene stays inside the game's folder, whatever the game file says.
    void CheckScenePath(const std::string& text, const std::string& pointer, SceneEntry& entry) {
        // When the path is refused both fields stay empty, and Check passes over the entry.
        if (std::optional<std::filesystem::path> normal = InsideFolder(text, pointer, "scene file")) {
            entry.path = folder_ / *normal;
            entry.file = (shownFolder_ / *normal).generic_string();
        }
    }

    // A path the game file names, relative to the game's folder and inside it (no "..", no link leading
    // out); nothing, with a problem, otherwise.
    std::optional<std::filesystem::path> InsideFolder(const std::string& text, const std::string& pointer,
                                                      const std::string& what) {
        for (char character : text) {
            // A backslash separates folders on Windows but is a plain character elsewhere, so the
            // same text would name different files. The cast keeps UTF-8 bytes from 0x80 up from
            // counting as negative, and so as control characters, where char is signed.
            if (static_cast<unsigned char>(character) < 0x20 || character == '\\') {
                report_.Add(pointer,
                            "a " + what + " path uses \"/\" between folders and no control characters");
                return std::nullopt;
            }
        }
        const std::filesystem::path relative(text);
        // Asking for a root as well catches Windows paths that are not absolute and yet leave the
        // folder, such as "C:a.json" or "/a.json".
        if (text.empty() || relative.is_absolute() || relative.has_root_path()) {
            report_.Add(pointer, "the " + what + " path " + Quoted(text) +
                                     " must be relative to the game's folder, not absolute");
            return std::nullopt;
        }
        // Works on the text alone and folds inner steps, so that a ".." that climbs out ends up at
        // the front: "a/../b.json" becomes "b.json" and is allowed, "a/../../b.json" becomes
        // "../b.json" and is refused. "a/.." becomes ".", the folder itself, which is no file.
        const std::filesystem::path normal = relative.lexically_normal();
        if (normal.empty() || *normal.begin() == ".." || normal == ".") {
            report_.Add(pointer, "the " + what + " path " + Quoted(text) + " leaves the game's folder");
            return std::nullopt;
        }
        // Told here, where the game file names it; each read refuses it again, as the link may be planted
        // after this look.
        std::string problem;
        // The text test above cannot see links, so the disk is asked too. The problem comes back
        // as the end of the sentence reported here.
        if (files_->LeadsOut(folder_ / normal, problem)) {
            report_.Add(pointer, "the " + what + " path " + Quoted(text) + " " + problem);
            return std::nullopt;
        }
        return normal;
    }

    void CheckDesignSize(const Json& design, GamePlan& game) {
        // A local pair, because Pair may write the first number and then fail on the second: for
        // [800, 0] it has stored 800 when it refuses 0. The plan changes only when both are good.
        float size[2] = {0.0f, 0.0f};
        if (Pair(design, "/designSize", {1.0f, 16384.0f},
                 "expected [width, height] in pixels, each from 1 to 16384", size)) {
            game.designWidth = size[0];
            game.designHeight = size[1];
        }
    }

    // [x, y], each a number within `limits`: a pair that is no pair of such numbers is told once, at the
    // pair, a number that does not fit a float at that number. `out` holds the pair only when true.
    bool Pair(const Json& json, const std::string& pointer, FloatLimits limits, std::string_view expected,
              float (&out)[2]) {
        if (!json.is_array() || json.size() != 2) {
            report_.Add(pointer, std::string(expected));
            return false;
        }
        bool good = true;
        for (size_t index = 0; index < 2; ++index) {
            switch (ReadFileFloat(json[index], out[index], limits)) {
                case FileFloat::Good:
                    break;
                case FileFloat::DoesNotFit:
                    report_.Add(PointerChild(pointer, index), std::string(kFloatDoesNotFit));
                    // The loop goes on, so in [1e300, 1e300] both numbers are reported, each at
                    // its own place.
                    good = false;
                    break;
                case FileFloat::NotANumber:
                case FileFloat::OutOfLimits:
                    // Returning at once keeps the message about the whole pair from being given
                    // twice for ["a", "b"].
                    report_.Add(pointer, std::string(expected));
                    return false;
            }
        }
        return good;
    }

    // Sprites by id, or {"id", "image", "pivot", "pixelsPerUnit"} for one with a picture.
    void CheckSprites(const Json& assets, GamePlan& game) {
        auto list = assets.find("sprites");
        if (list == assets.end()) {
            return;
        }
        if (!list->is_array()) {
            report_.Add("/assets/sprites", "expected a list of sprites; found " + JsonTypeName(*list));
            return;
        }
        for (size_t index = 0; index < list->size(); ++index) {
            const std::string pointer = PointerChild("/assets/sprites", index);
            const Json& item = (*list)[index];
            if (item.is_string()) {
                // A bare id has no picture; it enters the catalog and the sprite list but not the
                // sprite images.
                if (AddId(game.catalog.sprites, item.get<std::string>(), "sprite", pointer)) {
                    game.sprites.push_back(item.get<std::string>());
                }
                continue;
            }
            if (!item.is_object()) {
                report_.Add(pointer, "expected a sprite id or {\"id\": ..., \"image\": ...}; found " +
                                         JsonTypeName(item));
                continue;
            }
            CheckKeys(item, pointer, {"id", "image", "pivot", "pixelsPerUnit"}, "a sprite", report_);
            auto id = item.find("id");
            if (id == item.end() || !id->is_string()) {
                report_.Add(pointer, "a sprite needs an \"id\" text");
                continue;
            }
            GameSpriteImage image;
            image.sprite = id->get<std::string>();
            // Gathers the result of the three optional keys, so that one entry has all its
            // problems told before it is dropped.
            bool good = true;
            if (auto file = item.find("image"); file != item.end()) {
                if (!file->is_string()) {
                    report_.Add(PointerChild(pointer, "image"),
                                "expected the path of a PNG in the game's folder");
                    good = false;
                } else if (auto normal = InsideFolder(file->get<std::string>(),
                                                      PointerChild(pointer, "image"), "sprite image")) {
                    // Holds the path under the opened folder. It stays empty when no image is
                    // given, which is how the end of the loop tells a sprite without a picture.
                    image.file = folder_ / *normal;
                } else {
                    good = false;
                }
            }
            if (auto pivot = item.find("pivot"); pivot != item.end()) {
                float at[2] = {0.0f, 0.0f};
                if (!Pair(*pivot, PointerChild(pointer, "pivot"), {},
                          "expected [x, y], 0 to 1 from the bottom left", at)) {
                    good = false;
                } else {
                    image.pivotX = at[0];
                    image.pivotY = at[1];
                }
            }
            if (auto scale = item.find("pixelsPerUnit"); scale != item.end()) {
                // The read stands left of the && so that it runs, and reports, even when an
                // earlier key was bad; the other way round a false flag would skip it.
                good = ReadFloatOrTell(*scale, PointerChild(pointer, "pixelsPerUnit"), {0.001f, 100000.0f},
                                       "expected the picture's pixels per world unit, above 0", report_,
                                       image.pixelsPerUnit) &&
                       good;
            }
            // The id is entered only for an entry that is good throughout, so the catalog and the
            // sprite list take in the same sprites.
            if (good && AddId(game.catalog.sprites, image.sprite, "sprite", pointer)) {
                // Copied before the image is moved away below, as the move may empty its id.
                game.sprites.push_back(image.sprite);
                if (!image.file.empty()) {
                    game.spriteImages.push_back(std::move(image));
                }
            }
        }
    }

    SceneReading reading_;
    const JsonDocument& document_;
    // The reporter is given this same list. Problems of the scene files are added here directly,
    // because the reporter belongs to the game file's text and theirs are placed in other texts.
    std::vector<Problem>& problems_;
    ProblemReporter report_;
    std::filesystem::path shownFolder_;  // as the game file was named, for problems
    std::filesystem::path folder_;       // as the files inside it are named
    // Passed to the reads of scene files and shared with the plan, which needs it for scenes read
    // later.
    std::shared_ptr<const GameFolder> files_;
};

// In the order an author reads them: file by file, top to bottom. A problem with no line (a file missing,
// "more problems not listed") comes after the placed ones of its file.
void SortProblems(std::vector<Problem>& problems) {
    auto line = [](const Problem& problem) { return problem.line > 0 ? problem.line : INT_MAX; };
    // A stable sort, so that problems at the same place keep the order in which the checks found
    // them.
    std::stable_sort(problems.begin(), problems.end(), [&](const Problem& a, const Problem& b) {
        if (a.file != b.file) {
            return a.file < b.file;
        }
        if (line(a) != line(b)) {
            return line(a) < line(b);
        }
        return a.column < b.column;
    });
}

}  // namespace

// Each failure leaves its reason in the result's problems and no game. Exceptions of the standard
// kind end here and become a problem too, so a caller looks in one place.
GameFileResult ReadGameFile(const std::filesystem::path& gameFile, const KindRegistry& kinds,
                            std::shared_ptr<const GameFolder> folder, SceneReading reading) {
    GameFileResult result;
    const std::string file = gameFile.generic_string();
    try {
        std::string problem;
        // A caller that already has the folder open hands it in; otherwise the folder that holds
        // the game file is opened.
        if (folder == nullptr) {
            folder = GameFolder::Open(gameFile.parent_path(), problem);
        }
        if (folder == nullptr) {
            result.problems.push_back({file, 0, 0, {}, std::move(problem)});
            return result;
        }
        // Only the last part of the path is used, joined to the opened folder, so the game file is
        // read through the same folder as the files it names. Problems keep the caller's spelling.
        std::optional<std::string> text =
            ReadTextFile(folder->Path() / gameFile.filename(), file, result.problems, folder.get());
        if (!text) {
            return result;
        }
        std::optional<JsonDocument> document = ParseJson(std::move(*text), file, result.problems);
        if (!document) {
            return result;
        }
        // The checker refers to the document and the problem list, which both outlive it in this
        // block. The folder pointer is given away here and must not be used afterwards.
        GameChecker checker(*document, result.problems, gameFile.parent_path(), std::move(folder), reading);
        result.game = checker.Check(kinds);
        SortProblems(result.problems);
    } catch (const std::exception& error) {
        // The sorting runs after the game was set and may throw, so the game is taken back: a
        // failed read gives no plan.
        result.game.reset();
        result.problems.push_back({file, 0, 0, {}, std::string("could not read the game: ") + error.what()});
    }
    return result;
}

// Reads and checks one scene of a plan whose scene files were left for later. Problems are added
// behind those the caller already has, and null means that the scene cannot be built.
std::shared_ptr<const ScenePlan> ReadGameScene(const GamePlan& game, const GameScene& scene,
                                               std::vector<Problem>& problems) {
    const size_t first = problems.size();
    std::shared_ptr<const ScenePlan> plan;
    try {
        // ReadGameFile sets the kinds in the plans it makes; a plan put together in another way
        // may lack them.
        if (game.kinds == nullptr) {
            problems.push_back({scene.file, 0, 0, {}, "the game was read without its kinds"});
            return nullptr;
        }
        std::optional<std::string> text = ReadTextFile(scene.path, scene.file, problems, game.folder.get());
        if (!text) {
            return nullptr;
        }
        std::vector<std::string> sceneNames;
        sceneNames.reserve(game.scenes.size());
        // The names come from the plan's full list, so a state in this scene may name a scene that
        // has not been read yet.
        for (const GameScene& each : game.scenes) {
            sceneNames.push_back(each.name);
        }
        plan = CheckSceneText(*text, scene.file, *game.kinds, game.catalog, sceneNames, problems);
    } catch (const std::exception& error) {
        plan.reset();
        problems.push_back({scene.file, 0, 0, {}, std::string("could not read the scene: ") + error.what()});
    }
    // Only the problems added here are sorted: they are copied out, ordered and written back over
    // the same places. Their number does not change, so the copy fits, and the caller's earlier
    // ones stay where they were.
    std::vector<Problem> found(problems.begin() + static_cast<std::ptrdiff_t>(first), problems.end());
    SortProblems(found);
    std::copy(found.begin(), found.end(), problems.begin() + static_cast<std::ptrdiff_t>(first));
    return plan;
}

// Registers the game's assets and scenes without building a scene. It works from copies, so the
// given plan may go after the call, but the kinds it points to must stay for as long as a scene
// may still be read.
std::shared_ptr<InstalledScenes> InstallGame(const GamePlan& game, Runtime& runtime,
                                             std::function<void(const GameScene&)> onSceneBuilt) {
    runtime.GetInput().mouseAsTouch = game.mouseAsTouch;
    Assets& assets = runtime.GetAssets();
    for (const std::string& sprite : game.sprites) {
        // An asset the runtime already has under this id is left as it is. Clips and shaders below
        // follow the same rule, so a clip that is already there keeps its own length.
        if (assets.FindSprite(sprite) == nullptr) {
            assets.AddSprite(sprite);
        }
    }
    for (const GameSoundClip& clip : game.soundClips) {
        if (assets.FindSoundClip(clip.id) == nullptr) {
            assets.AddSoundClip(clip.id, clip.lengthSeconds);
        }
    }
    for (const std::string& shader : game.shaders) {
        if (runtime.GetShaders().Find(shader) == nullptr) {
            runtime.GetShaders().Add(shader);
        }
    }
    InstallMotion(game.motion, runtime);
    runtime.FollowMasterVolume(game.masterVolumeSetting);
    runtime.FollowProgress(game.progressSettings, game.progressScenes);
    // The build steps of all scenes share one callable, which outlives this call; whatever state
    // it carries is common to them.
    auto shared = std::make_shared<std::function<void(const GameScene&)>>(std::move(onSceneBuilt));
    // Shared by the steps below and the caller. It holds the scenes and, for those without a plan
    // of their own, the plan read last together with its scene's index.
    auto installed = std::make_shared<InstalledScenes>();
    installed->scenes = game.scenes;
    // Reading a scene later needs the names, the catalog and the folder from the whole plan, so a
    // copy is kept.
    installed->game = std::make_shared<const GamePlan>(game);
    for (size_t index = 0; index < game.scenes.size(); ++index) {
        // Prefers the plan that came with the game and falls back on the one that prepare stored.
        // The index is captured by value, so each scene keeps its own after the loop has moved on.
        const auto build = [installed, index, shared](Runtime& target) {
            GameScene scene = installed->scenes[index];  // a copy: its plan lives through the build
            if (!scene.plan && installed->readIndex == index) {
                scene.plan = installed->read;
            }
            if (!scene.plan) {
                return;  // not made ready: never asked to build
            }
            BuildScene(*scene.plan, target);
            // An empty std::function throws when called, so a caller that wants no notice may pass
            // one.
            if (*shared) {
                (*shared)(scene);
            }
        };
        // A scene read only now is read before the one in play goes, so that a bad file leaves it playing.
        const auto prepare = [installed, index](Runtime& target) {
            const GameScene& scene = installed->scenes[index];
            // Nothing to read: the plan came with the game, or this scene was the last one read,
            // so starting it again does not open its file.
            if (scene.plan || installed->readIndex == index) {
                return true;
            }
            std::vector<Problem> problems;
            std::shared_ptr<const ScenePlan> plan = ReadGameScene(*installed->game, scene, problems);
            // Each problem becomes one warning in the runtime's log. When the read fails, the
            // stored plan and its index stay as they were.
            for (const Problem& problem : problems) {
                target.GetLog().Warning(FormatProblem(problem));
            }
            if (!plan) {
                return false;
            }
            // The scene that was in play needs its plan no more: only the one about to play is kept.
            installed->read = std::move(plan);
            // Set together with the plan, because build takes the stored plan only under this
            // index. Going from scene 1 to scene 2 and back therefore reads the file of scene 1
            // again.
            installed->readIndex = index;
            return true;
        };
        runtime.AddScene(game.scenes[index].name, build, prepare);
    }
    // The steps held by the runtime keep their own shares, so the object stays alive even if the
    // caller drops this one.
    return installed;
}

}  // namespace platform
