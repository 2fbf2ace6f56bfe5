#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Limits every JSON file the game reads is held to (scenes, the game file, replays, stored settings).

// Larger files than this are refused before they are read: no scene, game or replay comes near it.
inline constexpr size_t kMaxJsonFileBytes = 8u << 20;
// Deeper nesting than this is refused before parsing, so no pass over the file recurses without bound.
inline constexpr size_t kMaxJsonDepth = 128;

// Deepest nesting of lists and objects, texts skipped, over the whole text: what a malformed text or
// one cut by a zero byte would have nested, had it been read to the end.
size_t JsonNestingDepth(std::string_view text);

}  // namespace platform
