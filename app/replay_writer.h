#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/replay.h"

namespace pimo {

// A replay as a replay file's text, one entry a line, every entry timed by its frame, so that reading it
// back (ParseReplayText) gives the same entries, positions to the last bit. Each entry is made and written
// by the JSON library. Writes pointer, key and touch entries; a click names an object and is never
// recorded, so it is written as its path.
std::string ReplayText(const Replay& replay);

// Writes the text whole, or says why not in `error` (a full disk, a folder that is not there). A file made
// here that could not be written whole is removed again; a file that was there is written over, and never
// removed.
bool WriteReplayFile(const Replay& replay, const std::filesystem::path& path, std::string& error);

// Whether a replay could be written at `path`, asked before a recording starts so that a place that
// cannot be written at all is refused at once; if not, why in `error`. Leaves the place as it was: a
// file there is not changed, and none is left where there was none.
bool ProbeReplayDestination(const std::filesystem::path& path, std::string& error);

// Saves a recording where asked. Where it cannot be written there (a full disk), it says why on
// `messages` and keeps the recording in a new file in the system's temporary folder instead, named there;
// and should that fail too, writes the replay's text itself on `messages`. False when it is not where
// asked.
bool SaveRecording(const Replay& replay, const std::filesystem::path& path, std::ostream& messages);

}  // namespace pimo
