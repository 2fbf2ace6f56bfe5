/*
 * Turns the JSON text of a replay into timed inputs ordered by frame, or into a list of problems
 * and no replay. A path is read as text, the text is parsed, and one checker walks the document,
 * filling a fresh entry step by step: first its time, then its single action, then that action's
 * value. A step that fails reports a problem and gives up its entry, but the walk goes on, so one
 * reading tells of the mistakes in several entries. The result is all or nothing, since one
 * problem refuses the whole replay. Times in seconds become frame numbers here, so the frame
 * length passed in must be the one the run steps at.
 */
#include "app/replay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene_files/file_float.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/nearest_name.h"

namespace pimo {

namespace {

using Json = nlohmann::json;
using platform::PointerChild;
using platform::Quoted;

// No replay needs more; a longer one is refused rather than held in memory.
constexpr size_t kMaxInputs = 100000;
// Keeps the division by the frame length within what the cast to a frame number can hold: at 1/60
// s a frame, the latest time is about frame 60000000. The messages below spell this limit and the
// next one out in digits, so a change here needs a change there.
constexpr double kLatestSeconds = 1.0e6;
constexpr uint64_t kLatestFrame = 100000000;

// The names SoleAction counts in an entry. A new action must also go into the key list in
// CheckEntry, the message in SoleAction, and CheckAction ahead of its last branch, which takes
// whatever is left as a click.
const char* const kActions[] = {"tap",     "press", "release", "move",  "key",
                                "keyDown", "keyUp", "button",  "touch", "click"};

// Checks one parsed document and builds the replay from it. Every check that returns false or
// nothing has reported a problem first; Check relies on this, because an entry dropped without a
// report would just be missing from an accepted replay.
class ReplayChecker {
public:
    // The document must outlive the checker, which refers to its root rather than copying it. The
    // frame length must be above zero, as times are divided by it.
    ReplayChecker(const platform::JsonDocument& document, std::vector<platform::Problem>& problems,
                  float frameSeconds)
        : report_(document, problems), root_(document.root), frameSeconds_(frameSeconds) {}

    // Collects problems from the whole document before deciding, and returns a replay only when
    // there were none.
    std::optional<Replay> Check() {
        Replay replay;
        if (!root_.is_object()) {
            report_.Add(
                "", "a replay file is an object {\"input\": [...]}; found " + platform::JsonTypeName(root_));
        } else {
            platform::CheckKeys(root_, "", {"input", "frames"}, "a replay", report_);
            if (auto frames = root_.find("frames"); frames != root_.end()) {
                // The type is tested before the value is read, because reading a string as a
                // number throws and a negative one would wrap to a huge count.
                if (!frames->is_number_unsigned() || frames->get<uint64_t>() < 1 ||
                    frames->get<uint64_t>() > kLatestFrame) {
                    report_.Add("/frames", "expected the run's length, a frame count from 1 to 100000000");
                } else {
                    replay.frames = frames->get<uint64_t>();
                }
            }
            auto input = root_.find("input");
            if (input == root_.end() || !input->is_array()) {
                // A missing list has no place of its own to point at, so it is reported at the
                // root; one of the wrong type is reported where it stands.
                report_.Add(input == root_.end() ? "" : "/input",
                            "a replay needs \"input\": a list of timed input");
            } else if (input->size() > kMaxInputs) {
                report_.Add("/input", "more than " + std::to_string(kMaxInputs) + " entries");
            } else {
                for (size_t index = 0; index < input->size(); ++index) {
                    if (std::optional<ReplayInput> entry =
                            CheckEntry((*input)[index], PointerChild("/input", index))) {
                        replay.inputs.push_back(std::move(*entry));
                    }
                }
            }
        }
        report_.Finish();
        // One problem anywhere refuses the replay, including the entries that passed.
        if (report_.Any()) {
            return std::nullopt;
        }
        // ReplayPlayer stops at the first entry later than its frame, so it needs this order. The
        // sort is stable because a press and a release may share a frame: entries at frames 7, 3,
        // 3 become 3, 3, 7, with the two at 3 still in the file's order.
        std::stable_sort(replay.inputs.begin(), replay.inputs.end(),
                         [](const ReplayInput& a, const ReplayInput& b) { return a.frame < b.frame; });
        return replay;
    }

private:
    std::optional<ReplayInput> CheckEntry(const Json& json, const std::string& pointer) {
        if (!json.is_object()) {
            report_.Add(pointer, "expected an entry {\"at\": seconds, \"tap\": [x, y]}; found " +
                                     platform::JsonTypeName(json));
            return std::nullopt;
        }
        // Checking goes on after this whatever it finds, so an entry with a misspelt extra key can
        // also have its time and action reported.
        platform::CheckKeys(json, pointer,
                            {"at", "frame", "pointerButton", "tap", "press", "release", "move", "key",
                             "keyDown", "keyUp", "button", "touch", "click"},
                            "a replay entry", report_);
        ReplayInput entry;
        if (!CheckWhen(json, pointer, entry)) {
            return std::nullopt;
        }
        std::optional<std::string> action = SoleAction(json, pointer);
        // The order matters: a constant JSON object may only be indexed by a key it has, and
        // SoleAction has just shown that this one is there. The pointer button is checked before
        // the value, so it is refused on a tap even when the tap's position is good.
        if (!action || !CheckPointerButton(json, pointer, *action, entry) ||
            !CheckAction(*action, json[*action], PointerChild(pointer, *action), entry)) {
            return std::nullopt;
        }
        return entry;
    }

    // The entry's frame, from its "at" (seconds) or its "frame" (from 1).
    bool CheckWhen(const Json& json, const std::string& pointer, ReplayInput& entry) {
        const bool hasAt = json.contains("at");
        const bool hasFrame = json.contains("frame");
        // Equal flags cover both mistakes at once: neither key given, or both.
        if (hasAt == hasFrame) {
            report_.Add(pointer, "an entry has either \"at\" (seconds) or \"frame\" (from 1)");
            return false;
        }
        // The time is rounded up to a whole frame. At 1/60 s a frame, 0.5 s is frame 30, while
        // 0.51 s comes to 30.6 and so is frame 31. A time of 0 comes to 0 and is raised to 1, the
        // first frame.
        if (hasAt) {
            const Json& at = json["at"];
            // Anything but a number becomes -1, which the range test below refuses with the same
            // message.
            const double seconds = at.is_number() ? at.get<double>() : -1.0;
            if (!(seconds >= 0.0 && seconds <= kLatestSeconds)) {
                report_.Add(PointerChild(pointer, "at"), "expected seconds from 0 to 1000000");
                return false;
            }
            // A small tolerance, so that 0.3 s at 0.1 s a frame is frame 3 and not 4.
            entry.frame =
                std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(seconds / frameSeconds_ - 1e-6)));
            return true;
        }
        const Json& frame = json["frame"];
        if (!frame.is_number_unsigned() || frame.get<uint64_t>() < 1 ||
            frame.get<uint64_t>() > kLatestFrame) {
            report_.Add(PointerChild(pointer, "frame"), "expected a frame number from 1 to 100000000");
            return false;
        }
        entry.frame = frame.get<uint64_t>();
        return true;
    }

    // The one action an entry holds.
    std::optional<std::string> SoleAction(const Json& json, const std::string& pointer) {
        std::vector<std::string> actions;
        for (const char* action : kActions) {
            if (json.contains(action)) {
                actions.emplace_back(action);
            }
        }
        // None and several are both refused: an entry with "tap" and "key" is reported as found 2.
        if (actions.size() != 1) {
            report_.Add(
                pointer,
                "an entry holds exactly one of tap, press, release, move, key, keyDown, keyUp, button, "
                "touch, click; found " +
                    std::to_string(actions.size()));
            return std::nullopt;
        }
        return actions.front();
    }

    // Without the key the entry keeps its default button, 0. With it, the action must be a press
    // or a release.
    bool CheckPointerButton(const Json& json, const std::string& pointer, const std::string& action,
                            ReplayInput& entry) {
        auto button = json.find("pointerButton");
        if (button == json.end()) {
            return true;
        }
        if (action != "press" && action != "release") {
            report_.Add(PointerChild(pointer, "pointerButton"),
                        "only a press or a release names a pointer button");
            return false;
        }
        if (!button->is_number_unsigned() || button->get<uint64_t>() > 1) {
            report_.Add(PointerChild(pointer, "pointerButton"), "expected 0 or 1");
            return false;
        }
        entry.button = static_cast<int>(button->get<uint64_t>());
        return true;
    }

    // Sets the entry's kind and reads the value that goes with it. The kind is set before the
    // value is checked, which does no harm since a failed entry is dropped.
    bool CheckAction(const std::string& action, const Json& value, const std::string& valuePointer,
                     ReplayInput& entry) {
        if (action == "tap" || action == "press" || action == "release" || action == "move") {
            entry.kind = action == "tap"       ? ReplayInput::Kind::Tap
                         : action == "press"   ? ReplayInput::Kind::Press
                         : action == "release" ? ReplayInput::Kind::Release
                                               : ReplayInput::Kind::Move;
            std::optional<platform::Vector2> position = Position(value, valuePointer);
            entry.position = position.value_or(entry.position);
            return position.has_value();
        }
        if (action == "key" || action == "keyDown" || action == "keyUp") {
            entry.kind = action == "key"       ? ReplayInput::Kind::KeyTap
                         : action == "keyDown" ? ReplayInput::Kind::KeyDown
                                               : ReplayInput::Kind::KeyUp;
            return CheckKey(value, valuePointer, entry);
        }
        if (action == "button") {
            // A named button is played as a tap of its key; only the name kept in the entry tells
            // it from a "key" entry.
            entry.kind = ReplayInput::Kind::KeyTap;
            return CheckNamedButton(value, valuePointer, entry);
        }
        if (action == "touch") {
            entry.kind = ReplayInput::Kind::Touch;
            return CheckTouch(value, valuePointer, entry.touch);
        }
        // Only "click" is left here, as SoleAction returns no name outside kActions. The path is
        // not looked up until the entry is played, when the object may or may not exist.
        entry.kind = ReplayInput::Kind::Click;
        if (!value.is_string() || value.get<std::string>().empty()) {
            report_.Add(valuePointer, "expected the path of an object with a UI button");
            return false;
        }
        entry.name = value.get<std::string>();
        return true;
    }

    // Refuses a name that maps to no key as well as one that is unknown. The name is kept beside
    // the key code for the transcript.
    bool CheckKey(const Json& value, const std::string& valuePointer, ReplayInput& entry) {
        std::optional<platform::KeyCode> key =
            value.is_string() ? platform::KeyCodeFromName(value.get<std::string>()) : std::nullopt;
        if (!key || *key == platform::KeyCode::None) {
            report_.Add(
                valuePointer,
                "expected a key name such as \"Space\", \"Return\", \"A\" or \"LeftArrow\"; found " +
                    (value.is_string() ? Quoted(value.get<std::string>()) : platform::JsonTypeName(value)));
            return false;
        }
        entry.key = *key;
        entry.name = value.get<std::string>();
        return true;
    }

    // The named buttons a replay presses by their keys: Submit is Return, Cancel is Escape.
    bool CheckNamedButton(const Json& value, const std::string& valuePointer, ReplayInput& entry) {
        // A value that is not a string becomes an empty name, which matches neither button, and
        // gets no spelling suggestion.
        const std::string name = value.is_string() ? value.get<std::string>() : std::string();
        if (name == "Submit") {
            entry.key = platform::KeyCode::Return;
        } else if (name == "Cancel") {
            entry.key = platform::KeyCode::Escape;
        } else {
            const std::string_view names[] = {"Submit", "Cancel"};
            report_.Add(valuePointer,
                        "expected the named button \"Submit\" or \"Cancel\"" +
                            (value.is_string() ? platform::DidYouMean(name, names) : std::string()));
            return false;
        }
        entry.name = name;
        return true;
    }

    std::optional<platform::Vector2> Position(const Json& json, const std::string& pointer) {
        // Far past any screen, yet well within a float.
        constexpr platform::FloatLimits kOnAScreen{-1e7f, 1e7f};
        platform::Vector2 at;
        // The size is tested before the elements are read, since indexing past the end of a
        // constant array is undefined.
        if (json.is_array() && json.size() == 2 &&
            platform::ReadFileFloat(json[0], at.x, kOnAScreen) == platform::FileFloat::Good &&
            platform::ReadFileFloat(json[1], at.y, kOnAScreen) == platform::FileFloat::Good) {
            return at;
        }
        report_.Add(pointer, "expected a screen position [x, y] in pixels");
        return std::nullopt;
    }

    // Position and phase are required; the finger may be left out and is then 0.
    bool CheckTouch(const Json& json, const std::string& pointer, platform::Touch& touch) {
        if (!json.is_object()) {
            report_.Add(pointer, "expected {\"position\": [x, y], \"phase\": \"Began\", \"finger\": 0}");
            return false;
        }
        platform::CheckKeys(json, pointer, {"position", "phase", "finger"}, "a touch", report_);
        auto position = json.find("position");
        if (position == json.end()) {
            report_.Add(pointer, "a touch needs a \"position\"");
            return false;
        }
        std::optional<platform::Vector2> at = Position(*position, PointerChild(pointer, "position"));
        if (!at) {
            return false;
        }
        touch.position = *at;
        auto phase = json.find("phase");
        // A phase that is missing, not a string or not a known name ends up empty here, so one
        // test below covers all three.
        const std::optional<platform::TouchPhase> named =
            phase != json.end() && phase->is_string()
                ? platform::TouchPhaseFromName(phase->get<std::string>())
                : std::nullopt;
        if (!named) {
            report_.Add(phase == json.end() ? pointer : PointerChild(pointer, "phase"),
                        "a touch needs a \"phase\": Began, Moved, Stationary, Ended or Canceled");
            return false;
        }
        touch.phase = *named;
        touch.fingerId = 0;
        if (auto finger = json.find("finger"); finger != json.end()) {
            if (!finger->is_number_unsigned() || finger->get<uint64_t>() > 9) {
                report_.Add(PointerChild(pointer, "finger"), "expected a finger number from 0 to 9");
                return false;
            }
            touch.fingerId = static_cast<int32_t>(finger->get<uint64_t>());
        }
        return true;
    }

    platform::ProblemReporter report_;
    const Json& root_;
    float frameSeconds_;
};

}  // namespace

ReplayResult ParseReplayText(std::string text, std::string fileName, float frameSeconds) {
    ReplayResult result;
    // Kept because the name is moved into the parser below, while the handler still needs it.
    const std::string file = fileName;
    try {
        std::optional<platform::JsonDocument> document =
            platform::ParseJson(std::move(text), std::move(fileName), result.problems);
        if (document) {
            ReplayChecker checker(*document, result.problems, frameSeconds);
            result.replay = checker.Check();
        }
    } catch (const std::exception& error) {
        // An exception from parsing or checking becomes one more problem after those already
        // found, so the caller gets a failed result instead of a throw.
        result.replay.reset();
        result.problems.push_back(
            {file, 0, 0, {}, std::string("could not read the replay: ") + error.what()});
    }
    return result;
}

ReplayResult ReadReplayFile(const std::filesystem::path& path, float frameSeconds) {
    ReplayResult result;
    const std::string file = path.generic_string();
    std::optional<std::string> text = platform::ReadTextFile(path, file, result.problems);
    if (!text) {
        return result;
    }
    return ParseReplayText(std::move(*text), file, frameSeconds);
}

bool ReadReplayIfGiven(const std::filesystem::path& path, float frameSeconds, Replay& replay,
                       std::ostream& problems) {
    // Cleared first, so that neither an empty path nor a failed reading leaves the caller with an
    // earlier replay.
    replay = {};
    if (path.empty()) {
        return true;
    }
    ReplayResult read = ReadReplayFile(path, frameSeconds);
    if (!read.replay) {
        problems << platform::FormatProblems(read.problems);
        return false;
    }
    replay = std::move(*read.replay);
    return true;
}

}  // namespace pimo
