/*
 * Reads the JSON description of a game's animations into a MotionPlan, telling of each problem at
 * the JSON pointer where it stands, and later turns such a plan into clips and controllers of the
 * runtime's animation library. Checking goes from clips to their tracks and keyframes, then to
 * controllers; a part that can't be used is reported and left out while its neighbours are still
 * checked. Clips come before controllers in both halves, because a controller's states name clips
 * that must be there to be found. The plan holds sprites and state clips by name only, and
 * installing it resolves those names to pointers.
 */
#include "platform/scene_files/motion_file.h"

#include <algorithm>

#include "platform/files/problem.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/file_float.h"
#include "platform/scene_files/json_document.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// In seconds. It bounds keyframe times as well as a clip's own "length"; the message for a bad
// length spells out 3600, so the two have to change together.
constexpr float kLongestClip = 3600.0f;

// Carries the sprite names and the reporter through one check, so that the nested methods need
// only pass the JSON, its pointer and the plan being filled. Both are held by reference and must
// outlive the checker.
class MotionChecker {
public:
    MotionChecker(const std::vector<std::string>& sprites, ProblemReporter& report)
        : sprites_(sprites), report_(report) {}

    void Check(const Json& animations, const std::string& pointer, MotionPlan& plan) {
        if (!animations.is_object()) {
            report_.Add(pointer, "expected {\"clips\": [...], \"controllers\": [...]}; found " +
                                     JsonTypeName(animations));
            return;
        }
        CheckKeys(animations, pointer, {"clips", "controllers"}, "the animations", report_);
        // Clips are read first wherever they stand in the object, since CheckController looks up
        // the clip names of its states in plan.clips. Either list may be missing without a report.
        if (auto clips = animations.find("clips"); clips != animations.end()) {
            const std::string at = PointerChild(pointer, "clips");
            if (!clips->is_array()) {
                report_.Add(at, "expected a list of clips; found " + JsonTypeName(*clips));
            } else {
                for (size_t index = 0; index < clips->size(); ++index) {
                    CheckClip((*clips)[index], PointerChild(at, index), plan);
                }
            }
        }
        if (auto controllers = animations.find("controllers"); controllers != animations.end()) {
            const std::string at = PointerChild(pointer, "controllers");
            if (!controllers->is_array()) {
                report_.Add(at, "expected a list of controllers; found " + JsonTypeName(*controllers));
            } else {
                for (size_t index = 0; index < controllers->size(); ++index) {
                    CheckController((*controllers)[index], PointerChild(at, index), plan);
                }
            }
        }
    }

private:
    // True only when `out` was written, so a caller can leave a default in `out` and ignore the
    // result. A missing key is reported only if it is needed, and at the object, as there is no
    // member to point at; a value of the wrong type is reported at the member even when the key is
    // optional.
    bool Text(const Json& object, const std::string& pointer, const char* key, std::string& out,
              bool needed) {
        auto found = object.find(key);
        if (found == object.end()) {
            if (needed) {
                report_.Add(pointer, std::string("needs a \"") + key + "\" text");
            }
            return false;
        }
        if (!found->is_string()) {
            report_.Add(PointerChild(pointer, key), "expected a text; found " + JsonTypeName(*found));
            return false;
        }
        out = found->get<std::string>();
        return true;
    }

    // Like Text for an optional flag: `out` keeps its default when the key is missing or not a
    // boolean, which is why the callers don't look at the result.
    bool Flag(const Json& object, const std::string& pointer, const char* key, bool& out) {
        auto found = object.find(key);
        if (found == object.end()) {
            return false;
        }
        if (!found->is_boolean()) {
            report_.Add(PointerChild(pointer, key), "expected true or false; found " + JsonTypeName(*found));
            return false;
        }
        out = found->get<bool>();
        return true;
    }

    // Adds one clip to the plan. Without a usable "id" the clip is dropped and its tracks are not
    // looked at; after that point no problem keeps it out, so a controller that names it is not
    // told as well that the clip is missing.
    void CheckClip(const Json& json, const std::string& pointer, MotionPlan& plan) {
        if (!json.is_object()) {
            report_.Add(pointer,
                        "expected a clip {\"id\": ..., \"tracks\": [...]}; found " + JsonTypeName(json));
            return;
        }
        CheckKeys(json, pointer, {"id", "length", "loop", "realTime", "tracks"}, "a clip", report_);
        MotionClipPlan clip;
        if (!Text(json, pointer, "id", clip.clip.name, true)) {
            return;
        }
        // Compared with the clips planned so far, so the report falls on the later of two equal
        // names. The later clip is still checked and planned.
        if (std::any_of(plan.clips.begin(), plan.clips.end(),
                        [&](const MotionClipPlan& other) { return other.clip.name == clip.clip.name; })) {
            report_.Add(PointerChild(pointer, "id"),
                        "the clip " + Quoted(clip.clip.name) + " is given twice");
        }
        Flag(json, pointer, "loop", clip.clip.loop);
        Flag(json, pointer, "realTime", clip.clip.realTime);
        // The latest keyframe time over the clip's tracks, raised by CheckTrack as it goes.
        float lastKey = 0.0f;
        if (auto tracks = json.find("tracks"); tracks != json.end() && tracks->is_array()) {
            for (size_t index = 0; index < tracks->size(); ++index) {
                CheckTrack((*tracks)[index], PointerChild(PointerChild(pointer, "tracks"), index), clip,
                           lastKey);
            }
        } else {
            report_.Add(tracks == json.end() ? pointer : PointerChild(pointer, "tracks"),
                        "a clip needs \"tracks\": a list of what it animates");
        }
        // A clip without a "length" lasts until its last key: tracks ending at 0.5 and 1.25 give
        // 1.25. A "length" of 2 then replaces that with 2.
        clip.clip.length = lastKey;
        if (auto length = json.find("length"); length != json.end()) {
            ReadFloatOrTell(*length, PointerChild(pointer, "length"), {kLeastAboveZero, kLongestClip},
                            "expected seconds above 0, at most 3600", report_, clip.clip.length);
        }
        plan.clips.push_back(std::move(clip));
    }

    // Adds one track to the clip and raises `lastKey` to its latest accepted key time. The
    // property has to be known before the keys are read, as it decides what a key must hold.
    void CheckTrack(const Json& json, const std::string& pointer, MotionClipPlan& clip, float& lastKey) {
        if (!json.is_object()) {
            report_.Add(pointer,
                        "expected a track {\"property\": ..., \"keys\": [...]}; found " + JsonTypeName(json));
            return;
        }
        CheckKeys(json, pointer, {"path", "property", "keys"}, "a track", report_);
        MotionTrackPlan track;
        Text(json, pointer, "path", track.path, false);
        std::string property;
        if (!Text(json, pointer, "property", property, true)) {
            return;
        }
        if (!ParseAnimatedProperty(property, track.property)) {
            report_.Add(PointerChild(pointer, "property"),
                        "unknown property " + Quoted(property) +
                            "; a track animates position, scale, rotation, color, alpha, fill or sprite");
            return;
        }
        auto keys = json.find("keys");
        if (keys == json.end() || !keys->is_array() || keys->empty()) {
            report_.Add(keys == json.end() ? pointer : PointerChild(pointer, "keys"),
                        "a track needs \"keys\": a list of at least one keyframe");
            return;
        }
        // How many numbers a key's value has for this property; 0 stands for a property whose keys
        // name a sprite instead.
        const int count = ValueCount(track.property);
        // Starts at 0, so the first key can't have a negative time.
        float previous = 0.0f;
        for (size_t index = 0; index < keys->size(); ++index) {
            const std::string at = PointerChild(PointerChild(pointer, "keys"), index);
            const Json& key = (*keys)[index];
            if (!key.is_object()) {
                report_.Add(
                    at, "expected a keyframe {\"time\": ..., \"value\": ...}; found " + JsonTypeName(key));
                continue;
            }
            CheckKeys(key, at, {"time", "value", "sprite", "easing"}, "a keyframe", report_);
            MotionKeyPlan planned;
            auto time = key.find("time");
            const char* const timeExpected =
                "a keyframe needs a \"time\" in seconds, no earlier than the key before it";
            if (time == key.end()) {
                report_.Add(at, timeExpected);
                continue;
            }
            // The time of the last accepted key is the lower bound. With times 0, 0.5, 0.3 and
            // 0.6, the 0.3 is reported and skipped, and 0.6 is then measured against 0.5, so one
            // misplaced key does not spoil those after it.
            if (!ReadFloatOrTell(*time, PointerChild(at, "time"), {previous, kLongestClip}, timeExpected,
                                 report_, planned.key.time)) {
                continue;
            }
            // Taken over before the value is checked: a key whose value is refused below still
            // counts for the order of the keys and for the clip's length.
            previous = planned.key.time;
            lastKey = std::max(lastKey, previous);
            if (count == 0) {
                // A sprite that is missing or unknown is reported, but the key stays in the track
                // with whatever name was read.
                if (Text(key, at, "sprite", planned.sprite, true) &&
                    std::find(sprites_.begin(), sprites_.end(), planned.sprite) == sprites_.end()) {
                    report_.Add(PointerChild(at, "sprite"),
                                "the game has no sprite " + Quoted(planned.sprite));
                }
            } else if (!ReadValue(key, at, count, planned.key)) {
                continue;
            }
            std::string easing;
            // Text gives false when no easing is written, so the key keeps its default easing
            // without a report.
            if (Text(key, at, "easing", easing, false) && !ParseEasing(easing, planned.key.easing)) {
                report_.Add(PointerChild(at, "easing"),
                            "unknown easing " + Quoted(easing) +
                                "; one of linear, easeIn, easeOut, easeInOut, step, back");
            }
            track.keys.push_back(std::move(planned));
        }
        // A track whose keys were all refused is left out, so a planned track has at least one
        // key.
        if (!track.keys.empty()) {
            clip.tracks.push_back(std::move(track));
        }
    }

    // Fills the first `count` numbers of out.value, with `count` at least 1. False means a problem
    // was reported and the caller should drop the key.
    bool ReadValue(const Json& key, const std::string& at, int count, Keyframe& out) {
        auto value = key.find("value");
        const std::string expected =
            count == 1 ? "a number" : "a list of " + std::to_string(count) + " numbers";
        if (value == key.end()) {
            report_.Add(at, "a keyframe needs a \"value\": " + expected);
            return false;
        }
        const std::string pointer = PointerChild(at, "value");
        // A single number may be written bare, as 0.5; the list form [0.5] falls through to the
        // check below and is accepted too.
        if (count == 1 && value->is_number()) {
            return ReadFloatOrTell(*value, pointer, {}, "expected a number", report_, out.value[0]);
        }
        // Both the length and the kind of each item are settled here, so the loop below can index
        // `count` items without a further check.
        if (!value->is_array() || value->size() != static_cast<size_t>(count) ||
            !std::all_of(value->begin(), value->end(), [](const Json& item) { return item.is_number(); })) {
            report_.Add(pointer, "expected " + expected + "; found " + JsonTypeName(*value));
            return false;
        }
        bool good = true;
        for (size_t index = 0; index < static_cast<size_t>(count); ++index) {
            // The read stands to the left of `&& good` so that it runs for each item even after
            // one has failed; the other way round, the problems after the first would go untold.
            good = ReadFloatOrTell((*value)[index], PointerChild(pointer, index), {}, "expected a number",
                                   report_, out.value[index]) &&
                   good;
        }
        return good;
    }

    // Adds one controller to the plan, and relies on plan.clips being filled already. It is
    // dropped without an "id" or a "states" object; a bad state, transition or event costs only
    // that entry or, where just a name is unknown, only a report.
    void CheckController(const Json& json, const std::string& pointer, MotionPlan& plan) {
        if (!json.is_object()) {
            report_.Add(pointer, "expected a controller {\"id\": ..., \"states\": {...}}; found " +
                                     JsonTypeName(json));
            return;
        }
        CheckKeys(json, pointer, {"id", "entry", "states", "transitions", "events"}, "a controller", report_);
        MotionControllerPlan planned;
        ControllerDefinition& controller = planned.controller;
        if (!Text(json, pointer, "id", controller.name, true)) {
            return;
        }
        auto states = json.find("states");
        if (states == json.end() || !states->is_object()) {
            report_.Add(states == json.end() ? pointer : PointerChild(pointer, "states"),
                        "a controller needs \"states\": each state's clip by the state's name, or null");
            return;
        }
        // nlohmann::json keeps an object's members sorted by key, so the states are planned in the
        // order of their names, not as the file wrote them. The events below come sorted in the
        // same way.
        for (const auto& [state, clip] : states->items()) {
            const std::string at = PointerChild(PointerChild(pointer, "states"), state);
            if (!clip.is_null() && !clip.is_string()) {
                report_.Add(at, "expected a clip name or null; found " + JsonTypeName(clip));
                continue;
            }
            // Null becomes an empty name, which stands for a state without a clip here and in
            // InstallMotion; a clip written as "" is taken the same way.
            const std::string clipName = clip.is_string() ? clip.get<std::string>() : "";
            if (!clipName.empty() &&
                std::none_of(plan.clips.begin(), plan.clips.end(),
                             [&](const MotionClipPlan& known) { return known.clip.name == clipName; })) {
                report_.Add(at, "the state " + Quoted(state) + " plays the clip " + Quoted(clipName) +
                                    ", which the game's animations do not have");
            }
            // The two lists grow together, so that stateClips[i] belongs to states[i];
            // InstallMotion pairs them by index. The clip pointer stays null until then. A state
            // with an unknown clip is added too, so transitions to it are not reported as well.
            controller.states.push_back({state, nullptr});
            planned.stateClips.push_back(clipName);
        }
        // Only reports; the entry naming the state is kept. It searches controller.states, so it
        // can be used only once the loop above has filled them.
        auto knownState = [&](const std::string& state, const std::string& at) {
            if (controller.FindState(state) == nullptr) {
                report_.Add(
                    at, "unknown state " + Quoted(state) + " of the controller " + Quoted(controller.name));
            }
        };
        if (Text(json, pointer, "entry", controller.entry, false)) {
            knownState(controller.entry, PointerChild(pointer, "entry"));
        }
        if (auto transitions = json.find("transitions"); transitions != json.end()) {
            const std::string list = PointerChild(pointer, "transitions");
            if (!transitions->is_array()) {
                report_.Add(list, "expected a list of transitions; found " + JsonTypeName(*transitions));
            } else {
                for (size_t index = 0; index < transitions->size(); ++index) {
                    const std::string at = PointerChild(list, index);
                    const Json& item = (*transitions)[index];
                    if (!item.is_object()) {
                        report_.Add(at, "expected a transition {\"to\": ...}; found " + JsonTypeName(item));
                        continue;
                    }
                    CheckKeys(item, at, {"from", "to", "trigger", "bool", "value", "atEnd"}, "a transition",
                              report_);
                    ControllerTransition transition;
                    if (!Text(item, at, "to", transition.to, true)) {
                        continue;
                    }
                    knownState(transition.to, PointerChild(at, "to"));
                    if (Text(item, at, "from", transition.from, false)) {
                        knownState(transition.from, PointerChild(at, "from"));
                    }
                    Text(item, at, "trigger", transition.trigger, false);
                    Text(item, at, "bool", transition.boolName, false);
                    Flag(item, at, "value", transition.boolValue);
                    Flag(item, at, "atEnd", transition.atEnd);
                    // Exactly one way is allowed. A "trigger" together with a true "atEnd" counts
                    // 2 and is refused; "atEnd": false or an empty "trigger" counts as not given,
                    // so a transition with nothing else counts 0 and is refused too.
                    const int ways = (transition.trigger.empty() ? 0 : 1) +
                                     (transition.boolName.empty() ? 0 : 1) + (transition.atEnd ? 1 : 0);
                    if (ways != 1) {
                        report_.Add(at, "a transition goes on one of a \"trigger\", a \"bool\" or \"atEnd\"");
                        continue;
                    }
                    controller.transitions.push_back(std::move(transition));
                }
            }
        }
        if (auto events = json.find("events"); events != json.end()) {
            if (!events->is_object()) {
                report_.Add(PointerChild(pointer, "events"),
                            "expected each state-machine event's state by the event's name");
            } else {
                for (const auto& [event, state] : events->items()) {
                    const std::string at = PointerChild(PointerChild(pointer, "events"), event);
                    if (!state.is_string()) {
                        report_.Add(at, "expected a state name; found " + JsonTypeName(state));
                        continue;
                    }
                    // An unknown state is reported, yet the event is still planned with that name.
                    knownState(state.get<std::string>(), at);
                    controller.events.emplace_back(event, state.get<std::string>());
                }
            }
        }
        plan.controllers.push_back(std::move(planned));
    }

    const std::vector<std::string>& sprites_;
    ProblemReporter& report_;
};

}  // namespace

// Appends to `plan` without clearing it, so clips already there count both as taken names and as
// clips a state may play. Problems reach the caller only through `report`.
void CheckMotion(const Json& animations, const std::string& pointer, const std::vector<std::string>& sprites,
                 ProblemReporter& report, MotionPlan& plan) {
    MotionChecker(sprites, report).Check(animations, pointer, plan);
}

// Copies the plan into the runtime's library and leaves the plan unchanged. A name the library
// already has is skipped, so the clip or controller that is there wins over the planned one.
void InstallMotion(const MotionPlan& plan, Runtime& runtime) {
    AnimationLibrary& library = AnimationLibrary::Of(runtime);
    for (const MotionClipPlan& planned : plan.clips) {
        if (library.FindClip(planned.clip.name) != nullptr) {
            continue;
        }
        // Brings the name, length and flags along; the checker keeps tracks beside the clip in the
        // plan, so they are built and added here.
        AnimationClip clip = planned.clip;
        for (const MotionTrackPlan& plannedTrack : planned.tracks) {
            ClipTrack track{plannedTrack.path, plannedTrack.property, {}};
            for (const MotionKeyPlan& key : plannedTrack.keys) {
                Keyframe made = key.key;
                // An empty name, as keys of number properties have, gives no sprite; others are
                // looked up in the runtime's assets, so those have to hold the sprites by now.
                made.sprite = key.sprite.empty() ? nullptr : runtime.GetAssets().FindSprite(key.sprite);
                track.keys.push_back(made);
            }
            clip.tracks.push_back(std::move(track));
        }
        library.AddClip(std::move(clip));
    }
    // Runs after the clips are added, because the states below take their pointers from the
    // library.
    for (const MotionControllerPlan& planned : plan.controllers) {
        if (library.FindController(planned.controller.name) != nullptr) {
            continue;
        }
        ControllerDefinition controller = planned.controller;
        // Relies on stateClips being as long as states, which CheckController keeps by adding to
        // both at once.
        for (size_t index = 0; index < controller.states.size(); ++index) {
            // Looked up in the library, not in the plan: if a clip of that name was there
            // beforehand and the planned one was skipped, the state plays the one already there.
            controller.states[index].clip =
                planned.stateClips[index].empty() ? nullptr : library.FindClip(planned.stateClips[index]);
        }
        library.AddController(std::move(controller));
    }
}

}  // namespace platform
