#include "app/replay_player.h"

#include <algorithm>
#include <string>

#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"
#include "platform/text/text_format.h"
#include "platform/ui/ui_button.h"

namespace pimo {

namespace {

std::string Quoted(std::string_view text) {
    return platform::Quoted(text);
}

std::string Position(platform::Vector2 position) {
    return platform::FormatText("({0}, {1})", position.x, position.y);
}

// Hands one replay entry to the device (or, for a click, to the button), and says so in the transcript.
void ApplyInput(const ReplayInput& input, platform::HeadlessDevice& device, platform::Runtime& runtime,
                Transcript& transcript) {
    switch (input.kind) {
        case ReplayInput::Kind::Tap:
            device.Tap(input.position);
            transcript.Line("input: tap at " + Position(input.position));
            return;
        case ReplayInput::Kind::Press:
            device.MovePointer(input.position);
            device.PressPointer(input.button);
            transcript.Line(platform::FormatText("input: pointer button {0} pressed at {1}", input.button,
                                                 Position(input.position)));
            return;
        case ReplayInput::Kind::Release:
            device.MovePointer(input.position);
            device.ReleasePointer(input.button);
            transcript.Line(platform::FormatText("input: pointer button {0} released at {1}", input.button,
                                                 Position(input.position)));
            return;
        case ReplayInput::Kind::Move:
            device.MovePointer(input.position);
            transcript.Line("input: pointer moved to " + Position(input.position));
            return;
        case ReplayInput::Kind::KeyTap:
            device.TapKey(input.key);
            transcript.Line(
                "input: " +
                std::string(input.name == "Submit" || input.name == "Cancel" ? "button " : "key ") +
                input.name);
            return;
        case ReplayInput::Kind::KeyDown:
            device.PressKey(input.key);
            transcript.Line("input: key " + input.name + " down");
            return;
        case ReplayInput::Kind::KeyUp:
            device.ReleaseKey(input.key);
            transcript.Line("input: key " + input.name + " up");
            return;
        case ReplayInput::Kind::Touch:
            // The device hears of every finger of the frame at once, after the frame's entries.
            transcript.Line(platform::FormatText("input: touch {0} {1} at {2}", input.touch.fingerId,
                                                 platform::TouchPhaseName(input.touch.phase),
                                                 Position(input.touch.position)));
            return;
        case ReplayInput::Kind::Click: {
            platform::GameObject* object = runtime.FindObject(input.name);
            platform::UiButton* button =
                object != nullptr ? object->GetComponent<platform::UiButton>() : nullptr;
            if (button == nullptr) {
                transcript.Line("input: click on " + Quoted(input.name) +
                                (object == nullptr ? ": no active object there" : ": it has no UiButton"));
                return;
            }
            const char* note = !button->IsInteractable() || !button->Enabled()
                                   ? ": the button is not interactable"
                               : !button->ClicksAtOnce() ? ": the button needs a press held on it"
                                                         : "";
            transcript.Line("input: click on " + Quoted(input.name) + note);
            button->Click();
            return;
        }
    }
}

// A touch entry is its finger's for its frame only. In the frames after it, until that finger's next
// entry, the finger rests where it was, or is gone once it ended, as a touch screen reports it: otherwise a
// touch that began would read as beginning again in every later frame, and one tap would act many times.
// False when the finger is gone.
bool FollowUpTouch(platform::Touch& finger) {
    switch (finger.phase) {
        case platform::TouchPhase::Began:
        case platform::TouchPhase::Moved:
            finger.phase = platform::TouchPhase::Stationary;
            return true;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Canceled:
            return false;
        case platform::TouchPhase::Stationary:
            return true;
    }
    return true;
}

}  // namespace

void ReplayPlayer::Feed(uint64_t frame, platform::HeadlessDevice& device, platform::Runtime& runtime,
                        Transcript& transcript) {
    touchedThisFrame_.clear();
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame <= frame) {
        const ReplayInput& input = replay_.inputs[next_++];
        if (input.kind == ReplayInput::Kind::Touch) {
            touchedThisFrame_.push_back(input.touch.fingerId);
            auto same = std::find_if(fingers_.begin(), fingers_.end(), [&](const platform::Touch& finger) {
                return finger.fingerId == input.touch.fingerId;
            });
            if (same != fingers_.end()) {
                *same = input.touch;
            } else {
                // In finger order, as a touch screen lists them, so that the first touch (which drives the
                // pointer) is the same one in a replay and in the recording it came from.
                auto after = std::find_if(
                    fingers_.begin(), fingers_.end(),
                    [&](const platform::Touch& finger) { return finger.fingerId > input.touch.fingerId; });
                fingers_.insert(after, input.touch);
            }
        }
        ApplyInput(input, device, runtime, transcript);
    }
    if (fingers_.empty()) {
        return;
    }
    bool changed = !touchedThisFrame_.empty();
    for (auto finger = fingers_.begin(); finger != fingers_.end();) {
        const bool touched = std::find(touchedThisFrame_.begin(), touchedThisFrame_.end(),
                                       finger->fingerId) != touchedThisFrame_.end();
        if (touched) {
            ++finger;
            continue;
        }
        changed = changed || finger->phase != platform::TouchPhase::Stationary;
        if (FollowUpTouch(*finger)) {
            ++finger;
        } else {
            finger = fingers_.erase(finger);
        }
    }
    if (changed) {
        device.SetTouches(fingers_);
    }
}

void ReplayPlayer::TellUnplayed(Transcript& transcript) const {
    if (next_ < replay_.inputs.size()) {
        transcript.Line(platform::FormatText("{0} replay entries come after the end and were not played",
                                             static_cast<int32_t>(replay_.inputs.size() - next_)));
    }
}

}  // namespace pimo
