// Applies the queued input in order at the frame's poll, fingers through the core's finger table, and
// records sounds, links and quits. No real time, display or sound card is touched.
#include "platform/devices/headless/headless_device.h"

namespace platform {

// Scripted calls become tagged actions on one queue, and none of them reaches InputState until
// PollInput replays them, empties the queue and closes the finger table's frame. An action fills
// just the fields its kind reads; the rest keep their defaults. The output side runs the other
// way: Play, SetVolume and Stop append to logs that are never cleared, so they cover the device's
// whole life, and voice numbers come from the length of the sound log.
HeadlessDevice::HeadlessDevice(float frameSeconds, Vector2 screenSize)
    : frameSeconds_(frameSeconds), screenSize_(screenSize) {}

void HeadlessDevice::MovePointer(Vector2 position) {
    queued_.push_back({.kind = Action::Kind::MovePointer, .position = position});
}

void HeadlessDevice::PressPointer(int button) {
    queued_.push_back({.kind = Action::Kind::PressPointer, .button = button});
}

void HeadlessDevice::ReleasePointer(int button) {
    queued_.push_back({.kind = Action::Kind::ReleasePointer, .button = button});
}

// The move is queued first so that the press and the release both find the pointer already at the
// position. The pointer stays there afterwards.
void HeadlessDevice::Tap(Vector2 position) {
    MovePointer(position);
    PressPointer();
    ReleasePointer();
}

void HeadlessDevice::PressKey(KeyCode key) {
    queued_.push_back({.kind = Action::Kind::PressKey, .key = key});
}

void HeadlessDevice::ReleaseKey(KeyCode key) {
    queued_.push_back({.kind = Action::Kind::ReleaseKey, .key = key});
}

void HeadlessDevice::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void HeadlessDevice::SetTouches(std::vector<Touch> touches) {
    queued_.push_back({.kind = Action::Kind::SetTouches, .touches = std::move(touches)});
}

// The four finger calls hand positions on as given, with no letterbox in between, so they use the
// same coordinates as MovePointer.
void HeadlessDevice::AddFingerDown(int64_t deviceFinger, Vector2 position) {
    queued_.push_back({.kind = Action::Kind::FingerDown, .position = position, .finger = deviceFinger});
}

void HeadlessDevice::AddFingerMove(int64_t deviceFinger, Vector2 position) {
    queued_.push_back({.kind = Action::Kind::FingerMove, .position = position, .finger = deviceFinger});
}

void HeadlessDevice::AddFingerUp(int64_t deviceFinger, Vector2 position) {
    queued_.push_back({.kind = Action::Kind::FingerUp, .position = position, .finger = deviceFinger});
}

void HeadlessDevice::AddFingerCancel(int64_t deviceFinger, Vector2 position) {
    queued_.push_back({.kind = Action::Kind::FingerCancel, .position = position, .finger = deviceFinger});
}

void HeadlessDevice::SetAxis(std::string axisName, float raw) {
    queued_.push_back({.kind = Action::Kind::SetAxis, .axisName = std::move(axisName), .axisValue = raw});
}

void HeadlessDevice::PollInput(InputState& input) {
    for (const Action& action : queued_) {
        switch (action.kind) {
            case Action::Kind::MovePointer:
                input.SetPointerPosition(action.position);
                break;
            case Action::Kind::PressPointer:
                input.PressPointer(action.button);
                break;
            case Action::Kind::ReleasePointer:
                input.ReleasePointer(action.button);
                break;
            case Action::Kind::PressKey:
                input.PressKey(action.key);
                break;
            case Action::Kind::ReleaseKey:
                input.ReleaseKey(action.key);
                break;
            case Action::Kind::SetTouches:
                // Place gets the input at once, while the Add calls below do not: what they gather
                // can reach it no sooner than FinishFrame. A key press queued after a finger event
                // is therefore still applied before it.
                fingers_.Place(action.touches, input);
                break;
            case Action::Kind::FingerDown:
                fingers_.AddFingerDown(action.finger, action.position);
                break;
            case Action::Kind::FingerMove:
                fingers_.AddFingerMove(action.finger, action.position);
                break;
            case Action::Kind::FingerUp:
                fingers_.AddFingerUp(action.finger, action.position);
                break;
            case Action::Kind::FingerCancel:
                fingers_.AddFingerCancel(action.finger, action.position);
                break;
            case Action::Kind::SetAxis:
                input.SetAxisTarget(action.axisName, action.axisValue);
                break;
        }
    }
    queued_.clear();
    // Comes after the whole queue, and also on a poll with nothing queued, because the table
    // carries fingers over from one frame to the next.
    fingers_.FinishFrame(input);
}

VoiceId HeadlessDevice::Play(const SoundClip& clip, const VoiceSettings& settings) {
    // Counted before the sound is added: the first gets 0 + 1 = 1, the third 2 + 1 = 3. A voice's
    // sound is thus at index voice - 1, and 0 stays free to mean no voice.
    const auto voice = static_cast<VoiceId>(playedSounds_.size() + 1);
    playedSounds_.push_back(
        {clip.name, settings.volume, settings.pitch, settings.loop, settings.fadeInSeconds, voice});
    return voice;
}

void HeadlessDevice::SetVolume(VoiceId voice, float volume) {
    if (voice != 0) {
        volumeChanges_.push_back({voice, volume});
    }
}

// Voice 0 leaves no record, as in SetVolume. Other numbers are not checked against the sounds
// played, and stopping a voice twice records two stops.
void HeadlessDevice::Stop(VoiceId voice, float fadeOutSeconds) {
    if (voice != 0) {
        stoppedVoices_.push_back({voice, fadeOutSeconds});
    }
}

}  // namespace platform
