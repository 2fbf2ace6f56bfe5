#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/play/play_command.h"
#include "app/replay.h"

namespace pimo {
namespace {

const std::filesystem::path kTour =
    std::filesystem::path(std::getenv("PIMO_SOURCE_DIR") != nullptr ? std::getenv("PIMO_SOURCE_DIR")
                                                                    : PIMO_SOURCE_FALLBACK) /
    "games/tour";

// The tour in a 270 x 480 window: a quarter of its 1080 x 1920 screen, no bars. The welcome scene's Start
// button is at window point (135, 290), the garden's Pick button at (135, 315).
void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / 270.0f;
    event.tfinger.y = y / 480.0f;
    SDL_PushEvent(&event);
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// A player clicks Start with the mouse, taps Pick with a finger, puts two fingers down, holds a key and
// closes the window; the replay written plays headless to the transcript the window printed.
TEST(PlayRecordTest, ARecordedReplayPlaysBackToTheSameTranscript) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pimo-play-record-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    PlayOptions options;
    options.gameFile = kTour;
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.fast = true;
    options.frames = 400;  // only if the closing were lost
    options.recordFile = folder / "recorded.json";
    options.beforeFrame = [](uint64_t frame) {
        switch (frame) {
            case 5:
                PushMouse(SDL_MOUSEMOTION, 130, 280);
                break;
            case 8:
                PushMouse(SDL_MOUSEBUTTONDOWN, 135, 290);
                break;
            case 10:
                PushMouse(SDL_MOUSEBUTTONUP, 136, 291);
                break;
            case 20:
                PushKey(SDL_KEYDOWN, SDLK_LEFT);
                break;
            case 25:
                PushKey(SDL_KEYUP, SDLK_LEFT);
                PushKey(SDL_KEYDOWN, SDLK_SPACE);
                PushKey(SDL_KEYUP, SDLK_SPACE);
                break;
            case 40:
                PushFinger(SDL_FINGERDOWN, 7, 135.0f, 315.0f);
                break;
            case 41:
                PushFinger(SDL_FINGERUP, 7, 135.0f, 315.0f);
                break;
            case 50:
                PushFinger(SDL_FINGERDOWN, 8, 40.0f, 60.0f);
                PushFinger(SDL_FINGERDOWN, 9, 200.0f, 420.0f);
                break;
            case 52:
                PushFinger(SDL_FINGERMOTION, 8, 45.0f, 70.0f);
                break;
            case 55:
                PushFinger(SDL_FINGERUP, 8, 45.0f, 70.0f);
                PushFinger(SDL_FINGERUP, 9, 200.0f, 420.0f);
                break;
            case 60:  // a right click within one frame
                PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
                PushMouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT);
                break;
            case 70: {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                break;
            }
            default:
                break;
        }
    };
    std::ostringstream played;
    std::ostringstream problems;
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // heard or not, the same transcript: no warning of no sound
    const int result = PlayGame(options, played, problems);
    unsetenv("SDL_AUDIODRIVER");
    if (result == 4) {
        GTEST_SKIP() << problems.str();
    }
    ASSERT_EQ(result, 0) << problems.str();
    EXPECT_NE(problems.str().find("70 frames recorded"), std::string::npos) << problems.str();
    const std::string transcript = played.str();
    // The input reached the game: Start took it to the garden, the finger's tap on Pick grew a flower.
    for (const char* line :
         {"frame 8 (0.133 s): input: pointer button 0 pressed at (540, 760)", "scene \"Garden\" loaded",
          "input: key LeftArrow down", "input: key Space", "input: touch 0 Began at (540, 660)",
          "state machine on \"Flow\" goes from \"OneFlower\" to \"TwoFlowers\"", "input: touch 1 Began",
          "frame 60 (1.000 s): input: pointer button 1 pressed at (400, 1520)",
          "frame 60 (1.000 s): input: pointer button 1 released at (400, 1520)",
          "frame 70 (1.167 s): end of the run in scene \"Garden\""}) {
        EXPECT_NE(transcript.find(line), std::string::npos) << line << "\n" << transcript;
    }

    RunOptions replay;
    replay.gameFile = kTour;
    replay.replayFile = options.recordFile;
    std::ostringstream replayed;
    ASSERT_EQ(RunGame(replay, replayed, problems), 0) << problems.str();
    EXPECT_EQ(replayed.str(), transcript);
    std::filesystem::remove_all(folder);
}

// A replay that cannot be written where asked is refused before the window opens.
TEST(PlayRecordTest, ARecordingIntoAFolderThatIsNotThereIsRefusedAtOnce) {
    PlayOptions options;
    options.gameFile = kTour;
    options.recordFile = "/no/such/folder/recorded.json";
    std::ostringstream out;
    std::ostringstream problems;
    EXPECT_EQ(PlayGame(options, out, problems), 1);
    EXPECT_NE(problems.str().find("cannot be written to /no/such/folder/recorded.json"), std::string::npos)
        << problems.str();
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace pimo
