/*
 * Turns a replay into JSON text in the replay file format and gets that text onto disk. ReplayText
 * builds it from one Action per input, and positions go through Number so that they do not drift
 * between recording and playing. WriteReplayFile puts the text in a file. SaveRecording tries that
 * for the asked path, then for a new name in the temporary folder, and last prints the text to the
 * message stream.
 */
#include "app/replay_writer.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace pimo {

namespace {

// The shortest text that reads back as the same float, through the double a replay's reader takes.
std::string Number(float value) {
    std::array<char, 64> text{};
    const std::to_chars_result shortest = std::to_chars(text.data(), text.data() + text.size(), value);
    std::string written(text.data(), shortest.ptr);
    // These digits are the shortest for a float, but the reader parses them as a double and then
    // narrows, and rounding twice can land on a neighbouring float. For 0.1f the text "0.1" comes
    // back as 0.1f, so it is kept.
    if (static_cast<float>(std::strtod(written.c_str(), nullptr)) == value) {
        return written;
    }
    // A double holds any float exactly, and its own shortest digits read back as that same double,
    // so narrowing it gives the float again, at the price of a longer text.
    const std::to_chars_result exact =
        std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value));
    return std::string(text.data(), exact.ptr);
}

std::string JsonText(std::string_view text) {
    // dump adds the quotes and escapes, so a path holding a quote or a backslash stays valid JSON.
    // It throws on text that is not valid UTF-8.
    return nlohmann::json(std::string(text)).dump();
}

std::string Position(platform::Vector2 position) {
    return "[" + Number(position.x) + ", " + Number(position.y) + "]";
}

std::string_view PhaseName(platform::TouchPhase phase) {
    switch (phase) {
        case platform::TouchPhase::Began:
            return "Began";
        case platform::TouchPhase::Moved:
            return "Moved";
        case platform::TouchPhase::Stationary:
            return "Stationary";
        case platform::TouchPhase::Ended:
            return "Ended";
        case platform::TouchPhase::Canceled:
            return "Canceled";
    }
    return "Canceled";
}

std::string Action(const ReplayInput& input) {
    // Button 0 is left out because it is the format's default; any other number is written as 1.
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
            // Taken from the key code, not from input.name, so a tap named Submit is written as
            // "key" with its code's name.
            return "\"key\": " + key;
        case ReplayInput::Kind::KeyDown:
            return "\"keyDown\": " + key;
        case ReplayInput::Kind::KeyUp:
            return "\"keyUp\": " + key;
        case ReplayInput::Kind::Touch:
            return "\"touch\": {\"position\": " + Position(input.touch.position) + ", \"phase\": \"" +
                   std::string(PhaseName(input.touch.phase)) +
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
        // The separator goes before an entry, not after it, because JSON allows no comma after the
        // last one.
        text += index == 0 ? "\n" : ",\n";
        text += "  {\"frame\": " + std::to_string(input.frame) + ", " + Action(input) + "}";
    }
    text += replay.inputs.empty() ? "]}\n" : "\n]}\n";
    return text;
}

bool WriteReplayFile(const Replay& replay, const std::filesystem::path& path, std::string& error) {
    const std::string text = ReplayText(replay);
    // Cleared so that an error left by some earlier call is not reported as the reason here.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();  // a full disk shows here, or at the close
        // Closed by hand because the destructor would swallow a failure.
        out.close();
    }
    // Stream failures stick, so this one test covers the open, the write, the flush and the close.
    if (!out) {
        error = errno != 0 ? std::strerror(errno) : "it could not be written";
        return false;
    }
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
    // The process id and the attempt number make the name, and the first free one gets the only
    // write tried: success returns, failure leaves the loop.
    for (int attempt = 0; !noFolder && attempt < 100; ++attempt) {
        const std::filesystem::path kept =
            folder / ("pimo-recording-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".json");
        std::error_code taken;
        if (std::filesystem::exists(kept, taken)) {
            continue;  // never over another recording
        }
        std::string keptError;
        if (WriteReplayFile(replay, kept, keptError)) {
            messages << "pimo: it was kept in " << kept.generic_string() << " instead\n";
            return false;
        }
        // A failed write can leave a cut-off file behind, which would pass for a recording.
        std::filesystem::remove(kept, taken);
        break;
    }
    messages << "pimo: nor could it be kept in the temporary folder; here it is:\n" << ReplayText(replay);
    return false;
}

}  // namespace pimo
