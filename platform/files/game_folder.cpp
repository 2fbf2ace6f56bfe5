#include "platform/files/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define PIMO_HAS_OPENAT2 1
#endif

#include "platform/text/text_format.h"

namespace platform {

namespace {

// Never waits (a pipe opens at once instead of waiting for a writer) and never becomes the terminal.
constexpr int kFileFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

#ifdef PIMO_HAS_OPENAT2
// Beneath the folder: "..", an absolute path or a link that would leave it fail with EXDEV; the links of
// /proc, which jump to whatever a descriptor holds, with ELOOP.
int OpenBeneath(int folder, const char* inside, int flags) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    while (true) {
        const long descriptor = ::syscall(SYS_openat2, folder, inside, &how, sizeof how);
        if (descriptor >= 0 || errno != EINTR) {
            return static_cast<int>(descriptor);
        }
    }
}
#endif

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int descriptor_;
};

// Where the kernel cannot resolve beneath a folder (the browser's packaged files): one name at a time
// from the folder, each opened without following a link, so that no link leads anywhere; ".." and an
// absolute path are refused outright. `last` opens the final name from the folder that holds it.
template <typename Last>
int WalkNameByName(int folder, const std::filesystem::path& inside, Last last) {
    std::vector<std::string> names;
    for (const std::filesystem::path& part : inside) {
        const std::string name = part.string();
        if (name == "..") {
            errno = EXDEV;
            return -1;
        }
        if (!name.empty() && name != "." && name != "/") {
            names.push_back(name);
        }
    }
    if (inside.has_root_path()) {
        errno = EXDEV;
        return -1;
    }
    if (names.empty()) {
        names.emplace_back(".");
    }
    int holder = folder;
    std::optional<Descriptor> held;
    for (size_t index = 0; index + 1 < names.size(); ++index) {
        const int next =
            ::openat(holder, names[index].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // A link there is refused as one, not taken for a plain file in the way.
            struct stat status {};
            if (errno == ENOTDIR &&
                ::fstatat(holder, names[index].c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(status.st_mode)) {
                errno = ELOOP;
            }
            return -1;
        }
        held.emplace(next);
        holder = next;
    }
    return last(holder, names.back().c_str());
}

}  // namespace

std::shared_ptr<const GameFolder> GameFolder::Open(const std::filesystem::path& folder, std::string& problem,
                                                   Resolution resolution) {
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        problem = FormatText("the game's folder \"{0}\" could not be opened ({1})", path.generic_string(),
                             ErrorText(errno));
        return nullptr;
    }
#ifdef PIMO_HAS_OPENAT2
    // A kernel older than 5.6, or a sandbox that forbids the call, has the names walked instead.
    if (resolution == Resolution::Best) {
        const int probe = OpenBeneath(descriptor, ".", O_PATH | O_CLOEXEC);
        if (probe < 0) {
            resolution = Resolution::NameByName;
        } else {
            ::close(probe);
        }
    }
#else
    resolution = Resolution::NameByName;
#endif
    return std::shared_ptr<const GameFolder>(new GameFolder(path, descriptor, resolution));
}

GameFolder::~GameFolder() {
    ::close(descriptor_);
}

int GameFolder::OpenInside(const std::filesystem::path& inside, int flags) const {
#ifdef PIMO_HAS_OPENAT2
    if (resolution_ == Resolution::Best) {
        return OpenBeneath(descriptor_, inside.c_str(), flags);
    }
#endif
    return WalkNameByName(descriptor_, inside, [flags](int holder, const char* name) {
        return ::openat(holder, name, flags | O_NOFOLLOW);
    });
}

namespace {

// The path inside the folder of a file named as the folder's path joined with it; empty when the file
// is not named that way (an absolute path beside a relative folder).
std::filesystem::path Inside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    return file.lexically_relative(folder);
}

ReadOutcome OpenFailure(int error, std::string& problem) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ReadOutcome::Missing;
        case EXDEV:
            problem = "leads out of the game's folder (through a link, \"..\" or an absolute path)";
            return ReadOutcome::LeadsOut;
        case ELOOP:
            problem = "goes through a link that is not followed here";
            return ReadOutcome::LeadsOut;
        default:
            problem = FormatText("could not be opened ({0})", ErrorText(error));
            return ReadOutcome::Failed;
    }
}

}  // namespace

ReadOutcome GameFolder::Read(const std::filesystem::path& file, size_t mostBytes, std::string& bytes,
                             std::string& problem) const {
    const std::filesystem::path inside = Inside(path_, file);
    if (inside.empty()) {
        return OpenFailure(EXDEV, problem);
    }
    const int descriptor = OpenInside(inside, kFileFlags);
    if (descriptor < 0) {
        return OpenFailure(errno, problem);
    }
    return ReadOpenedFile(descriptor, mostBytes, bytes, problem);
}

bool GameFolder::LeadsOut(const std::filesystem::path& file, std::string& problem) const {
    const std::filesystem::path inside = Inside(path_, file);
    int error = inside.empty() ? EXDEV : 0;
#ifdef PIMO_HAS_OPENAT2
    if (error == 0 && resolution_ == Resolution::Best) {
        // Found, not opened: a path handle reads nothing and never waits.
        const int descriptor = OpenBeneath(descriptor_, inside.c_str(), O_PATH | O_CLOEXEC);
        error = descriptor < 0 ? errno : 0;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
#endif
    if (error == 0 && resolution_ == Resolution::NameByName) {
        const int found = WalkNameByName(descriptor_, inside, [](int holder, const char* name) {
            struct stat status {};
            if (::fstatat(holder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                return -1;
            }
            if (S_ISLNK(status.st_mode)) {
                errno = ELOOP;
                return -1;
            }
            return 0;
        });
        error = found < 0 ? errno : 0;
    }
    return error != 0 && OpenFailure(error, problem) == ReadOutcome::LeadsOut;
}

ReadOutcome ReadFileOf(const GameFolder* folder, const std::filesystem::path& file, size_t mostBytes,
                       std::string& bytes, std::string& problem) {
    return folder != nullptr ? folder->Read(file, mostBytes, bytes, problem)
                             : ReadWholeFile(file, mostBytes, bytes, problem);
}

}  // namespace platform
