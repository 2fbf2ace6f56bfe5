#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/files/game_folder.h"

namespace platform {

// One sound clip of the game as its file describes it, for the sound device to decode: the game file's
// reader fills these, the device reads only them.
struct GameSoundClip {
    std::string id;
    // As the game file gives it, or measured from the clip's file once that is decoded; 0 when unknown.
    float lengthSeconds = 0.0f;
    std::filesystem::path path;  // the clip's sound file, inside the game's folder; empty: the clip is silent
    std::string file;            // that file as problems name it
    std::shared_ptr<const GameFolder> folder = nullptr;  // the path is read beneath it; null: as named
};

}  // namespace platform
