/*
 * Runs the game commands in process and compares the text they write, either whole or by telling
 * pieces. RunGame takes options and two streams, one for the transcript of the run and one for
 * problems that concern the command itself. CheckGame takes a game file or folder and one stream
 * for its report. Some cases use the games in the source tree, others write a small game of JSON
 * files into a temporary folder first. Expected lines carry frame numbers and times at 60 frames a
 * second unless a case sets its own frame time, so a change in timing or wording shows up here.
 */
#include "app/commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/temporary_folder.h"
#include "tests/support/media_bytes.h"

namespace pimo {
namespace {

// Three steps up from tests/app/commands_test.cpp lead to the root of the source tree. The path is
// fixed when the file is compiled, so the tree must still be there when the tests run, and moving
// this file to another depth breaks it.
const std::filesystem::path kGames =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "games";
const std::filesystem::path kTour = kGames / "tour";
const std::filesystem::path kPimo = kGames / "pimo";

// The options are taken by value, so a caller can alter its own copy and run again. The exit code
// reaches the caller only through the pointer; without one it goes unchecked here.
std::string RunToText(RunOptions options, int* result = nullptr) {
    std::ostringstream out;
    std::ostringstream problems;
    const int code = RunGame(options, out, problems);
    if (result != nullptr) {
        *result = code;
    }
    // Anything on the problems stream fails the calling test, so a run that is meant to complain
    // there has to call RunGame directly. EXPECT lets the transcript still be returned; ASSERT
    // would not compile in a function that returns a value.
    EXPECT_EQ(problems.str(), "");
    return out.str();
}

// A run of the demo game's memory repeat game from one of its replays, for as long as the replay says (or
// the default run), which is past its end.
RunOptions MemoryGame(const char* replay) {
    RunOptions options;
    options.gameFile = kPimo / "game.json";
    options.scene = "MemoryRepeatGame";
    options.replayFile = kPimo / "replays" / replay;
    return options;
}

// Five seconds are 300 frames at the usual 60 a second, which is where the first demo expects its
// last line. Cases that count in frames clear the seconds first.
RunOptions Tour() {
    RunOptions options;
    options.gameFile = kTour / "game.json";
    options.replayFile = kTour / "replay.json";
    options.seconds = 5.0;
    return options;
}

TEST(RunGameTest, EachDemoReplayPlaysItsSceneToItsEndTheSameWayEveryTime) {
    // The steps are looked for as pieces of the transcript, one by one, so their order in the list
    // is not checked. Where the frame matters the step starts with it, as in frame 257 at 257 / 60
    // = 4.283 s; steps without a frame may move in time.
    const struct {
        const char* what;
        RunOptions options;
        bool drawsRandomNumbers;  // then another seed gives another run
        std::vector<const char*> steps;
    } demos[] = {
        {"the tour",
         Tour(),
         false,
         {"frame 0 (0.000 s): scene \"Welcome\" loaded (index 0)\n",
          "frame 30 (0.500 s): input: click on \"Canvas/StartButton\"\n",
          "frame 30 (0.500 s): sound \"Chime\" played, volume 0.8, pitch 1\n",
          "frame 30 (0.500 s): game event \"WelcomeDone\"\n",
          "frame 30 (0.500 s): scene \"Garden\" loaded (index 1)\n",
          "input: click on \"Canvas/DoneButton\": no active object there\n",
          "state machine on \"BeeWatcher\" goes from \"Resting\" to \"Buzzing\"\n",
          "scene \"Goodbye\" loaded (index 2)\n", "game event \"TourFinished\"\n",
          "frame 300 (5.000 s): end of the run in scene \"Goodbye\"\n"}},
        {"the memory game, won",
         MemoryGame("MemoryRepeatGame.json"),
         true,
         {"frame 0 (0.000 s): scene \"MemoryRepeatGame\" loaded (index 5)\n",
          // the second round's note, drawn at random
          "frame 257 (4.283 s): sound \"MemoryNoteTi\" played, volume 1, pitch 1\n",
          "frame 689 (11.483 s): sound \"MemoryVictory\" played, volume 1, pitch 1\n",
          "frame 809 (13.483 s): scene \"PimoStartMenu\" loaded (index 0)\n"}},
        {"the memory game, lost and retried",
         MemoryGame("MemoryRepeatGame-GameOver.json"),
         true,
         {"frame 2100 (35.000 s): sound \"MemoryGameOver\" played, volume 1, pitch 1\n",
          "frame 2195 (36.583 s): scene \"MemoryRepeatGame\" loaded (index 5)\n",
          // the new game's second note, drawn at random
          "frame 2867 (47.783 s): sound \"MemoryNoteTi\" played, volume 1, pitch 1\n",
          "frame 2999 (49.983 s): sound \"MemoryGameOver\" played, volume 1, pitch 1\n",
          "frame 3095 (51.583 s): scene \"PimoStartMenu\" loaded (index 0)\n"}},
    };
    for (const auto& demo : demos) {
        SCOPED_TRACE(demo.what);
        // Starts at a value the run is not expected to give, so a code that was never stored
        // cannot pass for success.
        int result = -1;
        const std::string first = RunToText(demo.options, &result);
        EXPECT_EQ(result, 0);
        // The second run has the same options and seed, and the whole transcripts must agree,
        // which also covers lines that the steps leave out.
        EXPECT_EQ(first, RunToText(demo.options));
        for (const char* step : demo.steps) {
            EXPECT_NE(first.find(step), std::string::npos) << step << "\nin\n" << first;
        }
        // Left out for the tour, which has nothing drawn at random to tell two seeds apart. The
        // comparison has meaning as long as the default seed is a number other than 1.
        if (demo.drawsRandomNumbers) {
            RunOptions otherSeed = demo.options;
            otherSeed.seed = 1;
            EXPECT_NE(RunToText(otherSeed), first);
        }
    }
}

TEST(RunGameTest, StartingSceneFrameCountAndFrameTimeComeFromTheOptions) {
    RunOptions options = Tour();
    // The tour's replay and length are taken away, so that the scene plays without input and the
    // frame count alone decides when it ends.
    options.replayFile.clear();
    options.scene = "Goodbye";
    options.seconds.reset();
    options.frames = 3;
    // Three frames of a quarter second: frame 1 is told at 0.250 s and the end at 0.750 s. The
    // transcript is compared whole, so an extra line fails as well.
    options.frameSeconds = 0.25;
    EXPECT_EQ(RunToText(options),
              "frame 0 (0.000 s): scene \"Goodbye\" loaded (index 2)\n"
              "frame 1 (0.250 s): state machine on \"Flow\" starts in \"Bye\"\n"
              "frame 1 (0.250 s): game event \"TourFinished\"\n"
              "frame 3 (0.750 s): end of the run in scene \"Goodbye\"\n");
}

TEST(RunGameTest, AnUnknownSceneOrABadFileIsRefusedBeforeAnythingRuns) {
    RunOptions options = Tour();
    options.scene = "Nowhere";
    std::ostringstream out;
    std::ostringstream problems;
    // A scene name the game does not have gives 2, while a file that cannot be read as what it
    // should be gives 1, as the second half shows.
    EXPECT_EQ(RunGame(options, out, problems), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(
        problems.str(),
        "pimo: the game has no scene \"Nowhere\"; its scenes are \"Welcome\", \"Garden\", \"Goodbye\"\n");

    options = Tour();
    options.replayFile = kTour / "scenes" / "welcome.json";  // a file, but not a replay
    // The problems of the first run are emptied, but the transcript stream is left as it is: it
    // has to be empty still after both runs.
    problems.str("");
    EXPECT_EQ(RunGame(options, out, problems), 1);
    EXPECT_NE(problems.str().find("unknown key \"objects\" in a replay"), std::string::npos)
        << problems.str();
    EXPECT_EQ(out.str(), "");
}

// Makes the folders on the way and replaces a file already there. The stream is a temporary, so
// the text is written out and the file closed before the function returns and a run can read it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The player's progress lost to a damaged file is news the transcript must carry, though the file is read
// while the runtime is built, before the transcript listens.
TEST(RunGameTest, ADamagedSettingsFileSetAsideAtTheStartIsReported) {
    TemporaryFolder folder;
    RunOptions options = Tour();
    options.replayFile.clear();
    options.scene = "Goodbye";
    options.seconds.reset();
    options.frames = 1;
    options.settingsFile = folder.Path() / "settings.json";
    // The JSON breaks off before the value of a key, so it cannot be parsed at all, as after a
    // write cut short.
    WriteFile(options.settingsFile, "{\"ints\": {\"levelAt\": ");
    const std::string transcript = RunToText(options);
    // The first damaged file set aside in a folder gets the number 1. The name is fixed here
    // because the folder is new.
    const std::string aside = (folder.Path() / "settings.json.corrupt-1").string();
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // transcript begins with the warning, ahead of the line that tells of the loaded scene.
    EXPECT_EQ(transcript.rfind("frame 0 (0.000 s): warning: Stored settings file \"", 0), 0u) << transcript;
    EXPECT_NE(transcript.find("the original was moved to \"" + aside + "\""), std::string::npos)
        << transcript;
    // The message alone would not prove the move; the player's old data must really be kept under
    // that name.
    EXPECT_TRUE(std::filesystem::exists(aside));
}

// A run reads the scene it starts in and then each scene as it loads: a broken or missing file of a scene
// not yet played stops nothing, and when its turn comes the run tells why and stays where it is.
TEST(RunGameTest, ARunReadsOnlyTheScenesItLoads) {
    TemporaryFolder folder;
    // The tour is copied so that its scenes can be damaged without touching the source tree.
    std::filesystem::copy(kTour, folder.Path() / "tour", std::filesystem::copy_options::recursive);
    const std::filesystem::path garden = folder.Path() / "tour/scenes/garden.json";
    WriteFile(garden, "{\"objects\": [{\"name\": \"Bee\",\n \"active\": 1}]}");
    std::filesystem::remove(folder.Path() / "tour/scenes/goodbye.json");
    RunOptions options = Tour();
    options.gameFile = folder.Path() / "tour/game.json";

    std::ostringstream out;
    std::ostringstream problems;
    // A scene that fails to load in the middle of a run is a warning in the transcript, so the run
    // still counts as a success and the problems stream stays empty.
    EXPECT_EQ(RunGame(options, out, problems), 0);
    EXPECT_EQ(problems.str(), "");
    const std::string scenes = (folder.Path() / "tour/scenes").generic_string();
    // The two warnings for the garden are one step, so they must follow each other directly, cause
    // first. The last step shows the run reaching its full 300 frames in the scene it started in.
    for (const std::string& step : std::vector<std::string>{
             "frame 0 (0.000 s): scene \"Welcome\" loaded (index 0)\n",
             "frame 30 (0.500 s): warning: " + scenes +
                 "/garden.json:2:12: expected true or false; found a whole number (at /objects/0/active)\n"
                 "frame 30 (0.500 s): warning: Scene \"Garden\" cannot be loaded; the game stays in scene "
                 "\"Welcome\"\n",
             "frame 300 (5.000 s): end of the run in scene \"Welcome\"\n"}) {
        EXPECT_NE(out.str().find(step), std::string::npos) << step << "\nin\n" << out.str();
    }

    // The scene a run starts in is read before anything runs.
    for (const char* start : {"Garden", "Goodbye"}) {
        // The same two files are now fatal, because there is no earlier scene to stay in: the
        // reason goes to the problems stream, the code is 1 and no transcript is written.
        options.scene = start;
        out.str("");
        problems.str("");
        EXPECT_EQ(RunGame(options, out, problems), 1);
        EXPECT_EQ(out.str(), "");
        // The name is compared as a std::string, since two char pointers would be compared by
        // address. The garden is reported at the place of its mistake, the other scene as a file
        // that is not there.
        EXPECT_NE(
            problems.str().find(start == std::string("Garden") ? scenes + "/garden.json:2:12: "
                                                               : scenes + "/goodbye.json: no such file"),
            std::string::npos)
            << problems.str();
    }
    // `pimo check` still reads every scene.
    EXPECT_EQ(CheckGame(options.gameFile, out), 1);
}

// Two hidden items, one over the other at the centre of the screen, each found by a finger coming down.
RunOptions StackOfHiddenItems(const TemporaryFolder& folder, const std::string& replay) {
    // Writes the game, its scene and the given replay into the folder and returns options that
    // point there, so the folder has to live until the run is over.
    WriteFile(folder.Path() / "game.json",
              R"({"scenes": [{"name": "Stack", "index": 0, "file": "stack.json"}]})");
    // Both items share these components and differ just in name and drawing order. Both report to
    // the same manager, which wants 5 clicks, so finding two does not reach its goal.
    const std::string item =
        R"({"kind": "BoxCollider2D"}, {"kind": "HiddenItem", "settings": {"Manager": {"object": "Finder"}}})";
    WriteFile(folder.Path() / "stack.json",
              R"({"objects": [
                   {"name": "Camera", "tag": "MainCamera", "components": [{"kind": "Camera"}]},
                   {"name": "Finder", "components": [{"kind": "HiddenItemManager", "settings": {"requiredClicks": 5}}]},
                   {"name": "Upper", "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 2}}, )" +
                  item + R"(]},
                   {"name": "Lower", "components": [{"kind": "SpriteRenderer", "settings": {"orderInLayer": 1}}, )" +
                  item + "]}]}");
    WriteFile(folder.Path() / "replay.json", replay);
    RunOptions options;
    options.gameFile = folder.Path() / "game.json";
    options.replayFile = folder.Path() / "replay.json";
    // Goes on past frame 8, the last entry of the replay used with it, so that input repeated by
    // mistake in later frames would be seen.
    options.frames = 10;
    return options;
}

TEST(RunGameTest, AReplayedTouchBeginsInItsOwnFrameOnlyAndRestsUntilTheNextEntry) {
    TemporaryFolder folder;
    // Both touches begin at the same point, over both items. If the first were taken as beginning
    // again in frame 3, the lower item would be found then instead of in frame 8.
    const std::string transcript = RunToText(StackOfHiddenItems(folder, R"({"input": [
        {"frame": 2, "touch": {"position": [540, 960], "phase": "Began"}},
        {"frame": 6, "touch": {"position": [540, 960], "phase": "Ended"}},
        {"frame": 8, "touch": {"position": [540, 960], "phase": "Began"}}]})"));
    std::string found;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        // Keeps the lines that tell of a find, in transcript order. Comparing them all at once
        // shows both that the right items were found and that nothing was found twice.
        if (line.find("clicked!") != std::string::npos) {
            found += line + "\n";
        }
    }
    // The finger held from frame 2 to 6 finds the upper item once, not the lower one as well.
    EXPECT_EQ(found,
              "frame 2 (0.033 s): info: [HiddenItem] 'Upper' clicked!\n"
              "frame 8 (0.133 s): info: [HiddenItem] 'Lower' clicked!\n")
        << transcript;
}

TEST(RunGameTest, APointerMovedWhileHeldDragsWhatItPressed) {
    // A piece at (0, -3) and its place at (0, 2), 192 pixels a world unit from the screen's centre.
    const std::string scene = R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"kind": "Camera"}]},
        {"name": "Place", "position": [0, 2, 0]},
        {"name": "Piece", "position": [0, -3, 0], "components": [
          {"kind": "BoxCollider2D"}, {"kind": "DraggableItem", "settings": {"targetPlace": "Place"}}]},
        {"name": "Watch", "components": [
          {"kind": "DragDropControl", "settings": {"draggableItems": [{"object": "Piece"}]}}]}]})";
    // The two replays press and release at the same points and differ by one move between them. A
    // release does not carry the piece along by itself, so without the move it stays where it was
    // and does not snap.
    const struct {
        const char* what;
        const char* replay;
        bool snaps;
    } cases[] = {
        {"a release far away without a move between",
         R"({"input": [{"frame": 2, "press": [540, 384]}, {"frame": 4, "release": [540, 1344]}]})", false},
        {"moved while held, then released",
         R"({"input": [{"frame": 2, "press": [540, 384]}, {"frame": 3, "move": [540, 1344]},
                       {"frame": 4, "release": [540, 1344]}]})",
         true},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder.Path() / "game.json",
                  R"({"scenes": [{"name": "Drag", "index": 0, "file": "drag.json"}]})");
        WriteFile(folder.Path() / "drag.json", scene);
        WriteFile(folder.Path() / "replay.json", c.replay);
        RunOptions options;
        options.gameFile = folder.Path() / "game.json";
        options.replayFile = folder.Path() / "replay.json";
        options.frames = 6;
        const std::string transcript = RunToText(options);
        // Comparing the two truth values checks both directions: the event must come in the frame
        // of the release, 4 / 60 = 0.067 s, when the piece snaps, and be absent there when it does
        // not.
        EXPECT_EQ(transcript.find("frame 4 (0.067 s): game event \"NextScene\"\n") != std::string::npos,
                  c.snaps)
            << c.what << "\n"
            << transcript;
        // Here the flag also stands for whether the replay has a move, since that is the one case
        // that snaps. The release at the same point must not be told as a move.
        EXPECT_EQ(transcript.find("input: pointer moved to (540, 1344)\n") != std::string::npos, c.snaps)
            << c.what;
    }
}

TEST(RunGameTest, ATapAtAButtonsPlaceDoesWhatAClickByItsPathDoes) {
    // The demo's button scene: Red, Green and Blue, 240 pixels square, at x -300, 0 and 300 of the
    // screen's centre row. A tap at (240, 960) is on Red; one at (390, 960) falls between Red and Green.
    const auto run = [](const std::string& replay) {
        TemporaryFolder folder;
        WriteFile(folder.Path() / "replay.json", replay);
        RunOptions options;
        options.gameFile = kPimo / "game.json";
        options.scene = "ButtonPress";
        options.replayFile = folder.Path() / "replay.json";
        // The last entry of both replays is in frame 6, so the effects of the final press have
        // time to appear.
        options.frames = 12;
        std::string kept;
        std::istringstream lines(RunToText(options));
        for (std::string line; std::getline(lines, line);) {
            // Input lines name a click by its path and a tap by its position, so they differ by
            // nature. What is left is what the game did, and that must be equal.
            if (line.find("input: ") == std::string::npos) {
                kept += line + "\n";
            }
        }
        return kept;
    };
    // Three presses at frames 2, 4 and 6. The replay below reaches the same buttons in the same
    // frames, so even the frame numbers in the two transcripts can match.
    const std::string byPath = run(R"({"input": [
        {"frame": 2, "click": "Canvas/Red"}, {"frame": 4, "click": "Canvas/Blue"},
        {"frame": 6, "click": "Canvas/Green"}]})");
    // Blue is centred at 840, so it covers 720 to 960 across and 840 to 1080 up: the tap at (910,
    // 1010) is off its centre but inside. The taps in frames 3 and 5 miss, one in the gap from 360
    // to 420, the other above the row, and must leave no trace.
    const std::string byPlace = run(R"({"input": [
        {"frame": 2, "tap": [240, 960]}, {"frame": 3, "tap": [390, 960]}, {"frame": 4, "tap": [910, 1010]},
        {"frame": 5, "tap": [540, 1200]}, {"frame": 6, "tap": [540, 960]}]})");
    // Two transcripts in which no button worked would be equal too, so this first makes sure that
    // the third press was counted.
    EXPECT_NE(byPath.find("Button 2 pressed! Total: 3/5"), std::string::npos) << byPath;
    EXPECT_EQ(byPlace, byPath);
}

TEST(RunGameTest, InTheMemoryGameThePauseScreenBlocksThePadThatATapOtherwiseReaches) {
    // Screen pixels of the demo's memory game: Play and Go on at (540, 760), pad buttons 0 and 3 at
    // (340, 1060) and (740, 660). Round 1 asks for button 0; its pad opens at 2 s.
    const struct {
        const char* what;
        // A piece of the replay's input list, put between the taps common to both cases. It has to
        // end in a comma to keep the joined JSON valid.
        const char* middle;
        // Tells whether the tap on button 3 at 2.4 s gets through. While paused it must not, and
        // the tap at 2.6 s then lets the game go on in time for the right button at 3.0 s.
        bool wrongPress;
    } cases[] = {
        {"pad open", R"({"at": 2.4, "tap": [740, 660]},)", true},
        {"paused over it",
         R"({"at": 2.2, "button": "Cancel"}, {"at": 2.4, "tap": [740, 660]}, {"at": 2.6, "tap": [540, 760]},)",
         false},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        // Both cases begin with a tap on Play at 0.5 s and end with one on button 0, the right
        // answer of round 1, at 3.0 s.
        WriteFile(folder.Path() / "replay.json",
                  std::string(R"({"input": [{"at": 0.5, "tap": [540, 760]}, )") + c.middle +
                      R"( {"at": 3.0, "tap": [340, 1060]}]})");
        RunOptions options = MemoryGame("MemoryRepeatGame.json");
        // Takes the place of the replay named in the call above; the game file and the scene are
        // what is wanted from there.
        options.replayFile = folder.Path() / "replay.json";
        options.seconds = 3.5;
        const std::string transcript = RunToText(options);
        EXPECT_EQ(transcript.find("\"MemoryWrong\" played") != std::string::npos, c.wrongPress)
            << c.what << "\n"
            << transcript;
        // The right tap at 3.0 s falls in frame 3 * 60 = 180. It counts just when no wrong press
        // came before, so the two checks are opposites.
        EXPECT_EQ(transcript.find("frame 180 (3.000 s): sound \"MemoryCorrect\" played") != std::string::npos,
                  !c.wrongPress)
            << c.what << "\n"
            << transcript;
    }
}

TEST(CheckGameTest, ASoundFileMissingOrUndecodableIsAProblemThatARunOnlyWarnsOf) {
    TemporaryFolder folder;
    // The scene uses one of the two clips and nothing refers to the other, yet both are reported:
    // clips are checked because the game lists them.
    WriteFile(folder.Path() / "game.json", R"({"scenes": [{"name": "Hush", "index": 0, "file": "hush.json"}],
        "assets": {"soundClips": [{"id": "Gone", "file": "gone.wav"}, {"id": "Junk", "file": "sounds/junk.ogg"}]}})");
    WriteFile(folder.Path() / "hush.json", R"({"objects": [{"name": "Speaker", "components": [
        {"kind": "SoundSource", "settings": {"clip": "Junk"}}]}]})");
    WriteFile(folder.Path() / "sounds" / "junk.ogg", "no sound in here");
    const std::string gone = (folder.Path() / "gone.wav").generic_string();
    const std::string junk = (folder.Path() / "sounds" / "junk.ogg").generic_string();

    std::ostringstream out;
    EXPECT_EQ(CheckGame(folder.Path() / "game.json", out), 1);
    // Takes the first line with its line break. If there were none, npos + 1 would wrap to 0 and
    // the empty piece would fail the comparison.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1),
              gone + ": sound clip \"Gone\": the file is missing; it plays silent\n");
    EXPECT_NE(out.str().find(junk + ": sound clip \"Junk\": it cannot be decoded as WAV or OGG"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("2 problems in "), std::string::npos) << out.str();

    RunOptions options;
    options.gameFile = folder.Path() / "game.json";
    options.frames = 2;
    // The same game that check refuses still runs. RunToText also requires an empty problems
    // stream, so the complaints have to be in the transcript.
    const std::string transcript = RunToText(options);
    const std::string warning = "frame 0 (0.000 s): warning: ";
    // Found at position 0 means that both warnings open the transcript, in the order the game
    // lists the clips, ahead of the loaded scene.
    EXPECT_EQ(
        transcript.find(warning + gone + ": sound clip \"Gone\": the file is missing; it plays silent\n" +
                        warning + junk + ": sound clip \"Junk\": it cannot be decoded"),
        0u)
        << transcript;
    EXPECT_NE(transcript.find("end of the run in scene \"Hush\""), std::string::npos) << transcript;
}

TEST(RunGameTest, EachWatchTellsItsValueWhenItChanges) {
    // Values are told at frame 0 as the scene file gives them, so texts set by running code are
    // empty there and change in frame 1. An object without the component is told at once, but a
    // path that matches nothing only at the end, since a later scene might still have it.
    const struct {
        const char* watch;
        std::vector<const char*> lines;  // every line of this watch, in order
    } cases[] = {
        {"Canvas/Counter:TextLabel.text",
         {"frame 0 (0.000 s): watch Canvas/Counter:TextLabel.text = \"\"",
          "frame 1 (0.017 s): watch Canvas/Counter:TextLabel.text = \"0/5\"",
          "frame 30 (0.500 s): watch Canvas/Counter:TextLabel.text = \"1/5\"",
          "frame 60 (1.000 s): watch Canvas/Counter:TextLabel.text = \"2/5\""}},
        {"Flow:StateMachine.currentState",
         {"frame 0 (0.000 s): watch Flow:StateMachine.currentState = \"\"",
          "frame 1 (0.017 s): watch Flow:StateMachine.currentState = \"Pressing\""}},
        {"Canvas/Red:position", {"frame 0 (0.000 s): watch Canvas/Red:position = [-300, 0, 0]"}},
        {"Canvas/Red:UiImage.sprite", {"frame 0 (0.000 s): watch Canvas/Red:UiImage.sprite = \"ButtonRed\""}},
        {"Canvas/Red:active", {"frame 0 (0.000 s): watch Canvas/Red:active = true"}},
        {"Canvas/Red:TextLabel.text",
         {"frame 0 (0.000 s): watch Canvas/Red:TextLabel.text = no TextLabel on the object"}},
        {"Canvas/Nope:active",
         {"frame 60 (1.000 s): watch Canvas/Nope:active: no object at that path in any scene played"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watch);
        RunOptions options;
        options.gameFile = kPimo;
        options.scene = "ButtonPress";
        options.replayFile = kPimo / "replays" / "ButtonPress.json";
        // The press at 1.000 s falls in frame 60, so the run has to include that frame for the
        // last counter line to appear.
        options.frames = 60;
        // One watch a run, so every line picked out below belongs to it.
        options.watches = {c.watch};
        std::istringstream transcript(RunToText(options));
        std::vector<std::string> lines;
        for (std::string line; std::getline(transcript, line);) {
            if (line.find("watch ") != std::string::npos) {
                lines.push_back(line);
            }
        }
        // The lists must be equal in full, which also shows that a value that stays the same is
        // not told again. The expected lines become std::string first, because char pointers would
        // be compared by address.
        EXPECT_EQ(lines, std::vector<std::string>(c.lines.begin(), c.lines.end()));
    }
}

TEST(RunGameTest, AWatchOfNoKindOrFieldIsToldAndTheRunGoesOn) {
    RunOptions options = Tour();
    // Run at once, before the watches are set, to have the transcript without them. The lambda
    // holds the options by reference, so the order of these two statements matters.
    const std::string plain = [&] {
        std::ostringstream out;
        std::ostringstream problems;
        RunGame(options, out, problems);
        return out.str();
    }();
    // One watch for each way to go wrong: a kind that differs by one capital letter, a field the
    // kind does not have, and a path with nothing after it.
    options.watches = {"Canvas:Textlabel.text", "Canvas:TextLabel.txt", "Canvas"};
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(RunGame(options, out, problems), 0);
    // Watches that are refused leave no line in the transcript. Their messages go to the problems
    // stream, in the order the watches were given, and the code stays 0.
    EXPECT_EQ(out.str(), plain);
    EXPECT_EQ(
        problems.str(),
        "pimo: cannot watch \"Canvas:Textlabel.text\": no component kind \"Textlabel\" (did you mean "
        "\"TextLabel\"?) (or watch position or active)\n"
        "pimo: cannot watch \"Canvas:TextLabel.txt\": TextLabel declares no field \"txt\" (did you mean "
        "\"text\"?)\n"
        "pimo: cannot watch \"Canvas\": expected PATH:position, PATH:active or PATH:Kind.field, e.g. "
        "Canvas/Score:TextLabel.text\n");
}

TEST(CheckGameTest, TheDemoGameChecksClean) {
    std::ostringstream out;
    // Warnings do not change the result: it is 0 although three sprites have no picture and a clip
    // has no sound. The report is compared whole, so a new scene, sprite or clip in the tour needs
    // a change here.
    EXPECT_EQ(CheckGame(kTour / "game.json", out), 0);
    // Its sprites have no pictures yet, nor its chime a sound file: warnings, not problems.
    EXPECT_EQ(out.str(),
              (kTour / "game.json").generic_string() +
                  ": 3 scenes checked, no problems\n"
                  "warning: 3 sprites have no picture and draw as placeholders: \"Sun\", \"Flower\", "
                  "\"Bee\"\n"
                  "warning: 1 sound clip has no sound file and plays silent: \"Chime\"\n");
}

TEST(CheckGameTest, AGamesFolderStandsForItsGameFile) {
    std::ostringstream byFolder;
    std::ostringstream byFile;
    EXPECT_EQ(CheckGame(kPimo, byFolder), 0);
    EXPECT_EQ(CheckGame(kPimo / "game.json", byFile), 0);
    // The reports agree even in the path they name, so a folder has to be turned into its game
    // file before anything is written about it.
    EXPECT_EQ(byFolder.str(), byFile.str());
    // A folder with no game file in it says so by the file it looked for.
    TemporaryFolder empty;
    std::ostringstream missing;
    EXPECT_EQ(CheckGame(empty.Path(), missing), 1);
    EXPECT_NE(missing.str().find((empty.Path() / "game.json").generic_string() + ": no such file"),
              std::string::npos)
        << missing.str();

    RunOptions folder = Tour();
    folder.gameFile = kTour;
    EXPECT_EQ(RunToText(folder), RunToText(Tour()));
}

TEST(CheckGameTest, SpritePicturesAreCheckedAndStayInsideTheGamesFolder) {
    TemporaryFolder folder;
    const std::filesystem::path game = folder.Path() / "game.json";
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    write(folder.Path() / "scenes/a.json", R"({"objects": []})");
    // One row of two grey pixels, with the filter byte that PNG puts before each row. The length
    // is given because the first byte is zero and would otherwise end the string.
    write(folder.Path() / "images/sun.png",
          platform::testing::PngBytes(2, 1, platform::testing::kPngGrey, std::string("\0\x80\xff", 3)));
    // A piece without the outer braces, so that further keys can be joined to it for each case.
    const std::string scenes = R"("scenes": [{"name": "A", "index": 0, "file": "scenes/a.json"}])";
    struct Case {
        std::string sprites;
        int result;
        std::string expected;  // a piece of the report
    };
    // A picture that is missing or not named at all gives a warning and 0, since the sprite can be
    // drawn as a placeholder. A path that leaves the folder or is absolute, or a setting of the
    // wrong form or range, gives 1.
    const Case cases[] = {
        {R"({"id": "Sun", "image": "images/sun.png", "pivot": [0.5, 0], "pixelsPerUnit": 64})", 0,
         "no problems\n"},
        {R"({"id": "Moon", "image": "images/moon.png"})", 0, "warning: the picture of sprite \"Moon\", "},
        {R"("Star")", 0, "warning: 1 sprite has no picture and draw as placeholders: \"Star\""},
        {R"({"id": "Out", "image": "../outside.png"})", 1, "leaves the game's folder"},
        {R"({"id": "Abs", "image": "/etc/passwd"})", 1, "must be relative to the game's folder"},
        {R"({"id": "Bad", "image": "images/sun.png", "pixelsPerUnit": 0})", 1, "pixels per world unit"},
        {R"({"id": "Bad", "image": "images/sun.png", "pivot": "middle"})", 1, "expected [x, y]"},
    };
    for (const Case& test : cases) {
        write(game, "{" + scenes + R"(, "assets": {"sprites": [)" + test.sprites + "]}}");
        std::ostringstream out;
        EXPECT_EQ(CheckGame(game, out), test.result) << test.sprites << "\n" << out.str();
        EXPECT_NE(out.str().find(test.expected), std::string::npos) << test.sprites << "\n" << out.str();
    }
    // A width of zero is refused like a malformed size, though the list has the right number of
    // entries.
    write(game, "{" + scenes + R"(, "designSize": [0, 100]})");
    std::ostringstream out;
    EXPECT_EQ(CheckGame(game, out), 1);
    EXPECT_NE(out.str().find("expected [width, height] in pixels"), std::string::npos) << out.str();
}

// What the game would refuse to draw, or to play, check refuses too, with the reason. The run draws or
// plays without it, so a run only warns.
TEST(CheckGameTest, APictureOrSoundThatWillNotDecodeIsAProblemWithItsReason) {
    using platform::testing::kPngGrey;
    using platform::testing::PngBytes;
    using platform::testing::WavBytes;
    // Eight rows of one filter byte and eight grey pixels, 72 bytes in all. This is the sound
    // picture that stands in the folder unless a case replaces it.
    const std::string whole = PngBytes(8, 8, kPngGrey, std::string(8 * 9, '\0'));
    // The two huge pictures carry four rows of data or none, so their message has to come from the
    // size in the header, before decoding. The cut of 20 bytes takes more than the 12 of PNG's
    // closing chunk and so reaches into what comes before it.
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        std::string expected;
    } cases[] = {
        // 32768 x 32768 once crashed the game (its byte count overflowed); 100000 x 100000 took gigabytes.
        {"overflowing size", "images/sun.png", PngBytes(32768, 32768, kPngGrey, std::string(4 * 32769, '\0')),
         "the picture of sprite \"Sun\" cannot be used: it is 32768 x 32768 pixels, more than the 8192 "
         "pixels a side a picture may have; it draws as a placeholder"},
        {"header bomb", "images/sun.png", PngBytes(100000, 100000, kPngGrey, ""),
         "the picture of sprite \"Sun\" cannot be used: it is 100000 x 100000 pixels"},
        {"truncated", "images/sun.png", whole.substr(0, whole.size() - 20),
         "the picture of sprite \"Sun\" cannot be used: its PNG data does not decode"},
        {"not a picture", "images/sun.png", "GIF89a, or so it says",
         "the picture of sprite \"Sun\" cannot be used: it is not a PNG picture"},
        {"empty WAV", "sounds/tick.wav", WavBytes(""),
         "sound clip \"Tick\": it holds no sound; it plays silent"},
        // Half of a 16-bit sample: not one whole frame.
        {"part of a frame", "sounds/tick.wav", WavBytes("\x10"), "sound clip \"Tick\": it holds no sound"},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        WriteFile(folder.Path() / "scenes/a.json", R"({"objects": []})");
        WriteFile(folder.Path() / "images/sun.png", whole);
        // 400 bytes make 200 whole samples of 16 bits, so this sound passes in the cases about
        // pictures.
        WriteFile(folder.Path() / "sounds/tick.wav", WavBytes(std::string(400, '\x10')));
        // Written last, over one of the two good files. The other stays good, which is why the
        // report must count exactly one problem.
        WriteFile(folder.Path() / c.file, c.bytes);
        WriteFile(folder.Path() / "game.json",
                  R"({"scenes": [{"name": "A", "index": 0, "file": "scenes/a.json"}], "assets": {
                  "sprites": [{"id": "Sun", "image": "images/sun.png"}],
                  "soundClips": [{"id": "Tick", "file": "sounds/tick.wav"}]}})");
        std::ostringstream out;
        EXPECT_EQ(CheckGame(folder.Path() / "game.json", out), 1) << c.what << "\n" << out.str();
        EXPECT_NE(out.str().find((folder.Path() / c.file).generic_string() + ": " + c.expected),
                  std::string::npos)
            << c.what << "\n"
            << out.str();
        EXPECT_NE(out.str().find("1 problem in "), std::string::npos) << c.what << "\n" << out.str();
    }
}

// A pipe where a picture or a sound should be is refused as what it is, without waiting for a writer.
TEST(CheckGameTest, APipeAsAPictureOrASoundIsAProblemAndNothingWaits) {
    TemporaryFolder folder;
    WriteFile(folder.Path() / "scenes/a.json", R"({"objects": []})");
    // The pipes need their folders made first, as mkfifo makes none.
    std::filesystem::create_directories(folder.Path() / "images");
    std::filesystem::create_directories(folder.Path() / "sounds");
    // ASSERT ends the test if a pipe cannot be made, because the check would then report a missing
    // file and say nothing about pipes.
    ASSERT_EQ(::mkfifo((folder.Path() / "images/sun.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((folder.Path() / "sounds/tick.wav").c_str(), 0644), 0);
    WriteFile(folder.Path() / "game.json",
              R"({"scenes": [{"name": "A", "index": 0, "file": "scenes/a.json"}], "assets": {
              "sprites": [{"id": "Sun", "image": "images/sun.png"}],
              "soundClips": [{"id": "Tick", "file": "sounds/tick.wav"}]}})");
    ::alarm(20);  // a pipe opened for reading waits for a writer: a regression ends here, not in a hang
    std::ostringstream out;
    EXPECT_EQ(CheckGame(folder.Path() / "game.json", out), 1) << out.str();
    ::alarm(0);
    // The loop variable is a std::string made from each literal, so that it can be joined to the
    // folder's path. Each message must name its own file and what is used in its place.
    for (const std::string expected :
         {"images/sun.png: the picture of sprite \"Sun\" cannot be used: the file is not a plain file; "
          "it draws as a placeholder\n",
          "sounds/tick.wav: sound clip \"Tick\": the file is not a plain file; it plays silent\n"}) {
        EXPECT_NE(out.str().find(folder.Path().generic_string() + "/" + expected), std::string::npos)
            << out.str();
    }
    EXPECT_NE(out.str().find("2 problems in "), std::string::npos) << out.str();
}

// A number that the file holds as a finite double but the game would hold as an infinite float is a problem
// of the file at its place, whichever file gives it; a large one that fits a float checks clean.
TEST(CheckGameTest, ANumberTooLargeForAFloatIsAProblemWhereverTheGameGivesIt) {
    // The largest float is about 3.4028e38, so 3.5e38 is just too large and 3.4e38, of either
    // sign, just fits. All of these are finite as doubles, so reading the JSON alone would not
    // catch them.
    const struct {
        const char* what;
        std::string scene;
        std::string game;   // the game file's keys besides its scenes
        std::string where;  // "file:line:column: ... (at pointer)" as a piece of the report
    } cases[] = {
        {"a scene's one-number scale", R"({"objects": [{"name": "A", "scale": 1e300}]})", "",
         "a.json:1:37: the number does not fit a 32-bit float (at /objects/0/scale)"},
        {"a scene's position", R"({"objects": [{"name": "A", "position": [0, 3.5e38]}]})", "",
         "a.json:1:44: the number does not fit a 32-bit float (at /objects/0/position/1)"},
        {"a keyframe's value", R"({"objects": []})",
         R"(, "animations": {"clips": [{"id": "Spin", "tracks": [{"property": "rotation",
             "keys": [{"time": 0, "value": 1e308}]}]}]})",
         "game.json:2:44: the number does not fit a 32-bit float (at "
         "/animations/clips/0/tracks/0/keys/0/value)"},
        {"a sprite's pivot", R"({"objects": []})",
         R"(, "assets": {"sprites": [{"id": "Sun", "pivot": [1e300, 0]}]})",
         "game.json:1:106: the number does not fit a 32-bit float (at /assets/sprites/0/pivot/0)"},
        {"large numbers that fit", R"({"objects": [{"name": "A", "scale": 3.4e38, "rotation": -3.4e38}]})",
         R"(, "animations": {"clips": [{"id": "Spin", "tracks": [{"property": "rotation",
             "keys": [{"time": 0, "value": 3.4e38}]}]}]}, "assets": {"sprites": [{"id": "Sun", "pivot": [3.4e38, 0]}]})",
         "no problems"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TemporaryFolder folder;
        WriteFile(folder.Path() / "a.json", test.scene);
        // The extra keys begin with a comma and follow the scenes on the same line. The scenes
        // part fills 56 columns, which puts the pivot's first number at column 106; a change to
        // this text moves the places expected above.
        WriteFile(folder.Path() / "game.json",
                  R"({"scenes": [{"name": "A", "index": 0, "file": "a.json"}])" + test.game + "}");
        std::ostringstream out;
        // The text to look for also decides the result: 0 for the case that checks clean, 1 for
        // those that name a place.
        const bool clean = test.where == "no problems";
        EXPECT_EQ(CheckGame(folder.Path() / "game.json", out), clean ? 0 : 1) << out.str();
        EXPECT_NE(out.str().find(test.where), std::string::npos) << out.str();
    }
}

}  // namespace
}  // namespace pimo
