#pragma once

#include <filesystem>
#include <string>

#include "platform/render/picture_file.h"

namespace platform {

class GameFolder;

// A sprite's picture, opened and read once, beneath the game's folder when there is one (null: the file as
// it is named), then decoded from the bytes read within the picture limits: the file that was checked is
// the file that is drawn, and a pipe or a link out of the folder is refused, not waited on or followed.
// The browser build's pictures were packaged with the page, and the browser decoded each as it loaded
// them. False with the reason.
bool ReadGamePicture(const GameFolder* folder, const std::filesystem::path& file, DecodedPicture& picture,
                     std::string& error);

}  // namespace platform
