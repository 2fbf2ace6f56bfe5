#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct TextPosition {
    int line = 0;    // from 1; 0: unknown
    int column = 0;  // from 1, counting characters (UTF-8 sequences), not bytes
};

// Where a byte offset falls. An offset past the end gives the position just after the last character.
TextPosition PositionOfOffset(std::string_view text, size_t offset);

// Deepest nesting of arrays and objects, strings skipped; checked before parsing so that no later pass over
// a hostile file can recurse without bound.
size_t JsonNestingDepth(std::string_view text);

// The position of the value a JSON pointer names, in text that has already parsed as JSON. Walks the text
// afresh for each lookup: problems are few, and nothing is kept per value of a large file. Where the
// pointer does not lead to a value (a key that is missing), gives the deepest value it reached.
// With KeyOccurrence::Last, a key given twice in the pointer's last object is found where it is repeated.
// With JsonPlace::Key, the position of the key that names the pointer's last member instead of its value,
// for problems about the key itself (one that is unknown).
enum class KeyOccurrence { First, Last };
enum class JsonPlace { Value, Key };
TextPosition FindJsonPointer(std::string_view text, std::string_view pointer,
                             KeyOccurrence occurrence = KeyOccurrence::First,
                             JsonPlace place = JsonPlace::Value);

}  // namespace platform
