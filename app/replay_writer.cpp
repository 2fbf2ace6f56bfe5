#include "app/replay_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace pimo {

namespace {

// The shortest text that reads back as the same float, through the double a replay's reader takes.
std::string Number(float value) {
    std::array<char, 64> text{};
    const std::to_chars_result shortest = std::to_chars(text.data(), text.data() + text.size(), value);
    std::string written(text.data(), shortest.ptr);
    if (static_cast<float>(std::strtod(written.c_str(), nullptr)) == value) {
        return written;
    }
    const std::to_chars_result exact =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value));
    return std::string(text.data(), exact.ptr);
}

std::string JsonText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

std::string Position(platform::Vector2 position) {
    return "[" + Number(position.x) + ", " + Number(position.y) + "]";
}

std::string Action(const ReplayInput& input) {
    const std::string button = input.button != 0 ? ", \"pointerButton\": 1" : "";
    const std::string key = JsonText(platform::KeyCodeName(input.key));
    switch (input.kind) {
        case ReplayInput::Kind::Tap:
            return "\"tap\": " + Position(input.position);
        case ReplayInput::Kind::Press:
            return "\"press\": " + Position(input.position) + button;
        case ReplayInput::Kind::Release:
            return "\"release\": " + Position(input.position) + button;
        case ReplayInput::Kind::Move:
            return "\"move\": " + Position(input.position);
        case ReplayInput::Kind::KeyTap:
            return "\"key\": " + key;
        case ReplayInput::Kind::KeyDown:
            return "\"keyDown\": " + key;
        case ReplayInput::Kind::KeyUp:
            return "\"keyUp\": " + key;
        case ReplayInput::Kind::Touch:
            return "\"touch\": {\"position\": " + Position(input.touch.position) + ", \"phase\": \"" +
                   std::string(platform::TouchPhaseName(input.touch.phase)) +
                   "\", \"finger\": " + std::to_string(input.touch.fingerId) + "}";
        case ReplayInput::Kind::Click:
            return "\"click\": " + JsonText(input.name);
    }
    return {};
}

}  // namespace

std::string ReplayText(const Replay& replay) {
    std::string text = "{";
    if (replay.frames) {
        text += "\"frames\": " + std::to_string(*replay.frames) + ",\n ";
    }
    text += "\"input\": [";
    for (size_t index = 0; index < replay.inputs.size(); ++index) {
        const ReplayInput& input = replay.inputs[index];
        text += index == 0 ? "\n" : ",\n";
        text += "  {\"frame\": " + std::to_string(input.frame) + ", " + Action(input) + "}";
    }
    text += replay.inputs.empty() ? "]}\n" : "\n]}\n";
    return text;
}

namespace {

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

enum class Existing { WrittenOver, Refused };

// Writes the text whole, or says why not. A file made here that could not be written whole is removed
// again, so a full disk leaves nothing where there was nothing; one that was there before (a device
// such as /dev/stdout too) is written over, or, when refused, left alone.
bool WriteText(std::string_view text, const std::filesystem::path& path, Existing existing,
               std::string& error) {
    bool made = true;
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0 && errno == EEXIST && existing == Existing::WrittenOver) {
        made = false;
        descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    }
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat status {};
    bool written = WriteAll(descriptor, text);
    // A file system may tell of a full disk only as the data goes to the device; a device has no such step.
    if (written && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        written = ::fsync(descriptor) == 0;
    }
    int failure = written ? 0 : errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        error = failure != 0 ? std::strerror(failure) : "it could not be written";
        if (made) {
            ::unlink(path.c_str());
        }
    }
    return written;
}

}  // namespace

bool WriteReplayFile(const Replay& replay, const std::filesystem::path& path, std::string& error) {
    return WriteText(ReplayText(replay), path, Existing::WrittenOver, error);
}

bool ProbeReplayDestination(const std::filesystem::path& path, std::string& error) {
    // A file already there is opened, not changed (and a pipe without a reader refused, not waited on).
    int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    if (errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    // None there: one made here, to learn whether the folder takes it, goes again at once. Made with
    // O_EXCL, it is this one and no other file that is removed.
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(descriptor);
    ::unlink(path.c_str());
    return true;
}

bool SaveRecording(const Replay& replay, const std::filesystem::path& path, std::ostream& messages) {
    std::string error;
    if (WriteReplayFile(replay, path, error)) {
        return true;
    }
    messages << "pimo: the replay could not be written to " << path.generic_string() << ": " << error << "\n";
    std::error_code noFolder;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(noFolder);
    for (int attempt = 0; !noFolder && attempt < 100; ++attempt) {
        const std::filesystem::path kept =
            folder / ("pimo-recording-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".json");
        std::error_code taken;
        if (std::filesystem::exists(std::filesystem::symlink_status(kept, taken))) {
            continue;  // never over another recording, nor through a link planted in a shared folder
        }
        std::string keptError;
        if (WriteText(ReplayText(replay), kept, Existing::Refused, keptError)) {
            messages << "pimo: it was kept in " << kept.generic_string() << " instead\n";
            return false;
        }
        break;
    }
    messages << "pimo: nor could it be kept in the temporary folder; here it is:\n" << ReplayText(replay);
    return false;
}

}  // namespace pimo
