// Pauses the sound output while the window is away. It watches window events only; it owns no window
// and no audio.
#pragma once

union SDL_Event;

namespace platform {

class SdlAudioDevice;

// Pauses the sound while the game's window is minimised, hidden or has lost the focus (a phone put in a
// pocket), and lets it go on when the window is back, by watching SDL's window events as they arrive.
// The game has one window, so any window's events count.
class PauseWhileAway {
public:
    explicit PauseWhileAway(SdlAudioDevice& audio);
    ~PauseWhileAway();
    PauseWhileAway(const PauseWhileAway&) = delete;
    PauseWhileAway& operator=(const PauseWhileAway&) = delete;

private:
    static int Watch(void* self, SDL_Event* event);

    SdlAudioDevice& audio_;
};

}  // namespace platform
