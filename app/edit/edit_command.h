#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace pimo {

class Editor;

struct EditOptions {
    std::filesystem::path gameFile;
    std::string scene;    // empty: the game's first scene
    int windowWidth = 0;  // 0: the editor's own size
    int windowHeight = 0;
    std::optional<uint64_t> frames;    // stop after this many, stepped at a fixed frame time
    std::filesystem::path screenshot;  // with frames: the last frame as a PNG
    std::string select;                // an object's path ("Canvas/Title") selected as the scene opens
    // The player's stored settings, which a play from the editor starts from a copy of and never writes;
    // empty: the user's own (StoredSettings::DefaultFile).
    std::filesystem::path playerSettings;
    // Called before each frame reads its events, with the frame's number: tests push window events here.
    std::function<void(uint64_t frame)> beforeFrame;
    // Called once each frame is drawn, before it is shown, so that its pixels can still be read; returning
    // false ends the session. Tests drive and look at the editor through it.
    std::function<bool(uint64_t frame, Editor& editor)> afterDraw;
};

// Opens a scene of a game for editing in a window: the scene as the game draws it, in the editing run
// mode, with the editor's panels over it. Waits for input between frames unless counting frames. 0 when
// the window was closed or the frames ran out; 1 for a game file that lists no such scene to show, or a
// scene file that cannot be opened; 2 for an unknown scene; 4 when no window could be opened. A game that
// does not read opens its scene read-only, with the problems shown (and told), when it lists the scene.
int EditGame(const EditOptions& options, std::ostream& out, std::ostream& problems);

}  // namespace pimo
