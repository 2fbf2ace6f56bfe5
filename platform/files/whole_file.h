#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Reading and replacing a small file whole, for stores that must never be seen half written.

// Missing when there is no file (or a plain file stands where a folder on the way should be). Every other
// outcome but Read comes with a `problem` that follows the file's name in a sentence ("is not a plain
// file"): NotPlain for a folder, pipe or device, TooLarge past the caller's limit, LeadsOut for a path
// that would leave the folder it is read beneath (see GameFolder), Failed for anything else that is there
// but cannot be taken as the file's contents.
enum class ReadOutcome { Read, Missing, NotPlain, TooLarge, LeadsOut, Failed };

// Reads the whole file into `text`, but no more than `mostBytes`: a file past the limit is reported, not
// held. Opening never waits (a pipe planted where the file should be must not stall the program), and
// only a regular file is read.
ReadOutcome ReadWholeFile(const std::filesystem::path& file, size_t mostBytes, std::string& text,
                          std::string& problem);

// The same, for a file already opened (without waiting) by whoever found it; the descriptor is closed.
ReadOutcome ReadOpenedFile(int descriptor, size_t mostBytes, std::string& text, std::string& problem);

// Replaces `file` with `text` so that, whatever happens midway, the file holds either its old or its
// new contents: the text goes to a temporary file ("<file>.tmp") in the same folder (rename is only
// atomic within one file system), is flushed to the device, and is then renamed over the old file;
// flushing the folder afterwards makes the rename itself survive a power cut. A fixed temporary name
// means that the leftover of an interrupted save is simply replaced by the next one. The folder is made
// when missing, each new folder flushed into the one holding it, so that it survives a cut too. Returns an
// empty text on success, else what went wrong.
std::string ReplaceFile(const std::filesystem::path& file, std::string_view text);

// While it lives, holds the lock that every program saving `file` takes around its read and replacement
// of it, so that two saves at once never interleave and neither overwrites what the other just wrote. The
// lock is on the file's folder, made when missing: the file itself is replaced at each save, and a lock on
// it would go with the old one, while a lock file beside it would be one more file left in the player's
// folder. A holder that dies lets go. Waits at most `wait` for another holder; past that, or when the lock
// cannot be had at all, Held() is false and Problem() says why, and the caller may go on without it
// rather than stall the game.
class FileLock {
public:
    FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    const std::string& Problem() const { return problem_; }

private:
    int descriptor_ = -1;
    std::string problem_;
};

}  // namespace platform
