#include "app/replay_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace pimo {

namespace {

// Keys in the order written; numbers as floats, which a replay's positions are, so that each is written
// in a float's few digits (333.3333) rather than a double's (333.33331298828125), and reads back as it.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, int64_t, uint64_t, float>;

// A coordinate: a whole number as an integer ("540", not "540.0"), any other as its float.
Json Coordinate(float value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f &&
        !(value == 0.0f && std::signbit(value))) {
        return static_cast<int64_t>(value);
    }
    return value;
}

Json Position(platform::Vector2 position) {
    return Json::array({Coordinate(position.x), Coordinate(position.y)});
}

// One entry: its frame, then what happened.
Json Entry(const ReplayInput& input) {
    Json entry = {{"frame", input.frame}};
    const std::string key(platform::KeyCodeName(input.key));
    switch (input.kind) {
        case ReplayInput::Kind::Tap:
            entry["tap"] = Position(input.position);
            break;
        case ReplayInput::Kind::Press:
        case ReplayInput::Kind::Release:
            entry[input.kind == ReplayInput::Kind::Press ? "press" : "release"] = Position(input.position);
            if (input.button != 0) {
                entry["pointerButton"] = 1;
            }
            break;
        case ReplayInput::Kind::Move:
            entry["move"] = Position(input.position);
            break;
        case ReplayInput::Kind::KeyTap:
            entry["key"] = key;
            break;
        case ReplayInput::Kind::KeyDown:
            entry["keyDown"] = key;
            break;
        case ReplayInput::Kind::KeyUp:
            entry["keyUp"] = key;
            break;
        case ReplayInput::Kind::Touch:
            entry["touch"] = {{"position", Position(input.touch.position)},
                              {"phase", platform::TouchPhaseName(input.touch.phase)},
                              {"finger", input.touch.fingerId}};
            break;
        case ReplayInput::Kind::Click:
            entry["click"] = input.name;
            break;
    }
    return entry;
}

// The library's compact text spaced as a person writes JSON on one line: a space after each colon and
// comma between values ({"frame": 3, "tap": [10, 20]}); the strings' own bytes are left as they are.
std::string OnOneLine(const Json& value) {
    const std::string compact = value.dump();
    std::string spaced;
    spaced.reserve(compact.size() + compact.size() / 4);
    bool inString = false;
    bool escaped = false;
    for (const char c : compact) {
        spaced += c;
        if (inString) {
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == ':' || c == ',') {
            spaced += ' ';
        }
    }
    return spaced;
}

}  // namespace

std::string ReplayText(const Replay& replay) {
    // The whole file as one document would be a single line; a line for each entry keeps a recording
    // readable and its changes small in a diff.
    std::string text = "{";
    if (replay.frames) {
        text += "\"frames\": " + Json(*replay.frames).dump() + ",\n ";
    }
    text += "\"input\": [";
    for (size_t index = 0; index < replay.inputs.size(); ++index) {
        text += index == 0 ? "\n  " : ",\n  ";
        text += OnOneLine(Entry(replay.inputs[index]));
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
