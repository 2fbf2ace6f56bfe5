/*
 * Starts and stops sounds for a list of clips, with the run's sound manager doing the playing.
 * Each play method checks that its fixed entry exists, starts that entry's clip and passes the
 * returned id to Keep, which stores the matching handle back in the same entry. Stop goes the
 * other way: it turns text into a position and stops whatever handle is stored there. The list is
 * therefore the only link between a play call and a later Stop, while StopAll does without it.
 */
#include "progress/easy_music_manager.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/runtime/runtime.h"

namespace {

// A decimal integer between optional blanks, with an optional leading sign; nothing for any other text
// or a value beyond 32 bits.
std::optional<int32_t> ParseInteger(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // A non-blank character is known to exist here, so the backward search finds one too: " 42 "
    // gives first 1 and last 2, hence a length of 2.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;  // from_chars would take a second sign
    }
    // 64 bits hold the magnitude before its sign is applied: "-2147483648" has the magnitude
    // 2147483648, one more than int32_t can hold, yet its negated value is in range.
    int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The error catches digits too many even for 64 bits; the end check refuses text with
    // something after the digits, such as "3x" or "1.5".
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

void EasyMusicManager::Declare(platform::Declaration<EasyMusicManager>& declaration) {
    declaration.Field("AudioControls", &EasyMusicManager::AudioControls)
        .Means("the clips, by position from 0, that the play buttons use; six entries are expected")
        .Operation<&EasyMusicManager::PlayMusic1>("PlayMusic1")
        .Means("play entry 0 as looping music at volume 0.6, kept across scene loads")
        .Operation<&EasyMusicManager::PlayMusic2>("PlayMusic2")
        .Means("play entry 1 as looping music, kept across scene loads")
        .Operation<&EasyMusicManager::PlayMusic3>("PlayMusic3")
        .Means("play entry 2 once as music, fading in over 3 seconds, for this scene only")
        .Operation<&EasyMusicManager::PlayMusic4>("PlayMusic4")
        .Means("play entry 3 as looping music, kept across scene loads")
        .Operation<&EasyMusicManager::PlayMusic5>("PlayMusic5")
        .Means("play entry 4 as looping music, kept across scene loads")
        .Operation<&EasyMusicManager::PlaySound1>("PlaySound1")
        .Means("play entry 4 once as a sound at volume 0.2")
        .Operation<&EasyMusicManager::PlaySound2>("PlaySound2")
        .Means("play entry 5 once as a sound at volume 0.15")
        .Operation<&EasyMusicManager::Stop>("Stop")
        .Means("stop what the entry at this position (written as a number) started")
        .Operation<&EasyMusicManager::StopAll>("StopAll")
        .Means("stop all music and sounds");
}

// Turns the id from a play call into the handle that Stop later uses. The entry is indexed
// unchecked, so callers must have tested the list's size first.
void EasyMusicManager::Keep(size_t entry, int32_t id) {
    AudioControls[entry].audio = GetRuntime().GetSoundManager().GetAudio(id);
}

// With an empty list the click does nothing; the other play methods likewise skip an entry the
// list is too short for.
void EasyMusicManager::PlayMusic1() {
    if (!AudioControls.empty()) {
        Keep(0, GetRuntime().GetSoundManager().PlayMusic(AudioControls[0].audioclip, 0.6f,
                                                         platform::Looping::Repeat,
                                                         platform::AcrossScenes::Persist));
    }
}

void EasyMusicManager::PlayMusic2() {
    if (AudioControls.size() > 1) {
        Keep(1, GetRuntime().GetSoundManager().PlayMusic(AudioControls[1].audioclip, 1.0f,
                                                         platform::Looping::Repeat,
                                                         platform::AcrossScenes::Persist));
    }
}

void EasyMusicManager::PlayMusic3() {
    if (AudioControls.size() > 2) {
        Keep(2, GetRuntime().GetSoundManager().PlayMusic(AudioControls[2].audioclip, 1.0f,
                                                         platform::Looping::Once,
                                                         platform::AcrossScenes::Stop, 3.0f, 1.0f));
    }
}

void EasyMusicManager::PlayMusic4() {
    if (AudioControls.size() > 3) {
        Keep(3, GetRuntime().GetSoundManager().PlayMusic(AudioControls[3].audioclip, 1.0f,
                                                         platform::Looping::Repeat,
                                                         platform::AcrossScenes::Persist));
    }
}

void EasyMusicManager::PlayMusic5() {
    if (AudioControls.size() > 4) {
        Keep(4, GetRuntime().GetSoundManager().PlayMusic(AudioControls[4].audioclip, 1.0f,
                                                         platform::Looping::Repeat,
                                                         platform::AcrossScenes::Persist));
    }
}

// Shares entry 4 with PlayMusic5, so the two overwrite each other's handle: after PlayMusic5 and
// then this, Stop("4") acts on the sound, not the music.
void EasyMusicManager::PlaySound1() {
    if (AudioControls.size() > 4) {
        Keep(4, GetRuntime().GetSoundManager().PlaySound(AudioControls[4].audioclip, 0.2f));
    }
}

void EasyMusicManager::PlaySound2() {
    if (AudioControls.size() > 5) {
        Keep(5, GetRuntime().GetSoundManager().PlaySound(AudioControls[5].audioclip, 0.15f));
    }
}

void EasyMusicManager::Stop(std::string_view audioControlIDStr) {
    const std::optional<int32_t> position = ParseInteger(audioControlIDStr);
    // The order matters: the position is read only once it is known to exist, and cast to size_t
    // only once it is known not to be negative. With six entries, "5" passes and "6" returns.
    if (!position || *position < 0 || static_cast<size_t>(*position) >= AudioControls.size()) {
        return;
    }
    const platform::SoundHandle handle = AudioControls[static_cast<size_t>(*position)].audio;
    // An entry whose clip has not been played yet has no handle to stop. The handle stays in the
    // entry afterwards, so a repeated Stop passes the same one again.
    if (handle.IsSet()) {
        GetRuntime().GetSoundManager().Stop(handle);
    }
}

// Needs no handle, so it also covers sounds whose entry has since been given a newer one.
void EasyMusicManager::StopAll() {
    GetRuntime().GetSoundManager().StopAll();
}
