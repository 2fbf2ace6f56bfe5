/*
 * Stands between the game and its devices: each call is first written to the transcript, then
 * passed to the headless device and, for sounds, to an optional second audio device. The game only
 * ever sees the headless device's voice numbers, and a table filled by Play translates them for
 * the second device. TranscribeEvents is separate and adds lines for game events and state
 * machines through subscriptions.
 */
#include "app/transcribed_devices.h"

#include <string>

#include "platform/runtime/runtime.h"
#include "platform/scene_files/json_document.h"
#include "platform/text/text_format.h"
#include "platform/ui/state_machine.h"

namespace pimo {

namespace {

std::string MachineName(const platform::StateMachine& machine) {
    return platform::Quoted(machine.Object().Name());
}

}  // namespace

platform::VoiceId TranscribedDevices::Play(const platform::SoundClip& clip,
                                           const platform::VoiceSettings& settings) {
    std::string line = platform::FormatText("sound {0} played, volume {1}, pitch {2}",
                                            platform::Quoted(clip.name), settings.volume, settings.pitch);
    if (settings.loop) {
        line += ", looping";
    }
    if (settings.fadeInSeconds > 0.0f) {
        line += platform::FormatText(", fading in over {0} s", settings.fadeInSeconds);
    }
    transcript_.Line(line);
    const platform::VoiceId voice = device_.Play(clip, settings);
    // One entry is added for each play, so entry voice - 1 belongs to that voice as long as the
    // headless device numbers its voices 1, 2, 3 and so on. If the third sound gets 3 there and 7
    // here, heardVoices_[2] is 7. Skipping an entry would shift all later ones.
    if (heard_ != nullptr) {
        heardVoices_.push_back(heard_->Play(clip, settings));
    }
    // The headless device's number is returned, so the game gets the same one whether or not a
    // second device is present.
    return voice;
}

void TranscribedDevices::Stop(platform::VoiceId voice, float fadeOutSeconds) {
    const std::string* clip = ClipOf(voice);
    // An unknown voice is dropped without a line and reaches neither device. This check also keeps
    // the table index below in range.
    if (clip == nullptr) {
        return;
    }
    std::string line = "sound " + platform::Quoted(*clip) + " stopped";
    if (fadeOutSeconds > 0.0f) {
        line += platform::FormatText(", fading out over {0} s", fadeOutSeconds);
    }
    transcript_.Line(line);
    device_.Stop(voice, fadeOutSeconds);
    if (heard_ != nullptr) {
        heard_->Stop(heardVoices_[voice - 1], fadeOutSeconds);
    }
}

void TranscribedDevices::SetVolume(platform::VoiceId voice, float volume) {
    // Follows the same path as Stop: look up the clip, write the line, then pass the change on
    // under each device's own voice number.
    const std::string* clip = ClipOf(voice);
    if (clip == nullptr) {
        return;
    }
    transcript_.Line(platform::FormatText("sound {0} now at volume {1}", platform::Quoted(*clip), volume));
    device_.SetVolume(voice, volume);
    if (heard_ != nullptr) {
        heard_->SetVolume(heardVoices_[voice - 1], volume);
    }
}

// Concerns no single voice, so there is nothing to look up and the call is always told and passed
// on.
void TranscribedDevices::SetMasterVolume(float volume) {
    transcript_.Line(platform::FormatText("master volume now {0}", volume));
    device_.SetMasterVolume(volume);
    if (heard_ != nullptr) {
        heard_->SetMasterVolume(volume);
    }
}

// Goes to the headless device alone, as Quit does; the second device takes only sound.
void TranscribedDevices::OpenLink(std::string_view link) {
    transcript_.Line("link opened: " + platform::Quoted(link));
    device_.OpenLink(link);
}

void TranscribedDevices::Quit() {
    transcript_.Line("the game quits");
    device_.Quit();
}

const std::string* TranscribedDevices::ClipOf(platform::VoiceId voice) const {
    const auto& played = device_.PlayedSounds();
    // Voice 0 is tested first because voice - 1 would otherwise be no valid index. With two sounds
    // played, voices 1 and 2 give a clip and 3 gives null. Whether the sound is still playing is
    // not asked.
    return voice == 0 || voice > played.size() ? nullptr : &played[voice - 1].clip;
}

// The handlers keep a reference to the transcript, so it must outlive the subscriptions. Each one
// is registered with the transcript's address and a number of its own.
void TranscribeEvents(platform::Runtime& runtime, Transcript& transcript) {
    runtime.GetGameEvents().Sent().Subscribe({&transcript, 1}, [&transcript](std::string_view name) {
        transcript.Line("game event " + platform::Quoted(name));
    });
    platform::StateMachineTrace& machines = platform::StateMachine::Trace(runtime);
    machines.eventReceived.Subscribe({&transcript, 2}, [&transcript](const platform::StateMachine& machine,
                                                                     std::string_view name) {
        transcript.Line("state machine on " + MachineName(machine) + " received " + platform::Quoted(name));
    });
    machines.stateEntered.Subscribe(
        {&transcript, 3},
        [&transcript](const platform::StateMachine& machine, std::string_view from, std::string_view to) {
            transcript.Line("state machine on " + MachineName(machine) +
                            (from.empty()
                                 ? " starts in " + platform::Quoted(to)
                                 : " goes from " + platform::Quoted(from) + " to " + platform::Quoted(to)));
        });
}

}  // namespace pimo
