#pragma once

#include <vector>

#include "app/transcript.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/runtime/devices.h"

namespace platform {
class Runtime;
}

namespace pimo {

// Tells the transcript of each sound and each request to the system at the moment the game makes it, then
// passes it on to the headless device, and each sound also to the device that is heard, when there is one.
// `pimo run` and `pimo play` both hear the game through it, so that a run in the window and its replay
// headless print the same transcript.
class TranscribedDevices final : public platform::AudioDevice, public platform::SystemDevice {
public:
    TranscribedDevices(platform::HeadlessDevice& device, Transcript& transcript, platform::AudioDevice* heard)
        : device_(device), transcript_(transcript), heard_(heard) {}

    platform::Devices AsDevices() {
        platform::Devices devices = device_.AsDevices();
        devices.audio = this;
        devices.system = this;
        return devices;
    }

    platform::VoiceId Play(const platform::SoundClip& clip, const platform::VoiceSettings& settings) override;
    void Stop(platform::VoiceId voice, float fadeOutSeconds) override;
    void SetVolume(platform::VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void OpenLink(std::string_view link) override;
    void Quit() override;

private:
    // Voices are numbered by the headless device in the order played.
    const std::string* ClipOf(platform::VoiceId voice) const;

    platform::HeadlessDevice& device_;
    Transcript& transcript_;
    platform::AudioDevice* heard_;
    std::vector<platform::VoiceId> heardVoices_;  // by the headless device's voice, from 1
};

// Transcript lines for the game's events and its state machines' events and state changes.
void TranscribeEvents(platform::Runtime& runtime, Transcript& transcript);

}  // namespace pimo
