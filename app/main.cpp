// pimo: checks a game's scene files, and plays a game headless at a fixed frame time while printing what
// happens, optionally driven by a replay of timed input.

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/edit/edit_command.h"
#include "app/kinds_command.h"
#include "app/play/play_command.h"
#include "platform/text/text_format.h"

namespace {

// What each command reads from the command line, at addresses that stay put while the line is parsed.
struct CheckArguments {
    CLI::App* command = nullptr;
    std::filesystem::path gameFile;
};

struct KindsArguments {
    CLI::App* command = nullptr;
    std::string kindName;
};

struct SchemaArguments {
    CLI::App* command = nullptr;
    std::string which = "scene";
    std::string file;
};

struct RunArguments {
    CLI::App* command = nullptr;
    pimo::RunOptions options;
    double seconds = 0.0;
    uint64_t frames = 0;
};

struct PlayArguments {
    CLI::App* command = nullptr;
    pimo::PlayOptions options;
    std::string windowSize;
    uint64_t frames = 0;
    CLI::Option* screenshot = nullptr;
};

struct EditArguments {
    CLI::App* command = nullptr;
    pimo::EditOptions options;
    std::string windowSize;
    uint64_t frames = 0;
    CLI::Option* screenshot = nullptr;
};

// Empty when the text is a window size WxH within what a screen can hold; the complaint otherwise.
std::string WindowSizeProblem(const std::string& text) {
    int width = 0;
    int height = 0;
    char x = 0;
    std::istringstream in(text);
    return (in >> width >> x >> height) && x == 'x' && in.eof() && width > 0 && height > 0 &&
                   width <= 16384 && height <= 16384
               ? std::string()
               : std::string("expected WxH, e.g. 540x960");
}

// A size already checked by WindowSizeProblem; an empty text leaves the defaults.
void ReadWindowSize(const std::string& text, int& width, int& height) {
    if (!text.empty()) {
        char x = 0;
        std::istringstream(text) >> width >> x >> height;
    }
}

// `pimo check GAME`.
void AddCheck(CLI::App& app, CheckArguments& arguments) {
    arguments.command = app.add_subcommand(
        "check",
        "Checks every scene of a game; prints each problem with its file, line and column, and exits "
        "with 1 when there is any.");
    arguments.command
        ->add_option("GAME", arguments.gameFile,
                     "The game file (game.json) listing the scenes and assets, or the game's folder.")
        ->required();
}

// `pimo kinds [KIND]`.
void AddKinds(CLI::App& app, KindsArguments& arguments) {
    arguments.command = app.add_subcommand(
        "kinds",
        "Lists every component kind a scene may use, from the kinds' own declarations: each setting's "
        "name, type, range or members, default and meaning, the state a script reads by name, and the "
        "operations that click lists, messages and delayed calls reach.");
    arguments.command->add_option("KIND", arguments.kindName, "Only this kind, e.g. TextLabel.");
}

// `pimo schema [scene|game] [-o FILE]`.
void AddSchema(CLI::App& app, SchemaArguments& arguments) {
    arguments.command = app.add_subcommand(
        "schema",
        "Writes a JSON Schema of scene files (from the kinds' declarations) or of game files, for an "
        "editor's completion and checks as you type; `pimo check` still checks what a schema cannot: "
        "paths, asset ids and scene names.");
    arguments.command->add_option("WHICH", arguments.which, "scene (default) or game.")
        ->check(CLI::IsMember({"scene", "game"}));
    arguments.command->add_option("--output,-o", arguments.file,
                                  "The file to write (default: standard output).");
}

// `pimo run GAME`, headless.
void AddRun(CLI::App& app, RunArguments& arguments) {
    arguments.command = app.add_subcommand(
        "run",
        "Plays the game headless and prints a transcript: frame and time, log lines with their channel, "
        "game events, state-machine events, scene loads, input, sounds. The same game, seed and replay "
        "print the same transcript.");
    arguments.command
        ->add_option("GAME", arguments.options.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    arguments.command->add_option("--scene", arguments.options.scene,
                                  "The scene to start in, by name (default: the scene of index 0).");
    CLI::Option* secondsOption = arguments.command
                                     ->add_option("--seconds", arguments.seconds,
                                                  "How long to play, in seconds of real time (default 30).")
                                     ->check(CLI::Range(0.0, 86400.0));
    arguments.command
        ->add_option("--frames", arguments.frames, "How many frames to play, instead of --seconds.")
        ->check(CLI::Range(uint64_t{0}, uint64_t{10000000}))
        ->excludes(secondsOption);
    arguments.command
        ->add_option(
            "--dt", arguments.options.frameSeconds,
            "The fixed frame time, in seconds (default 1/60); replay times are rounded up to frames.")
        ->check(CLI::Range(0.0001, 1.0));
    arguments.command->add_option("--seed", arguments.options.seed,
                                  "The seed of the game's random numbers (default 24301).");
    arguments.command->add_option(
        "--input", arguments.options.replayFile,
        "A replay file (JSON) of timed input: pointer taps, presses and releases, touches, keys, "
        "the named buttons Submit and Cancel, and clicks on UI buttons by object path.");
    arguments.command->add_option(
        "--watch", arguments.options.watches,
        "A value to follow, told in the transcript whenever it changes (repeatable): PATH:position, "
        "PATH:active, or PATH:Kind.field for a declared setting or state, e.g. Canvas/Score:TextLabel.text.");
    arguments.command->add_option(
        "--settings", arguments.options.settingsFile,
        "The stored-settings file to read and write (default: a fresh one, removed after the "
        "run, so that runs repeat).");
    arguments.command->add_flag(
        "--sound", arguments.options.sound,
        "Also plays the sounds on the sound output, at the pace they are heard: the run "
        "then takes as long as its seconds.");
}

// `pimo play GAME`, in a window.
void AddPlay(CLI::App& app, PlayArguments& arguments) {
    arguments.command = app.add_subcommand(
        "play",
        "Plays the game in a window that keeps the game's shape (bars fill the rest), with mouse, touch and "
        "keys: Return submits, Escape cancels, the arrows steer. Closing the window ends the run. Needs a "
        "display; `pimo run` plays without one.");
    arguments.command
        ->add_option("GAME", arguments.options.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    arguments.command->add_option("--scene", arguments.options.scene,
                                  "The scene to start in, by name (default: the scene of index 0).");
    arguments.command->add_option("--seed", arguments.options.seed,
                                  "The seed of the game's random numbers (default 24301).");
    arguments.command
        ->add_option("--window", arguments.windowSize,
                     "The window's size in points, WxH, e.g. 540x960 (default: as large as fits the screen).")
        ->check(WindowSizeProblem);
    arguments.command->add_flag("--fullscreen", arguments.options.fullscreen, "Fills the screen.");
    CLI::Option* playInput = arguments.command->add_option(
        "--input", arguments.options.replayFile,
        "A replay file (JSON, as for `run`) played into the window at the fixed frame time.");
    arguments.command
        ->add_option(
            "--record", arguments.options.recordFile,
            "Writes what the player does to this replay file when the run ends; the run steps at the "
            "fixed frame time from fresh stored settings (unless --settings), so that "
            "`pimo run --input FILE` with the same --scene and --seed prints the same transcript.")
        ->excludes(playInput);
    arguments.command->add_flag(
        "--reload", arguments.options.reload,
        "Watches the game's scene files: one that changes is checked, and the running scene "
        "restarts from it when it is good (stored settings and class-wide state stay); a "
        "bad one is reported and changes nothing.");
    arguments.command
        ->add_option("--frames", arguments.frames,
                     "Stops after this many frames, stepped at the fixed frame time of `run` (1/60 s).")
        ->check(CLI::Range(uint64_t{1}, uint64_t{10000000}));
    arguments.screenshot = arguments.command->add_option(
        "--screenshot", arguments.options.screenshot,
        "With --frames: writes the last frame, at the window's size, to this PNG "
        "file and exits. The same run "
        "gives the same picture every time; the player's own input is left out.");
    arguments.command->add_flag(
        "--fast", arguments.options.fast,
        "Steps as fast as the device draws: with --input or --frames not paced to real time, and free "
        "play not held to the display's refresh rate.");
    arguments.command->add_option(
        "--settings", arguments.options.settingsFile,
        "The stored-settings file (default: the player's own, where progress is kept).");
}

// `pimo edit GAME`, the scene editor.
void AddEdit(CLI::App& app, EditArguments& arguments) {
    arguments.command = app.add_subcommand(
        "edit",
        "Opens a scene for editing in a window: the scene as the game draws it (only the kinds that run "
        "while editing move), its tree, and the selected object's outlines and guides. A click selects what "
        "is on top, Tab what lies beneath; middle drag pans the view, the wheel zooms it; Ctrl+S saves the "
        "scene file, changing only what was edited. Needs a display.");
    arguments.command
        ->add_option("GAME", arguments.options.gameFile, "The game file (game.json), or the game's folder.")
        ->required();
    arguments.command->add_option("--scene", arguments.options.scene,
                                  "The scene to open, by name (default: the scene of index 0).");
    arguments.command
        ->add_option("--window", arguments.windowSize, "The window's size in points, WxH (default 1280x800).")
        ->check(WindowSizeProblem);
    arguments.command
        ->add_option("--frames", arguments.frames,
                     "Stops after this many frames, stepped at a fixed frame time.")
        ->check(CLI::Range(uint64_t{1}, uint64_t{10000000}));
    arguments.screenshot = arguments.command->add_option(
        "--screenshot", arguments.options.screenshot,
        "With --frames: writes the last frame, at the window's size, to this PNG.");
    arguments.command->add_option(
        "--select", arguments.options.select,
        "Selects the object at this path of names (\"Canvas/Title\") as the scene opens.");
}

// The window and frame options that `play` and `edit` share; false when --screenshot has no frame to take.
template <typename Arguments>
bool TakeWindowArguments(Arguments& arguments) {
    ReadWindowSize(arguments.windowSize, arguments.options.windowWidth, arguments.options.windowHeight);
    if (arguments.command->count("--frames") > 0) {
        arguments.options.frames = arguments.frames;
    }
    if (arguments.screenshot->count() > 0 && !arguments.options.frames) {
        std::cerr << "pimo: --screenshot needs --frames N, the frame to take\n";
        return false;
    }
    return true;
}

void TakeRunArguments(RunArguments& arguments) {
    if (arguments.command->count("--seconds") > 0) {
        arguments.options.seconds = arguments.seconds;
    }
    if (arguments.command->count("--frames") > 0) {
        arguments.options.frames = arguments.frames;
    }
}

// A run's transcript is all out before the exit code is.
int Flushed(int result) {
    std::cout.flush();
    return result;
}

}  // namespace

// Setting up the options throws only on a mistake in this file, which should end the program loudly.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    // Each device starts and ends only its own part of SDL (the window its video, the sound its audio);
    // what SDL keeps beyond them is ended once, here, after every device has gone.
    struct EndSdl {
        ~EndSdl() { SDL_Quit(); }
    } endSdl;
    CLI::App app{"Checks Pimo games and plays them, in a window or headless."};
    app.require_subcommand(1);
    CheckArguments check;
    AddCheck(app, check);
    KindsArguments kinds;
    AddKinds(app, kinds);
    SchemaArguments schema;
    AddSchema(app, schema);
    RunArguments run;
    AddRun(app, run);
    PlayArguments play;
    AddPlay(app, play);
    EditArguments edit;
    AddEdit(app, edit);

    CLI11_PARSE(app, argc, argv);
    try {
        if (check.command->parsed()) {
            return pimo::CheckGame(check.gameFile, std::cout);
        }
        if (kinds.command->parsed()) {
            return pimo::ListKinds(kinds.kindName, std::cout, std::cerr);
        }
        if (schema.command->parsed()) {
            return pimo::WriteSchema(schema.which, schema.file, std::cout, std::cerr);
        }
        if (play.command->parsed()) {
            return TakeWindowArguments(play) ? Flushed(pimo::PlayGame(play.options, std::cout, std::cerr))
                                             : 2;
        }
        if (edit.command->parsed()) {
            return TakeWindowArguments(edit) ? Flushed(pimo::EditGame(edit.options, std::cout, std::cerr))
                                             : 2;
        }
        TakeRunArguments(run);
        return Flushed(pimo::RunGame(run.options, std::cout, std::cerr));
    } catch (const std::exception& error) {
        std::cerr << "pimo: " << platform::EscapeControlCharacters(error.what()) << "\n";
        return 3;
    }
}
