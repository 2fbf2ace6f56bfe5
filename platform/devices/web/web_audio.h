// Browser audio device: voices through Web Audio, each clip decoded by the browser from the page's
// files. It mixes nothing itself, and nothing sounds before the page's first gesture.
#pragma once

#include <string>

#include "platform/runtime/devices.h"

namespace platform {

// Sound through the browser's Web Audio: each clip decoded once by the browser from its file in the page's
// file system, each voice a buffer source with its own gain. Browsers start audio only after a gesture:
// until the first touch, click or key, a looping voice (music) waits and starts then, a short one is
// dropped; neither is an error. The sound is suspended while the page is hidden and resumes when it is
// back. A clip still being decoded is treated the same way. The voices meet in a master gain, then a
// compressor set as a limiter just under full scale, so that loud sounds together never clip.
class WebAudio final : public AudioDevice {
public:
    // False with the reason when the browser has no Web Audio: the game then runs silent.
    bool Open(std::string& error);
    // Starts decoding the clip's file; a file the browser cannot decode is told on the page's console.
    void LoadClip(const std::string& name, const std::string& file);
    // Whether a clip asked for is still being decoded.
    bool Decoding() const;

    VoiceId Play(const SoundClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice, float fadeOutSeconds) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override;

private:
    VoiceId next_ = 0;
};

}  // namespace platform
