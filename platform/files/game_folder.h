#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/files/whole_file.h"

namespace platform {

// The game's folder, opened once at the start, and the one way its files are read. Each file is opened
// from the folder's own handle and read from the file's: a path that climbs out with "..", and a link
// that leads outside (planted before the start or after it), are refused when the file is opened, not
// only when its path was first checked. As with ReadWholeFile, only regular files are read and opening
// never waits.
class GameFolder {
public:
    // How a path is resolved beneath the folder: by the kernel where it can (a link is followed while it
    // stays inside), else one name at a time, following no link at all. Best picks the first.
    enum class Resolution { Best, NameByName };

    // Null, with the reason, when the folder cannot be opened.
    static std::shared_ptr<const GameFolder> Open(const std::filesystem::path& folder, std::string& problem,
                                                  Resolution resolution = Resolution::Best);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The folder as it was named; an empty name is the working folder, ".".
    const std::filesystem::path& Path() const { return path_; }

    // Reads `file`, named as plans name the game's files (the folder's path joined with the path inside
    // it), whole and no more than `mostBytes`; see ReadOutcome.
    ReadOutcome Read(const std::filesystem::path& file, size_t mostBytes, std::string& bytes,
                     std::string& problem) const;
    // Whether opening `file` would leave the folder, with the reason; a file that is not there does not.
    bool LeadsOut(const std::filesystem::path& file, std::string& problem) const;

private:
    GameFolder(std::filesystem::path path, int descriptor, Resolution resolution)
        : path_(std::move(path)), descriptor_(descriptor), resolution_(resolution) {}
    // The descriptor, or -1 with errno set.
    int OpenInside(const std::filesystem::path& inside, int flags) const;

    std::filesystem::path path_;
    int descriptor_;
    Resolution resolution_;
};

// Through `folder` when there is one; else the file as named, by ReadWholeFile (a file given by hand,
// outside any game).
ReadOutcome ReadFileOf(const GameFolder* folder, const std::filesystem::path& file, size_t mostBytes,
                       std::string& bytes, std::string& problem);

}  // namespace platform
