#pragma once

// Included first in every file of the browser build only: the C++20 library pieces that Debian's
// emscripten (3.1.6) lacks, std::bit_cast and floating-point std::to_chars and std::from_chars, made from
// what it has.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace std {

// The shortest scientific form that reads back as the same number: the fewest digits printf needs.
template <class Number>
inline to_chars_result pimo_shortest_scientific(char* first, char* last, Number value) {
    char text[64];
    int length = 0;
    for (int precision = 0; precision <= 17; ++precision) {
        length = snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (static_cast<Number>(strtod(text, nullptr)) == value) {
            break;
        }
    }
    if (length < 0 || length > last - first) {
        return {last, errc::value_too_large};
    }
    memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
    return pimo_shortest_scientific(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    return pimo_shortest_scientific(first, last, value);
}

// Reads a number the caller has already found well formed (no space, sign or hexadecimal form that strtod
// would take and from_chars would not): the text is copied so that strtod stops at its end.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = read;
    return {stop, errc{}};
}

}  // namespace std
