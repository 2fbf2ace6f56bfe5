// Pauses and resumes the audio device from an SDL event watch. It pumps no events and stops no voice.
#include "platform/devices/sdl_audio/pause_while_away.h"

#include <SDL2/SDL.h>

#include "platform/devices/sdl_audio/sdl_audio_device.h"

namespace platform {

PauseWhileAway::PauseWhileAway(SdlAudioDevice& audio) : audio_(audio) {
    SDL_AddEventWatch(&PauseWhileAway::Watch, this);
}

PauseWhileAway::~PauseWhileAway() {
    // SDL removes a watch only when callback and pointer both match those added.
    SDL_DelEventWatch(&PauseWhileAway::Watch, this);
}

// Window events reach the queue while the main thread pumps it (polling input), so this runs there.
int PauseWhileAway::Watch(void* self, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) {
        return 0;
    }
    SdlAudioDevice& audio = static_cast<PauseWhileAway*>(self)->audio_;
    // Several of these may arrive for one change; Pause and Resume ignore repeats.
    switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            audio.Pause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            audio.Resume();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace platform
