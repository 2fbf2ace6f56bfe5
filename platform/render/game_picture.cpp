/*
 * Loads a picture by one of two routes: the browser build hands the path to ReadPicture and
 * ignores `folder`, while other builds read the bytes with a size limit and then decode them from
 * memory.
 */
#include "platform/render/game_picture.h"

#include <cstdint>

#include "platform/files/game_folder.h"

namespace platform {

bool ReadGamePicture(const GameFolder* folder, const std::filesystem::path& file, DecodedPicture& picture,
                     std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    return ReadPicture(file.generic_string(), picture, error);
#else
    std::string bytes;
    std::string problem;
    const ReadOutcome read = ReadFileOf(folder, file, kMaxPictureFileBytes, bytes, problem);
    if (read != ReadOutcome::Read) {
        // Only outcomes other than Missing use the reader's `problem` text.
        error = read == ReadOutcome::Missing ? "the file is not there" : "the file " + problem;
        return false;
    }
    return DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture, error);
#endif
}

}  // namespace platform
