#include "app/commands.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/kinds.h"
#include "app/replay.h"
#include "app/temporary_folder.h"
#include "app/transcript.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/runtime.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scene_files/kind_registry.h"
#include "platform/state_machine.h"
#include "platform/text_format.h"
#include "platform/ui/ui_button.h"

namespace pimo {

namespace {

constexpr double kDefaultSeconds = 30.0;
// A run longer than this is a mistake in the options, not a test.
constexpr uint64_t kMaxFrames = 10000000;

std::string Quoted(std::string_view text) {
    return platform::Quoted(text);
}

std::string Position(platform::Vector2 position) {
    return platform::FormatText("({0}, {1})", position.x, position.y);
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
    return "";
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
            device.SetTouches({input.touch});
            transcript.Line(platform::FormatText("input: touch {0} {1} at {2}", input.touch.fingerId,
                                                 PhaseName(input.touch.phase),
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
            transcript.Line(
                "input: click on " + Quoted(input.name) +
                (button->IsInteractable() && button->Enabled() ? "" : ": the button is not interactable"));
            button->Click();
            return;
        }
    }
}

// A touch entry is the finger of its frame only. In the frames after it, until the next touch entry, the
// finger rests where it was, or is gone once it ended, as a touch screen reports it: otherwise a touch that
// began would read as beginning again in every later frame, and one tap would act many times.
void FollowUpTouch(std::optional<platform::Touch>& finger, platform::HeadlessDevice& device) {
    switch (finger->phase) {
        case platform::TouchPhase::Began:
        case platform::TouchPhase::Moved:
            finger->phase = platform::TouchPhase::Stationary;
            device.SetTouches({*finger});
            return;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Canceled:
            finger.reset();
            device.SetTouches({});
            return;
        case platform::TouchPhase::Stationary:
            return;
    }
}

// Tells the transcript of each sound and each request to the system at the moment the game makes it, then
// passes it on to the headless device, and each sound also to the device that is heard, when there is one.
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

    platform::VoiceId Play(const platform::SoundClip& clip,
                           const platform::VoiceSettings& settings) override {
        std::string line = platform::FormatText("sound {0} played, volume {1}, pitch {2}", Quoted(clip.name),
                                                settings.volume, settings.pitch);
        if (settings.loop) {
            line += ", looping";
        }
        if (settings.fadeInSeconds > 0.0f) {
            line += platform::FormatText(", fading in over {0} s", settings.fadeInSeconds);
        }
        transcript_.Line(line);
        const platform::VoiceId voice = device_.Play(clip, settings);
        if (heard_ != nullptr) {
            heardVoices_.push_back(heard_->Play(clip, settings));
        }
        return voice;
    }
    void Stop(platform::VoiceId voice, float fadeOutSeconds) override {
        const std::string* clip = ClipOf(voice);
        if (clip == nullptr) {
            return;
        }
        std::string line = "sound " + Quoted(*clip) + " stopped";
        if (fadeOutSeconds > 0.0f) {
            line += platform::FormatText(", fading out over {0} s", fadeOutSeconds);
        }
        transcript_.Line(line);
        device_.Stop(voice, fadeOutSeconds);
        if (heard_ != nullptr) {
            heard_->Stop(heardVoices_[voice - 1], fadeOutSeconds);
        }
    }
    void SetVolume(platform::VoiceId voice, float volume) override {
        const std::string* clip = ClipOf(voice);
        if (clip == nullptr) {
            return;
        }
        transcript_.Line(platform::FormatText("sound {0} now at volume {1}", Quoted(*clip), volume));
        device_.SetVolume(voice, volume);
        if (heard_ != nullptr) {
            heard_->SetVolume(heardVoices_[voice - 1], volume);
        }
    }
    void OpenLink(std::string_view link) override {
        transcript_.Line("link opened: " + Quoted(link));
        device_.OpenLink(link);
    }
    void Quit() override {
        transcript_.Line("the game quits");
        device_.Quit();
    }

private:
    // Voices are numbered by the headless device in the order played.
    const std::string* ClipOf(platform::VoiceId voice) const {
        const auto& played = device_.PlayedSounds();
        return voice == 0 || voice > played.size() ? nullptr : &played[voice - 1].clip;
    }

    platform::HeadlessDevice& device_;
    Transcript& transcript_;
    platform::AudioDevice* heard_;
    std::vector<platform::VoiceId> heardVoices_;  // by the headless device's voice, from 1
};

std::string MachineName(const platform::StateMachine& machine) {
    return Quoted(machine.Object().Name());
}

}  // namespace

int CheckGame(const std::filesystem::path& gameFile, std::ostream& out) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    platform::GameFileResult result = platform::ReadGameFile(gameFile, kinds);
    if (result.Ok()) {
        // A sound file that will not play is a problem here, though a run goes on without it.
        result.problems = platform::MeasureClipFiles(result.game->soundClips);
    }
    if (!result.problems.empty()) {
        out << platform::FormatProblems(result.problems);
        out << result.problems.size() << (result.problems.size() == 1 ? " problem" : " problems") << " in "
            << gameFile.generic_string() << "\n";
        return 1;
    }
    out << gameFile.generic_string() << ": " << result.game->scenes.size()
        << " scenes checked, no problems\n";
    return 0;
}

int RunGame(const RunOptions& options, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    platform::GameFileResult game = platform::ReadGameFile(options.gameFile, kinds);
    if (!game.Ok()) {
        problems << platform::FormatProblems(game.problems);
        return 1;
    }
    const auto frameSeconds = static_cast<float>(options.frameSeconds);
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) {
        problems << "pimo: the frame time must be a positive number of seconds\n";
        return 2;
    }
    Replay replay;
    if (!options.replayFile.empty()) {
        ReplayResult read = ReadReplayFile(options.replayFile, frameSeconds);
        if (!read.replay) {
            problems << platform::FormatProblems(read.problems);
            return 1;
        }
        replay = std::move(*read.replay);
    }
    const double wantedFrames =
        options.frames ? static_cast<double>(*options.frames)
                       : std::ceil(options.seconds.value_or(kDefaultSeconds) / frameSeconds - 1e-6);
    if (!(wantedFrames >= 0.0) || wantedFrames > static_cast<double>(kMaxFrames)) {
        problems << "pimo: that run would take more than " << kMaxFrames << " frames\n";
        return 2;
    }
    const auto frameLimit = static_cast<uint64_t>(wantedFrames);

    // A run reads and writes stored settings; a fresh file by default, so that one run never changes the
    // next.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path settingsFile = options.settingsFile;
    if (settingsFile.empty()) {
        temporary.emplace();
        settingsFile = temporary->Path() / "settings.json";
    }

    // The clips' lengths come from their files, heard or not; what cannot be decoded is told once the log
    // is there, and that clip plays silent.
    std::vector<std::string> soundWarnings;
    std::unique_ptr<platform::SdlAudioDevice> heard;
    if (options.sound) {
        heard = platform::MakeGameAudio(
            game.game->soundClips, [&](std::string_view warning) { soundWarnings.emplace_back(warning); });
    } else {
        for (const platform::Problem& problem : platform::MeasureClipFiles(game.game->soundClips)) {
            soundWarnings.push_back(platform::FormatProblem(problem));
        }
    }

    platform::HeadlessDevice device(frameSeconds);
    Transcript transcript(out);
    TranscribedDevices devices(device, transcript, heard.get());
    platform::RuntimeOptions runtimeOptions;
    runtimeOptions.randomSeed = options.seed;
    runtimeOptions.settingsFile = settingsFile;
    platform::Runtime runtime(devices.AsDevices(), runtimeOptions);
    runtime.GetLog().AddSink(&transcript);
    for (std::string& warning : soundWarnings) {
        runtime.GetLog().Warning(std::move(warning));
    }
    runtime.GetGameEvents().Sent().Subscribe(
        {&transcript, 1}, [&](std::string_view name) { transcript.Line("game event " + Quoted(name)); });
    platform::StateMachineTrace& machines = platform::StateMachine::Trace(runtime);
    machines.eventReceived.Subscribe(
        {&transcript, 2}, [&](const platform::StateMachine& machine, std::string_view name) {
            transcript.Line("state machine on " + MachineName(machine) + " received " + Quoted(name));
        });
    machines.stateEntered.Subscribe({&transcript, 3}, [&](const platform::StateMachine& machine,
                                                          std::string_view from, std::string_view to) {
        transcript.Line(
            "state machine on " + MachineName(machine) +
            (from.empty() ? " starts in " + Quoted(to) : " goes from " + Quoted(from) + " to " + Quoted(to)));
    });
    platform::InstallGame(*game.game, runtime, [&](const platform::GameScene& scene) {
        transcript.Line(
            platform::FormatText("scene {0} loaded (index {1})", Quoted(scene.name), scene.index));
    });

    std::string start = options.scene.empty() ? game.game->scenes.front().name : options.scene;
    bool known = false;
    std::string names;
    for (const platform::GameScene& scene : game.game->scenes) {
        known = known || scene.name == start;
        names += (names.empty() ? "" : ", ") + Quoted(scene.name);
    }
    if (!known) {
        problems << "pimo: the game has no scene " << Quoted(start) << "; its scenes are " << names << "\n";
        runtime.GetLog().RemoveSink(&transcript);
        return 2;
    }
    runtime.LoadSceneNow(start);

    size_t nextInput = 0;
    uint64_t frame = 0;
    std::optional<platform::Touch> finger;  // the replay's last touch, as the device reports it now
    const double soundStart = heard ? heard->OutputSeconds() : 0.0;
    while (frame < frameLimit && !runtime.QuitRequested()) {
        if (heard) {
            heard->WaitForOutput(soundStart + static_cast<double>(frame) * frameSeconds);
        }
        ++frame;
        // The stamp the runtime's clock will show during this frame.
        transcript.SetStamp(frame, runtime.GetTime().UnscaledElapsed() + static_cast<double>(frameSeconds));
        bool touched = false;
        while (nextInput < replay.inputs.size() && replay.inputs[nextInput].frame <= frame) {
            const ReplayInput& input = replay.inputs[nextInput++];
            if (input.kind == ReplayInput::Kind::Touch) {
                touched = true;
                finger = input.touch;
            }
            ApplyInput(input, device, runtime, transcript);
        }
        if (!touched && finger) {
            FollowUpTouch(finger, device);
        }
        runtime.Frame();
    }
    if (nextInput < replay.inputs.size()) {
        transcript.Line(platform::FormatText("{0} replay entries come after the end and were not played",
                                             static_cast<int32_t>(replay.inputs.size() - nextInput)));
    }
    transcript.Line(platform::FormatText("end of the run in scene {0}", Quoted(runtime.ActiveSceneName())));
    runtime.GetLog().RemoveSink(&transcript);
    return 0;
}

}  // namespace pimo
