// pimo: checks a game's scene files, and plays a game headless at a fixed frame time while printing what
// happens, optionally driven by a replay of timed input.

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/edit/edit_command.h"
#include "app/kinds_command.h"
#include "app/play/play_command.h"
#include "platform/text/text_format.h"

// Turns the command line into one call of CheckGame, ListKinds, WriteSchema, RunGame, PlayGame or
// EditGame and returns that call's result as the exit code. Options are first bound to local
// variables, many of them fields of the options structs, which therefore have to outlive the
// parse. Parsing then fills and validates them, and the values that need a second step (window
// sizes, lengths) are copied into the structs just before the call. The order is fixed: declare,
// bind, parse, copy, call.
int main(int argc, char** argv) {
    // Each device starts and ends only its own part of SDL (the window its video, the sound its audio);
    // what SDL keeps beyond them is ended once, here, after every device has gone.
    struct EndSdl {
        // Being the first local declared, endSdl is destroyed last on each way out of main,
        // including the early returns and the parser's own exit. Moving it below other locals
        // would end SDL before they are gone.
        ~EndSdl() { SDL_Quit(); }
    } endSdl;
    CLI::App app{"Checks Pimo games and plays them, in a window or headless."};
    // Exactly one subcommand is required, so at most one parsed() test below succeeds, and once
    // the others have failed the command can only be run.
    app.require_subcommand(1);

    std::filesystem::path checkFile;
    CLI::App* check = app.add_subcommand(
        "check",
        "Checks every scene of a game; prints each problem with its file, line and column, and exits "
        "with 1 when there is any.");
    check
        ->add_option("GAME", checkFile,
                     "The game file (game.json) listing the scenes and assets, or the game's folder.")
        ->required();

    // Stays empty when KIND is left out, which asks ListKinds for all the kinds.
    std::string kindName;
    CLI::App* kindsCommand = app.add_subcommand(
        "kinds",
        "Lists every component kind a scene may use, from the kinds' own declarations: each setting's "
        "name, type, range or members, default and meaning, the state a script reads by name, and the "
        "operations that click lists, messages and delayed calls reach.");
    kindsCommand->add_option("KIND", kindName, "Only this kind, e.g. TextLabel.");

    // The initial value is what WriteSchema receives when WHICH is left out; a given value has
    // passed IsMember, so the function sees no word but scene or game.
    std::string schemaWhich = "scene";
    std::string schemaFile;
    CLI::App* schemaCommand = app.add_subcommand(
        "schema",
        "Writes a JSON Schema of scene files (from the kinds' declarations) or of game files, for an "
        "editor's completion and checks as you type; `pimo check` still checks what a schema cannot: "
        "paths, asset ids and scene names.");
    schemaCommand->add_option("WHICH", schemaWhich, "scene (default) or game.")
        ->check(CLI::IsMember({"scene", "game"}));
    schemaCommand->add_option("--output,-o", schemaFile, "The file to write (default: standard output).");

    pimo::RunOptions run;
    // The length options land in plain variables first and reach run only if they were given. That
    // keeps an omitted option apart from an explicit zero: `--frames 0` sets run.frames to 0,
    // while no --frames leaves the field as RunOptions made it.
    double seconds = 0.0;
    uint64_t frames = 0;
    CLI::App* runCommand = app.add_subcommand(
        "run",
        "Plays the game headless and prints a transcript: frame and time, log lines with their channel, "
        "game events, state-machine events, scene loads, input, sounds. The same game, seed and replay "
        "print the same transcript.");
    runCommand->add_option("GAME", run.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    runCommand->add_option("--scene", run.scene,
                           "The scene to start in, by name (default: the scene of index 0).");
    // The handle is kept so that --frames can exclude it; giving both is a parse error, and no
    // order of precedence between them is needed later.
    CLI::Option* secondsOption =
        runCommand
            ->add_option("--seconds", seconds, "How long to play, in seconds of real time (default 30).")
            ->check(CLI::Range(0.0, 86400.0));
    runCommand->add_option("--frames", frames, "How many frames to play, instead of --seconds.")
        ->check(CLI::Range(uint64_t{0}, uint64_t{10000000}))
        ->excludes(secondsOption);
    // The lower bound is above zero, so that each frame moves time forward.
    runCommand
        ->add_option(
            "--dt", run.frameSeconds,
            "The fixed frame time, in seconds (default 1/60); replay times are rounded up to frames.")
        ->check(CLI::Range(0.0001, 1.0));
    runCommand->add_option("--seed", run.seed, "The seed of the game's random numbers (default 24301).");
    runCommand->add_option(
        "--input", run.replayFile,
        "A replay file (JSON) of timed input: pointer taps, presses and releases, touches, keys, "
        "the named buttons Submit and Cancel, and clicks on UI buttons by object path.");
    runCommand->add_option(
        "--watch", run.watches,
        "A value to follow, told in the transcript whenever it changes (repeatable): PATH:position, "
        "PATH:active, or PATH:Kind.field for a declared setting or state, e.g. Canvas/Score:TextLabel.text.");
    runCommand->add_option(
        "--settings", run.settingsFile,
        "The stored-settings file to read and write (default: a fresh one, removed after the "
        "run, so that runs repeat).");
    runCommand->add_flag("--sound", run.sound,
                         "Also plays the sounds on the sound output, at the pace they are heard: the run "
                         "then takes as long as its seconds.");

    // A CLI11 check returns an empty string to accept the text and a message to refuse it. The
    // play and edit commands share this one, and their later conversion to numbers relies on it.
    const auto windowSizeCheck = [](const std::string& text) {
        int width = 0;
        int height = 0;
        char x = 0;
        std::istringstream in(text);
        // For 540x960 the reads give 540, 'x' and 960, and the last one runs into the end of the
        // text, which sets eof. In 540x960p the p is left over, so eof is not set and the size is
        // refused; 540X960 fails on the letter, and a number too large for an int fails its read.
        // 16384 itself is still accepted.
        return (in >> width >> x >> height) && x == 'x' && in.eof() && width > 0 && height > 0 &&
                       width <= 16384 && height <= 16384
                   ? std::string()
                   : std::string("expected WxH, e.g. 540x960");
    };
    pimo::PlayOptions play;
    std::string windowSize;
    // Held apart from play.frames because that optional being set is a signal in itself: it
    // switches PlayGame to fixed steps.
    uint64_t playFrames = 0;
    CLI::App* playCommand = app.add_subcommand(
        "play",
        "Plays the game in a window that keeps the game's shape (bars fill the rest), with mouse, touch and "
        "keys: Return submits, Escape cancels, the arrows steer. Closing the window ends the run. Needs a "
        "display; `pimo run` plays without one.");
    playCommand->add_option("GAME", play.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    playCommand->add_option("--scene", play.scene,
                            "The scene to start in, by name (default: the scene of index 0).");
    playCommand->add_option("--seed", play.seed, "The seed of the game's random numbers (default 24301).");
    playCommand
        ->add_option("--window", windowSize,
                     "The window's size in points, WxH, e.g. 540x960 (default: as large as fits the screen).")
        ->check(windowSizeCheck);
    playCommand->add_flag("--fullscreen", play.fullscreen, "Fills the screen.");
    // Kept for --record to exclude, as a run either plays a replay or makes one. CheckRun refuses
    // the same pair again, for callers that fill PlayOptions without this parser.
    CLI::Option* playInput = playCommand->add_option(
        "--input", play.replayFile,
        "A replay file (JSON, as for `run`) played into the window at the fixed frame time.");
    playCommand
        ->add_option(
            "--record", play.recordFile,
            "Writes what the player does to this replay file when the run ends; the run steps at the "
            "fixed frame time from fresh stored settings (unless --settings), so that "
            "`pimo run --input FILE` with the same --scene and --seed prints the same transcript.")
        ->excludes(playInput);
    // PlayGame polls for changed files once per frame, after the runtime's frame and before
    // drawing.
    playCommand->add_flag(
        "--reload", play.reload,
        "Watches the game's scene files: one that changes is checked, and the running scene "
        "restarts from it when it is good (stored settings and class-wide state stay); a "
        "bad one is reported and changes nothing.");
    // Starts at 1, unlike the same option of run: frames are counted from 1, and with 0 the loop
    // would end before drawing anything.
    playCommand
        ->add_option("--frames", playFrames,
                     "Stops after this many frames, stepped at the fixed frame time of `run` (1/60 s).")
        ->check(CLI::Range(uint64_t{1}, uint64_t{10000000}));
    CLI::Option* screenshotOption =
        playCommand->add_option("--screenshot", play.screenshot,
                                "With --frames: writes the last frame, at the window's size, to this PNG "
                                "file and exits. The same run "
                                "gives the same picture every time; the player's own input is left out.");
    // Turns off the window's vsync and the clock's pacing. In a run with fixed steps the frame
    // time stays the same, so only the waiting goes.
    playCommand->add_flag(
        "--fast", play.fast,
        "Steps as fast as the device draws: with --input or --frames not paced to real time, and free "
        "play not held to the display's refresh rate.");
    // When this is left empty and --record is given, PlayGame uses a settings.json in a temporary
    // folder instead.
    playCommand->add_option("--settings", play.settingsFile,
                            "The stored-settings file (default: the player's own, where progress is kept).");

    pimo::EditOptions edit;
    std::string editWindowSize;
    uint64_t editFrames = 0;
    CLI::App* editCommand = app.add_subcommand(
        "edit",
        "Opens a scene for editing in a window: the scene as the game draws it (only the kinds that run "
        "while editing move), its tree, and the selected object's outlines and guides. A click selects what "
        "is on top, Tab what lies beneath; middle drag pans the view, the wheel zooms it; Ctrl+S saves the "
        "scene file, changing only what was edited. Needs a display.");
    editCommand->add_option("GAME", edit.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    editCommand->add_option("--scene", edit.scene,
                            "The scene to open, by name (default: the scene of index 0).");
    editCommand
        ->add_option("--window", editWindowSize, "The window's size in points, WxH (default 1280x800).")
        ->check(windowSizeCheck);
    editCommand
        ->add_option("--frames", editFrames, "Stops after this many frames, stepped at a fixed frame time.")
        ->check(CLI::Range(uint64_t{1}, uint64_t{10000000}));
    CLI::Option* editScreenshot =
        editCommand->add_option("--screenshot", edit.screenshot,
                                "With --frames: writes the last frame, at the window's size, to this PNG.");
    editCommand->add_option(
        "--select", edit.select,
        "Selects the object at this path of names (\"Canvas/Title\") as the scene opens.");

    // Has to follow the last add_option, since the bound variables get their values here. On a
    // parse error, and also for --help, the macro prints the text and returns from main, so
    // nothing below runs.
    CLI11_PARSE(app, argc, argv);
    try {
        if (check->parsed()) {
            return pimo::CheckGame(checkFile, std::cout);
        }
        if (kindsCommand->parsed()) {
            return pimo::ListKinds(kindName, std::cout, std::cerr);
        }
        if (schemaCommand->parsed()) {
            return pimo::WriteSchema(schemaWhich, schemaFile, std::cout, std::cerr);
        }
        if (playCommand->parsed()) {
            // Without --window the width and height keep the values PlayOptions gave them.
            if (!windowSize.empty()) {
                char x = 0;
                // Splits 540x960 into 540, the letter and 960. The reads are not tested because
                // windowSizeCheck has already made the same ones on this text.
                std::istringstream(windowSize) >> play.windowWidth >> x >> play.windowHeight;
            }
            // Tests whether the option was given, not its value. Copying playFrames regardless
            // would set the optional to 0 and end every run before its first frame.
            if (playCommand->count("--frames") > 0) {
                play.frames = playFrames;
            }
            // DrawFrame takes the picture on the frame equal to options.frames and looks at
            // nothing else for it. A replay's own length does not count, so --screenshot with
            // --input still needs --frames.
            if (screenshotOption->count() > 0 && !play.frames) {
                std::cerr << "pimo: --screenshot needs --frames N, the frame to take\n";
                return 2;
            }
            const int result = pimo::PlayGame(play, std::cout, std::cerr);
            // Flushed here so that the transcript is out before SDL is ended on the way out of
            // main.
            std::cout.flush();
            return result;
        }
        if (editCommand->parsed()) {
            if (!editWindowSize.empty()) {
                char x = 0;
                std::istringstream(editWindowSize) >> edit.windowWidth >> x >> edit.windowHeight;
            }
            // As for play, the optional stays empty unless --frames was given.
            if (editCommand->count("--frames") > 0) {
                edit.frames = editFrames;
            }
            if (editScreenshot->count() > 0 && !edit.frames) {
                std::cerr << "pimo: --screenshot needs --frames N, the frame to take\n";
                return 2;
            }
            const int result = pimo::EditGame(edit, std::cout, std::cerr);
            std::cout.flush();
            return result;
        }
        // Reached by the run command alone. The parser lets at most one of the two lengths
        // through, and with neither given RunOptions keeps its own.
        if (runCommand->count("--seconds") > 0) {
            run.seconds = seconds;
        }
        if (runCommand->count("--frames") > 0) {
            run.frames = frames;
        }
        const int result = pimo::RunGame(run, std::cout, std::cerr);
        std::cout.flush();
        return result;
    } catch (const std::exception& error) {
        // The message may hold any text, so its control characters are escaped before it reaches
        // the terminal.
        std::cerr << "pimo: " << platform::EscapeControlCharacters(error.what()) << "\n";
        // PlayGame returns 0, 1, 2 or 4, so for play a 3 tells a caller that an exception ended
        // the run. By now unwinding has destroyed the window and the other devices, and SDL is
        // ended after this return.
        return 3;
    }
}
