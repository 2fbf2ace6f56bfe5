/*
 * Feeds a replay's entries to the headless device at their frames and writes one transcript line
 * for each. Clicks go round the device, straight to the button of an object looked up in the
 * runtime. The player keeps a single index into the replay, which only moves forward, so Feed must
 * be called with rising frame numbers and the entries must already be sorted by frame, as the
 * parser leaves them. The replay is held by reference and must outlive the player.
 */
#include "app/replay_player.h"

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

// A touch entry is one finger event, handed to the device's finger table as a touch screen's would be:
// the table carries each finger on from frame to frame (resting until its next entry, gone once it
// ended), as it does every device's, so one tap acts once however long the replay runs on.
void FeedTouch(const platform::Touch& touch, platform::HeadlessDevice& device) {
    switch (touch.phase) {
        case platform::TouchPhase::Began:
        case platform::TouchPhase::Stationary:  // on a finger down, only where it is
            device.AddFingerDown(touch.fingerId, touch.position);
            return;
        case platform::TouchPhase::Moved:
            device.AddFingerMove(touch.fingerId, touch.position);
            return;
        case platform::TouchPhase::Ended:
            device.AddFingerUp(touch.fingerId, touch.position);
            return;
        case platform::TouchPhase::Canceled:
            device.AddFingerCancel(touch.fingerId, touch.position);
            return;
    }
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
            // The pointer is moved first, so that the press lands at the entry's position and not
            // where an earlier entry left the pointer. The release below does the same.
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
            // "key" and "button" entries both arrive as key taps, so the name decides the wording:
            // a "button" entry for Submit taps Return and reads "button Submit", while a "key"
            // entry for Return reads "key Return".
            transcript.Line(
                "input: " +
                std::string(input.name == "Submit" || input.name == "Cancel" ? "button " : "key ") +
                input.name);
            return;
        case ReplayInput::Kind::KeyDown:
            // The key is released here only by a later keyUp entry for it.
            device.PressKey(input.key);
            transcript.Line("input: key " + input.name + " down");
            return;
        case ReplayInput::Kind::KeyUp:
            device.ReleaseKey(input.key);
            transcript.Line("input: key " + input.name + " up");
            return;
        case ReplayInput::Kind::Touch:
            FeedTouch(input.touch, device);
            transcript.Line(platform::FormatText("input: touch {0} {1} at {2}", input.touch.fingerId,
                                                 platform::TouchPhaseName(input.touch.phase),
                                                 Position(input.touch.position)));
            return;
        case ReplayInput::Kind::Click: {
            // Looked up when the entry is played, so the result depends on what is active at this
            // frame. A missing object or button is told in the transcript and the run goes on.
            platform::GameObject* object = runtime.FindObject(input.name);
            platform::UiButton* button =
                object != nullptr ? object->GetComponent<platform::UiButton>() : nullptr;
            if (button == nullptr) {
                transcript.Line("input: click on " + Quoted(input.name) +
                                (object == nullptr ? ": no active object there" : ": it has no UiButton"));
                return;
            }
            // The first reason that applies is the one told. The note does not hold the click
            // back: Click is called below in all three cases.
            const char* note = !button->IsInteractable() || !button->Enabled()
                                   ? ": the button is not interactable"
                               : !button->ClicksAtOnce() ? ": the button needs a press held on it"
                                                         : "";
            // Written before the click, so that lines the click itself causes come after it.
            transcript.Line("input: click on " + Quoted(input.name) + note);
            button->Click();
            return;
        }
    }
}

}  // namespace

void ReplayPlayer::Feed(uint64_t frame, platform::HeadlessDevice& device, platform::Runtime& runtime,
                        Transcript& transcript) {
    // Takes entries up to and including this frame, not just those equal to it, so a skipped frame
    // delays its input instead of blocking the list. With entries at 3, 3 and 7, frame 1 plays
    // none, frame 3 plays two and frame 7 the last; if the first call were for frame 5, it would
    // play both entries at 3.
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].frame <= frame) {
        ApplyInput(replay_.inputs[next_++], device, runtime, transcript);
    }
}

void ReplayPlayer::TellUnplayed(Transcript& transcript) const {
    // Meant for after the last Feed, when the entries from the index on are exactly those not
    // played: with 10 entries and the index at 8, it tells of 2. When all were played it writes
    // nothing. The parser's limit of 100000 entries keeps the count well within 32 bits.
    if (next_ < replay_.inputs.size()) {
        transcript.Line(platform::FormatText("{0} replay entries come after the end and were not played",
                                             static_cast<int32_t>(replay_.inputs.size() - next_)));
    }
}

}  // namespace pimo
