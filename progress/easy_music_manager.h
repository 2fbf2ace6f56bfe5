#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/scripts/script.h"
#include "progress/easy_sound_audio_control.h"

// Button targets that start music tracks and short sounds through the sound manager, each fixed to one
// entry of the list with its own volume, looping and fades, and stop them again by entry.
class EasyMusicManager final : public platform::Script {
    PIMO_COMPONENT(EasyMusicManager)
    static void Declare(platform::Declaration<EasyMusicManager>& declaration);

    std::vector<EasySoundAudioControl> AudioControls;

    void PlayMusic1();
    void PlayMusic2();
    void PlayMusic3();
    void PlayMusic4();
    void PlayMusic5();
    void PlaySound1();
    void PlaySound2();
    // The text holds the entry's position in decimal: blanks around it and a leading sign are allowed.
    // Anything else, a position outside the list or an entry without a handle does nothing.
    void Stop(std::string_view audioControlIDStr);
    // The handles in the list are left in place.
    void StopAll();

private:
    // The entry's handle becomes the new sound's; an earlier sound under it plays on.
    void Keep(size_t entry, int32_t id);
};
