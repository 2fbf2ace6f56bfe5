#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/text/text_format.h"

namespace platform {

namespace {

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// Makes the folder's entry in the folder holding it survive a power cut, as a file's flush does not.
std::string FlushFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return FormatText("the folder \"{0}\" could not be opened to flush it ({1})", folder.string(),
                          ErrorText(errno));
    }
    std::string problem;
    if (::fsync(descriptor) != 0) {
        problem = FormatText("flushing the folder \"{0}\" failed ({1})", folder.string(), ErrorText(errno));
    }
    ::close(descriptor);
    return problem;
}

// Makes the folder and any missing ones above it, flushing each into the folder that holds it: without
// that, a power cut soon after the first save could take the new folder away, and the store in it with
// it, although the save had reported success.
std::string MakeFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return {};
    }
    const std::filesystem::path parent = folder.has_parent_path() ? folder.parent_path() : ".";
    if (parent != folder) {
        if (std::string problem = MakeFolders(parent); !problem.empty()) {
            return problem;
        }
    }
    std::filesystem::create_directory(folder, error);
    if (error) {
        return FormatText("the folder \"{0}\" could not be created ({1})", folder.string(), error.message());
    }
    return FlushFolder(parent);
}

}  // namespace

ReadOutcome ReadWholeFile(const std::filesystem::path& file, size_t mostBytes, std::string& text,
                          std::string& problem) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        // ENOTDIR: a folder on the way is a plain file, so there is no store here to recover either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return ReadOutcome::Missing;
        }
        problem = FormatText("could not be opened ({0})", ErrorText(errno));
        return ReadOutcome::Failed;
    }
    return ReadOpenedFile(descriptor, mostBytes, text, problem);
}

ReadOutcome ReadOpenedFile(int descriptor, size_t mostBytes, std::string& text, std::string& problem) {
    struct stat status {};
    ReadOutcome outcome = ReadOutcome::Read;
    if (::fstat(descriptor, &status) != 0) {
        problem = FormatText("could not be read ({0})", ErrorText(errno));
        outcome = ReadOutcome::Failed;
    } else if (!S_ISREG(status.st_mode)) {
        problem = "is not a plain file";
        outcome = ReadOutcome::NotPlain;
    } else if (static_cast<uintmax_t>(status.st_size) > mostBytes) {
        // Told before a byte is read: a sparse file of a gigabyte costs nothing to refuse.
        problem = FormatText("is {0} bytes, more than the {1} that are read", status.st_size, mostBytes);
        outcome = ReadOutcome::TooLarge;
    }
    if (outcome != ReadOutcome::Read) {
        ::close(descriptor);
        return outcome;
    }
    // One byte more than the size: a file that grew since is seen to, up to the limit and one.
    text.resize(static_cast<size_t>(status.st_size) + 1);
    size_t used = 0;
    while (true) {
        if (used == text.size()) {
            if (used > mostBytes) {
                problem = FormatText("is larger than the {0} bytes that are read", mostBytes);
                outcome = ReadOutcome::TooLarge;
                break;
            }
            text.resize(std::min(text.size() * 2, mostBytes + 1));
        }
        const ssize_t count = ::read(descriptor, text.data() + used, text.size() - used);
        if (count > 0) {
            used += static_cast<size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            problem = FormatText("could not be read ({0})", ErrorText(errno));
            outcome = ReadOutcome::Failed;
            break;
        }
    }
    ::close(descriptor);
    text.resize(outcome == ReadOutcome::Read ? used : 0);
    return outcome;
}

std::string ReplaceFile(const std::filesystem::path& file, std::string_view text) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (std::string problem = MakeFolders(folder); !problem.empty()) {
        return problem;
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    // Made afresh, never opened through whatever is there: a symbolic link planted under the temporary
    // name would otherwise have the settings written into the file it points at. unlink takes a
    // leftover file or link, not a folder, and O_EXCL refuses anything still there.
    ::unlink(temporary.c_str());
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return FormatText("the temporary file \"{0}\" could not be created ({1})", temporary.string(),
                          ErrorText(errno));
    }
    std::string problem;
    if (!WriteAll(descriptor, text)) {
        problem = FormatText("writing \"{0}\" failed ({1})", temporary.string(), ErrorText(errno));
    } else if (::fsync(descriptor) != 0) {
        problem = FormatText("flushing \"{0}\" failed ({1})", temporary.string(), ErrorText(errno));
    }
    // close can report a write error that the file system delayed.
    if (::close(descriptor) != 0 && problem.empty()) {
        problem = FormatText("closing \"{0}\" failed ({1})", temporary.string(), ErrorText(errno));
    }
    // Deliberately, a store that is a symbolic link is replaced by a plain file here, not written
    // through: a link planted in the player's data folder is never followed to write elsewhere.
    if (problem.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        problem = FormatText("renaming \"{0}\" over it failed ({1})", temporary.string(), ErrorText(errno));
    }
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return problem;
    }
    return FlushFolder(folder);
}

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds wait) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (std::string problem = MakeFolders(folder); !problem.empty()) {
        problem_ = problem;
        return;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        problem_ = FormatText("the folder \"{0}\" could not be opened to lock it ({1})", folder.string(),
                              ErrorText(errno));
        return;
    }
    // Polled rather than waited on in the kernel, so that a holder that hangs cannot hang this program too.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            problem_ = error != EWOULDBLOCK && error != EINTR
                           ? FormatText("the folder \"{0}\" could not be locked ({1})", folder.string(),
                                        ErrorText(error))
                           : FormatText("another program held the lock on \"{0}\" for more than {1} ms",
                                        folder.string(), wait.count());
            ::close(descriptor);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    descriptor_ = descriptor;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // closing lets go of the lock
    }
}

}  // namespace platform
