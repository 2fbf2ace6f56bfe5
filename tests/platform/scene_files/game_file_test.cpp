/*
 * Checks how a game file and the scene files it names become a game, and what installing that game
 * does to a runtime. The tests write JSON into a temporary folder, read it against the built-in
 * kinds, and then either compare the problems found, by message and place, or install the game
 * into a harness and drive it frame by frame. Scenes are read in two ways, all together with the
 * game or one by one as they load, and both must tell the same problems. The last test reads the
 * demo tour from the source tree instead, and compares its garden with one built in C++ by turning
 * both runs into text. That text holds paths and names instead of addresses, so two separate
 * runtimes can be compared as strings.
 */
#include "platform/scene_files/game_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/scene_files/built_in_kinds.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/scene_builder.h"
#include "platform/text/text_format.h"
#include "platform/ui/built_in_components.h"
#include "platform/ui/state_machine_state.h"
#include "tests/support/scene_harness.h"

namespace platform {
namespace {

// Gives a test its own game folder with two sound scene files, and the kinds registered to read
// them. The folder sits one level below root, so that a test can also have a file that exists and
// yet lies outside the game.
class GameFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's files. Within
    // one process the tests share the path, so whatever is left there is removed before the
    // folders are made again. The scenes folder must exist before the first Write, because opening
    // a stream does not create folders.
    GameFileTest()
        : root(std::filesystem::path(::testing::TempDir()) / ("pimo-game-" + std::to_string(::getpid()))),
          folder(root / "game") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(folder / "scenes");
        RegisterBuiltInKinds(kinds);
        // Uses the sprite "Logo", so a game that lists this scene must list that sprite too.
        // Otherwise its reading brings one more problem than the test is about.
        Write("scenes/menu.json", R"({"objects": [{"name": "Title", "components": [
            {"kind": "TextLabel", "settings": {"text": "Hello"}},
            {"kind": "UiImage", "settings": {"sprite": "Logo"}}]}]})");
        // Uses the sound clip "Song", which a game with this scene has to list among its
        // soundClips.
        Write("scenes/play.json", R"({"objects": [{"name": "Speaker", "components": [
            {"kind": "SoundSource", "settings": {"clip": "Song"}}]}]})");
        // Lands in root, beside the game's folder. It is there and its list of objects is well
        // formed, so a test that is refused this file is refused for where it lies and not for
        // what it holds.
        Write("../outside.json", R"({"objects": []})");
    }
    // Removes root and not just the game's folder, since outside.json lies beside that folder.
    ~GameFileTest() override { std::filesystem::remove_all(root); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before anything reads it. Writing a name again replaces the old text, which
    // is how a test mends a scene file.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    // Each call replaces game.json, so a test can read many games in a loop while the scene files
    // around it stay the same. The scene paths in the text are taken from the folder that holds
    // game.json.
    GameFileResult ReadGame(const std::string& text) {
        Write("game.json", text);
        return ReadGameFile(folder / "game.json", kinds);
    }

    // Must be declared before folder: members are initialised in the order of declaration, and
    // folder is made from root.
    std::filesystem::path root;
    std::filesystem::path folder;
    KindRegistry kinds;
};

// Wraps scene entries in a game that lists what menu.json and play.json use, so that only the
// entries decide whether it is sound. An empty argument gives an empty scene list. The text has to
// begin with the opening brace, because some tests cut off that one character to put a key of
// their own first.
std::string Game(const std::string& scenes) {
    return R"({"assets": {"sprites": ["Logo"], "soundClips": [{"id": "Song", "seconds": 2.5}], "shaders": ["Custom/Tint"]},
             "scenes": [)" +
           scenes + "]}";
}

// The entries are written with index 1 before index 0, so the order Menu, Play can only come from
// the indices. The "./" before one path shows that such a path is accepted.
TEST_F(GameFileTest, AGameRegistersItsAssetsAndScenesInIndexOrder) {
    GameFileResult result = ReadGame(Game(R"({"name": "Play", "index": 1, "file": "scenes/play.json"},
                                               {"name": "Menu", "index": 0, "file": "./scenes/menu.json"})"));
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    testing::SceneHarness harness;
    std::vector<std::string> built;
    // The callback is told of each scene as it is built. Installing builds none, so the list
    // checked at the end holds just the two scenes loaded below, in the order of their loads.
    InstallGame(*result.game, harness.runtime(),
                [&](const GameScene& scene) { built.push_back(scene.name); });
    const std::vector<SceneInfo> scenes = harness.runtime().Scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "Menu");
    EXPECT_EQ(scenes[1].name, "Play");
    ASSERT_NE(harness.runtime().GetAssets().FindSoundClip("Song"), nullptr);
    EXPECT_FLOAT_EQ(harness.runtime().GetAssets().FindSoundClip("Song")->lengthSeconds, 2.5f);
    EXPECT_NE(harness.runtime().GetShaders().Find("Custom/Tint"), nullptr);

    ASSERT_TRUE(harness.LoadSceneNow("Menu"));
    GameObject* title = harness.runtime().FindObject("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<TextLabel>()->Text(), "Hello");
    // Compares pointers, not names: the image must hold the very sprite that the runtime's assets
    // hand out.
    EXPECT_EQ(title->GetComponent<UiImage>()->GetSprite(), harness.runtime().GetAssets().FindSprite("Logo"));
    // LoadScene only asks for the scene. The frame that follows carries out the change, after
    // which the menu's Title can no longer be found.
    ASSERT_TRUE(harness.runtime().LoadScene("Play"));
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().FindObject("Title"), nullptr);
    EXPECT_EQ(harness.runtime().FindObject("Speaker")->GetComponent<SoundSource>()->Clip()->name, "Song");
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Play"}));
}

TEST_F(GameFileTest, ScenesTitlesAndTheMouseAsTouchSettingReachTheRun) {
    // Leaves out the opening brace, so that the loop and the wrong game below can each put their
    // own first key before the same remainder.
    const std::string rest = R"("assets": {"sprites": ["Logo"], "soundClips": [{"id": "Song", "seconds": 2}]},
        "scenes": [{"name": "Menu", "index": 0, "file": "scenes/menu.json", "title": "Start"},
                   {"name": "Play", "index": 1, "file": "scenes/play.json"}]})";
    // In the second round the key is missing altogether, which must mean false.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "not given");
        GameFileResult result = ReadGame(std::string("{") + (on ? R"("mouseAsTouch": true, )" : "") + rest);
        ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
        EXPECT_EQ(result.game->scenes[0].ShownTitle(), "Start");
        EXPECT_EQ(result.game->scenes[1].ShownTitle(), "Play") << "no title: the scene's name";
        testing::SceneHarness harness;
        // Starts from the opposite of what is expected. A run that installing left alone would
        // therefore fail in both rounds, also where the game says nothing about the setting.
        harness.runtime().GetInput().mouseAsTouch = !on;
        InstallGame(*result.game, harness.runtime());
        EXPECT_EQ(harness.runtime().GetInput().mouseAsTouch, on);
    }

    // A whole number is not taken for a truth value: 1 is refused instead of being read as true.
    GameFileResult wrong = ReadGame(R"({"mouseAsTouch": 1, )" + rest);
    ASSERT_EQ(wrong.problems.size(), 1u) << FormatProblems(wrong.problems);
    EXPECT_EQ(wrong.problems[0].where, "/mouseAsTouch");
    EXPECT_NE(wrong.problems[0].message.find("expected true or false"), std::string::npos);
}

// Puts one fault at a time into an otherwise sound game, and expects that fault alone to be told,
// with its words and its place.
TEST_F(GameFileTest, EachBrokenGameIsRefusedWithItsProblem) {
    // The link itself lies in the game's folder and its target exists, so the path looks harmless
    // until the link is followed.
    std::filesystem::create_symlink(root / "outside.json", folder / "scenes/link.json");
    // A pipe exists under its name like any file, so a check that only asks whether the path is
    // there would let it through.
    ASSERT_EQ(::mkfifo((folder / "scenes/pipe.json").c_str(), 0644), 0);
    ::alarm(20);  // a pipe opened for reading waits for a writer: a regression ends here, not in a hang
    // Well-formed JSON whose only fault is the component kind, so the problem has to come from
    // looking the kind up in the registry.
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\", \"components\": [{\"kind\": \"Nope\"}]}]}");
    // Nothing is wrong in this file taken alone: the initial state is there and the state is
    // complete. Only the game's list of scenes shows that "Nowhere" does not exist.
    Write("scenes/machine.json", R"({"objects": [{"name": "Flow", "components": [
        {"kind": "StateMachine", "settings": {"initialState": "Go"}},
        {"kind": "StateMachineState", "settings": {"stateName": "Go", "loadScene": "Nowhere"}}]}]})");
    // The message is looked for as a part of the problem's text, while where has to match in full.
    // An empty where stands for a problem with a file as a whole, such as a missing one, which has
    // no place inside it.
    struct Case {
        const char* what;
        std::string scenes;
        std::string message;
        std::string where;
    };
    // Where the fault lies in the scene file, as with the unknown kind and the machine, the place
    // is a path within that file, so it begins with /objects and not /scenes. Indices count from
    // 0: a list with a single scene allows just 0, and its entry with index 1 is refused with
    // "from 0 to 0".
    const Case cases[] = {
        {"duplicate name",
         R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"}, {"name": "Menu", "index": 1, "file": "scenes/play.json"})",
         "the scene name \"Menu\" is used twice (first at /scenes/0)", "/scenes/1/name"},
        {"duplicate index",
         R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"}, {"name": "Play", "index": 0, "file": "scenes/play.json"})",
         "the index 0 is used twice", "/scenes/1/index"},
        {"index past the list", R"({"name": "Menu", "index": 1, "file": "scenes/menu.json"})",
         "indices run from 0 to 0", "/scenes/0/index"},
        {"absolute path", R"({"name": "Menu", "index": 0, "file": "/etc/passwd"})", "must be relative",
         "/scenes/0/file"},
        {"path that leaves", R"({"name": "Menu", "index": 0, "file": "scenes/../../outside.json"})",
         "leaves the game's folder", "/scenes/0/file"},
        {"link that leaves", R"({"name": "Menu", "index": 0, "file": "scenes/link.json"})", "through a link",
         "/scenes/0/file"},
        {"missing scene file", R"({"name": "Menu", "index": 0, "file": "scenes/none.json"})", "no such file",
         ""},
        {"folder as scene file", R"({"name": "Menu", "index": 0, "file": "scenes"})", "not a regular file",
         ""},
        {"pipe as scene file", R"({"name": "Menu", "index": 0, "file": "scenes/pipe.json"})",
         "not a regular file", ""},
        {"broken scene file", R"({"name": "Menu", "index": 0, "file": "scenes/bad.json"})",
         "unknown component kind \"Nope\"", "/objects/0/components/0/kind"},
        {"no scenes", "", "expected a list of at least one scene", "/scenes"},
        {"title that is no text", R"({"name": "Menu", "index": 0, "file": "scenes/menu.json", "title": 5})",
         "a scene's title is the text a person reads", "/scenes/0/title"},
        {"machine that loads a scene the game lacks",
         R"({"name": "Menu", "index": 0, "file": "scenes/machine.json"})",
         "the game has no scene \"Nowhere\"", "/objects/0/components/1/settings/loadScene"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        GameFileResult result = ReadGame(Game(broken.scenes));
        EXPECT_FALSE(result.Ok());
        // Exactly one problem also means that a fault brings no others in its wake. The second
        // scene that reuses index 0, for example, is told for its index and not for a gap at 1 as
        // well.
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        EXPECT_NE(result.problems[0].message.find(broken.message), std::string::npos)
            << result.problems[0].message;
        EXPECT_EQ(result.problems[0].where, broken.where);
    }
    ::alarm(0);
}

// The game names its progress settings and the scenes that show them; once installed, a copy of the game
// that saves a lower level never takes another copy's further one away.
TEST_F(GameFileTest, TheProgressTheGameNamesIsKeptAtTheFurthestLevel) {
    // Cuts the opening brace off the common game and puts another before the progress key. The
    // argument goes in as raw JSON, so a value of the wrong type can be given too.
    const auto game = [](const std::string& progress) {
        return R"({"progress": )" + progress + ", " +
               Game(R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"})").substr(1);
    };
    // In turn: no object at all, a single text where a list belongs, an empty setting name, a
    // scene the game does not have, and a key that is unknown there.
    for (const char* bad : {"3", R"({"settings": "levelAt"})", R"({"settings": [""]})",
                            R"({"scenes": ["Nowhere"]})", R"({"levels": ["levelAt"]})"}) {
        GameFileResult result = ReadGame(game(bad));
        EXPECT_FALSE(result.Ok()) << bad;
        ASSERT_EQ(result.problems.size(), 1u) << bad << "\n" << FormatProblems(result.problems);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the place begins with /progress. The faults lie at different depths below it.
        EXPECT_EQ(result.problems[0].where.rfind("/progress", 0), 0u) << result.problems[0].where;
    }
    GameFileResult result = ReadGame(game(R"({"settings": ["levelAt"], "scenes": ["Menu"]})"));
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    EXPECT_EQ(result.game->progressSettings, std::vector<std::string>{"levelAt"});
    EXPECT_EQ(result.game->progressScenes, std::vector<std::string>{"Menu"});

    testing::SceneHarness harness;
    // Has to come before the writes below, since it is the installed game that tells the run's
    // settings which of them are progress.
    InstallGame(*result.game, harness.runtime());
    // A second store on the same file, which knows nothing of the game's progress settings. It
    // stands for the other copy and puts 7 on disk behind the run's back.
    StoredSettings(harness.SettingsFile()).SetInt("levelAt", 7);  // another copy, further on
    // The run writes 2 while the file holds 7. The further level wins, so the run reads 7 itself.
    harness.runtime().GetSettings().SetInt("levelAt", 2);
    EXPECT_EQ(harness.runtime().GetSettings().GetInt("levelAt"), 7);
    // Reads through a fresh store, so the 7 must really be in the file and not only in the memory
    // of the run's own store.
    EXPECT_EQ(StoredSettings(harness.SettingsFile()).GetInt("levelAt"), 7);
}

// The game names the stored setting that is its master volume: in force as soon as the game is installed
// (before the first scene and its first sound), then after each write of that setting and of no other.
// Anything but a volume from 0 to 1 is brought within; a setting unset, deleted or unreadable is 1.
TEST_F(GameFileTest, TheMasterVolumeFollowsTheStoredSettingTheGameNames) {
    // Takes the setting as raw JSON, quotes included, which lets the loop below pass a number or a
    // list. The one-character cut drops the common game's opening brace, as a new one stands
    // before the added key.
    const auto game = [](const std::string& setting) {
        return R"({"masterVolumeSetting": )" + setting + ", " +
               Game(R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"})").substr(1);
    };
    // A number, an empty name and a list are each refused at the key itself.
    for (const char* bad : {"3", "\"\"", "[\"Volume\"]"}) {
        GameFileResult result = ReadGame(game(bad));
        EXPECT_FALSE(result.Ok()) << bad;
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        EXPECT_EQ(result.problems[0].where, "/masterVolumeSetting");
    }
    GameFileResult result = ReadGame(game("\"Volume\""));
    ASSERT_TRUE(result.Ok()) << FormatProblems(result.problems);
    EXPECT_EQ(result.game->masterVolumeSetting, "Volume");

    testing::SceneHarness harness;
    HeadlessDevice& device = harness.device();
    StoredSettings& stored = harness.runtime().GetSettings();
    // Written before the game is installed, so no later write announces it. Installing has to read
    // the stored value itself.
    stored.SetFloat("Volume", 0.0f);  // left by the run before
    InstallGame(*result.game, harness.runtime());
    // The whole history holds one entry, the stored 0. The full volume was not sent first, so
    // nothing could be heard at the wrong loudness in between.
    EXPECT_EQ(device.MasterVolumes(), std::vector<float>{0.0f});
    // The steps build on each other, as they share one store. A write to "Other" leaves the 1
    // before it in force, 7 is brought down to 1, -1 up to 0, and a value that is no number gives
    // 1. The last step stores an int under the name: it counts as unreadable and gives 1, not the
    // 0 it holds.
    const struct {
        std::function<void(StoredSettings&)> write;
        float heard;
    } steps[] = {
        {[](StoredSettings& s) { s.SetFloat("Volume", 1.0f); }, 1.0f},
        {[](StoredSettings& s) { s.SetFloat("Other", 0.0f); }, 1.0f},
        {[](StoredSettings& s) { s.SetFloat("Volume", 0.25f); }, 0.25f},
        {[](StoredSettings& s) { s.SetFloat("Volume", 7.0f); }, 1.0f},
        {[](StoredSettings& s) { s.SetFloat("Volume", -1.0f); }, 0.0f},
        {[](StoredSettings& s) { s.SetFloat("Volume", std::nanf("")); }, 1.0f},
        {[](StoredSettings& s) { s.SetFloat("Volume", 0.5f); }, 0.5f},
        {[](StoredSettings& s) { s.DeleteKey("Volume"); }, 1.0f},
        {[](StoredSettings& s) { s.SetFloat("Volume", 0.0f); }, 0.0f},
        {[](StoredSettings& s) { s.SetInt("Volume", 0); }, 1.0f},
    };
    // Checked after each write with no frame run in between, so the volume must change within the
    // write itself. Of the ten writes nine reach the device, and with the one from installing that
    // makes the ten entries compared below.
    for (const auto& step : steps) {
        step.write(stored);
        EXPECT_EQ(device.MasterVolume(), step.heard);
    }
    // Only the changes reach the device.
    EXPECT_EQ(device.MasterVolumes(),
              (std::vector<float>{0.0f, 1.0f, 0.25f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 1.0f}));
}

// Each broken animation is told at its place; a good one checks clean.
TEST_F(GameFileTest, AnimationsNameOnlyTheirOwnClipsStatesPropertiesAndEasings) {
    const std::string scenes = R"({"name": "Menu", "index": 0, "file": "scenes/menu.json"})";
    // Lists only the sprite that menu.json needs. The sprite "Nope" in one of the cases is
    // therefore truly unknown, and the line of a problem comes from this text.
    auto game = [&](const std::string& animations) {
        return R"({"assets": {"sprites": ["Logo"]}, "scenes": [)" + scenes + R"(], "animations": )" +
               animations + "}";
    };
    // Gives no length, so it has to follow from the keys. The second track's value lies just
    // inside the range of a 32-bit float, whose largest value is about 3.4028e38.
    const std::string clip =
        R"({"id": "Pop", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [2, 2], "easing": "back"},
                                                                   {"time": 0.3, "value": [1, 1]}]},
                                    {"property": "rotation", "keys": [{"time": 0, "value": -3.4e38}]}]})";
    // A state with null plays no clip and is still a valid target, while "Pop" names the clip
    // above.
    GameFileResult good =
        ReadGame(game(R"({"clips": [)" + clip + R"(], "controllers": [{"id": "C", "entry": "Idle",
        "states": {"Idle": null, "Pop": "Pop"}, "transitions": [{"to": "Pop", "trigger": "Go"}]}]})"));
    ASSERT_TRUE(good.Ok()) << FormatProblems(good.problems);
    ASSERT_EQ(good.game->motion.clips.size(), 1u);
    // The latest key of all tracks sets the length: the key times are 0, 0.3 and 0, so the clip
    // lasts 0.3 seconds.
    EXPECT_FLOAT_EQ(good.game->motion.clips[0].clip.length, 0.3f);
    ASSERT_EQ(good.game->motion.clips[0].tracks.size(), 2u);
    EXPECT_EQ(good.game->motion.clips[0].tracks[1].keys[0].key.value[0], -3.4e38f) << "large, but a float";
    struct Case {
        const char* what;
        std::string animations;
        std::string message;
        std::string where;
    };
    // Each case breaks one name or number, and the place goes down to the smallest part at fault:
    // with [1, 1e39] it ends in /value/1, the second number, while a list of the wrong size is
    // told at /value. In the small length, 1e-50 is below the smallest float above 0, about
    // 1.4e-45, so it turns into 0 and fails the check for seconds above 0.
    const Case cases[] = {
        {"unknown property",
         R"({"clips": [{"id": "A", "tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]}]})",
         "unknown property \"size\"", "/animations/clips/0/tracks/0/property"},
        {"unknown easing",
         R"({"clips": [{"id": "A", "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1, "easing": "wobble"}]}]}]})",
         "unknown easing \"wobble\"", "/animations/clips/0/tracks/0/keys/0/easing"},
        {"value of the wrong size",
         R"({"clips": [{"id": "A", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2, 3]}]}]}]})",
         "expected a list of 2 numbers", "/animations/clips/0/tracks/0/keys/0/value"},
        {"unknown sprite",
         R"({"clips": [{"id": "A", "tracks": [{"property": "sprite", "keys": [{"time": 0, "sprite": "Nope"}]}]}]})",
         "the game has no sprite \"Nope\"", "/animations/clips/0/tracks/0/keys/0/sprite"},
        {"value too large for a float",
         R"({"clips": [{"id": "A", "tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 1e308}]}]}]})",
         "the number does not fit a 32-bit float", "/animations/clips/0/tracks/0/keys/0/value"},
        {"value too far below for a float",
         R"({"clips": [{"id": "A", "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": -1e308}]}]}]})",
         "the number does not fit a 32-bit float", "/animations/clips/0/tracks/0/keys/0/value"},
        {"one of a value's numbers too large for a float",
         R"({"clips": [{"id": "A", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1e39]}]}]}]})",
         "the number does not fit a 32-bit float", "/animations/clips/0/tracks/0/keys/0/value/1"},
        {"time too large for a float",
         R"({"clips": [{"id": "A", "tracks": [{"property": "alpha", "keys": [{"time": 1e300, "value": 1}]}]}]})",
         "the number does not fit a 32-bit float", "/animations/clips/0/tracks/0/keys/0/time"},
        // Above 0 as the file's double, but 0 as the float a clip keeps.
        {"length too small for a float",
         R"({"clips": [{"id": "A", "length": 1e-50, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": 1}]}]}]})",
         "expected seconds above 0, at most 3600", "/animations/clips/0/length"},
        {"state with an unknown clip", R"({"controllers": [{"id": "C", "states": {"Show": "Missing"}}]})",
         "plays the clip \"Missing\"", "/animations/controllers/0/states/Show"},
        {"transition to an unknown state",
         R"({"controllers": [{"id": "C", "states": {"Idle": null}, "transitions": [{"to": "Run", "trigger": "T"}]}]})",
         "unknown state \"Run\"", "/animations/controllers/0/transitions/0/to"},
        {"event to an unknown state",
         R"({"controllers": [{"id": "C", "states": {"Idle": null}, "events": {"Animator1": "Lit"}}]})",
         "unknown state \"Lit\"", "/animations/controllers/0/events/Animator1"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.what);
        GameFileResult result = ReadGame(game(broken.animations));
        EXPECT_FALSE(result.Ok());
        // One problem for one fault: a track with an unknown property, say, must not also be told
        // for its value.
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        EXPECT_NE(result.problems[0].message.find(broken.message), std::string::npos)
            << result.problems[0].message;
        EXPECT_EQ(result.problems[0].where, broken.where);
        // Lines count from 1, so this asks that the problem was placed in the text and does not
        // only carry a path.
        EXPECT_GT(result.problems[0].line, 0);
    }
}

// A number that is finite as the file's double but infinity as the game's float is refused where it stands;
// a large one that fits is read as it is.
TEST_F(GameFileTest, EachNumberOfTheGameFileFitsAFloat) {
    const std::string scenes = R"("scenes": [{"name": "Menu", "index": 0, "file": "scenes/menu.json"}])";
    // Each fragment is a set of keys that completes the game. Every one keeps the sprite "Logo" so
    // that menu.json stays sound. A number in a list is told at its own position, as /designSize/1
    // for the 1e39 after a good 1080.
    const struct {
        std::string fragment;
        std::string where;
    } cases[] = {
        {R"("assets": {"sprites": ["Logo", {"id": "Sun", "pivot": [0.5, 1e300]}]})",
         "/assets/sprites/1/pivot/1"},
        {R"("assets": {"sprites": ["Logo", {"id": "Sun", "pixelsPerUnit": 1e300}]})",
         "/assets/sprites/1/pixelsPerUnit"},
        {R"("assets": {"sprites": ["Logo"], "soundClips": [{"id": "Song", "seconds": -1e39}]})",
         "/assets/soundClips/0/seconds"},
        {R"("assets": {"sprites": ["Logo"]}, "designSize": [1080, 1e39])", "/designSize/1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.fragment);
        GameFileResult result = ReadGame("{" + scenes + ", " + test.fragment + "}");
        EXPECT_FALSE(result.Ok());
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        // Compared in full, unlike in other tests. The clip length of -1e39 is also negative, yet
        // the one problem told is that it does not fit.
        EXPECT_EQ(result.problems[0].message, "the number does not fit a 32-bit float");
        EXPECT_EQ(result.problems[0].where, test.where);
        EXPECT_GT(result.problems[0].line, 0);
    }

    // Only numbers too large are refused. The 1e-50 of the pivot becomes 0 as a float, which is a
    // fine pivot, and -3.4e38 still fits.
    GameFileResult large = ReadGame("{" + scenes + R"(, "assets": {"sprites": ["Logo",
        {"id": "Far", "pivot": [-3.4e38, 1e-50], "pixelsPerUnit": 100000}]}})");
    EXPECT_TRUE(large.Ok()) << FormatProblems(large.problems);
}

// A clip with a file is checked by its path alone when the game is read. None of the sound files
// named here exists, and the good one is accepted all the same.
TEST_F(GameFileTest, ASoundClipsFileStaysInTheGamesFolderIsWavOrOggAndGivesItsLength) {
    // Puts one clip into a game that is otherwise sound, with a scene that uses no clip.
    const auto read = [&](const std::string& clip) {
        return ReadGame(R"({"assets": {"sprites": ["Logo"], "soundClips": [)" + clip +
                        R"(]}, "scenes": [{"name": "Menu", "index": 0, "file": "scenes/menu.json"}]})");
    };
    // The file is only named here; whether it is there and decodes is the sound device's to tell.
    GameFileResult good = read(R"({"id": "Pop", "file": "sounds/../sounds/Pop.OGG"})");
    ASSERT_TRUE(good.Ok()) << FormatProblems(good.problems);
    ASSERT_EQ(good.game->soundClips.size(), 1u);
    // The detour through ".." is resolved in the stored path: sounds/../sounds/Pop.OGG becomes
    // sounds/Pop.OGG. The upper-case ending is accepted and kept as written, which matters where
    // file names are case-sensitive.
    EXPECT_EQ(good.game->soundClips[0].path, folder / "sounds/Pop.OGG");
    EXPECT_EQ(good.game->soundClips[0].file, (folder / "sounds/Pop.OGG").generic_string());
    // Stays 0 because the samples that give the length have not been read yet.
    EXPECT_EQ(good.game->soundClips[0].lengthSeconds, 0.0f);

    // The last clip has a good path, but also states its seconds. That is refused at the seconds,
    // as two sources for one length could disagree.
    const struct {
        const char* clip;
        const char* message;
        const char* where;
    } cases[] = {
        {R"({"id": "Pop", "file": "../pop.wav"})",
         "the sound file path \"../pop.wav\" leaves the game's folder", "/assets/soundClips/0/file"},
        {R"({"id": "Pop", "file": "/tmp/pop.wav"})", "must be relative to the game's folder",
         "/assets/soundClips/0/file"},
        {R"({"id": "Pop", "file": "pop.mp3"})", "the sound file \"pop.mp3\" is not a .wav or .ogg file",
         "/assets/soundClips/0/file"},
        {R"({"id": "Pop", "file": 3})", "expected the path of a .wav or .ogg file",
         "/assets/soundClips/0/file"},
        {R"({"id": "Pop", "file": "pop.wav", "seconds": 2})", "takes its length from the file's samples",
         "/assets/soundClips/0/seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        GameFileResult result = read(c.clip);
        EXPECT_FALSE(result.Ok());
        ASSERT_EQ(result.problems.size(), 1u) << FormatProblems(result.problems);
        EXPECT_NE(result.problems[0].message.find(c.message), std::string::npos)
            << result.problems[0].message;
        EXPECT_EQ(result.problems[0].where, c.where);
    }
}

// Of the three entries, the number and the repeated name are each told, and neither hides the
// other. The clip given as a bare "Song" is accepted, and play.json finds it.
TEST_F(GameFileTest, ShadersAreNamesGivenOnceEach) {
    GameFileResult result = ReadGame(R"({"assets": {"shaders": ["Blend", 3, "Blend"], "soundClips": ["Song"]},
        "scenes": [{"name": "Menu", "index": 0, "file": "scenes/play.json"}]})");
    ASSERT_EQ(result.problems.size(), 2u) << FormatProblems(result.problems);
    // Cuts off the file and position before the message. The first colon followed by a blank ends
    // that part, as the colons between file, line and column have no blank after them.
    EXPECT_EQ(FormatProblem(result.problems[0]).substr(FormatProblem(result.problems[0]).find(": ") + 2),
              "expected a shader name; found a whole number (at /assets/shaders/1)");
    EXPECT_EQ(result.problems[1].message, "the shader id \"Blend\" is listed twice");
}

// A fault in the game file does not stop the scene files from being read, so one reading shows
// everything there is to mend.
TEST_F(GameFileTest, ProblemsOfTheGameAndOfEverySceneFileComeTogether) {
    // The break before "active" puts the fault on the second line. There the 1 stands at column
    // 12, after one blank, the eight characters of the quoted key, a colon and another blank.
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\",\n \"active\": 1}]}");
    GameFileResult result = ReadGame(R"({"assets": {"sprites": ["A", "A"]}, "scenes": [
        {"name": "One", "index": 0, "file": "scenes/bad.json"},
        {"name": "Two", "index": 1, "file": "scenes/menu.json"},
        {"name": "Three", "index": 2, "file": "./scenes/bad.json"}]})");
    ASSERT_FALSE(result.Ok());
    ASSERT_EQ(result.problems.size(), 3u) << FormatProblems(result.problems);
    EXPECT_EQ(result.problems[0].message, "the sprite id \"A\" is listed twice");
    EXPECT_EQ(result.problems[0].file, (folder / "game.json").generic_string());
    // The scene's file is named as the game's folder plus its path, and told of once although two scenes use
    // it; menu.json misses the sprite "Logo".
    EXPECT_EQ(FormatProblem(result.problems[1]),
              (folder / "scenes/bad.json").generic_string() +
                  ":2:12: expected true or false; found a whole number (at /objects/0/active)");
    EXPECT_NE(result.problems[2].message.find("no sprite with the id \"Logo\""), std::string::npos);
}

// The faults are found at different stages of the reading, yet must come out sorted by file and
// then by line.
TEST_F(GameFileTest, ProblemsComeFileByFileInLineOrderWithTheMachineAndSceneNameChecksPlaced) {
    // Holds two faults that need more than the single value to see: a scene name the game does not
    // have, and an initial state that no component on the object defines. Both are near misses,
    // which brings out the suggestions. The places expected below are where the values' opening
    // quotes stand, so any change to the blanks here moves them.
    Write("scenes/flow.json",
          "{\"objects\": [\n {\"name\": \"Flow\", \"components\": [\n"
          "  {\"kind\": \"StateMachineState\", \"settings\": {\"stateName\": \"Idle\", \"loadScene\": "
          "\"Men\"}},\n"
          "  {\"kind\": \"StateMachine\", \"settings\": {\"initialState\": \"Idel\"}}]}]}");
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\",\n \"active\": 1}]}");
    GameFileResult result = ReadGame(R"({"assets": {"sprites": ["Logo"]}, "scenes": [
        {"name": "Flow", "index": 0, "file": "scenes/flow.json"},
        {"name": "Bad", "index": 1, "file": "scenes/bad.json"},
        {"name": "Menu", "index": 2, "file": "scenes/menu.json"}],
        "extra": 1})");
    ASSERT_FALSE(result.Ok());
    std::vector<std::string> lines;
    for (const Problem& problem : result.problems) {
        lines.push_back(FormatProblem(problem));
    }
    const std::string scenes = (folder / "scenes").generic_string();
    const std::vector<std::string> expected = {
        // an unknown key is placed at the key
        (folder / "game.json").generic_string() + ":5:9: unknown key \"extra\" in a game (at /extra)",
        scenes + "/bad.json:2:12: expected true or false; found a whole number (at /objects/0/active)",
        // found on the checked plan, after the file's own checks, yet placed and sorted by line
        scenes +
            "/flow.json:3:80: the game has no scene \"Men\" (did you mean \"Menu\"?) "
            "(at /objects/0/components/0/settings/loadScene)",
        scenes +
            "/flow.json:4:57: the initial state \"Idel\" is no state on \"Flow\" (did you mean "
            "\"Idle\"?) (at /objects/0/components/1/settings/initialState)",
    };
    // Comparing the lists whole fixes the order and the number of the problems along with their
    // words.
    EXPECT_EQ(lines, expected);
}

// Read scene by scene as each loads, a game tells the same problems, in the same words and places, as read
// whole; the game file itself is all the read takes in.
TEST_F(GameFileTest, ReadOnLoadEachSceneFileGivesTheProblemsTheWholeGameReadGives) {
    // The faults cover the different kinds a scene can have: checks against the game's scene list,
    // checks within one object, a wrong value type, and below a file that is not there at all.
    Write("scenes/flow.json",
          "{\"objects\": [\n {\"name\": \"Flow\", \"components\": [\n"
          "  {\"kind\": \"StateMachineState\", \"settings\": {\"stateName\": \"Idle\", \"loadScene\": "
          "\"Men\"}},\n"
          "  {\"kind\": \"StateMachine\", \"settings\": {\"initialState\": \"Idel\"}}]}]}");
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\",\n \"active\": 1}]}");
    Write("game.json", R"({"assets": {"sprites": ["Logo"]}, "scenes": [
        {"name": "Flow", "index": 0, "file": "scenes/flow.json"},
        {"name": "Bad", "index": 1, "file": "scenes/bad.json"},
        {"name": "Menu", "index": 2, "file": "scenes/menu.json"},
        {"name": "Gone", "index": 3, "file": "scenes/gone.json"}]})");
    // The yardstick for the comparison: every scene file is read at once, and all their problems
    // are in one list.
    const GameFileResult whole = ReadGameFile(folder / "game.json", kinds);
    ASSERT_FALSE(whole.Ok());

    const GameFileResult onLoad = ReadGameFile(folder / "game.json", kinds, nullptr, SceneReading::OnLoad);
    // The game counts as sound although two of its scene files are broken and one is missing,
    // because none of them has been opened yet.
    ASSERT_TRUE(onLoad.Ok()) << FormatProblems(onLoad.problems);
    EXPECT_TRUE(onLoad.problems.empty());
    // Every call below adds its problems to this one list, so the order of the calls decides the
    // order compared at the end.
    std::vector<Problem> scenes;
    std::vector<std::string> playable;
    for (const char* name : {"Bad", "Flow", "Gone", "Menu"}) {  // in the whole read's order, by file
        const auto scene = std::find_if(onLoad.game->scenes.begin(), onLoad.game->scenes.end(),
                                        [&](const GameScene& each) { return each.name == name; });
        ASSERT_NE(scene, onLoad.game->scenes.end());
        EXPECT_EQ(scene->plan, nullptr) << name << ": not read with the game";
        // A null result means that the scene cannot be played, and its reasons have then been
        // added to the list.
        if (ReadGameScene(*onLoad.game, *scene, scenes) != nullptr) {
            playable.push_back(name);
        }
    }
    EXPECT_EQ(FormatProblems(scenes), FormatProblems(whole.problems));
    // Menu comes last and still gets its plan, although the list already holds the problems of the
    // other scenes. What counts is the scene's own file, not whether the list is empty.
    EXPECT_EQ(playable, std::vector<std::string>{"Menu"});
}

// A scene file read as its scene loads that cannot be played leaves the scene in play as it was, with its
// problems in the log; mended, it loads at the next ask.
TEST_F(GameFileTest, ASceneThatTurnsOutBadAtItsLoadLeavesTheSceneInPlay) {
    Write("scenes/bad.json", "{\"objects\": [{\"name\": \"X\",\n \"active\": 1}]}");
    Write("game.json", R"({"assets": {"sprites": ["Logo"]}, "scenes": [
        {"name": "Menu", "index": 0, "file": "scenes/menu.json"},
        {"name": "Bad", "index": 1, "file": "scenes/bad.json"},
        {"name": "Gone", "index": 2, "file": "scenes/gone.json"}]})");
    // Reading on load is what makes the test possible: read whole, this game would be refused and
    // could not be installed.
    const GameFileResult read = ReadGameFile(folder / "game.json", kinds, nullptr, SceneReading::OnLoad);
    ASSERT_TRUE(read.Ok()) << FormatProblems(read.problems);
    testing::SceneHarness harness;
    std::vector<std::string> built;
    InstallGame(*read.game, harness.runtime(), [&](const GameScene& scene) { built.push_back(scene.name); });

    // With no scene in play yet, nothing is.
    harness.LoadSceneNow("Gone");
    // The index is -1 while no scene is in play, and a failed first load must leave it so.
    EXPECT_EQ(harness.runtime().ActiveSceneIndex(), -1);
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{(folder / "scenes/gone.json").generic_string() + ": no such file",
                                        "Scene \"Gone\" cannot be loaded"}));

    ASSERT_TRUE(harness.LoadSceneNow("Menu"));
    // Kept to compare by address later: finding some object named "Title" would not tell whether
    // the menu had been built again.
    GameObject* title = harness.runtime().FindObject("Title");
    ASSERT_NE(title, nullptr);
    // Drops the lines about "Gone", so that the warnings checked below are only those of the next
    // load.
    harness.log().ClearLines();
    // True although the scene is bad: the name is known and the ask is accepted, and the file is
    // only read when the load is carried out in a frame.
    ASSERT_TRUE(harness.runtime().LoadScene("Bad"));
    harness.Frames(2);
    EXPECT_EQ(harness.runtime().ActiveSceneName(), "Menu");
    EXPECT_EQ(harness.runtime().FindObject("Title"), title) << "the menu's objects stay";
    // Only the menu's load counts. The failed loads of "Gone" and "Bad" leave the count alone.
    EXPECT_EQ(harness.runtime().SceneLoadCount(), 1u);
    EXPECT_EQ(harness.Warnings(),
              (std::vector<std::string>{
                  (folder / "scenes/bad.json").generic_string() +
                      ":2:12: expected true or false; found a whole number (at /objects/0/active)",
                  "Scene \"Bad\" cannot be loaded; the game stays in scene \"Menu\""}));

    // The file is mended on disk without reading or installing the game again, so the next ask has
    // to open it afresh and not remember the earlier failure.
    Write("scenes/bad.json", R"({"objects": [{"name": "X"}]})");
    ASSERT_TRUE(harness.runtime().LoadScene("Bad"));
    harness.Frames(1);
    EXPECT_EQ(harness.runtime().ActiveSceneName(), "Bad");
    EXPECT_NE(harness.runtime().FindObject("X"), nullptr);
    // "Bad" appears once, for the load that worked, and "Gone" not at all: the callback is not
    // called for a scene that could not be built.
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Bad"}));
}

// Placed where the key is written, escapes and characters of several bytes before it on its line.
TEST_F(GameFileTest, AProblemAfterEscapesAndWideCharactersIsPlacedByCharacters) {
    // The state's name is one character of four bytes, so on the last line the column of "Mn" is
    // 77 when characters are counted and would be 80 in bytes. The initial state has the same name
    // as the state, which leaves the scene name as the only fault in this file.
    Write("scenes/flow.json",
          "{\"objects\": [\n {\"name\": \"Fl\xC3\xB6w\", \"components\": [\n"
          "  {\"kind\": \"StateMachine\", \"settings\": {\"initialState\": \"\xF0\x9F\x98\x80\"}},\n"
          "  {\"kind\": \"StateMachineState\", \"settings\": {\"stateName\": \"\xF0\x9F\x98\x80\", "
          "\"loadScene\": \"Mn\"}}]}]}");
    // Here the wide character is written as escapes, and the columns count what stands in the
    // file: the first key begins at column 66 and "x" at 92, with the twelve characters of the two
    // escapes and the six of the next one between them. The message still shows the key decoded.
    GameFileResult result = ReadGame(R"({"assets": {"sprites": ["Logo"]}, "scenes": [
        {"name": "Flow", "index": 0, "file": "scenes/flow.json"},
        {"name": "Menu", "index": 1, "file": "scenes/menu.json", "\ud83d\ude00": "\u00e9", "x": 1}]})");
    ASSERT_FALSE(result.Ok());
    std::vector<std::string> lines;
    for (const Problem& problem : result.problems) {
        lines.push_back(FormatProblem(problem));
    }
    const std::string game = (folder / "game.json").generic_string();
    const std::vector<std::string> expected = {
        game + ":3:66: unknown key \"\xF0\x9F\x98\x80\" in a scene entry (at /scenes/1/\xF0\x9F\x98\x80)",
        game + ":3:92: unknown key \"x\" in a scene entry (at /scenes/1/x)",
        // placed from the scene's text read again, after the checks of its plan
        (folder / "scenes").generic_string() +
            "/flow.json:4:77: the game has no scene \"Mn\" (did you mean \"Menu\"?) "
            "(at /objects/0/components/1/settings/loadScene)",
    };
    EXPECT_EQ(lines, expected);
}

// Climbs from this source file through scene_files, platform and tests to the top of the tree, one
// parent_path for each step after the first, which drops the file name. Moving this file to
// another depth means changing their number.
const std::filesystem::path kTour =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "games" /
    "tour";

// Builds the path from the topmost parent down, as in Canvas/Flower2, by asking for the parent's
// path first.
std::string PathOf(const GameObject& object) {
    return object.Parent() == nullptr ? object.Name() : PathOf(*object.Parent()) + "/" + object.Name();
}

// Turns a value into text that is the same in two runtimes if the values mean the same. The
// visitor has to accept each type that a value can hold, or the visit does not compile.
std::string Describe(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "-"; }
        std::string operator()(bool held) const { return ToText(held); }
        std::string operator()(int32_t held) const { return ToText(held); }
        std::string operator()(float held) const { return ToText(held); }
        // Quoted, so that an empty text still shows and cannot be taken for a missing value.
        std::string operator()(const std::string& held) const { return Quoted(held); }
        std::string operator()(Color held) const {
            return FormatText("({0}, {1}, {2}, {3})", held.r, held.g, held.b, held.a);
        }
        std::string operator()(Vector2 held) const { return FormatText("({0}, {1})", held.x, held.y); }
        std::string operator()(Vector3 held) const {
            return FormatText("({0}, {1}, {2})", held.x, held.y, held.z);
        }
        // Gives the path, since the address would differ between the two runs even where they
        // agree. Sprites and clips are written by name for the same reason.
        std::string operator()(const Ref<GameObject>& held) const {
            return held ? "object " + PathOf(*held.Get()) : "no object";
        }
        std::string operator()(const Ref<Component>& held) const {
            return held ? std::string(held.Get()->Type().TypeName()) + " on " + PathOf(held.Get()->Object())
                        : "no component";
        }
        std::string operator()(const Sprite* held) const {
            return held ? "sprite " + held->name : "no sprite";
        }
        std::string operator()(const SoundClip* held) const {
            return held ? "clip " + held->name : "no clip";
        }
        std::string operator()(const ValueList& held) const {
            std::string text = "[";
            for (const Value& item : held) {
                // The text starts as "[", so a length above 1 means that an item is already there
                // and a comma is due.
                text += (text.size() > 1 ? ", " : "") + Describe(item);
            }
            return text + "]";
        }
    };
    return std::visit(Visitor{}, value.data);
}

// What a player or a listening script can tell of a tree: each object's path, flags and position, and each
// component's kind, switch and declared settings and state, as they read now.
void Describe(const GameObject& object, std::string& out) {
    // Tells an object that is switched off itself from one that is on but has an inactive parent.
    // The two look alike on screen, yet behave differently once the parent is switched on.
    out += FormatText(
        "{0}{1} tag {2} at {3}\n", PathOf(object),
        object.ActiveSelf() ? (object.ActiveInHierarchy() ? "" : " (inside an inactive one)") : " (inactive)",
        Quoted(object.Tag()), Describe(Value(object.Position())));
    // Components are written in the order they were added, so two objects with the same components
    // in another order give different text.
    for (size_t index = 0; index < object.ComponentCount(); ++index) {
        const Component& component = object.GetComponentAt(index);
        out += FormatText("  {0}{1}\n", component.Type().TypeName(), component.Enabled() ? "" : " (off)");
        // Goes by the fields the type declares, so a field added to a component enters the
        // comparison without a change here.
        for (const FieldInfo& field : component.Type().Fields()) {
            out += "    " + field.name + " = " + Describe(field.get(component)) + "\n";
        }
    }
    for (const GameObject* child : object.Children()) {
        Describe(*child, out);
    }
}

// The garden of the demo tour, loaded from its file, plays like the same garden built in C++. Both are
// driven alike: two picks grow the flowers one by one; the full garden's game event wakes the bee through
// the second state machine; done leaves for the goodbye scene.
TEST_F(GameFileTest, TheTourGardenLoadedFromItsFileRunsLikeTheSameGardenBuiltInCode) {
    const GameFileResult tour = ReadGameFile(kTour / "game.json", kinds);
    ASSERT_TRUE(tour.Ok()) << FormatProblems(tour.problems);
    // Guards the fixed index used below. If the tour's scenes were put in another order, the test
    // would stop here and not compare the wrong scene.
    ASSERT_EQ(tour.game->scenes[1].name, "Garden");

    testing::SceneHarness loaded;
    // Comes before the garden is built, because the plan's sprites are looked for in the runtime,
    // and the last step needs "Goodbye" to be a scene that can be loaded.
    InstallGame(*tour.game, loaded.runtime());
    std::vector<GameObject*> loadedRoots;
    // The built objects include the children, but Describe walks down from a parent by itself.
    // Keeping only those without a parent prints each object once.
    for (GameObject* object : BuildScene(*tour.game->scenes[1].plan, loaded.runtime())) {
        if (object->Parent() == nullptr) {
            loadedRoots.push_back(object);
        }
    }

    // From here on the garden is built by hand. Names, order of objects and components, and
    // settings all have to match the tour's file, since each of them shows in the text compared.
    testing::SceneHarness coded;
    Assets& assets = coded.runtime().GetAssets();
    const Sprite* flower = assets.AddSprite("Flower");
    // The load at the end needs a scene of this name here too. Its content is not compared, only
    // that it becomes the active scene.
    coded.runtime().AddScene("Goodbye", [](Runtime& runtime) { runtime.CreateObject("Farewell"); });
    GameObject& canvas = coded.Object("Canvas");
    GameObject& counter = coded.Object("Counter", &canvas);
    counter.SetLocalPosition({0, 400, 0});
    TextLabel& counterText = counter.AddComponent<TextLabel>();
    counterText.SetText("Flowers: 0");
    GameObject* flowers[3] = {};
    for (int index = 0; index < 3; ++index) {
        flowers[index] = &coded.Object("Flower" + std::to_string(index + 1), &canvas);
        // The three flowers stand at x = -200, 0 and 200. Only the first is active at the start,
        // and the states switch on the others.
        flowers[index]->SetLocalPosition({-200.0f + 200.0f * static_cast<float>(index), 0, 0});
        flowers[index]->SetActive(index == 0);
        flowers[index]->AddComponent<UiImage>().SetSprite(flower);
    }
    flowers[2]->GetComponent<UiImage>()->SetColor({1, 0.6f, 0.8f, 1});
    GameObject& pick = coded.Object("PickButton", &canvas);
    pick.SetLocalPosition({0, -300, 0});
    pick.AddComponent<TextLabel>().SetText("Grow a flower");
    UiButton& pickButton = pick.AddComponent<UiButton>();
    GameObject& done = coded.Object("DoneButton", &canvas);
    done.SetLocalPosition({0, -500, 0});
    done.SetActive(false);
    done.AddComponent<TextLabel>().SetText("Done");
    UiButton& doneButton = done.AddComponent<UiButton>();
    GameObject& bee = coded.Object("Bee");
    bee.SetLocalPosition({300, 500, 0});
    bee.SetActive(false);
    SpriteRenderer& beeSprite = bee.AddComponent<SpriteRenderer>();
    beeSprite.SetSprite(assets.AddSprite("Bee"));
    beeSprite.SetOrderInLayer(2);

    GameObject& flowObject = coded.Object("Flow");
    StateMachine& flow = flowObject.AddComponent<StateMachine>();
    flow.initialState = "OneFlower";
    // Hands back the new component so that the caller can add what the state does on entry. The
    // order of the calls is also the order in which the states are printed.
    const auto state = [](GameObject& object, const char* name) -> StateMachineState& {
        StateMachineState& added = object.AddComponent<StateMachineState>();
        added.stateName = name;
        return added;
    };
    // The source separates events sent to this one machine from game events, which any machine can
    // hear, so the same name under the wrong source would not move the machine.
    const auto transition = [](GameObject& object, const char* from, const char* event,
                               StateTransition::Source source, const char* to) {
        StateTransition& added = object.AddComponent<StateTransition>();
        added.from = from;
        added.eventName = event;
        added.source = source;
        added.to = to;
    };
    state(flowObject, "OneFlower");
    StateMachineState& two = state(flowObject, "TwoFlowers");
    two.activate = {flowers[1]};
    two.onEnter.SetCalls({{&counterText, "SetText", Value("Flowers: 2")}});
    // The full garden exchanges the pick button for the done button, which is why the run later
    // finds the one and not the other.
    StateMachineState& three = state(flowObject, "ThreeFlowers");
    three.activate = {flowers[2], &done};
    three.deactivate = {&pick};
    three.onEnter.SetCalls({{&counterText, "SetText", Value("Flowers: 3")}});
    // The only link between the two machines: entering this state sends the event that moves the
    // bee's watcher from Resting to Buzzing.
    three.sendGameEvent = "GardenFull";
    state(flowObject, "Leaving").loadScene = "Goodbye";
    transition(flowObject, "OneFlower", "Pick", StateTransition::Source::StateMachineEvent, "TwoFlowers");
    transition(flowObject, "TwoFlowers", "Pick", StateTransition::Source::StateMachineEvent, "ThreeFlowers");
    transition(flowObject, "ThreeFlowers", "Done", StateTransition::Source::StateMachineEvent, "Leaving");
    // The buttons know nothing of the states. They send "Pick" or "Done", and the machine's
    // current state decides what comes of it, so the same button leads first to two flowers and
    // then to three.
    pickButton.OnClick().SetCalls({{&flow, "SendEvent", Value("Pick")}});
    doneButton.OnClick().SetCalls({{&flow, "SendEvent", Value("Done")}});

    GameObject& watcherObject = coded.Object("BeeWatcher");
    StateMachine& watcher = watcherObject.AddComponent<StateMachine>();
    watcher.initialState = "Resting";
    state(watcherObject, "Resting");
    state(watcherObject, "Buzzing").activate = {&bee};
    transition(watcherObject, "Resting", "GardenFull", StateTransition::Source::GameEvent, "Buzzing");
    // In the order in which the file lists its topmost objects, because the runs print their roots
    // in the order given.
    const std::vector<GameObject*> codedRoots = {&canvas, &bee, &flowObject, &watcherObject};

    // What a run shows, as lines: the machines' moves and the game events as they happen, and after each
    // step the whole scene, its log and the named state reads a listening script would make.
    const auto play = [](testing::SceneHarness& harness, const std::vector<GameObject*>& roots) {
        Runtime& runtime = harness.runtime();
        std::string seen;
        // The handlers write into a local string by reference. The pair of its address and a
        // number is the key under which each is taken off again at the end.
        StateMachine::Trace(runtime).stateEntered.Subscribe(
            {&seen, 1}, [&](const StateMachine& machine, std::string_view from, std::string_view to) {
                seen += FormatText("{0}: {1} > {2}\n", machine.Object().Name(), from, to);
            });
        runtime.GetGameEvents().Sent().Subscribe(
            {&seen, 2}, [&](std::string_view name) { seen += FormatText("game event {0}\n", name); });
        const auto look = [&](const char* step) {
            seen += FormatText("--- {0}\n", step);
            for (const GameObject* root : roots) {
                Describe(*root, seen);
            }
            // The log is not cleared between the steps, so each look repeats the earlier lines.
            // That does no harm, as both runs do the same.
            for (const LogLine& line : harness.log().Lines()) {
                seen += FormatText("{0}: {1}\n", LogLevelName(line.level), line.text);
            }
        };
        // A named state read of the first component there that has the field, as a listening script makes it.
        const auto read = [&](const char* path, Name field) -> std::string {
            if (GameObject* object = runtime.FindObject(path)) {
                for (size_t index = 0; index < object->ComponentCount(); ++index) {
                    // A component without the field gives no value, and the search goes on to the
                    // next one on the object.
                    if (std::optional<Value> value =
                            runtime.ReadState(object->GetComponentAt(index), field)) {
                        return Describe(*value);
                    }
                }
            }
            return "nothing";
        };
        const auto click = [&](const char* path) {
            // A missing button becomes a line in the text instead of a crash, so a run that went
            // wrong shows up as a difference that can be read.
            GameObject* object = runtime.FindObject(path);
            if (object == nullptr) {
                seen += FormatText("no {0}\n", path);
                return;
            }
            object->GetComponent<UiButton>()->Click();
        };
        harness.Frames(2);
        look("started");
        click("Canvas/PickButton");
        harness.Frames(2);
        look("one pick");
        click("Canvas/PickButton");
        harness.Frames(2);
        look("two picks");
        // The found values also cover that FindObject passes over inactive objects: after two
        // picks the pick button still exists, but is switched off and reads False.
        seen += FormatText("reads: counter {0}, flow {1}, watcher {2}; found: bee {3}, pick {4}, done {5}\n",
                           read("Canvas/Counter", "text"), read("Flow", "currentState"),
                           read("BeeWatcher", "currentState"), runtime.FindObject("Bee") != nullptr,
                           runtime.FindObject("Canvas/PickButton") != nullptr,
                           runtime.FindObject("Canvas/DoneButton") != nullptr);
        // Leads to a scene load. After it only the name of the active scene is noted, and the
        // pointers in roots are not used again.
        click("Canvas/DoneButton");
        harness.Frames(1);
        seen += "--- done: " + runtime.ActiveSceneName() + "\n";
        // Both handlers must go before the lambda returns, since they refer to the local string
        // and the runtime lives on after it.
        StateMachine::Trace(runtime).stateEntered.Unsubscribe({&seen, 1});
        runtime.GetGameEvents().Sent().Unsubscribe({&seen, 2});
        return seen;
    };
    // The two runs use separate harnesses and go one after the other through the same steps, so a
    // difference in the text comes from the gardens.
    const std::string fromFile = play(loaded, loadedRoots);
    EXPECT_EQ(fromFile, play(coded, codedRoots));

    // Equal texts alone would also come from two runs in which nothing happened. These pieces
    // prove that the story took place: both machines start from an empty state name, the second
    // flower shows, the state is entered before its game event reaches the bee, and the last click
    // ends in "Goodbye".
    for (const char* step :
         {"Flow:  > OneFlower\nBeeWatcher:  > Resting\n--- started\n",
          // the first pick has shown the second flower
          "Canvas/Flower2 tag \"\" at (0, 0, 0)\n  UiImage\n    sprite = sprite Flower\n",
          "ThreeFlowers\ngame event GardenFull\nBeeWatcher: Resting > Buzzing\n",
          "reads: counter \"Flowers: 3\", flow \"ThreeFlowers\", watcher \"Buzzing\"; found: bee "
          "True, pick False, done True\n",
          "Flow: ThreeFlowers > Leaving\n--- done: Goodbye\n"}) {
        EXPECT_NE(fromFile.find(step), std::string::npos) << step << "\nin\n" << fromFile;
    }
}

}  // namespace
}  // namespace platform
