#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `at`, moving `at` past it. A malformed or cut-off sequence, an overlong
// form, a surrogate or a value past U+10FFFF reads as one U+FFFD and moves one byte on, so any bytes at
// all read to their end.
char32_t NextCodePoint(std::string_view text, size_t& at);

}  // namespace platform
