// Headless device: every device interface at once, with a fixed clock and screen, scripted input and a
// record of what was asked. It draws nothing, plays nothing and opens nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/finger_table.h"
#include "platform/input/input.h"
#include "platform/runtime/assets.h"
#include "platform/runtime/devices.h"

namespace platform {

// The null backend: a fixed frame time, a fixed screen size, scripted input and a record of what the game
// asked of the outside world. Tests and the headless runner drive the real core with it.
class HeadlessDevice final : public ClockDevice,
                             public InputDevice,
                             public WindowDevice,
                             public AudioDevice,
                             public SystemDevice {
public:
    explicit HeadlessDevice(float frameSeconds = 1.0f / 60.0f, Vector2 screenSize = {1080.0f, 1920.0f});

    Devices AsDevices() { return {this, this, this, this, this}; }

    void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }
    float FrameSeconds() const { return frameSeconds_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }

    // Scripted input, queued for the next frame and applied in order when it polls.
    void MovePointer(Vector2 position);
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    // Down and up within the next frame, at `position`.
    void Tap(Vector2 position);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Down and up within the next frame.
    void TapKey(KeyCode key);
    // The fingers on the screen for the next frame, exactly as given (a recording's touches). As a touch
    // screen does, the device goes on reporting them in the frames after, until new touches are set: one
    // that began or moved rests (Stationary), one that ended or was canceled is gone.
    void SetTouches(std::vector<Touch> touches);
    // A finger's events as a touch screen sends them, in the device's own finger names, numbered and
    // carried from frame to frame as every real device's are (see FingerTable).
    void AddFingerDown(int64_t deviceFinger, Vector2 position);
    void AddFingerMove(int64_t deviceFinger, Vector2 position);
    void AddFingerUp(int64_t deviceFinger, Vector2 position);
    void AddFingerCancel(int64_t deviceFinger, Vector2 position);
    void SetAxis(std::string axisName, float raw);

    // What the game asked for.
    struct PlayedSound {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        float fadeInSeconds;
        VoiceId voice;  // numbered from 1 in the order played
    };
    const std::vector<PlayedSound>& PlayedSounds() const { return playedSounds_; }
    struct StoppedVoice {
        VoiceId voice;
        float fadeOutSeconds;
    };
    const std::vector<StoppedVoice>& StoppedVoices() const { return stoppedVoices_; }
    struct VoiceVolume {
        VoiceId voice;
        float volume;
    };
    const std::vector<VoiceVolume>& VolumeChanges() const { return volumeChanges_; }
    // Every master volume set, oldest first; the last is in force (1 when none was set).
    const std::vector<float>& MasterVolumes() const { return masterVolumes_; }
    float MasterVolume() const { return masterVolumes_.empty() ? 1.0f : masterVolumes_.back(); }
    const std::vector<std::string>& OpenedLinks() const { return openedLinks_; }
    bool QuitAsked() const { return quitAsked_; }

    // ClockDevice, InputDevice, WindowDevice, AudioDevice, SystemDevice
    float NextFrameSeconds() override { return frameSeconds_; }
    void PollInput(InputState& input) override;
    Vector2 ScreenSize() const override { return screenSize_; }
    VoiceId Play(const SoundClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice, float fadeOutSeconds) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetMasterVolume(float volume) override { masterVolumes_.push_back(volume); }
    void OpenLink(std::string_view link) override { openedLinks_.emplace_back(link); }
    void Quit() override { quitAsked_ = true; }

private:
    struct Action {
        enum class Kind {
            MovePointer,
            PressPointer,
            ReleasePointer,
            PressKey,
            ReleaseKey,
            SetTouches,
            FingerDown,
            FingerMove,
            FingerUp,
            FingerCancel,
            SetAxis
        };
        Kind kind;
        Vector2 position{};
        int button = 0;
        int64_t finger = 0;
        KeyCode key = KeyCode::None;
        std::vector<Touch> touches{};
        std::string axisName{};
        float axisValue = 0.0f;
    };

    float frameSeconds_;
    Vector2 screenSize_;
    std::vector<Action> queued_;
    FingerTable fingers_;
    std::vector<PlayedSound> playedSounds_;
    std::vector<StoppedVoice> stoppedVoices_;
    std::vector<VoiceVolume> volumeChanges_;
    std::vector<float> masterVolumes_;
    std::vector<std::string> openedLinks_;
    bool quitAsked_ = false;
};

}  // namespace platform
