#include "app/commands.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/game_to_play.h"
#include "app/kinds.h"
#include "app/replay.h"
#include "app/replay_player.h"
#include "app/temporary_folder.h"
#include "app/transcribed_devices.h"
#include "app/transcript.h"
#include "app/watches.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/sdl_audio/sdl_audio_device.h"
#include "platform/render/game_picture.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_host.h"
#include "platform/scene_files/game_file.h"
#include "platform/scene_files/json_document.h"
#include "platform/scripts/kind_registry.h"
#include "platform/text/text_format.h"
#include "platform/ui/state_machine.h"
#include "platform/ui/ui_button.h"

namespace pimo {

namespace {

constexpr double kDefaultSeconds = 30.0;
// A run longer than this is a mistake in the options, not a test.
constexpr uint64_t kMaxFrames = 10000000;

std::string Quoted(std::string_view text) {
    return platform::Quoted(text);
}

// A picture file that is there but will not decode, within the limits the game decodes it in, is a
// problem here, as an undecodable sound file is, though a run only draws a placeholder for it.
std::vector<platform::Problem> DecodePictureFiles(const platform::GamePlan& game) {
    std::vector<platform::Problem> problems;
    for (const platform::GameSpriteImage& image : game.spriteImages) {
        std::error_code status;
        if (!std::filesystem::exists(std::filesystem::symlink_status(image.file, status))) {
            continue;  // a warning of its own below
        }
        platform::DecodedPicture picture;
        std::string error;
        if (!platform::ReadGamePicture(game.folder.get(), image.file, picture, error)) {
            problems.push_back({image.file.generic_string(),
                                0,
                                0,
                                {},
                                "the picture of sprite " + Quoted(image.sprite) +
                                    " cannot be used: " + error + "; it draws as a placeholder"});
        }
    }
    return problems;
}

// Pictures are not needed to play (a sprite without one draws as a placeholder), so these are warnings,
// not problems: the game still checks good.
void WarnAboutPictures(const platform::GamePlan& game, std::ostream& out) {
    std::set<std::string, std::less<>> pictured;
    for (const platform::GameSpriteImage& image : game.spriteImages) {
        pictured.insert(image.sprite);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(image.file, error))) {
            out << "warning: the picture of sprite " << Quoted(image.sprite) << ", "
                << image.file.generic_string() << ", is not there; it draws as a placeholder\n";
        }
    }
    std::string missing;
    size_t count = 0;
    for (const std::string& sprite : game.sprites) {
        if (pictured.find(sprite) == pictured.end()) {
            missing += (missing.empty() ? "" : ", ") + Quoted(sprite);
            ++count;
        }
    }
    if (count > 0) {
        out << "warning: " << count << (count == 1 ? " sprite has" : " sprites have")
            << " no picture and draw as placeholders: " << missing << "\n";
    }
}

// A clip the game file gives no sound file is silent when played; the game still checks good.
void WarnAboutSilentClips(const platform::GamePlan& game, std::ostream& out) {
    std::string silent;
    size_t count = 0;
    for (const platform::GameSoundClip& clip : game.soundClips) {
        if (clip.path.empty()) {
            silent += (silent.empty() ? "" : ", ") + Quoted(clip.id);
            ++count;
        }
    }
    if (count > 0) {
        out << "warning: " << count
            << (count == 1 ? " sound clip has no sound file and plays"
                           : " sound clips have no sound file and play")
            << " silent: " << silent << "\n";
    }
}

}  // namespace

std::filesystem::path GameFileOf(const std::filesystem::path& given) {
    std::error_code error;
    if (std::filesystem::is_directory(given, error)) {
        return given / "game.json";
    }
    return given;
}

int CheckGame(const std::filesystem::path& given, std::ostream& out) {
    const std::filesystem::path gameFile = GameFileOf(given);
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    platform::GameFileResult result = platform::ReadGameFile(gameFile, kinds);
    if (result.Ok()) {
        // A sound file that will not play is a problem here, though a run goes on without it.
        result.problems = platform::MeasureClipFiles(result.game->soundClips);
        for (platform::Problem& problem : DecodePictureFiles(*result.game)) {
            result.problems.push_back(std::move(problem));
        }
    }
    if (!result.problems.empty()) {
        out << platform::FormatProblems(result.problems);
        out << result.problems.size() << (result.problems.size() == 1 ? " problem" : " problems") << " in "
            << platform::EscapeControlCharacters(gameFile.generic_string()) << "\n";
        return 1;
    }
    out << platform::EscapeControlCharacters(gameFile.generic_string()) << ": " << result.game->scenes.size()
        << " scenes checked, no problems\n";
    WarnAboutPictures(*result.game, out);
    WarnAboutSilentClips(*result.game, out);
    return 0;
}

int RunGame(const RunOptions& options, std::ostream& out, std::ostream& problems) {
    platform::KindRegistry kinds;
    RegisterGameKinds(kinds);
    std::optional<platform::GamePlan> game =
        ReadGameToPlay(GameFileOf(options.gameFile), kinds, options.scene, problems);
    if (!game) {
        return 1;
    }
    // A watch that names no kind or field is told and left out; the run goes on with the others.
    Watches watches;
    for (const std::string& what : options.watches) {
        watches.Add(what, kinds, problems);
    }
    const auto frameSeconds = static_cast<float>(options.frameSeconds);
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) {
        problems << "pimo: the frame time must be a positive number of seconds\n";
        return 2;
    }
    Replay replay;
    if (!ReadReplayIfGiven(options.replayFile, frameSeconds, replay, problems)) {
        return 1;
    }
    // A recorded replay knows how long its run lasted; a length given on the command line comes first.
    const double wantedFrames =
        options.frames ? static_cast<double>(*options.frames)
        : !options.seconds && replay.frames
            ? static_cast<double>(*replay.frames)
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
            game->soundClips, [&](std::string_view warning) { soundWarnings.emplace_back(warning); });
    } else {
        for (const platform::Problem& problem : platform::MeasureClipFiles(game->soundClips)) {
            soundWarnings.push_back(platform::FormatProblem(problem));
        }
    }

    platform::HeadlessDevice device(frameSeconds, {game->designWidth, game->designHeight});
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
    TranscribeEvents(runtime, transcript);
    platform::InstallGame(*game, runtime, [&](const platform::GameScene& scene) {
        transcript.Line(
            platform::FormatText("scene {0} loaded (index {1})", Quoted(scene.name), scene.index));
    });

    std::string start = options.scene.empty() ? game->scenes.front().name : options.scene;
    bool known = false;
    std::string names;
    for (const platform::GameScene& scene : game->scenes) {
        known = known || scene.name == start;
        names += (names.empty() ? "" : ", ") + Quoted(scene.name);
    }
    if (!known) {
        problems << "pimo: the game has no scene " << Quoted(start) << "; its scenes are " << names << "\n";
        runtime.GetLog().RemoveSink(&transcript);
        return 2;
    }
    platform::RuntimeHost(runtime).LoadSceneNow(start);
    watches.Check(runtime, transcript);

    ReplayPlayer player(replay);
    uint64_t frame = 0;
    const double soundStart = heard ? heard->OutputSeconds() : 0.0;
    while (frame < frameLimit && !runtime.QuitRequested()) {
        if (heard) {
            heard->WaitForOutput(soundStart + static_cast<double>(frame) * frameSeconds);
        }
        ++frame;
        // The stamp the runtime's clock will show during this frame.
        transcript.SetStamp(frame, runtime.GetTime().UnscaledElapsed() + static_cast<double>(frameSeconds));
        player.Feed(frame, device, runtime, transcript);
        runtime.Frame();
        watches.Check(runtime, transcript);
    }
    player.TellUnplayed(transcript);
    watches.TellNeverFound(transcript);
    transcript.Line(
        platform::FormatText("end of the run in scene {0}", Quoted(runtime.GetActiveSceneName())));
    runtime.GetLog().RemoveSink(&transcript);
    return 0;
}

}  // namespace pimo
